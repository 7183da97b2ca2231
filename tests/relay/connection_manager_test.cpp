#include "RelayFixture.h"

#include "base/UserInterface.h"
#include "link/DataTransfer.h"
#include "link/RelayTexts.h"
#include "link/TCPConnectionManager.h"

namespace {
// The supervisor over the fixture's relay, with the headless user interface recording
// what it is asked.
class TSupervisorTest : public TRelayTest {
protected:
  void SetUp() override {
    TRelayTest::SetUp();
    SetUserInterface(&m_Ui);
    m_Manager = std::make_unique<TTCPConnectionManager>();
  }

  void TearDown() override {
    m_Manager->Stop();
    m_Manager.reset();
    SetUserInterface(nullptr);
    TRelayTest::TearDown();
  }

  void Open(const QString& _User = QStringLiteral("admin"), const QString& _Password = QStringLiteral("Kapu-2016")) {
    m_Manager->Open(QStringLiteral("127.0.0.1"), m_Server.Port(), _User + ':' + _Password, g_DeviceId);
  }

  bool WaitForConnected() {
    return WaitReconnecting([&] { return m_Manager->GetConnected() && !m_Ui.IsConnectingShown(); });
  }

  // Until the supervisor and the relay client have each finished two more passes, so
  // that both have looked at the state as it is now.
  bool WaitForPasses() {
    const quint64 l_Supervisor = m_Manager->GetPasses();
    const quint64 l_Client = g_TCPClient->GetPasses();
    return WaitFor([&] { return m_Manager->GetPasses() >= l_Supervisor + 2 && g_TCPClient->GetPasses() >= l_Client + 2; });
  }

  int ErrorMessages(const QString& _Text) const {
    int l_Count = 0;
    for (const auto& l_Message : m_Ui.Messages()) l_Count += l_Message.Type == mtError && l_Message.Text == _Text ? 1 : 0;
    return l_Count;
  }

  THeadlessUserInterface m_Ui;
  std::unique_ptr<TTCPConnectionManager> m_Manager;
};
}  // namespace

TEST_F(TSupervisorTest, ConnectingWindowShowsUntilTheLoginAndLevelIsPublished) {
  // The relay is not up yet when the user connects.
  const quint16 l_Port = m_Server.Port();
  m_Server.Stop();
  Open();
  EXPECT_TRUE(m_Manager->GetActive());
  EXPECT_TRUE(m_Manager->GetManualOpen());
  EXPECT_EQ(m_Manager->ConnectingText(), TRelayTexts::Connecting());
  ASSERT_TRUE(WaitFor([&] { return m_Ui.IsConnectingShown(); }));
  EXPECT_FALSE(m_Manager->GetConnected());
  ASSERT_TRUE(m_Server.Start(l_Port));
  ASSERT_TRUE(WaitForConnected());
  EXPECT_EQ(m_Manager->GetAuthenticationLevel(), 2);
  EXPECT_EQ(m_Ui.ConnectingShownCount(), 1);
  EXPECT_EQ(m_Ui.AbortDialogsCount(), 1);
  EXPECT_TRUE(m_Ui.Messages().empty());
}

TEST_F(TSupervisorTest, LostLinkShowsTheWindowAgainAndStaysConnected) {
  Open("manager", "Sorompo9");
  ASSERT_TRUE(WaitForConnected());
  EXPECT_EQ(m_Manager->GetAuthenticationLevel(), 1);
  // The relay goes away for a while (a pulled cable), then comes back on the same port.
  const quint16 l_Port = m_Server.Port();
  m_Server.Stop();
  const int l_Aborts = m_Ui.AbortDialogsCount();
  ASSERT_TRUE(WaitFor([&] { return m_Ui.IsConnectingShown(); }));
  EXPECT_EQ(m_Ui.AbortDialogsCount(), l_Aborts + 1);
  EXPECT_TRUE(m_Manager->GetConnected());
  // Still the first connection's text: the user opened it and nothing refused it.
  EXPECT_EQ(m_Manager->ConnectingText(), TRelayTexts::Connecting());
  ASSERT_TRUE(m_Server.Start(l_Port));
  ASSERT_TRUE(WaitForConnected());
  EXPECT_TRUE(m_Manager->GetConnected());
  // At least one new connection: on a slow machine an attempt may be cut off mid-login and retried.
  EXPECT_GE(m_Server.AcceptedConnections(), 2);
}

