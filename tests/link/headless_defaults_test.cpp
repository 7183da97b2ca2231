// Without the desktop program's windows and data module (tests, varnokctl) the core gets
// the answers a program without windows would give.
#include "USBLinkFixture.h"
#include "base/MainWindowInterface.h"
#include "link/LinkSettings.h"

using THeadlessDefaultsTest = TUSBLinkTest;

TEST_F(THeadlessDefaultsTest, NothingIsOnScreenToWaitForAndTheMessageBoxAnswersAtOnce) {
  THeadlessUserInterface l_Ui;
  EXPECT_FALSE(l_Ui.IsMessageBoxShown());
  EXPECT_EQ(l_Ui.ShowMessage(mtError, QStringLiteral("hiba"), true), mrOk);
  EXPECT_EQ(l_Ui.ShowMessage(mtQuery, QStringLiteral("Folytatja?")), mrYes);
  EXPECT_FALSE(l_Ui.IsMessageBoxShown()) << "answered, so never on screen";
  EXPECT_FALSE(l_Ui.IsConnectingShown());
  EXPECT_EQ(l_Ui.Messages().size(), 2u);
}

TEST_F(THeadlessDefaultsTest, TheMainWindowIsOnScreenWithoutCaptionAndIgnoresRequests) {
  ASSERT_NE(dynamic_cast<THeadlessMainWindow*>(&MainWindow()), nullptr);
  TMainWindowInterface& l_Window = MainWindow();
  l_Window.SetMode(mDisabled, true);
  l_Window.SetConnectionStateIcon(siUSBGreen);
  l_Window.SetLeftHelpPanelVisible(false);
  EXPECT_TRUE(l_Window.IsOnScreen()) << "no window holds the link back";
  EXPECT_TRUE(l_Window.Caption().isEmpty());
}

TEST_F(THeadlessDefaultsTest, SettingsAreUsbModeAndConnectedWhileALinkIsOpen) {
  ASSERT_NE(dynamic_cast<THeadlessLinkSettings*>(&LinkSettings()), nullptr);
  EXPECT_TRUE(LinkSettings().IsUSBMode());
  EXPECT_FALSE(LinkSettings().IsConnected()) << "no link open yet";
  // Nothing to empty, so an abort only closes the dialogs.
  AbortAll();
  EXPECT_EQ(m_Ui.AbortDialogsCount(), 1);

  // So the USB link opens a module as soon as one is there, and counts as connected.
  ASSERT_TRUE(Connect());
  EXPECT_TRUE(LinkSettings().IsConnected());
  EXPECT_TRUE(SendLock()) << "connected: the lock goes to the module";
  EXPECT_TRUE(m_Module->IsLocked());
  g_HIDConnection->Close();
  EXPECT_FALSE(LinkSettings().IsConnected());
}
