/*
 * Builds the main window's widgets. A central client holds the left help panel, the hidden help
 * handle, a zero-width focus sink and the page tabs side by side, and a settings box floats over
 * the client outside its layout. BuildFrame calls BuildLeftPanel first and BuildSettingsBox last,
 * keeps every control in the window's members, and wires clicks and index changes to the window's
 * handlers. PlaceSettingsBox must run after the layout has sized the client, because it pins the
 * box from the client's current height.
 */
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/Icons.h"
#include "ui/Main.h"
#include "ui/MainPages.h"

namespace {
constexpr int c_LeftPanelWidth = 280;
// The left panel gives way first when the window is narrow.
constexpr int c_LeftPanelMinimumWidth = 180;
// What a page keeps beside the page list in the smallest window; it scrolls in it.
constexpr int c_PageMinimumWidth = 240;
// Shares of the window's width: the left panel a fifth, up to its own width.
constexpr int c_LeftPanelShare = 1;
// These are the stretch factors passed to addWidget. The handle and the focus sink get none and
// keep their fixed widths.
constexpr int c_PagesShare = 4;
}

void TfrmMain::BuildFrame() {
  auto* l_Client = new QWidget(this);
  l_Client->setObjectName(QStringLiteral("lcMain"));
  auto* l_Layout = new QHBoxLayout(l_Client);
  l_Layout->setContentsMargins(6, 6, 6, 6);
  l_Layout->setSpacing(4);

  // In a narrow window the left panel gives way to the pages, down to its minimum.
  m_pnlLeft = BuildLeftPanel();
  m_pnlLeft->installEventFilter(this);
  l_Layout->addWidget(m_pnlLeft, c_LeftPanelShare);

  m_btnHelpHandle = new QToolButton(l_Client);
  m_btnHelpHandle->setObjectName(QStringLiteral("btnHelpHandle"));
  m_btnHelpHandle->setIcon(Icons().HelpHandle());
  m_btnHelpHandle->setIconSize(QSize(8, 32));
  m_btnHelpHandle->setFixedWidth(12);
  m_btnHelpHandle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  m_btnHelpHandle->setAutoRaise(true);
  // The handle starts hidden. When shown it sits between the panel and the pages, 12 px wide and
  // as tall as the client.
  m_btnHelpHandle->setVisible(false);
  m_btnHelpHandle->setToolTip(QStringLiteral("A bal oldali súgópanel elrejtése vagy megjelenítése"));
  connect(m_btnHelpHandle, &QToolButton::clicked, this, [this] { btnHelpHandleClick(); });
  l_Layout->addWidget(m_btnHelpHandle);

  // Takes the focus from the handle so no visible control looks selected.
  m_edtFocusSink = new QLineEdit(l_Client);
  m_edtFocusSink->setObjectName(QStringLiteral("edtFocusSink"));
  // At zero width the sink stays out of sight yet can still hold focus. Being read-only,
  // keystrokes that reach it change nothing.
  m_edtFocusSink->setFixedWidth(0);
  m_edtFocusSink->setFrame(false);
  m_edtFocusSink->setReadOnly(true);
  l_Layout->addWidget(m_edtFocusSink);

  m_pgcMain = new TMainPages(l_Client);
  m_pgcMain->setObjectName(QStringLiteral("pgcMain"));
  // The loop adds one sheet per page index from 0 to mpPageCount-1, in order, so each tab index
  // equals its page index. Each sheet's object name is the page's control name, and its tab takes
  // caption, icon and hint from MainPageInfo.
  for (int l_Page = 0; l_Page < mpPageCount; ++l_Page) {
    const TMainPageInfo& l_Info = MainPageInfo(l_Page);
    auto* l_Sheet = new QWidget(m_pgcMain);
    l_Sheet->setObjectName(QString::fromLatin1(l_Info.ControlName));
    const int l_Tab = m_pgcMain->addTab(l_Sheet, Icons().Tab(l_Info.IconSlot), QString::fromUtf8(l_Info.Caption));
    m_pgcMain->setTabToolTip(l_Tab, QString::fromUtf8(l_Info.Hint));
  }
  // The pages never get narrower than the tab list plus 240 px for the sheet, nor shorter than the
  // tab list's hint. For example, a 200 px wide tab list gives a 440 px minimum width.
  m_pgcMain->setMinimumSize(m_pgcMain->Bar()->sizeHint().width() + c_PageMinimumWidth,
                            m_pgcMain->Bar()->sizeHint().height());
  m_pgcMain->installEventFilter(this);
  // The window's eventFilter sees the events of the panel, the tab widget and its bar before they
  // do.
  m_pgcMain->Bar()->installEventFilter(this);
  // tabBarClicked comes only from clicks on the bar. currentChanged also fires when the current
  // page is set from code.
  connect(m_pgcMain->Bar(), &QTabBar::tabBarClicked, this, [this](int _Index) { pgcMainTabBarClicked(_Index); });
  connect(m_pgcMain, &QTabWidget::currentChanged, this, [this](int _Index) { pgcMainChange(_Index); });
  l_Layout->addWidget(m_pgcMain, c_PagesShare);

  setCentralWidget(l_Client);
  // The box is a child of the client but not in its layout, so it overlays the client wherever
  // PlaceSettingsBox moves it.
  BuildSettingsBox(l_Client);
}

