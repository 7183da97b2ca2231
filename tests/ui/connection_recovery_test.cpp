// How the window comes out of a connection that fails: a refused login, a server that
// is not there, a connection lost and found again; and what it locks while connected.
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>

#include "RelayWindowFixture.h"
#include "link/TCPSlot.h"
#include "support/UnusedPort.h"
#include "ui/MainPages.h"
#include "ui/StatusPage.h"

namespace {

// Looks up a text entry by name in TextBuffer. The names are ASCII, so fromLatin1 reads them
// unchanged.
QString Text(const char* _Entry) { return TextBuffer().Text(QString::fromLatin1(_Entry)); }

class TConnectionRecoveryTest : public TConnectionPageTest {
protected:
  // Every control of the connection page takes input.
  void ExpectPageUsable() {
    EXPECT_TRUE(m_Main->centralWidget()->isEnabled());
    EXPECT_EQ(m_Main->ActMode(), mFullAccess);
    for (QWidget* l_Control : std::initializer_list<QWidget*>{
             Page().UsbButton(), Page().InternetButton(), Page().ConnectButton(), Page().ServerEdit(),
             Page().PortEdit(), Page().SimIdentifierBox()})
      EXPECT_TRUE(l_Control->isEnabled()) << l_Control->objectName().toStdString();
    EXPECT_FALSE(Page().DisconnectButton()->isEnabled());
  }

  // A click on a page caption changes the page: the window listens again.
  void ExpectClicksArrive() {
    // A click at a tab's centre changes the page only if the window takes input again. Both
    // directions are checked.
    QTabBar* l_Bar = m_Main->Pages()->Bar();
    QTest::mouseClick(l_Bar, Qt::LeftButton, {}, l_Bar->tabRect(mpUsers).center());
    EXPECT_EQ(m_Main->Pages()->currentIndex(), int(mpUsers));
    QTest::mouseClick(l_Bar, Qt::LeftButton, {}, l_Bar->tabRect(mpConnection).center());
    EXPECT_EQ(m_Main->Pages()->currentIndex(), int(mpConnection));
  }

