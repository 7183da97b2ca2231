// The main window with the real data module in a scratch portable folder.
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>

#include "MainWindowFixture.h"
#include "base/UserInterface.h"
#include "link/DataTransfer.h"
#include "link/DataTransferSlot.h"
#include "link/HIDConnection.h"
#include "module-sim/EmulatedHID.h"
#include "support/WaitFor.h"
#include "ui/MainPages.h"
#include "ui/PasswordDlg.h"

namespace {

// The main window with one emulated module on the USB link.
class TMainWindowWithModuleTest : public TMainWindowTest {
protected:
  // The base fixture is set up first. Then a headless UI and an emulated HID backend with one
  // simulated module are installed, and the backend is set before the connection is created.
  // TearDown calls the base TearDown, then undoes these steps in reverse order.
  void SetUp() override {
    TMainWindowTest::SetUp();
    SetUserInterface(&m_Ui);
    m_Backend.SetSystemLogPeriod(0);
    m_Backend.AddModule(std::make_shared<TModuleSim>());
    SetHIDBackend(&m_Backend);
    CreateHIDConnection();
  }

  void TearDown() override {
    // The base fixture's TearDown runs before the connection is destroyed and the globals are
    // cleared.
    TMainWindowTest::TearDown();
    DestroyHIDConnection();
    SetHIDBackend(nullptr);
    SetUserInterface(nullptr);
  }

