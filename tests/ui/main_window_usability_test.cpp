// What a user meets in the main window beyond the connection: lookups, help, the more
// details window, the layout in a small window, tooltips, themes and languages.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTextBrowser>
#include <QToolButton>

#include "MainWindowFixture.h"
#include "UiTestHelpers.h"
#include "base/MainWindowInterface.h"
#include "model/Translation.h"
#include "ui/ConnectionPage.h"
#include "ui/Contrast.h"
#include "ui/Dialogs.h"
#include "ui/Icons.h"
#include "ui/AppidList.h"
#include "ui/AppidOperationDlg.h"
#include "ui/MoreHelpDlg.h"
#include "ui/PasswordDlg.h"
#include "ui/RtfToHtml.h"
#include "ui/StatusPage.h"
#include "ui/UserOperationDlg.h"
#include "ui/WidgetUserInterface.h"

namespace {

// A help file of one paragraph: a dark blue heading (as the shipped files have) and text.
void WriteHelp(const QString& _Id, const QByteArray& _Heading) {
  QDir().mkpath(TProgramPaths::HelpFolder(TTranslation::DefaultLanguage));
  QFile l_File(TProgramPaths::HelpFolder(TTranslation::DefaultLanguage) + QLatin1Char('/') + _Id +
               QStringLiteral(".rtf"));
  ASSERT_TRUE(l_File.open(QIODevice::WriteOnly));
  // The heading is bold in colour 1 of the colour table, so the converted help carries a colour of
  // its own that the theme test can check. _Heading goes in as raw RTF, which is why callers write
  // accented letters as \'xx sequences.
  l_File.write("{\\rtf1\\ansi\\ansicpg1250{\\colortbl ;\\red31\\green78\\blue121;}{\\b\\cf1 " + _Heading + "}\\par}");
}

// Trimmed plain text, so the tests compare only the heading words and ignore surrounding
// whitespace such as the closing paragraph break.
QString HelpText(const QTextBrowser* _View) { return _View->toPlainText().trimmed(); }

// The dialog set exists only in tests that call CreateProgramDialogs; the other tests run with the
// main window alone.
class TMainWindowUsabilityTest : public TMainWindowTest {
protected:
  // The dialogs as the program creates them, for the commands that open one.
  void CreateProgramDialogs() {
    // The user interface is built on the main window and passed to CreateDialogs, so it must exist
    // before that call. It is kept in m_Ui for the rest of the test.
    m_Ui = std::make_unique<TWidgetUserInterface>(m_Main.get());
    m_Dialogs = CreateDialogs(*m_Main, *m_Ui);
  }

  // Clicks the centre of the tab rectangle instead of calling setCurrentIndex, so the switch takes
  // the user's mouse path. A disabled tab is then refused as it would be on screen, which the
  // limited-login check depends on.
  void ClickPage(int _Page) {
    QTabBar* l_Bar = m_Main->Pages()->Bar();
    QTest::mouseClick(l_Bar, Qt::LeftButton, {}, l_Bar->tabRect(_Page).center());
  }

  void TearDown() override {
    TMainWindowTest::TearDown();
    m_Ui.reset();
  }