  // The login answer is queued before the click, because Connect waits on the login dialog.
  void ConnectAs(const QString& _User, const QString& _Password, quint16 _Port) {
    FillInternet(_Port);
    AnswerLogin(_User, _Password);
    QTest::mouseClick(Page().ConnectButton(), Qt::LeftButton);
  }
};

struct TRefusalCase {
  const char* Name;
  QString User;
  QString Password;
  const char* Message;
};

// Makes gtest print a failing parameter by its Name instead of dumping its bytes.
void PrintTo(const TRefusalCase& _Case, std::ostream* _Out) { *_Out << _Case.Name; }

class TRefusedLoginTest : public TConnectionRecoveryTest, public ::testing::WithParamInterface<TRefusalCase> {};

TEST_P(TRefusedLoginTest, LeavesTheProgramDisconnectedAndReadyForAnotherTry) {
  ConnectAs(GetParam().User, GetParam().Password, m_Server.Port());
  ASSERT_TRUE(WaitFor([this] { return !m_Ui->m_Messages.isEmpty(); }, 60000)) << "no refusal shown";
  // The window must be enabled again within 5 s of the refusal, otherwise the test stops here.
  ASSERT_TRUE(WaitFor([this] { return m_Main->centralWidget()->isEnabled(); }, 5000)) << "the window stays disabled";
  ASSERT_EQ(m_Ui->m_Messages.size(), 1);
  // The single message must be the text of the case's entry, looked up through Text.
  EXPECT_EQ(m_Ui->m_Messages.front().second, Text(GetParam().Message));
  EXPECT_FALSE(Connected());
  EXPECT_FALSE(g_TCPConnectionManager->GetActive());
  // The connecting window must be gone, not left over from the refused attempt.
  EXPECT_FALSE(m_Connecting->isVisible());
  ExpectPageUsable();
  ExpectClicksArrive();

  // Another try with the right account goes through.
  m_Ui->m_Messages.clear();
  // The right account on the same page proves the refusal left nothing behind that blocks a new
  // login.
  AnswerLogin(c_User, c_Password);
  QTest::mouseClick(Page().ConnectButton(), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([this] { return Connected(); }, 60000)) << "the second try never logged in";
  EXPECT_TRUE(m_Ui->m_Messages.isEmpty());
}

// Test names are taken from each case's Name, so they must stay valid identifiers such as
// WrongPassword.
INSTANTIATE_TEST_SUITE_P(
    Refusals, TRefusedLoginTest,
    ::testing::Values(TRefusalCase{"WrongPassword", c_User, QStringLiteral("wrong"), "lblAuthenticationFailedUnknownUser"},
                      TRefusalCase{"UserWithoutPermission", c_PlainUser, c_PlainUserPassword,
                                   "lblAuthenticationFailedNoAccessPermissions"}),
    [](const ::testing::TestParamInfo<TRefusalCase>& _Info) { return std::string(_Info.param.Name); });

TEST_F(TConnectionRecoveryTest, UnreachablePortShowsWhyAndHowOftenAndCancelLeavesEveryControlUsable) {
  // A result of 0 means no free port was found, and the test stops here.
  const quint16 l_Port = UnusedPort();
  ASSERT_NE(l_Port, 0);
  ConnectAs(c_User, c_Password, l_Port);
  // Nothing listens on the port, so the connecting window appears while the client retries.
  ASSERT_TRUE(WaitFor([this] { return m_Connecting->isVisible(); }, 30000));
  EXPECT_EQ(m_Connecting->Text(), Text("pnlConnecting")) << "the supervisor's text stays as it is";
  const QString l_Server = QStringLiteral("127.0.0.1:%1").arg(l_Port);
  const QString l_Refused = QStringLiteral("a kiszolgáló elutasította a kapcsolatot");
  // The attempts text must give the reason, the address with its port and, later, a count of at
  // least two.
  ASSERT_TRUE(WaitFor([&] { return m_Connecting->AttemptsText().contains(l_Refused); }, 30000))
      << m_Connecting->AttemptsText().toStdString();
  EXPECT_TRUE(m_Connecting->AttemptsText().contains(l_Server)) << m_Connecting->AttemptsText().toStdString();
  // The client keeps trying; the window counts along.
  ASSERT_TRUE(WaitFor([&] { return m_Connecting->AttemptsText().contains(QStringLiteral("kísérletek: 2")); }, 30000))
      << m_Connecting->AttemptsText().toStdString();
  EXPECT_FALSE(m_Main->centralWidget()->isEnabled()) << "the window waits while the connection is tried";

  // Cancel ends the retries. GetManualClose true marks the close as the user's, and every control
  // works again.
  QTest::mouseClick(m_Connecting->CancelButton(), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([this] { return !m_Connecting->isVisible(); }));
  EXPECT_FALSE(g_TCPConnectionManager->GetActive());
  EXPECT_TRUE(g_TCPConnectionManager->GetManualClose());
  ExpectPageUsable();
  // Back to USB, as the user wanted (a click on the button's mark: the rest of the row
  // is not the button's).
  QTest::mouseClick(Page().UsbButton(), Qt::LeftButton, {}, QPoint(8, Page().UsbButton()->height() / 2));
  EXPECT_TRUE(Page().UsbButton()->isChecked());
  EXPECT_EQ(Settings().FieldByName(QStringLiteral("CONNECTION_MODE")).AsInteger(), 1);
}

// The signal bar's value below its minimum shows an empty bar before any measurement.
TEST_F(TConnectionRecoveryTest, LostConnectionGreysTheStatusAndTheConnectingWindowTellsWhyUntilItIsBack) {
  TStatusPage& l_Status = *m_Main->StatusPage();
  EXPECT_TRUE(l_Status.SignalText(QStringLiteral("GSM_RF")).isEmpty()) << "no measurement: no value";
  EXPECT_LT(l_Status.SignalBar(QStringLiteral("GSM_RF"))->value(), l_Status.SignalBar(QStringLiteral("GSM_RF"))->minimum())
      << "an empty bar";
  ConnectAs(c_User, c_Password, m_Server.Port());
  ASSERT_TRUE(WaitFor([this] { return Connected() && m_Main->centralWidget()->isEnabled(); }, 60000));
  m_Main->Pages()->setCurrentIndex(mpDeviceStatus);
  QTest::mouseClick(l_Status.ReadButton(), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return l_Status.FieldEditor(QStringLiteral("DEVICE_ID"))->text() == c_DeviceId; }));
  // The signal text is the device status field's value with " dBm" added.
  EXPECT_EQ(l_Status.SignalText(QStringLiteral("GSM_RF")),
            m_DataModule->mdDeviceStatus.FieldByName(QStringLiteral("GSM_RF")).AsString() + QStringLiteral(" dBm"));
  EXPECT_FALSE(l_Status.IsOutOfDate());
  EXPECT_FALSE(l_Status.OutOfDateLabel()->isVisible());

  const quint16 l_Port = m_Server.Port();
  // The emulator stops under the live session, and the port is kept so the server can restart on
  // it.
  m_Server.Stop();
  ASSERT_TRUE(WaitFor([this] { return m_Connecting->isVisible(); }, 30000)) << "no connecting window";
  EXPECT_EQ(m_Connecting->Text(), Text("pnlConnecting")) << "opened by the user: the supervisor's first text";
  const QString l_Refused = QStringLiteral("a kiszolgáló elutasította a kapcsolatot");
  ASSERT_TRUE(WaitFor([&] { return m_Connecting->AttemptsText().contains(l_Refused); }, 30000))
      << m_Connecting->AttemptsText().toStdString();
  EXPECT_TRUE(m_Connecting->AttemptsText().contains(QStringLiteral("127.0.0.1:%1").arg(l_Port)));
  EXPECT_TRUE(m_Connecting->AttemptsText().contains(QStringLiteral("Kapcsolódási kísérletek: ")));

  // The values are out of date while the client reconnects. The last values stay shown but greyed,
  // and the label carries the last report's time.
  ASSERT_TRUE(WaitFor([&] { return l_Status.IsOutOfDate(); }, 5000)) << "the old values look current";
  // Connected() stays true while the connection is being restored.
  EXPECT_TRUE(Connected()) << "the connection stands while the supervisor reconnects";
  EXPECT_EQ(l_Status.FieldEditor(QStringLiteral("DEVICE_ID"))->text(), c_DeviceId) << "the last values stay";
  EXPECT_FALSE(l_Status.FieldEditor(QStringLiteral("DEVICE_ID"))->isEnabled()) << "greyed";
  EXPECT_FALSE(l_Status.SignalBar(QStringLiteral("GSM_RF"))->isEnabled());
  const QString l_Stamp = l_Status.DateTimeText(m_DataModule->LastStatusReport());
  EXPECT_FALSE(l_Stamp.isEmpty());
  // isVisibleTo checks the label's visibility relative to the main window.
  EXPECT_TRUE(l_Status.OutOfDateLabel()->isVisibleTo(m_Main.get()));
  EXPECT_TRUE(l_Status.OutOfDateLabel()->text().contains(l_Stamp)) << l_Status.OutOfDateLabel()->text().toStdString();

  QString l_Error;
  // Restarting on the same port lets the client find the server again within 60 s, and the status
  // returns to current.
  ASSERT_TRUE(m_Server.Start(l_Port, &l_Error)) << l_Error.toStdString();
  ASSERT_TRUE(WaitFor([this] { return !m_Connecting->isVisible(); }, 60000)) << "never reconnected";
  ASSERT_TRUE(WaitFor([&] { return !l_Status.IsOutOfDate(); }, 5000));
  EXPECT_FALSE(l_Status.OutOfDateLabel()->isVisibleTo(m_Main.get()));
  EXPECT_TRUE(l_Status.FieldEditor(QStringLiteral("DEVICE_ID"))->isEnabled());
  EXPECT_TRUE(Connected());
}