  // Messages collected here are checked by tests that expect no failure to be reported.
  THeadlessUserInterface m_Ui;
  TEmulatedHIDBackend m_Backend;
};

// With no settings file the window opens at its designed size, not maximised and centred on its
// screen's free area. Even after start-up no settings file exists.
TEST_F(TMainWindowTest, WithoutSettingsFileOpensCentredAtDesignedSizeNotMaximised) {
  ASSERT_FALSE(QFileInfo::exists(TProgramPaths::SettingsFile()));
  Start();
  EXPECT_EQ(m_Main->size(), QSize(TfrmMain::DesignedWidth, TfrmMain::DesignedHeight));
  EXPECT_FALSE(m_Main->isMaximized());
  const QPoint l_Centre = m_Main->screen()->availableGeometry().center();
  // Within the few pixels of frame the platform may add around the client area.
  EXPECT_LE((m_Main->geometry().center() - l_Centre).manhattanLength(), 8);
  EXPECT_EQ(m_Main->windowTitle(), QStringLiteral("Varnok Pro"));
  EXPECT_FALSE(QFileInfo::exists(TProgramPaths::SettingsFile())) << "the program never creates the settings file";
}

TEST_F(TMainWindowTest, StoredMaximizedOpensMaximisedAndKeepsTheNormalBounds) {
  // adjusted(30, 40, -70, -60) insets the left, top, right and bottom edges. A 1920x1040 area at
  // the origin gives 30,40 with size 1820x940.
  const QRect l_Normal = ScreenArea().adjusted(30, 40, -70, -60);
  WriteSettings({{"MainWindow/Top", l_Normal.top()}, {"MainWindow/Left", l_Normal.left()},
                 {"MainWindow/Height", l_Normal.height()}, {"MainWindow/Width", l_Normal.width()},
                 {"MainWindow/Maximized", 1}});
  Start();
  EXPECT_TRUE(m_Main->isMaximized());
  EXPECT_EQ(m_Main->normalGeometry(), l_Normal);

  // Closing stores the position. Maximized stays "1", and the normal width is kept, not replaced
  // by the maximised one.
  m_Main->close();
  EXPECT_EQ(StoredSetting("MainWindow/Maximized").toString(), QStringLiteral("1"));
  EXPECT_EQ(StoredSetting("MainWindow/Width").toInt(), l_Normal.width())
      << "a maximised window leaves the normal bounds alone";
}

TEST_F(TMainWindowTest, StoredBoundsAreRestoredAndStoredAgainOnClose) {
  const QRect l_Stored = ScreenArea().adjusted(60, 50, -40, -30);
  WriteSettings({{"MainWindow/Top", l_Stored.top()}, {"MainWindow/Left", l_Stored.left()},
                 {"MainWindow/Height", l_Stored.height()}, {"MainWindow/Width", l_Stored.width()},
                 {"MainWindow/Maximized", 0}});
  Start();
  EXPECT_FALSE(m_Main->isMaximized());
  EXPECT_EQ(m_Main->geometry(), l_Stored);
  // QTRY_COMPARE retries until its timeout, since the window system may apply the new geometry
  // later than the call.
  m_Main->setGeometry(70, 80, 1100, 750);
  QTRY_COMPARE(m_Main->geometry(), QRect(70, 80, 1100, 750));
  // Close writes back the bounds the window holds at that moment, with Maximized "0".
  m_Main->close();
  EXPECT_EQ(StoredSetting("MainWindow/Left").toInt(), 70);
  EXPECT_EQ(StoredSetting("MainWindow/Top").toInt(), 80);
  EXPECT_EQ(StoredSetting("MainWindow/Width").toInt(), 1100);
  EXPECT_EQ(StoredSetting("MainWindow/Height").toInt(), 750);
  EXPECT_EQ(StoredSetting("MainWindow/Maximized").toString(), QStringLiteral("0"));
}

// A window far larger than the screen could not even be painted.
TEST_F(TMainWindowTest, StoredBoundsBeyondTheScreenOpenOnTheScreen) {
  // A 100000x100000 record must open no larger than the free area, with its top-left on it. After
  // pending events run, the window must still be paintable into a non-null pixmap.
  WriteSettings({{"MainWindow/Top", 10}, {"MainWindow/Left", 10}, {"MainWindow/Height", 100000},
                 {"MainWindow/Width", 100000}, {"MainWindow/Maximized", 0}});
  Start();
  // Where the frame goes around the client area is the platform's business.
  EXPECT_LE(m_Main->width(), ScreenArea().width());
  EXPECT_LE(m_Main->height(), ScreenArea().height());
  EXPECT_TRUE(ScreenArea().contains(m_Main->geometry().topLeft()));
  QApplication::processEvents();
  EXPECT_FALSE(m_Main->grab().isNull());
}

TEST_F(TMainWindowTest, SettingsBoxOnlyAboveFiveHundredSixtyPixelsAtTheBottom) {
  Start();
  // The settings box is shown only above 560 client pixels. At 561 its bottom edge maps to y=561
  // in the window, so it sits flush with the bottom. Going back to 560 hides it again.
  ResizeClient(560);
  EXPECT_FALSE(m_Main->SettingsBox()->isVisible());
  ResizeClient(561);
  ASSERT_TRUE(m_Main->SettingsBox()->isVisible());
  const QRect l_Box = m_Main->SettingsBox()->geometry();
  EXPECT_EQ(m_Main->SettingsBox()->mapTo(m_Main.get(), QPoint(0, l_Box.height())).y(), 561);
  ResizeClient(560);
  EXPECT_FALSE(m_Main->SettingsBox()->isVisible());
}

TEST_F(TMainWindowTest, WithoutMultiLanguageNoLanguageSelectorAndNoSwitch) {
  // With MultiLanguage=0 the stored language has no effect. The language selector and its label
  // stay hidden, the theme selector stays visible, and the captions checked are the ones the other
  // language test starts with.
  WriteSettings({{"UI/MultiLanguage", 0}, {"UI/Language", 1033}});
  Start();
  EXPECT_FALSE(m_Main->LanguageSelector()->isVisible());
  EXPECT_FALSE(m_Main->LanguageLabel()->isVisible());
  EXPECT_TRUE(m_Main->ThemeSelector()->isVisible());
  EXPECT_EQ(Caption(mpUsers), QStringLiteral("Felhasználók"));
  EXPECT_EQ(TextBuffer().Text(QStringLiteral("pnlYes")), QStringLiteral("Igen"));
}

TEST_F(TMainWindowTest, LanguageSwitchChangesCaptionsMessagesAndStoresTheLanguage) {
  WriteSettings({{"UI/MultiLanguage", 1}, {"UI/Language", 1038}});
  Start();
  // A group added to a page: a translation may drop the caption's framing blanks.
  auto* l_Group = new QGroupBox(QStringLiteral("Kapcsolódás módja"), m_Main->Pages()->widget(mpConnection));
  auto* l_Login = new TfrmPasswordDlg(m_Main.get());
  // Registering the dialog under its section name makes it part of the retranslation, so its label
  // and Cancel button change too.
  m_Main->AddTranslatedWindow(TfrmPasswordDlg::SectionName, l_Login);
  QLabel* l_User = l_Login->findChild<QLabel*>(QStringLiteral("lblUser"));
  ASSERT_NE(l_User, nullptr);
  QComboBox* l_Languages = m_Main->LanguageSelector();
  ASSERT_TRUE(l_Languages->isVisible());
  ASSERT_GE(l_Languages->findData(1033), 0);
  EXPECT_EQ(Caption(mpUsers), QStringLiteral("Felhasználók"));

  // The switch is done by setting the selector's index. Every effect, the stored UI/Language
  // included, is checked straight after the call, with no event processing in between.
  l_Languages->setCurrentIndex(l_Languages->findData(1033));
  EXPECT_EQ(Caption(mpUsers), QStringLiteral("Users"));
  EXPECT_EQ(Caption(mpConnection), QStringLiteral("Connection"));
  EXPECT_EQ(m_Main->MoreHelpButton()->text(), QStringLiteral("More details"));
  EXPECT_EQ(TextBuffer().Text(QStringLiteral("pnlYes")), QStringLiteral("Yes"));
  EXPECT_EQ(l_Group->title(), QStringLiteral(" Kapcsolódás módja "));
  EXPECT_EQ(l_User->text(), QStringLiteral("User name"));
  EXPECT_EQ(l_Login->CancelButton()->text(), QStringLiteral("Cancel"));
  // Field labels of the data module follow the language as well, not only widgets.
  EXPECT_EQ(m_DataModule->User.PHONE_NUMBER.DisplayLabel(), QStringLiteral("Phone number"));
  EXPECT_EQ(m_DataModule->DeviceSettings.IN1_SENSITIVITY.DisplayLabel(), QStringLiteral("Sensitivity"));
  EXPECT_EQ(StoredSetting("UI/Language").toInt(), 1033);

  // Switching back restores the first language's texts and stores that language again.
  l_Languages->setCurrentIndex(l_Languages->findData(1038));
  EXPECT_EQ(Caption(mpUsers), QStringLiteral("Felhasználók"));
  EXPECT_EQ(m_Main->MoreHelpButton()->text(), QStringLiteral("További részletek"));
  EXPECT_EQ(TextBuffer().Text(QStringLiteral("pnlYes")), QStringLiteral("Igen"));
  EXPECT_EQ(l_User->text(), QStringLiteral("Felhasználó"));
  EXPECT_EQ(m_DataModule->User.PHONE_NUMBER.DisplayLabel(), QStringLiteral("Telefonszám"));
  EXPECT_EQ(StoredSetting("UI/Language").toInt(), 1038);
}

TEST_F(TMainWindowTest, ThemeSwitchReachesEveryWindowAndIsStored) {
  WriteSettings({{"UI/MultiLanguage", 0}});
  Start();
  // Theme selector text is "VS2010" at start. The dialog is shown first so the switch has to reach
  // a window other than the main one.
  EXPECT_EQ(m_Main->ThemeSelector()->currentText(), QStringLiteral("VS2010"));
  auto* l_Dialog = new QDialog(m_Main.get());
  l_Dialog->show();
  const QColor l_Dark = TTheme::Palette(QStringLiteral("Dark")).color(QPalette::Window);
  // The window colour must differ before the switch, or the later equality would prove nothing.
  ASSERT_NE(m_Main->palette().color(QPalette::Window), l_Dark);

  m_Main->ThemeSelector()->setCurrentIndex(m_Main->ThemeSelector()->findData(QStringLiteral("Dark")));
  // Events are processed so that the palette and style changes reach the widgets before they are
  // read.
  QApplication::processEvents();
  EXPECT_EQ(m_Main->palette().color(QPalette::Window), l_Dark);
  EXPECT_EQ(l_Dialog->palette().color(QPalette::Window), l_Dark);
  // Our themes are Fusion with whole group captions (TTheme).
  const auto* l_Own = qobject_cast<const QProxyStyle*>(l_Dialog->style());
  ASSERT_NE(l_Own, nullptr);
  EXPECT_EQ(l_Own->baseStyle()->name(), QStringLiteral("fusion"));
  EXPECT_EQ(StoredSetting("UI/Skin").toString(), QStringLiteral("Dark"));

  // A Qt style picked from the same selector replaces the proxy, so the dialog's style name
  // becomes "windows". The choice is stored as UI/Skin.
  m_Main->ThemeSelector()->setCurrentIndex(m_Main->ThemeSelector()->findData(QStringLiteral("Windows")));
  QApplication::processEvents();
  EXPECT_EQ(l_Dialog->style()->name(), QStringLiteral("windows"));
  EXPECT_EQ(StoredSetting("UI/Skin").toString(), QStringLiteral("Windows"));
}

TEST_F(TMainWindowTest, StoredThemeIsAppliedAtStartAndUnknownOnesFallBackToTheDefault) {
  // A stored theme is applied at start. The selector's data holds the theme key, while its text
  // shows the name in the interface language.
  WriteSettings({{"UI/Skin", "Dark"}});
  Start();
  EXPECT_EQ(m_Main->ThemeSelector()->currentData().toString(), QStringLiteral("Dark"));
  EXPECT_EQ(m_Main->ThemeSelector()->currentText(), QStringLiteral("Sötét")) << "the name in the interface language";
  EXPECT_EQ(TTheme::Current(), QStringLiteral("Dark"));
  m_Main->close();
  // The window is released before the data module, and the settings are rewritten before the
  // second start.
  m_Main.reset();
  m_DataModule.reset();

  // An unknown stored skin falls back to VS2010, both in the selector and in TTheme::Current.
  WriteSettings({{"UI/Skin", "Office2007Blue"}});
  Start();
  EXPECT_EQ(m_Main->ThemeSelector()->currentText(), QStringLiteral("VS2010"));
  EXPECT_EQ(TTheme::Current(), QStringLiteral("VS2010"));
}

TEST_F(TMainWindowTest, StatusTimerTicksWithoutOverlapAndRestartsAfterAFailure) {
  Start();
  int l_Ticks = 0;
  // The hook runs on each status tick. Within a tick the timer must be stopped, so ticks never
  // overlap. The first tick throws, and the count reaching 3 within 20 seconds shows a throwing
  // tick does not end the series.
  m_Main->SetStatusTickHook([&] {
    ++l_Ticks;
    EXPECT_FALSE(m_Main->StatusTimer().isActive());
    if (l_Ticks == 1) throw std::runtime_error("refresh failed");
  });
  QTRY_VERIFY_WITH_TIMEOUT(l_Ticks >= 3, 20000);
  // After the failed tick the timer has been started again.
  EXPECT_TRUE(m_Main->StatusTimer().isActive());
}

TEST_F(TMainWindowTest, CloseDuringATickTakesEffectAtOnceAndEndsTheTicks) {
  Start();
  QStringList l_Events;
  // The closed hook records when the window's close takes effect, relative to the tick's events.
  m_Main->SetClosedHook([&] { l_Events << QStringLiteral("closed"); });
  m_Main->SetStatusTickHook([&] {
    // Only the first tick acts, so exactly three entries accumulate: start, closed, end.
    if (l_Events.contains(QStringLiteral("tick start"))) return;
    l_Events << QStringLiteral("tick start");
    // The refresh lets window events run while it waits; the user closes the window now.
    QTimer::singleShot(0, m_Main.get(), [&] { m_Main->close(); });
    // Twenty rounds of event processing let the zero-delay close run inside the tick, as a tick
    // that waits would let it.
    for (int l_Round = 0; l_Round < 20; ++l_Round) QApplication::processEvents();
    l_Events << (m_Main->isVisible() ? QStringLiteral("tick end, window open") : QStringLiteral("tick end, window gone"));
  });
  // The test waits until all three events are in. The joined list becomes the failure message.
  ASSERT_TRUE(WaitFor([&] { return l_Events.size() == 3; })) << l_Events.join(", ").toStdString();
  EXPECT_EQ(l_Events, QStringList({"tick start", "closed", "tick end, window gone"}));
  EXPECT_FALSE(m_Main->isVisible());
  EXPECT_FALSE(m_Main->StatusTimer().isActive()) << "the tick that saw the close starts no other";
}

// The first tick opens the module and waits for its identifier, which does not come; the
// user closes the window meanwhile.
TEST_F(TMainWindowWithModuleTest, CloseWhileTheTickWaitsForTheModuleClosesAtOnce) {
  // The backend's SwallowReplies fault is set, so the module's identifier never arrives while the
  // first tick waits for it.
  m_Backend.Faults().SwallowReplies = 1;
  Start();
  bool l_Closed = false, l_ClosedWhileWaiting = false;
  m_Main->SetClosedHook([&] {
    l_Closed = true;
    // The connection open with an empty UID at close time shows that the close came while the tick
    // was still waiting.
    l_ClosedWhileWaiting = g_HIDConnection->IsOpened() && g_HIDConnection->UID().isEmpty();
  });
  // A timer, since the test's own waiting is held up under the tick's wait.
  QTimer l_User;
  QObject::connect(&l_User, &QTimer::timeout, [&] {
    // The close is sent once the backend has seen a request on the data transfer slot, and only
    // once.
    if (m_Backend.RequestsSeen(0, TDataTransferSlot::SlotNumber) > 0 && !l_Closed) m_Main->close();
  });
  l_User.start(10);
  // The wait ends only when the window has closed and the status timer is stopped.
  ASSERT_TRUE(WaitFor([&] { return l_Closed && !m_Main->StatusTimer().isActive(); }));
  EXPECT_TRUE(l_ClosedWhileWaiting) << "the close waited for the tick";
  EXPECT_FALSE(m_Main->isVisible());
  // After the close g_DataTransfer is null, and the headless UI holds no message about the
  // abandoned read.
  EXPECT_EQ(g_DataTransfer, nullptr) << "the slots went with the window";
  EXPECT_TRUE(m_Ui.Messages().empty()) << "the abandoned read is no failure to report";
}

TEST_F(TMainWindowTest, HelpHandleHidesTheLeftPanelAndStoresIt) {
  // With hiding allowed, each click on the help handle toggles the left panel. The new state is
  // stored straight away as "1" or "0".
  WriteSettings({{"UI/CanHideLeftPanel", 1}, {"UI/HideLeftPanel", 0}});
  Start();
  ASSERT_TRUE(m_Main->HelpHandle()->isVisible());
  ASSERT_TRUE(m_Main->LeftPanel()->isVisible());
  QTest::mouseClick(m_Main->HelpHandle(), Qt::LeftButton);
  EXPECT_FALSE(m_Main->LeftPanel()->isVisible());
  EXPECT_EQ(StoredSetting("UI/HideLeftPanel").toString(), QStringLiteral("1"));
  QTest::mouseClick(m_Main->HelpHandle(), Qt::LeftButton);
  EXPECT_TRUE(m_Main->LeftPanel()->isVisible());
  EXPECT_EQ(StoredSetting("UI/HideLeftPanel").toString(), QStringLiteral("0"));
}

TEST_F(TMainWindowTest, HandleHiddenAndPanelFollowsTheStoredChoice) {
  // CanHideLeftPanel=0 hides the handle and ignores HideLeftPanel. The window is then released and
  // started again with both set to 1, and the panel starts hidden.
  WriteSettings({{"UI/CanHideLeftPanel", 0}, {"UI/HideLeftPanel", 1}});
  Start();
  EXPECT_FALSE(m_Main->HelpHandle()->isVisible());
  EXPECT_TRUE(m_Main->LeftPanel()->isVisible()) << "HideLeftPanel counts only when hiding is allowed";
  m_Main->close();
  m_Main.reset();
  m_DataModule.reset();

  WriteSettings({{"UI/CanHideLeftPanel", 1}, {"UI/HideLeftPanel", 1}});
  Start();
  EXPECT_TRUE(m_Main->HelpHandle()->isVisible());
  EXPECT_FALSE(m_Main->LeftPanel()->isVisible());
}

TEST_F(TMainWindowTest, RedrawSuspensionBelongsToTheFirstToken) {
  Start();
  // The first LockForm token owns the redraw suspension, and a second lock with another token
  // changes nothing. Unlocking with the non-owner token leaves updates off. Only the owner's
  // unlock resumes them and resets the token to 0.
  ASSERT_EQ(m_Main->RedrawToken(), 0);
  m_Main->LockForm(TfrmMain::LockStartup);
  m_Main->LockForm(TfrmMain::LockLanguage);
  EXPECT_EQ(m_Main->RedrawToken(), TfrmMain::LockStartup);
  EXPECT_FALSE(m_Main->updatesEnabled());
  m_Main->UnLockForm(TfrmMain::LockLanguage);
  EXPECT_FALSE(m_Main->updatesEnabled()) << "only the owner's token resumes";
  m_Main->UnLockForm(TfrmMain::LockStartup);
  EXPECT_TRUE(m_Main->updatesEnabled());
  EXPECT_EQ(m_Main->RedrawToken(), 0);
}

TEST_F(TMainWindowTest, ClickingAPageCaptionLoadsItsHelpAndRedrawsOnce) {
  WriteSettings({{"UI/Language", 1038}});
  // Help files for language 1038 are written as RTF, one per help id. The start page is expected
  // to show the T8-1 text and the users page the T6 text.
  QDir().mkpath(TProgramPaths::HelpFolder(1038));
  for (const auto& [l_Id, l_Text] : {std::pair<QString, QByteArray>{"T6", "Felhaszn\\'e1l\\'f3k s\\'fag\\'f3ja"},
                                     std::pair<QString, QByteArray>{"T8-1", "USB kapcsolat"}}) {
    QFile l_File(TProgramPaths::HelpFolder(1038) + QLatin1Char('/') + l_Id + QStringLiteral(".rtf"));
    ASSERT_TRUE(l_File.open(QIODevice::WriteOnly));
    // Each QFile is closed when it goes out of scope at the end of its pass, so both files are
    // complete before Start reads them.
    l_File.write("{\\rtf1\\ansi\\ansicpg1250 " + l_Text + "\\par}");
  }
  Start();
  EXPECT_EQ(m_Main->HelpView()->toPlainText().trimmed(), QStringLiteral("USB kapcsolat")) << "the connection page's help";
  QTabBar* l_Bar = m_Main->Pages()->Bar();
  // The click goes to the centre of the users tab's rectangle, as a user's would.
  QTest::mouseClick(l_Bar, Qt::LeftButton, {}, l_Bar->tabRect(mpUsers).center());
  EXPECT_EQ(m_Main->Pages()->currentIndex(), int(mpUsers));
  EXPECT_EQ(m_Main->HelpView()->toPlainText().trimmed(), QStringLiteral("Felhasználók súgója"));
  // After the page change the redraw token is 0 and updates are on again.
  EXPECT_EQ(m_Main->RedrawToken(), 0);
  EXPECT_TRUE(m_Main->updatesEnabled());
  // A second click on the tab that is already current must take no lock and load nothing.
  QTest::mouseClick(l_Bar, Qt::LeftButton, {}, l_Bar->tabRect(mpUsers).center());
  EXPECT_EQ(m_Main->RedrawToken(), 0) << "a click on the current page changes nothing";
}

TEST_F(TMainWindowTest, PagesInTabOrderWithTheirCaptions) {
  Start();
  const QStringList l_Expected{"Kapcsolat",          "Modul státusz",      "Eseménynapló",   "Telepítői beállítások",
                               "Személyre szabás",   "Adminisztrátori funkciók", "Időzített vezérlés",
                               "Belépési sémák",     "Felhasználók",       "Ünnepnapok"};
  // The page count is ASSERTed first, so the loop never reads past the expected list. Every page
  // must also have a non-null icon.
  ASSERT_EQ(m_Main->Pages()->count(), l_Expected.size());
  for (int l_Page = 0; l_Page < l_Expected.size(); ++l_Page) {
    EXPECT_EQ(Caption(l_Page), l_Expected[l_Page]);
    EXPECT_FALSE(m_Main->Pages()->tabIcon(l_Page).isNull());
  }
}

}  // namespace