TEST_F(TSupervisorTest, RefusalsReachTheUserOnceAndDisconnect) {
  struct TCase {
    const char* User;
    const char* Password;
    int Cause;
    QString Text;
  };
  for (const TCase& l_Case : {TCase{"admin", "rossz", 1, TRelayTexts::AuthenticationFailedUnknownUser()},
                              TCase{"viewer", "csak-nezni", 2, TRelayTexts::AuthenticationFailedNoAccessPermissions()}}) {
    SCOPED_TRACE(l_Case.User);
    m_Ui.Clear();
    Open(l_Case.User, l_Case.Password);
    ASSERT_TRUE(WaitFor([&] { return ErrorMessages(l_Case.Text) == 1; }));
    EXPECT_TRUE(m_Manager->GetAuthenticationFailed());
    EXPECT_EQ(m_Manager->GetCasueOfAuthenticationFailed(), l_Case.Cause);
    EXPECT_FALSE(m_Manager->GetActive());
    EXPECT_FALSE(m_Manager->GetConnected());
    EXPECT_FALSE(m_Manager->GetManualOpen());
    EXPECT_FALSE(g_TCPSlot->GetIsOpened());
    // Later passes neither repeat the message nor reconnect.
    const int l_Connections = m_Server.AcceptedConnections();
    TClock::Advance(3 * TTCPClient::ReconnectSpacingMs);
    ASSERT_TRUE(WaitForPasses());
    EXPECT_EQ(m_Server.AcceptedConnections(), l_Connections);
    EXPECT_EQ(m_Ui.Messages().size(), 1u);
    EXPECT_FALSE(m_Ui.IsConnectingShown());
  }
}

TEST_F(TSupervisorTest, CancelClosesAndSetsTheManualCloseFlag) {
  m_Server.Stop();  // nothing answers: the window stays up
  Open();
  ASSERT_TRUE(WaitFor([&] { return m_Ui.IsConnectingShown(); }));
  m_Manager->SetManualClose(true);
  m_Manager->Close();
  EXPECT_TRUE(m_Manager->GetManualClose());
  EXPECT_FALSE(m_Manager->GetActive());
  EXPECT_FALSE(m_Ui.IsConnectingShown());
  EXPECT_FALSE(g_TCPClient->GetIsOpen());
}

TEST_F(TSupervisorTest, OpenWhileActiveClosesTheOldConnectionFirst) {
  Open();
  ASSERT_TRUE(WaitForConnected());
  Open("manager", "Sorompo9");
  ASSERT_TRUE(WaitForConnected());
  EXPECT_EQ(m_Manager->GetAuthenticationLevel(), 1);
  EXPECT_EQ(m_Server.AcceptedConnections(), 2);
  EXPECT_TRUE(WaitFor([&] { return m_Server.OpenConnections() == 1; }));
}

TEST_F(TSupervisorTest, OpenBeforeTheSlotExistsConnectsOnceItDoes) {
  TTCPSlot* l_Slot = g_TCPSlot;
  g_TCPSlot = nullptr;
  Open();
  EXPECT_FALSE(m_Manager->GetActive());
  g_TCPSlot = l_Slot;
  ASSERT_TRUE(WaitForConnected());
  EXPECT_TRUE(m_Manager->GetActive());
}

// The supervisor's thread reads the Internet slot on every pass: at shutdown it has
// stopped before the slot is destroyed.
TEST_F(TSupervisorTest, DestroyingTheSlotsStopsTheSupervisorFirst) {
  struct TWatchedSlot : TTCPSlot {
    explicit TWatchedSlot(bool& _StoppedFirst) : m_StoppedFirst(_StoppedFirst) {}
    ~TWatchedSlot() override { m_StoppedFirst = g_TCPConnectionManager->GetTerminated(); }
    bool& m_StoppedFirst;
  };
  bool l_StoppedFirst = false;
  delete g_TCPSlot;
  g_TCPSlot = new TWatchedSlot(l_StoppedFirst);
  g_TCPConnectionManager = m_Manager.get();
  Open();
  ASSERT_TRUE(WaitForConnected());
  DestroyAllSlots();
  g_TCPConnectionManager = nullptr;
  EXPECT_EQ(g_TCPSlot, nullptr);
  EXPECT_TRUE(l_StoppedFirst);
  EXPECT_TRUE(m_Manager->GetTerminated());
}