// The server, port and identifier fields are locked for as long as a session stands.
TEST_F(TConnectionRecoveryTest, ConnectionFieldsAreLockedWhileConnected) {
  ConnectAs(c_User, c_Password, m_Server.Port());
  ASSERT_TRUE(WaitFor([this] { return Connected() && m_Main->centralWidget()->isEnabled(); }, 60000));
  for (QWidget* l_Field : std::initializer_list<QWidget*>{Page().SimIdentifierBox(), Page().ServerEdit(), Page().PortEdit()})
    EXPECT_FALSE(l_Field->isEnabled()) << l_Field->objectName().toStdString();
  // Typing goes nowhere: the session's port stays the stored one.
  const int l_Port = Settings().FieldByName(QStringLiteral("CONNECTION_PORT")).AsInteger();
  // Typing into the disabled port field changes neither the stored port nor the field's value.
  Type(Page().PortEdit(), QStringLiteral("1234"));
  EXPECT_EQ(Settings().FieldByName(QStringLiteral("CONNECTION_PORT")).AsInteger(), l_Port);
  EXPECT_EQ(Page().PortEdit()->value(), l_Port);

  QTest::mouseClick(Page().DisconnectButton(), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([this] { return !Connected(); }));
  // After disconnecting, all three fields take input again.
  for (QWidget* l_Field : std::initializer_list<QWidget*>{Page().SimIdentifierBox(), Page().ServerEdit(), Page().PortEdit()})
    EXPECT_TRUE(l_Field->isEnabled()) << l_Field->objectName().toStdString();
}

}  // namespace
