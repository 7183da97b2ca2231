/*
 * Holds the fixed table of main-window pages and the tab widget that shows them as a column of
 * tabs on the left. MainPageInfo reads the table by page index. ScrolledSheet wraps a page's
 * content in a borderless scroll area. TMainPages installs a TMainTabBar and puts it on the west
 * side. The bar widens each tab to at least 230 by 40 and paints its label as for a top tab, so
 * captions stay horizontal.
 */
#include "ui/MainPages.h"

#include <QScrollArea>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QVBoxLayout>

#include "ui/Icons.h"

namespace {

// One row per TMainPage value, in enum order, because MainPageInfo indexes it by page number. An
// empty HelpId means the page has no help. The connection row's id is the one ConnectionHelpId
// returns for false.
constexpr TMainPageInfo c_Pages[mpPageCount] = {
    {"tsConnection", "Kapcsolat", "USB vagy Internet kapcsolat a modullal", tiConnection, "T8-1"},
    {"tsDeviceStatus", "Modul státusz", "A modul állapota: bemenetek, kimenetek, térerő, tápfeszültség",
     tiDeviceStatus, "T1"},
    {"tsEventLog", "Eseménynapló", "A modul eseménynaplójának olvasása, exportja és nyomtatása", tiEventLog, "T2"},
    {"tsDeviceSettings", "Telepítői beállítások", "A modul telepítői beállításai", tiSettings, "T3"},
    {"tsCustomization", "Személyre szabás", "Az eseménynapló és az értesítések egyedi szövegei", tiCustomization,
     "T9"},
    {"tsAdminFunctions", "Adminisztrátori funkciók", "A globális szabály és a táblák teljes törlése",
     tiAdminFunctions, ""},
    {"tsTimers", "Időzített vezérlés", "A kimeneteket kapcsoló időzített vezérlési sémák", tiTimer, "T4"},
    {"tsShemas", "Belépési sémák", "A felhasználók heti belépési időablakai", tiTemplates, "T5"},
    {"tsUsers", "Felhasználók", "A modul felhasználói, telefonszámaik és jogosultságaik", tiUsers, "T6"},
    {"tsHolidays", "Ünnepnapok", "Az ünnepnapok, amelyeken az ünnepnapi időablak érvényes", tiHolidays, "T7"},
};

constexpr int c_TabWidth = 230;
constexpr int c_TabHeight = 40;

}  // namespace

// An index outside 0..mpPageCount-1 falls back to row 0; for example, both -1 and 10 return the
// connection row, so no caller reads past the table.
const TMainPageInfo& MainPageInfo(int _Page) { return c_Pages[_Page < 0 || _Page >= mpPageCount ? 0 : _Page]; }

QWidget* ScrolledSheet(QWidget* _Page, const QString& _SheetName) {
  auto* l_Layout = new QVBoxLayout(_Page);
  l_Layout->setContentsMargins(0, 0, 0, 0);
  auto* l_Scroll = new QScrollArea(_Page);
  // A resizable widget grows to fill a larger viewport, while its minimum size still brings up
  // scroll bars in a smaller one.
  l_Scroll->setWidgetResizable(true);
  l_Scroll->setFrameShape(QFrame::NoFrame);
  l_Layout->addWidget(l_Scroll);
  auto* l_Sheet = new QWidget(l_Scroll);
  l_Sheet->setObjectName(_SheetName);
  l_Scroll->setWidget(l_Sheet);
  // The page's own background shows through, as on a page without scrolling.
  l_Scroll->viewport()->setAutoFillBackground(false);
  l_Sheet->setAutoFillBackground(false);
  return l_Sheet;
}

QString ConnectionHelpId(bool _InternetMode) { return _InternetMode ? QStringLiteral("T8-2") : QStringLiteral("T8-1"); }

TMainTabBar::TMainTabBar(QWidget* _Parent) : QTabBar(_Parent) {
  setIconSize(QSize(24, 24));
  setExpanding(false);
}

QSize TMainTabBar::tabSizeHint(int _Index) const {
  QSize l_Size = QTabBar::tabSizeHint(_Index);
  // The base hint of a side tab is measured for rotated text, so it is turned back to width by
  // height before the minimum is applied. For example, a base hint of 30x120 becomes 120x30 and
  // then 230x40.
  l_Size.transpose();
  return l_Size.expandedTo(QSize(c_TabWidth, c_TabHeight));
}

// The style draws side tabs with rotated labels; the shape is drawn as is and the label
// as if the tab stood on top, so it reads left to right.
void TMainTabBar::paintEvent(QPaintEvent*) {
  QStylePainter l_Painter(this);
  for (int l_Index = 0; l_Index < count(); ++l_Index) {
    QStyleOptionTab l_Option;
    initStyleOption(&l_Option, l_Index);
    l_Painter.drawControl(QStyle::CE_TabBarTabShape, l_Option);
    // Only the label is drawn as a top tab; the shape above was drawn with the bar's real side
    // shape.
    l_Option.shape = QTabBar::RoundedNorth;
    // The label rect is narrowed by 8 pixels on the left and 4 on the right, keeping the text off
    // the tab's edges.
    l_Option.rect = tabRect(l_Index).adjusted(8, 0, -4, 0);
    l_Painter.drawControl(QStyle::CE_TabBarTabLabel, l_Option);
  }
}

TMainPages::TMainPages(QWidget* _Parent) : QTabWidget(_Parent) {
  // The custom bar is installed in the constructor, before any page is added, as QTabWidget needs.
  setTabBar(new TMainTabBar(this));
  setTabPosition(QTabWidget::West);
  setDocumentMode(false);
}