QWidget* TfrmMain::BuildLeftPanel() {
  // The panel is parented to the window here, and adding it to the client's layout reparents it to
  // the client. Its width stays between 180 and 280 px.
  auto* l_Panel = new QWidget(this);
  l_Panel->setObjectName(QStringLiteral("pnlLeft"));
  l_Panel->setMinimumWidth(c_LeftPanelMinimumWidth);
  l_Panel->setMaximumWidth(c_LeftPanelWidth);
  l_Panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  auto* l_Layout = new QVBoxLayout(l_Panel);
  l_Layout->setContentsMargins(0, 0, 0, 0);

  m_imgLogo = new QLabel(l_Panel);
  m_imgLogo->setObjectName(QStringLiteral("imgLogo"));
  m_imgLogo->setAlignment(Qt::AlignCenter);
  // The logo never widens the panel: ShowLogo scales it down to a narrow one.
  m_imgLogo->setMinimumWidth(1);
  m_imgLogo->setPixmap(Icons().Logo());
  l_Layout->addWidget(m_imgLogo);

  // Read-only help without a text cursor: selectable by mouse, never by keyboard.
  m_memHelp = new QTextBrowser(l_Panel);
  m_memHelp->setObjectName(QStringLiteral("memHelp"));
  m_memHelp->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
  // Links in the help open through the desktop's handler instead of inside the view.
  m_memHelp->setOpenExternalLinks(true);
  m_memHelp->setFocusPolicy(Qt::NoFocus);
  // The scroll bar is always on, so the wrap width stays the same whether the help fits or not.
  m_memHelp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // With stretch 1, the help takes whatever height the logo and the button leave.
  l_Layout->addWidget(m_memHelp, 1);

  m_btnMoreHelp = new QPushButton(QStringLiteral("További részletek"), l_Panel);
  m_btnMoreHelp->setObjectName(QStringLiteral("btnMoreHelp"));
  m_btnMoreHelp->setToolTip(QStringLiteral("Az oldal részletes súgója külön ablakban"));
  connect(m_btnMoreHelp, &QPushButton::clicked, this, [this] { btnMoreHelpClick(); });
  l_Layout->addWidget(m_btnMoreHelp);
  return l_Panel;
}

void TfrmMain::BuildSettingsBox(QWidget* _Parent) {
  m_grpSettings = new QGroupBox(_Parent);
  m_grpSettings->setObjectName(QStringLiteral("grpSettings"));
  auto* l_Layout = new QVBoxLayout(m_grpSettings);
  l_Layout->setContentsMargins(6, 4, 6, 4);
  l_Layout->setSpacing(2);

  m_lblLanguage = new QLabel(QStringLiteral("Nyelv"), m_grpSettings);
  m_lblLanguage->setObjectName(QStringLiteral("lblLanguage"));
  m_cmbLanguage = new QComboBox(m_grpSettings);
  // This object name differs from the member's name, so anything that finds the combo by name must
  // use this one.
  m_cmbLanguage->setObjectName(QStringLiteral("dblcLanguage"));
  // The drop-down lists up to 20 languages before it scrolls.
  m_cmbLanguage->setMaxVisibleItems(20);
  m_lblLanguage->setBuddy(m_cmbLanguage);
  m_lblSkin = new QLabel(QStringLiteral("Kinézet"), m_grpSettings);
  m_lblSkin->setObjectName(QStringLiteral("lblSkin"));
  m_cmbSkin = new QComboBox(m_grpSettings);
  m_cmbSkin->setObjectName(QStringLiteral("cmbSkin"));
  m_lblSkin->setBuddy(m_cmbSkin);
  m_lblVersion = new QLabel(m_grpSettings);
  m_lblVersion->setObjectName(QStringLiteral("lblVersion"));

  m_btnAbout = new QPushButton(QStringLiteral("Névjegy"), m_grpSettings);
  m_btnAbout->setObjectName(QStringLiteral("btnAbout"));
  m_btnAbout->setToolTip(QStringLiteral("A program, a verziója és a használt könyvtárak"));

  for (QWidget* l_Widget : std::initializer_list<QWidget*>{m_lblLanguage, m_cmbLanguage, m_lblSkin, m_cmbSkin})
    l_Layout->addWidget(l_Widget);
  // The version and the About box that tells more about it share a line.
  auto* l_VersionRow = new QHBoxLayout;
  l_VersionRow->setContentsMargins(0, 0, 0, 0);
  l_VersionRow->addWidget(m_lblVersion, 1);
  l_VersionRow->addWidget(m_btnAbout);
  l_Layout->addLayout(l_VersionRow);
  connect(m_btnAbout, &QPushButton::clicked, this, [this] { btnAboutClick(); });

  connect(m_cmbLanguage, &QComboBox::currentIndexChanged, this, [this](int _Index) { cmbLanguageChange(_Index); });
  connect(m_cmbSkin, &QComboBox::currentIndexChanged, this, [this](int _Index) { cmbSkinChange(_Index); });
  // This keeps the box stacked above the page tabs it overlaps.
  m_grpSettings->raise();
}

void TfrmMain::PlaceSettingsBox() {
  QWidget* l_Client = centralWidget();
  // The tab list's width, so the box covers just the column under the tabs.
  const int l_Width = m_pgcMain->Bar()->sizeHint().width();
  m_grpSettings->setFixedWidth(l_Width);
  // The height is recomputed for the fixed width before it is used to bottom-align the box.
  m_grpSettings->adjustSize();
  const QPoint l_PagesAt = m_pgcMain->mapTo(l_Client, QPoint(0, 0));
  // The box's left edge goes to the pages' left edge in client coordinates and its bottom to the
  // client's bottom. For example, a 700 px client and a 120 px box put its top at 600.
  m_grpSettings->move(l_PagesAt.x(), l_Client->height() - m_grpSettings->height());
  m_grpSettings->raise();
}
