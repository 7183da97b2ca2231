// The connection and status pages against the relay emulator on loopback: the real
// window, data module, relay client, supervisor and login dialog.
#include <QProgressBar>

#include "RelayWindowFixture.h"
#include "link/TCPSlot.h"
#include "ui/MainPages.h"
#include "ui/StatusPage.h"

namespace {

// At start the USB button is checked and the mode is stored as 1. The Internet fields, Connect and
// the status page's Read are all disabled.
TEST_F(TConnectionPageTest, UsbAtStartWithTheInternetFieldsAndCommandsDisabled) {
  EXPECT_TRUE(Page().UsbButton()->isChecked());
  EXPECT_EQ(Settings().FieldByName(QStringLiteral("CONNECTION_MODE")).AsInteger(), 1);
  EXPECT_FALSE(Page().ServerEdit()->isEnabled());
  EXPECT_FALSE(Page().ConnectButton()->isEnabled());
  EXPECT_TRUE(Page().InternetButton()->isEnabled());
  EXPECT_FALSE(m_Main->StatusPage()->ReadButton()->isEnabled());

  // Choosing Internet stores mode 2 and enables the server field and Connect. Disconnect stays off
  // because nothing is connected.
  QTest::mouseClick(Page().InternetButton(), Qt::LeftButton);
  EXPECT_EQ(Settings().FieldByName(QStringLiteral("CONNECTION_MODE")).AsInteger(), 2);
  EXPECT_TRUE(Page().ServerEdit()->isEnabled());
  EXPECT_TRUE(Page().ConnectButton()->isEnabled());
  EXPECT_FALSE(Page().DisconnectButton()->isEnabled());
  EXPECT_FALSE(m_Main->StatusPage()->ReadButton()->isEnabled()) << "offline";
}

// FillInternet enters the emulator's port. This test checks that every typed value reached the
// settings, and that the new identifier was added to the book.
TEST_F(TConnectionPageTest, TypedParametersGoToTheSettingsAndANewIdentifierIntoTheBook) {
  FillInternet(m_Server.Port());
  EXPECT_EQ(Settings().FieldByName(QStringLiteral("CONNECTION_IP")).AsString(), QStringLiteral("127.0.0.1"));
  EXPECT_EQ(Settings().FieldByName(QStringLiteral("CONNECTION_PORT")).AsInteger(), m_Server.Port());
  EXPECT_EQ(Settings().FieldByName(QStringLiteral("CONNECTION_DEVICE")).AsString(), c_DeviceId);
  EXPECT_TRUE(m_DataModule->mdSimIdentifiers.Locate(QStringLiteral("ID"), c_DeviceId));
  // findText returns -1 for a missing entry, so a value of 0 or more means the box offers the
  // identifier.
  EXPECT_GE(Page().SimIdentifierBox()->findText(c_DeviceId), 0);
}

TEST_F(TConnectionPageTest, StoredIdentifierOutsideTheBookShowsAsItselfAndJoinsTheBookOnConnect) {
  QTest::mouseClick(Page().InternetButton(), Qt::LeftButton);
  // The identifier is written straight to the settings without a book row, so there is no name for
  // it and the box shows the identifier itself.
  ASSERT_TRUE(m_Main->WriteSetting(&TSettingsFields::CONNECTION_DEVICE, c_DeviceId));
  EXPECT_EQ(Settings().FieldByName(QStringLiteral("CONNECTION_DEVICE_NAME")).AsString(), QString());
  EXPECT_EQ(Page().SimIdentifierBox()->currentText(), c_DeviceId);
  // The login dialog's rejection is queued before the Connect click, because that click waits on
  // the dialog. Even a cancelled login still adds the identifier to the book.
  WhenReady([this] { return m_Password->isVisible(); }, [this] { m_Password->reject(); });
  QTest::mouseClick(Page().ConnectButton(), Qt::LeftButton);
  EXPECT_TRUE(m_DataModule->mdSimIdentifiers.Locate(QStringLiteral("ID"), c_DeviceId));
  EXPECT_EQ(Settings().FieldByName(QStringLiteral("CONNECTION_DEVICE")).AsString(), c_DeviceId);
}

TEST_F(TConnectionPageTest, WhileTheLoginDialogIsUpTheWindowStaysDisabledAndCancelGivesItBack) {
  QTest::mouseClick(Page().InternetButton(), Qt::LeftButton);
  TMMode l_ModeWhileUp = mDisabled;
  bool l_EnabledWhileUp = true;
  // While the dialog is up, a full-access request changes the reported mode but not the window.
  // The central widget stays disabled until the dialog ends.
  WhenReady([this] { return m_Password->isVisible(); },
            [&] {
              // A full-access request while the dialog is up (a connection change, a tick).
              m_Main->SetMode(mFullAccess, false);
              l_ModeWhileUp = m_Main->ActMode();
              l_EnabledWhileUp = m_Main->centralWidget()->isEnabled();
              m_Password->reject();
            });
  QTest::mouseClick(Page().ConnectButton(), Qt::LeftButton);
  EXPECT_EQ(l_ModeWhileUp, mFullAccess);
  EXPECT_FALSE(l_EnabledWhileUp);
  EXPECT_TRUE(m_Main->centralWidget()->isEnabled()) << "Cancel restores the base mode";
  EXPECT_TRUE(Page().ConnectButton()->isEnabled());
}

// This test follows a full session: connect, read the status and disconnect, in that order.
TEST_F(TConnectionPageTest, ConnectLogsInFillsTheStatusPageAndDisconnectEnablesConnectAgain) {
  FillInternet(m_Server.Port());
  AnswerLogin(c_User, c_Password);
  QTest::mouseClick(Page().ConnectButton(), Qt::LeftButton);
  // Logging in to the emulator can take up to 60 s. The mode and the enabled window are waited for
  // separately, because they follow the connection.
  ASSERT_TRUE(WaitFor([this] { return Connected(); }, 60000)) << "never logged in";
  ASSERT_TRUE(WaitFor([this] { return m_Main->ActMode() == mFullAccess && m_Main->centralWidget()->isEnabled(); }));

  EXPECT_FALSE(Page().ConnectButton()->isEnabled());
  EXPECT_TRUE(Page().DisconnectButton()->isEnabled());
  // While connected, both mode buttons are locked, so USB and Internet cannot be switched.
  EXPECT_FALSE(Page().UsbButton()->isEnabled()) << "the mode stays while an Internet connection stands";
  EXPECT_FALSE(Page().InternetButton()->isEnabled());

  TStatusPage& l_Status = *m_Main->StatusPage();
  // Read acts on the status page, so that page is made current first.
  m_Main->Pages()->setCurrentIndex(mpDeviceStatus);
  ASSERT_TRUE(l_Status.ReadButton()->isEnabled());
  QTest::mouseClick(l_Status.ReadButton(), Qt::LeftButton);
  // The read is asynchronous. The device id appearing in its field marks the answer as processed.
  ASSERT_TRUE(WaitFor([&] { return l_Status.FieldEditor(QStringLiteral("DEVICE_ID"))->text() == c_DeviceId; }));
  EXPECT_EQ(l_Status.FieldEditor(QStringLiteral("FIRMWARE"))->text(), QStringLiteral("3.07.12"));
  EXPECT_GT(l_Status.SignalBar(QStringLiteral("GSM_RF"))->value(), TStatusPage::SignalFloor);

  m_Main->Pages()->setCurrentIndex(mpConnection);
  QTest::mouseClick(Page().DisconnectButton(), Qt::LeftButton);
  // The manager is inactive right after the click. The page's buttons follow only once Connected()
  // turns false.
  EXPECT_FALSE(g_TCPConnectionManager->GetActive());
  ASSERT_TRUE(WaitFor([this] { return !Connected(); }));
  EXPECT_TRUE(Page().ConnectButton()->isEnabled());
  EXPECT_FALSE(Page().DisconnectButton()->isEnabled());
  EXPECT_TRUE(Page().UsbButton()->isEnabled());
  EXPECT_FALSE(l_Status.ReadButton()->isEnabled());
}

TEST_F(TConnectionPageTest, WrongPasswordShowsTheRefusalOnceAndStaysDisconnected) {
  FillInternet(m_Server.Port());
  AnswerLogin(c_User, QStringLiteral("wrong"));
  QTest::mouseClick(Page().ConnectButton(), Qt::LeftButton);
  // The wait allows 60 s for the emulator's refusal to reach the message list.
  ASSERT_TRUE(WaitFor([this] { return !m_Ui->m_Messages.isEmpty(); }, 60000)) << "no refusal shown";
  // A few supervisor passes more: the refusal must not come again.
  QTest::qWait(1000);
  // Still exactly one message after the extra second, with error type and the refusal text, and no
  // connection.
  ASSERT_EQ(m_Ui->m_Messages.size(), 1);
  EXPECT_EQ(m_Ui->m_Messages.front().first, mtError);
  EXPECT_EQ(m_Ui->m_Messages.front().second, QStringLiteral("A hitelesítés sikertelen! Ismeretlen felhasználó, vagy hibás jelszó!"));
  EXPECT_FALSE(Connected());
  EXPECT_FALSE(g_TCPConnectionManager->GetActive());
}

TEST_F(TConnectionPageTest, PortAboveTheRangeEndsConnectWithARangeErrorAndSendsNothing) {
  // 70000 is above the largest TCP port, 65535. The setting still holds it as typed, which the
  // assert shows.
  FillInternet(70000);
  ASSERT_EQ(Settings().FieldByName(QStringLiteral("CONNECTION_PORT")).AsInteger(), 70000);
  AnswerLogin(c_User, c_Password);
  QString l_Shown;
  // The shown box text is captured, to compare it with the page's range error text.
  AnswerMessageBox(&l_Shown);
  QTest::mouseClick(Page().ConnectButton(), Qt::LeftButton);
  EXPECT_EQ(l_Shown, TConnectionPage::RangeErrorText);
  EXPECT_FALSE(g_TCPConnectionManager->GetActive());
  // A short wait gives any stray connection time to arrive. The emulator must still report zero
  // accepted connections.
  QTest::qWait(300);
  EXPECT_EQ(m_Server.AcceptedConnections(), 0);
  EXPECT_EQ(m_Main->ActMode(), mFullAccess) << "the window is usable again";
  EXPECT_TRUE(Page().ConnectButton()->isEnabled());
}

TEST_F(TConnectionPageTest, CancelledLoginConnectsNothingAndRestoresTheWindow) {
  FillInternet(m_Server.Port());
  // Cancel on the password dialog is queued before Connect opens that dialog.
  WhenReady([this] { return m_Password->isVisible(); },
            [this] { QTest::mouseClick(m_Password->CancelButton(), Qt::LeftButton); });
  QTest::mouseClick(Page().ConnectButton(), Qt::LeftButton);
  EXPECT_FALSE(g_TCPConnectionManager->GetActive());
  EXPECT_EQ(m_Main->ActMode(), mFullAccess);
  EXPECT_TRUE(Page().ConnectButton()->isEnabled());
  EXPECT_EQ(m_Server.AcceptedConnections(), 0);
}

}  // namespace