  std::unique_ptr<TWidgetUserInterface> m_Ui;
  TDialogs m_Dialogs;
};

// One expected lookup: the table's name in the data module and the number of rows it must hold
// after start.
struct TLookupRows {
  const char* Table;
  int Rows;
};

TEST_F(TMainWindowUsabilityTest, LookupsAreFilledAtStartAlsoWithoutTheLanguageList) {
  // The test means something only on a clean start; a settings file left from elsewhere could turn
  // the language list on, and the row counts would no longer prove that lookups fill without it.
  ASSERT_FALSE(QFileInfo::exists(TProgramPaths::SettingsFile())) << "the default: no settings file, no language list";
  Start();
  ASSERT_FALSE(m_DataModule->mdSettings.FieldByName(QStringLiteral("MULTILANGUAGE")).AsBoolean());
  const TLookupRows l_Expected[] = {
      {"mdControlModes", 5}, {"mdWeekDays", 7},     {"mdStartDay", 2},      {"mdUserRole", 3},
      {"mdOVRTypes", 3},     {"mdGlobalOVRTypes", 5}, {"mdDateFormat", 2},  {"mdAlarmModes", 3},
      {"mdSmtpModes", 2},    {"mdReportTypes", 4},  {"mdReportPeriod", 2},  {"mdGsmMode", 2},
      {"mdCamMode", 2},      {"mdLocalizationGroups", 5}, {"mdPushLanguages", 2}, {"mdConnection", 2}};
  // Each table is looked up by name. A null result stops the test at that table instead of
  // crashing in RecordCount, and the streamed name tells which lookup failed.
  for (const TLookupRows& l_Lookup : l_Expected) {
    TMemTable* l_Table = m_DataModule->TableByName(QString::fromLatin1(l_Lookup.Table));
    ASSERT_NE(l_Table, nullptr) << l_Lookup.Table;
    EXPECT_EQ(l_Table->RecordCount(), l_Lookup.Rows) << l_Lookup.Table;
  }
  // Alert mode 3 and the user role with code A must read as Hungarian captions. This shows the
  // lookups carry the default language's texts, not only the right number of rows.
  EXPECT_EQ(m_DataModule->GetAlertModeCaption(3), QStringLiteral("SMS + Hívás"));
  ASSERT_TRUE(m_DataModule->mdUserRole.Locate(QStringLiteral("CODE"), QStringLiteral("A")));
  EXPECT_EQ(m_DataModule->mdUserRole.FieldByName(QStringLiteral("NAME")).AsString(), QStringLiteral("Szuper adminisztrátor"));
}

TEST_F(TMainWindowUsabilityTest, UsbAccessOpensOnlyWhileTheMainWindowIsOnScreen) {
  // Without any TfrmMain, MainWindow() answers that it is on screen. The scope below checks that a
  // live window takes over that answer and hands it back when it is destroyed.
  ASSERT_TRUE(MainWindow().IsOnScreen()) << "without a window the link answers as a program without windows";
  {
    // The braces bound the window's life: constructing it makes MainWindow() refer to it, and
    // leaving the scope destroys it, so the final check sees the program without a window again.
    TfrmMain l_Main;
    EXPECT_EQ(&MainWindow(), &l_Main);
    EXPECT_FALSE(MainWindow().IsOnScreen()) << "created, not yet shown";
    l_Main.show();
    // show() can return before the window system has mapped the window, so the test waits for
    // exposure before it expects IsOnScreen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&l_Main));
    EXPECT_TRUE(MainWindow().IsOnScreen());
    l_Main.hide();
    EXPECT_FALSE(MainWindow().IsOnScreen());
  }
  EXPECT_TRUE(MainWindow().IsOnScreen()) << "the window's rule goes with the window";
}

TEST_F(TMainWindowUsabilityTest, MoreDetailsOpensTheExtendedHelpFollowsThePageAndKeepsItsPlace) {
  WriteSettings({{"UI/Language", 1038}});
  // The page help T8-1 and its detailed variant T8-1B are written for the connection page, and T6B
  // for the users page; the more-details window must load the B variants.
  WriteHelp(QStringLiteral("T8-1"), "USB kapcsolat");
  WriteHelp(QStringLiteral("T8-1B"), "USB kapcsolat r\\'e9szletesen");
  WriteHelp(QStringLiteral("T6B"), "Felhaszn\\'e1l\\'f3k r\\'e9szletesen");
  Start();
  CreateProgramDialogs();
  TfrmMoreHelpDlg* l_More = m_Dialogs.MoreHelp;
  ASSERT_NE(l_More, nullptr);
  // The dialog is created along with the others but stays hidden until its button is pressed.
  ASSERT_FALSE(l_More->isVisible());

  QTest::mouseClick(m_Main->MoreHelpButton(), Qt::LeftButton);
  ASSERT_TRUE(l_More->isVisible());
  // The window is not modal, so the user can keep switching pages while it is open; the page click
  // below relies on this.
  EXPECT_FALSE(l_More->isModal());
  EXPECT_EQ(l_More->windowTitle(), QStringLiteral("További részletek"));
  EXPECT_EQ(HelpText(l_More->HelpView()), QStringLiteral("USB kapcsolat részletesen"));

  // Changing the page must reload the open window with that page's detailed help, T6B here.
  ClickPage(mpUsers);
  EXPECT_EQ(HelpText(l_More->HelpView()), QStringLiteral("Felhasználók részletesen")) << "it follows the page";
  QTest::mouseClick(m_Main->MoreHelpButton(), Qt::LeftButton);
  EXPECT_TRUE(l_More->isVisible()) << "a second click brings the open window forward";

  // The size is waited for, because the window manager may apply a resize after the call returns,
  // and the stored size must be the one the user saw.
  l_More->resize(610, 430);
  QTRY_COMPARE(l_More->size(), QSize(610, 430));
  QTest::mouseClick(l_More->CloseButton(), Qt::LeftButton);
  EXPECT_FALSE(l_More->isVisible());
  EXPECT_EQ(StoredSetting("HelpWindow/Width").toInt(), 610);
  EXPECT_EQ(StoredSetting("HelpWindow/Height").toInt(), 430);
  // The window is shrunk while hidden; reopening must restore the 610 by 430 that closing stored
  // in HelpWindow/Width and HelpWindow/Height.
  l_More->resize(300, 200);
  QTest::mouseClick(m_Main->MoreHelpButton(), Qt::LeftButton);
  ASSERT_TRUE(l_More->isVisible());
  EXPECT_EQ(l_More->size(), QSize(610, 430)) << "opens where it was";
}

TEST_F(TMainWindowUsabilityTest, LoginOffersTheUserNameOfTheLastRunButNeverAPassword) {
  WriteSettings({{"Connection/UserName", "manager"}});
  Start();
  CreateProgramDialogs();
  TfrmPasswordDlg& l_Login = *m_Dialogs.Password;
  // The password capture starts as "?", so an empty value afterwards proves the field was read and
  // found empty, not left untouched.
  QString l_Offered, l_OfferedPassword = QStringLiteral("?");
  // The login is answered from inside its own modal run once it is visible. The third lambda
  // rejects it otherwise, so GetPassword returns in either case.
  WhenReady([&] { return l_Login.isVisible(); },
            [&] {
              l_Offered = l_Login.UserEdit()->text();
              l_OfferedPassword = l_Login.PasswordEdit()->text();
              l_Login.UserEdit()->setText(QStringLiteral("admin"));
              l_Login.PasswordEdit()->setText(QStringLiteral("demo-admin"));
              l_Login.OkButton()->click();
            },
            [&] { l_Login.reject(); });
  QString l_Credential;
  // GetPassword runs the dialog and returns true here because OK was clicked with both fields
  // filled.
  ASSERT_TRUE(l_Login.GetPassword(l_Credential));
  EXPECT_EQ(l_Offered, QStringLiteral("manager"));
  EXPECT_TRUE(l_OfferedPassword.isEmpty());
  EXPECT_EQ(StoredSetting("Connection/UserName").toString(), QStringLiteral("admin")) << "kept for the next run";
  // The raw settings file is searched instead of reading one key, so the password would be found
  // under any key it might have been written to.
  QFile l_Ini(TProgramPaths::SettingsFile());
  ASSERT_TRUE(l_Ini.open(QIODevice::ReadOnly));
  EXPECT_FALSE(l_Ini.readAll().contains("demo-admin")) << "a password is never stored";
}

TEST_F(TMainWindowUsabilityTest, SettingsBoxFollowsThePageListWhenTheLeftPanelHidesAndReturns) {
  WriteSettings({{"UI/CanHideLeftPanel", 1}, {"UI/HideLeftPanel", 0}});
  Start();
  // Horizontal offset of the settings box from the page list in central-widget coordinates. Events
  // are processed first so the layout has settled after a panel toggle. 0 means both start at the
  // same x.
  const auto l_Gap = [this] {
    QApplication::processEvents();
    QWidget* l_Client = m_Main->centralWidget();
    return m_Main->SettingsBox()->mapTo(l_Client, QPoint(0, 0)).x() - m_Main->Pages()->mapTo(l_Client, QPoint(0, 0)).x();
  };
  ASSERT_TRUE(m_Main->SettingsBox()->isVisible());
  EXPECT_EQ(l_Gap(), 0);
  // CanHideLeftPanel lets the help handle hide the left panel; a second click brings it back, and
  // the box must stay aligned in both states.
  QTest::mouseClick(m_Main->HelpHandle(), Qt::LeftButton);
  ASSERT_FALSE(m_Main->LeftPanel()->isVisible());
  EXPECT_EQ(l_Gap(), 0) << "the box stays under the page list";
  QTest::mouseClick(m_Main->HelpHandle(), Qt::LeftButton);
  EXPECT_EQ(l_Gap(), 0);
}

TEST_F(TMainWindowUsabilityTest, SmallWindowKeepsEveryLabelWholeAndThePageBesideTheList) {
  Start();
  // A resize below the minimum must leave the window at least TfrmMain::MinimumWidth by
  // MinimumHeight, not at 400 by 300.
  m_Main->resize(400, 300);
  QApplication::processEvents();
  EXPECT_GE(m_Main->width(), TfrmMain::MinimumWidth);
  EXPECT_GE(m_Main->height(), TfrmMain::MinimumHeight);

  m_Main->resize(800, 600);
  QTRY_COMPARE(m_Main->size(), QSize(800, 600));
  for (const int l_Page : {int(mpConnection), int(mpDeviceStatus)}) {
    m_Main->Pages()->setCurrentIndex(l_Page);
    QApplication::processEvents();
    QWidget* l_Sheet = m_Main->Pages()->currentWidget();
    const QRect l_ListArea = m_Main->Pages()->Bar()->geometry();
    // The sheet's left edge, in the tab widget's coordinates, must lie to the right of the tab
    // bar, so the page does not overlap the list.
    EXPECT_GT(l_Sheet->mapTo(m_Main->Pages(), QPoint(0, 0)).x(), l_ListArea.right())
        << "the page stands beside the page list";
    EXPECT_GT(l_Sheet->width(), 100);
    for (QLabel* l_Label : l_Sheet->findChildren<QLabel*>()) {
      // Hidden, empty and word-wrapped labels are skipped. A wrapped label may be narrower than
      // its one-line size hint without losing any text.
      if (!l_Label->isVisibleTo(l_Sheet) || l_Label->text().isEmpty() || l_Label->wordWrap()) continue;
      EXPECT_GE(l_Label->width(), l_Label->sizeHint().width()) << l_Label->text().toStdString() << " is cut";
    }
  }
}

TEST_F(TMainWindowUsabilityTest, AdministratorPageHasItsHelpAndDisabledCaptionsLoadNone) {
  WriteSettings({{"UI/Language", 1038}});
  WriteHelp(QStringLiteral("T8-1"), "USB kapcsolat");
  WriteHelp(QStringLiteral("T6"), "Felhaszn\\'e1l\\'f3k");
  WriteHelp(QStringLiteral("T10"), "Adminisztr\\'e1tori funkci\\'f3k");
  WriteHelp(QStringLiteral("T3"), "Telep\\'edt\\'f5i be\\'e1ll\\'edt\\'e1sok");
  Start();
  ClickPage(mpUsers);
  // This is an ASSERT because the limited-login part below expects this same help text to remain.
  ASSERT_EQ(HelpText(m_Main->HelpView()), QStringLiteral("Felhasználók"));
  ClickPage(mpAdminFunctions);
  EXPECT_EQ(m_Main->Pages()->currentIndex(), int(mpAdminFunctions));
  EXPECT_EQ(HelpText(m_Main->HelpView()), QStringLiteral("Adminisztrátori funkciók"));

  // A limited login: the installer settings page is closed to it.
  ClickPage(mpUsers);
  // Authentication level 1 followed by the switch to full access is the limited login. The device
  // settings tab must then be disabled.
  ASSERT_TRUE(m_Main->WriteSetting(&TSettingsFields::AUTHENTICATION_LEVEL, 1));
  m_Main->SetMode(mDisabled, false);
  m_Main->SetMode(mFullAccess, true);
  ASSERT_FALSE(m_Main->Pages()->isTabEnabled(mpDeviceSettings));
  // Clicking the disabled tab must leave the users page current and its help shown.
  ClickPage(mpDeviceSettings);
  EXPECT_EQ(m_Main->Pages()->currentIndex(), int(mpUsers));
  EXPECT_EQ(HelpText(m_Main->HelpView()), QStringLiteral("Felhasználók")) << "the page's own help stays";
  EXPECT_EQ(m_Main->RedrawToken(), 0);
}

TEST_F(TMainWindowUsabilityTest, DisabledModeKeepsThePageTheUserIsOn) {
  Start();
  for (const int l_Page : {int(mpEventLog), int(mpUsers), int(mpHolidays)}) {
    ClickPage(l_Page);
    ASSERT_EQ(m_Main->Pages()->currentIndex(), l_Page);
    // For each page, disabled mode greys the whole central widget and base mode enables it again.
    // The current page must not change across the two.
    m_Main->SetMode(mDisabled, false);
    EXPECT_FALSE(m_Main->centralWidget()->isEnabled());
    m_Main->SetBaseMode();
    EXPECT_TRUE(m_Main->centralWidget()->isEnabled());
    EXPECT_EQ(m_Main->Pages()->currentIndex(), l_Page) << "a transfer or a reconnection moved the user away";
  }
}

TEST_F(TMainWindowUsabilityTest, EveryPageAndCommandButtonHasATooltipInTheInterfaceLanguage) {
  WriteSettings({{"UI/MultiLanguage", 1}, {"UI/Language", 1038}});
  Start();
  QStringList l_Hungarian;
  // Each page tooltip is checked and saved in page order, so the English pass can compare each
  // index with its Hungarian text.
  for (int l_Page = 0; l_Page < mpPageCount; ++l_Page) {
    EXPECT_FALSE(m_Main->Pages()->tabToolTip(l_Page).isEmpty()) << m_Main->Pages()->tabText(l_Page).toStdString();
    l_Hungarian << m_Main->Pages()->tabToolTip(l_Page);
  }
  // The command buttons whose tooltips must exist in both languages: connect, disconnect, status
  // read, more details and the help handle.
  const QList<QAbstractButton*> l_Buttons{m_Main->ConnectionPage()->ConnectButton(),
                                          m_Main->ConnectionPage()->DisconnectButton(),
                                          m_Main->StatusPage()->ReadButton(), m_Main->MoreHelpButton(),
                                          m_Main->HelpHandle()};
  for (QAbstractButton* l_Button : l_Buttons) EXPECT_FALSE(l_Button->toolTip().isEmpty()) << l_Button->objectName().toStdString();
  const QString l_HungarianConnect = m_Main->ConnectionPage()->ConnectButton()->toolTip();

  // Choosing English in the selector must retranslate the tooltips at once. Every page must then
  // differ from its saved Hungarian tooltip.
  m_Main->LanguageSelector()->setCurrentIndex(m_Main->LanguageSelector()->findData(TTranslation::EnglishLanguage));
  for (int l_Page = 0; l_Page < mpPageCount; ++l_Page)
    EXPECT_NE(m_Main->Pages()->tabToolTip(l_Page), l_Hungarian[l_Page]) << "page " << l_Page << " untranslated";
  EXPECT_EQ(m_Main->Pages()->tabToolTip(mpConnection), QStringLiteral("USB or Internet connection to the module"));
  EXPECT_NE(m_Main->ConnectionPage()->ConnectButton()->toolTip(), l_HungarianConnect);
  for (QAbstractButton* l_Button : l_Buttons) EXPECT_FALSE(l_Button->toolTip().isEmpty()) << l_Button->objectName().toStdString();
}

TEST_F(TMainWindowUsabilityTest, DarkThemeKeepsTheHelpHeadingsAndTheLogoReadable) {
  WriteSettings({{"UI/Language", 1038}});
  WriteHelp(QStringLiteral("T8-1"), "Kapcsolat USB-n");
  Start();
  // The logo is captured in the light theme, so a changed image proves the theme switch reached
  // it.
  const QImage l_LightLogo = m_Main->LogoView()->pixmap().toImage();
  m_Main->ThemeSelector()->setCurrentIndex(m_Main->ThemeSelector()->findData(QString::fromLatin1(TTheme::DarkTheme)));
  QApplication::processEvents();
  ASSERT_EQ(TTheme::Current(), QString::fromLatin1(TTheme::DarkTheme));
  EXPECT_NE(m_Main->LogoView()->pixmap().toImage(), l_LightLogo) << "the lettering of the logo follows the theme";

  const QColor l_Base = m_Main->HelpView()->palette().color(QPalette::Base);
  const QString l_Html = m_Main->HelpView()->toHtml();
  // Every six-digit colour in the help HTML is checked against the view's base colour.
  const QRegularExpression l_Colour(QStringLiteral("color:(#[0-9a-fA-F]{6})"));
  int l_Colours = 0;
  // The counter advances in the loop header after each match, so help with no colour at all fails
  // the final check instead of passing with nothing tested.
  for (auto l_Match = l_Colour.globalMatch(l_Html); l_Match.hasNext(); ++l_Colours) {
    const QColor l_Text(l_Match.next().captured(1));
    EXPECT_GE(TContrast::Ratio(l_Text, l_Base), TContrast::MinimumRatio) << l_Text.name().toStdString();
  }
  EXPECT_GT(l_Colours, 0) << "the heading keeps a colour of its own";
}

TEST(TContrastTest, RatiosAndReadableColours) {
  // Black on white is the largest ratio, 21, and a colour on itself is the smallest, 1.
  EXPECT_NEAR(TContrast::Ratio(Qt::black, Qt::white), 21.0, 0.01);
  EXPECT_NEAR(TContrast::Ratio(QColor("#777777"), QColor("#777777")), 1.0, 0.001);
  const QColor l_DarkBlue("#1f4e79");
  const QColor l_DarkGrey("#1f2226");
  // Dark blue on the dark grey must start below 2:1, so Readable has to change it.
  ASSERT_LT(TContrast::Ratio(l_DarkBlue, l_DarkGrey), 2.0);
  // Readable must lift the blue to at least MinimumRatio while keeping its hue. It must return an
  // already readable colour unchanged and give a pale blue on white enough contrast.
  const QColor l_OnDark = TContrast::Readable(l_DarkBlue, l_DarkGrey);
  EXPECT_GE(TContrast::Ratio(l_OnDark, l_DarkGrey), TContrast::MinimumRatio);
  EXPECT_EQ(l_OnDark.hslHue(), l_DarkBlue.hslHue()) << "still blue";
  EXPECT_EQ(TContrast::Readable(l_DarkBlue, Qt::white), l_DarkBlue) << "readable colours stay as they are";
  const QColor l_OnLight = TContrast::Readable(QColor("#9ec5ee"), Qt::white);
  EXPECT_GE(TContrast::Ratio(l_OnLight, Qt::white), TContrast::MinimumRatio);
  // Colour 1 here has the same components as the dark blue, so on the dark base the HTML must
  // carry the adjusted colour rather than the table's own.
  EXPECT_TRUE(RtfToHtml("{\\rtf1{\\colortbl ;\\red31\\green78\\blue121;}\\cf1 x}", l_DarkGrey)
                  .contains(l_OnDark.name()));
}

TEST_F(TMainWindowUsabilityTest, ThemeNamesAndStatusTextsFollowTheLanguage) {
  WriteSettings({{"UI/MultiLanguage", 1}, {"UI/Language", 1038}});
  Start();
  QComboBox* l_Themes = m_Main->ThemeSelector();
  EXPECT_EQ(l_Themes->itemText(l_Themes->findData(QString::fromLatin1(TTheme::DarkTheme))), QStringLiteral("Sötét"));
  // A status report as the module sends it.
  for (const auto& [l_Key, l_Value] : {std::pair<const char*, const char*>{"IN1S", "NO"}, {"IN1V", "0"}, {"IN2V", "0"},
                                       {"RE1", "1"}, {"RE2", "0"}, {"RFP", "-81"},
                                       {"DTS", "2024.05.01. 12:03:04"}})
    m_DataModule->RefreshDeviceStatusItems(QString::fromLatin1(l_Key), QString::fromLatin1(l_Value));
  // The texts shown come from the raw report values fed in above; they are checked with ASSERT
  // because the language passes below compare against them again.
  TStatusPage& l_Status = *m_Main->StatusPage();
  // Returns the text the editor for one data-module field shows.
  const auto l_Shown = [&](const char* _Field) { return l_Status.FieldEditor(QString::fromLatin1(_Field))->text(); };
  ASSERT_EQ(l_Shown("IN1"), QStringLiteral("Aktív"));
  ASSERT_EQ(l_Shown("IN2"), QStringLiteral("Alaphelyzet"));
  ASSERT_EQ(l_Shown("OUT1"), QStringLiteral("Aktív"));
  ASSERT_EQ(l_Shown("OUT2"), QStringLiteral("Alaphelyzet"));
  EXPECT_EQ(l_Shown("DEVICE_TIME"), QStringLiteral("2024.05.01. 12:03:04"));
  EXPECT_EQ(l_Status.SignalText(QStringLiteral("GSM_RF")), QStringLiteral("-81 dBm"));
  // The bar's own text is hidden so the dBm value is not shown twice.
  EXPECT_FALSE(l_Status.SignalBar(QStringLiteral("GSM_RF"))->isTextVisible()) << "the value stands beside the bar";

  m_Main->LanguageSelector()->setCurrentIndex(m_Main->LanguageSelector()->findData(TTranslation::EnglishLanguage));
  EXPECT_EQ(l_Themes->itemText(l_Themes->findData(QString::fromLatin1(TTheme::DarkTheme))), QStringLiteral("Dark"));
  EXPECT_EQ(l_Shown("IN1"), QStringLiteral("Active"));
  EXPECT_EQ(l_Shown("IN2"), QStringLiteral("Normal"));
  EXPECT_EQ(l_Shown("OUT1"), QStringLiteral("Active"));
  EXPECT_EQ(l_Shown("OUT2"), QStringLiteral("Normal"));
  // The English interface rewrites the module's date as day/month/year. DateTimeText is checked on
  // 31 December, where day and month cannot be confused.
  EXPECT_EQ(l_Shown("DEVICE_TIME"), QStringLiteral("01/05/2024 12:03:04")) << "the English form of a date";
  EXPECT_EQ(l_Status.DateTimeText(QDateTime(QDate(2024, 12, 31), QTime(23, 5, 6))), QStringLiteral("31/12/2024 23:05:06"));
  // Only the display changes; the data module keeps the module's original string, so switching
  // back to Hungarian reproduces it exactly.
  EXPECT_EQ(m_DataModule->mdDeviceStatus.FieldByName(QStringLiteral("DEVICE_TIME")).AsString(),
            QStringLiteral("2024.05.01. 12:03:04")) << "the module's own text is kept";

  m_Main->LanguageSelector()->setCurrentIndex(m_Main->LanguageSelector()->findData(TTranslation::DefaultLanguage));
  EXPECT_EQ(l_Shown("OUT1"), QStringLiteral("Aktív"));
  EXPECT_EQ(l_Shown("DEVICE_TIME"), QStringLiteral("2024.05.01. 12:03:04"));
}

TEST_F(TMainWindowUsabilityTest, UserAndAppIdDialogsFollowTheLanguageEachWithItsOwnTexts) {
  WriteSettings({{"UI/MultiLanguage", 1}, {"UI/Language", 1038}});
  Start();
  CreateProgramDialogs();
  TfrmUserOperationDlg& l_User = *m_Dialogs.UserOperation;
  TfrmAppidOperationDlg& l_Appid = *m_Dialogs.AppidOperation;
  const auto l_Texts = [&] {
    return QStringList{l_User.windowTitle(), l_User.WriteButton()->text(), l_User.RingBox()->text(),
                       l_User.AppidList()->OptimalWidthAction()->text(), l_Appid.windowTitle(),
                       l_Appid.RingBox()->text(), l_Appid.NotificationsGroup()->title()};
  };
  const QStringList l_Hungarian{"Felhasználó", "Írás", "Csengetés engedélyezés", "Optimális oszlopszélesség",
                                "Kliens azonosító", "Csengetés (IN1)", " Értesítések "};
  const QStringList l_English{"User", "Write", "Ring notification allowed", "Optimal column width",
                              "Client identifier", "Ring (IN1)", " Notifications "};
  // Texts refers to one of the lists above, which outlive the loop.
  struct TCase {
    int Language;
    const QStringList& Texts;
  };
  // English, then Hungarian, then English again, so each dialog must retranslate in both
  // directions and more than once.
  for (const TCase& l_Case : {TCase{TTranslation::EnglishLanguage, l_English},
                              TCase{TTranslation::DefaultLanguage, l_Hungarian},
                              TCase{TTranslation::EnglishLanguage, l_English}}) {
    SCOPED_TRACE(l_Case.Language);
    m_Main->LanguageSelector()->setCurrentIndex(m_Main->LanguageSelector()->findData(l_Case.Language));
    EXPECT_EQ(l_Texts(), l_Case.Texts);
  }
}

}  // namespace
