// What the relay client tells about its connection attempts: the server tried, how many
// attempts, and why the last one failed; counted afresh after every login.
#include "RelayFixture.h"
#include "support/UnusedPort.h"

namespace {

// Both conditions must hold in the same snapshot, so enough attempts with an earlier failure
// reason keeps the wait going.
bool AttemptsReach(int _Count, TConnectAttempts::TFailure _Failure) {
  return WaitFor([&] {
    const TConnectAttempts l_Attempts = g_TCPClient->GetConnectAttempts();
    return l_Attempts.Count >= _Count && l_Attempts.LastFailure == _Failure;
  });
}

using TConnectAttemptsTest = TRelayTest;

TEST_F(TConnectAttemptsTest, RefusedAttemptsAreCountedWithTheServerAndTheReason) {
  const quint16 l_Port = UnusedPort();
  ASSERT_NE(l_Port, 0);
  g_TCPClient->Open(QStringLiteral("127.0.0.1"), l_Port, true, QStringLiteral("admin:Kapu-2016"), g_DeviceId);
  ASSERT_TRUE(AttemptsReach(1, TConnectAttempts::afRefused));
  TConnectAttempts l_Attempts = g_TCPClient->GetConnectAttempts();
  EXPECT_EQ(l_Attempts.Host, QStringLiteral("127.0.0.1"));
  EXPECT_EQ(l_Attempts.Port, l_Port);
  EXPECT_EQ(l_Attempts.Count, 1) << "the next attempt waits for the reconnection spacing";

  // Moving test time past the spacing lets the client's next pass try again; without it the count
  // would stay at one and the wait below would time out.
  TClock::Advance(TTCPClient::ReconnectSpacingMs);
  ASSERT_TRUE(AttemptsReach(2, TConnectAttempts::afRefused));

  // A new Open starts the count again.
  g_TCPClient->Open(QStringLiteral("127.0.0.1"), m_Server.Port(), true, QStringLiteral("admin:Kapu-2016"), g_DeviceId);
  ASSERT_TRUE(WaitFor([] { return g_TCPClient->GetIsAuthenticated(); }));
  l_Attempts = g_TCPClient->GetConnectAttempts();
  EXPECT_EQ(l_Attempts.Port, m_Server.Port());
  EXPECT_EQ(l_Attempts.Count, 0) << "logged in: nothing has failed since";
  EXPECT_EQ(l_Attempts.LastFailure, TConnectAttempts::afNone);
}

TEST_F(TConnectAttemptsTest, ALostConnectionIsTheFirstReasonThenEachRetryCounts) {
  OpenSlot();
  ASSERT_TRUE(WaitForLogin());
  const quint16 l_Port = m_Server.Port();
  m_Server.Stop();
  // A lost link changes only the reason and is not counted as an attempt; the count becomes 1 with
  // the first refused retry after the spacing.
  ASSERT_TRUE(AttemptsReach(0, TConnectAttempts::afConnectionLost));
  EXPECT_EQ(g_TCPClient->GetConnectAttempts().Count, 0);
  TClock::Advance(TTCPClient::ReconnectSpacingMs);
  ASSERT_TRUE(AttemptsReach(1, TConnectAttempts::afRefused));

  QString l_Error;
  // The same port is needed because the client keeps retrying the host and port it was opened
  // with; WaitForLogin moves time past each spacing.
  ASSERT_TRUE(m_Server.Start(l_Port, &l_Error)) << l_Error.toStdString();
  ASSERT_TRUE(WaitForLogin());
  EXPECT_EQ(g_TCPClient->GetConnectAttempts().Count, 0);
  EXPECT_EQ(g_TCPClient->GetConnectAttempts().LastFailure, TConnectAttempts::afNone);
}

TEST_F(TConnectAttemptsTest, AModuleTheRelayCannotReachIsNamedAsSuch) {
  m_Server.SetModuleOnline(g_DeviceId, false);
  OpenSlot();
  // The relay accepts the connection but cannot reach the module, so the attempt fails with that
  // reason and the login never completes.
  ASSERT_TRUE(AttemptsReach(1, TConnectAttempts::afModuleLost));
  EXPECT_FALSE(g_TCPClient->GetIsAuthenticated());
}

}  // namespace
