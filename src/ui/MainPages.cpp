#include "ui/MainPages.h"

#include <QStyleOptionTab>
#include <QStylePainter>

#include "ui/Icons.h"

namespace {

constexpr TMainPageInfo c_Pages[mpPageCount] = {
    {"tsConnection", "Kapcsolat", tiConnection, "T8-1"},
    {"tsDeviceStatus", "Modul státusz", tiDeviceStatus, "T1"},
    {"tsEventLog", "Eseménynapló", tiEventLog, "T2"},
    {"tsDeviceSettings", "Telepítői beállítások", tiSettings, "T3"},
    {"tsCustomization", "Személyre szabás", tiCustomization, "T9"},
    {"tsAdminFunctions", "Adminisztrátori funkciók", tiAdminFunctions, ""},
    {"tsTimers", "Időzített vezérlés", tiTimer, "T4"},
    {"tsShemas", "Belépési sémák", tiTemplates, "T5"},
    {"tsUsers", "Felhasználók", tiUsers, "T6"},
    {"tsHolidays", "Ünnepnapok", tiHolidays, "T7"},
};

constexpr int c_TabWidth = 230;
constexpr int c_TabHeight = 40;

}  // namespace

const TMainPageInfo& MainPageInfo(int _Page) { return c_Pages[_Page < 0 || _Page >= mpPageCount ? 0 : _Page]; }

QString ConnectionHelpId(bool _InternetMode) { return _InternetMode ? QStringLiteral("T8-2") : QStringLiteral("T8-1"); }

TMainTabBar::TMainTabBar(QWidget* _Parent) : QTabBar(_Parent) {
  setIconSize(QSize(24, 24));
  setExpanding(false);
}

QSize TMainTabBar::tabSizeHint(int _Index) const {
  QSize l_Size = QTabBar::tabSizeHint(_Index);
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
    l_Option.shape = QTabBar::RoundedNorth;
    l_Option.rect = tabRect(l_Index).adjusted(8, 0, -4, 0);
    l_Painter.drawControl(QStyle::CE_TabBarTabLabel, l_Option);
  }
}

TMainPages::TMainPages(QWidget* _Parent) : QTabWidget(_Parent) {
  setTabBar(new TMainTabBar(this));
  setTabPosition(QTabWidget::West);
  setDocumentMode(false);
}
