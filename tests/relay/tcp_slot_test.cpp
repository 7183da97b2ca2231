#include "RelayFixture.h"

#include <QRegularExpression>
#include <QTimer>
#include <future>

#include "link/RelayLineQueue.h"

namespace {
// A record window request as the table reads send it: windows of 3 over the relay.
QString Window(int _First, int _Count = 3) {
  return QStringLiteral("USER::${name}&c$''::[+%1,%2]::{<__INDEXL()?><()?>}").arg(_First).arg(_Count);
}
}  // namespace

TEST_F(TRelayTest, FullLoginGivesFullAccessAndAnswersRequests) {
  OpenSlot();
  ASSERT_TRUE(WaitForLogin());
  EXPECT_EQ(g_TCPSlot->GetAuthenticationLevel(), 2);
  EXPECT_FALSE(g_TCPSlot->GetAuthenticationFailed());
  EXPECT_EQ(g_TCPSlot->GetCasueOfAuthenticationFailed(), -1);
  // The whole login dialogue, in order.
  const QStringList l_Lines = m_Server.ReceivedLines();
  ASSERT_GE(l_Lines.size(), 6);
  EXPECT_TRUE(l_Lines[0].startsWith("SRID=CLIENT,00000000,VarnokPro,"));
  EXPECT_EQ(l_Lines[1], "SRDEVID=" + g_DeviceId);
  EXPECT_TRUE(l_Lines[2].startsWith("SRCAUTH="));
  EXPECT_EQ(l_Lines[3], "SROPENECHO=CM");
  EXPECT_EQ(l_Lines[4], "CMVN => PERM?\r\n");
  EXPECT_EQ(l_Lines[5], "SROPEN=ST");

  uint32_t l_Error = 99;
  QString l_Value;
  ASSERT_TRUE(g_TCPSlot->ReadValue("GATE:UID", false, l_Error, l_Value));
  EXPECT_EQ(l_Value, g_DeviceId);
  EXPECT_EQ(m_Server.ReceivedLines().last(), "CMPROP => GATE:UID?\r\n");
  uint16_t l_Count = 0;
  ASSERT_TRUE(g_TCPSlot->GetRecordCount("USER", false, l_Count));
  EXPECT_EQ(l_Count, 10);
}

TEST_F(TRelayTest, ManagerRoleGivesLimitedAccess) {
  OpenSlot("manager", "Sorompo9");
  ASSERT_TRUE(WaitForLogin());
  EXPECT_EQ(g_TCPSlot->GetAuthenticationLevel(), 1);
}

TEST_F(TRelayTest, RefusalsAreRecordedWithTheirCauseAndNotRetried) {
  struct TCase {
    const char* User;
    const char* Password;
    int Cause;
  };
  for (const TCase& l_Case : {TCase{"admin", "wrong", 1}, TCase{"nobody", "x", 1}, TCase{"viewer", "csak-nezni", 2}}) {
    SCOPED_TRACE(l_Case.User);
    const int l_Before = m_Server.AcceptedConnections();
    OpenSlot(l_Case.User, l_Case.Password);
    ASSERT_TRUE(WaitFor([] { return g_TCPSlot->GetAuthenticationFailed(); }));
    EXPECT_EQ(g_TCPSlot->GetCasueOfAuthenticationFailed(), l_Case.Cause);
    EXPECT_FALSE(g_TCPSlot->GetIsAuthenticated());
    EXPECT_FALSE(g_TCPSlot->IsAvailable());
    // The same credentials are not tried again behind the user's back.
    TClock::Advance(3 * TTCPClient::ReconnectSpacingMs);
    ASSERT_TRUE(WaitForClientPasses());
    EXPECT_EQ(m_Server.AcceptedConnections(), l_Before + 1);
    g_TCPSlot->Close();
    EXPECT_FALSE(g_TCPClient->GetIsOpen());
  }
  // A new Open forgets the refusal.
  OpenSlot();
  ASSERT_TRUE(WaitForLogin());
  EXPECT_FALSE(g_TCPSlot->GetAuthenticationFailed());
}

TEST_F(TRelayTest, WritesReadsAndCountsThroughTheModule) {
  OpenSlot();
  ASSERT_TRUE(WaitForLogin());
  uint32_t l_Error = 0;
  ASSERT_TRUE(g_TCPSlot->WriteValue("GATE:EREP.SU", QStringLiteral("Főkapu nyitva"), l_Error, false));
  EXPECT_EQ(m_Module->Setting("GATE:EREP.SU"), QStringLiteral("Főkapu nyitva"));
  QString l_Value;
  ASSERT_TRUE(g_TCPSlot->ReadValue("GATE:EREP.SU", false, l_Error, l_Value));
  EXPECT_EQ(l_Value, QStringLiteral("Főkapu nyitva"));

  // A bare acknowledgement arrives as "CMOK" and counts as success.
  ASSERT_TRUE(g_TCPSlot->WriteRecord("LCK", "", "", false, true, l_Error));
  EXPECT_TRUE(m_Module->IsLocked());
  EXPECT_EQ(l_Error, 0u);
  ASSERT_TRUE(g_TCPSlot->WriteRecord("UNLCK", "", "", false, true, l_Error));

  QStringList l_Lines;
  ASSERT_TRUE(g_TCPSlot->ReadRecords(Window(0), false, l_Error, l_Lines));
  const QStringList l_Stored = m_Module->RecordLines("USER");
  EXPECT_EQ(l_Lines, l_Stored.mid(0, 3));
  ASSERT_TRUE(g_TCPSlot->ReadRecords(Window(9), false, l_Error, l_Lines));
  EXPECT_EQ(l_Lines, l_Stored.mid(9, 1));
}

TEST_F(TRelayTest, ErrorReplyIsRepeatedOnceThenTheConnectionIsRebuilt) {
  OpenSlot();
  ASSERT_TRUE(WaitForLogin());
  const int l_Connections = m_Server.AcceptedConnections();
  uint32_t l_Error = 0;
  QString l_Value;
  EXPECT_FALSE(g_TCPSlot->ReadValue("NOSUCH:KEY", false, l_Error, l_Value));
  EXPECT_EQ(l_Error, static_cast<uint32_t>(seUnknownKey));
  EXPECT_EQ(ReceivedCount("CMPROP => NOSUCH:KEY?"), 2);
  ASSERT_TRUE(WaitForLogin());
  EXPECT_EQ(m_Server.AcceptedConnections(), l_Connections + 1);
  EXPECT_TRUE(g_TCPSlot->ReadValue("GATE:UID", false, l_Error, l_Value));
  EXPECT_EQ(m_Server.CommandsBeforeLogin(), 0);
}

TEST_F(TRelayTest, RefusedCountIsRepeatedOnce) {
  OpenSlot();
  ASSERT_TRUE(WaitForLogin());
  uint16_t l_Count = 7;
  EXPECT_FALSE(g_TCPSlot->GetRecordCount("NOSUCH", false, l_Count));
  EXPECT_EQ(l_Count, 0);
  EXPECT_EQ(ReceivedCount("CMTAB => NOSUCH<00>STAT<==>valid=V\r\n"), 2);
}

TEST_F(TRelayTest, WriteWithoutTimeOutSucceedsWhenNoReplyComes) {
  OpenSlot();
  ASSERT_TRUE(WaitForLogin());
  m_Server.Faults().SwallowReplies = 1;
  uint32_t l_Error = 0;
  auto l_Write = std::async(std::launch::async, [&] { return g_TCPSlot->WriteRecord("LCK", "", "", false, false, l_Error); });
  ASSERT_TRUE(WaitFor([&] { return ReceivedCount("CMVN => LCK") == 1; }));
  EXPECT_EQ(l_Write.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
  TClock::Advance(TTCPClient::ReplyTimeoutMs);
  EXPECT_TRUE(l_Write.get());
  EXPECT_EQ(ReceivedCount("CMVN => LCK"), 1);
}

TEST_F(TRelayTest, WriteWithTimeOutFailsTwiceWithoutReply) {
  OpenSlot();
  ASSERT_TRUE(WaitForLogin());
  m_Server.Faults().SwallowReplies = 2;
  uint32_t l_Error = 0;
  auto l_Write = std::async(std::launch::async, [&] { return g_TCPSlot->WriteRecord("LCK", "", "", false, true, l_Error); });
  ASSERT_TRUE(WaitMovingTime([&] { return l_Write.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
  EXPECT_FALSE(l_Write.get());
  EXPECT_EQ(ReceivedCount("CMVN => LCK"), 2);
  // The connection was dropped and is built again.
  EXPECT_TRUE(WaitReconnecting([&] { return m_Server.AcceptedConnections() == 2 && g_TCPSlot->GetIsAuthenticated(); }))
      << m_Server.AcceptedConnections() << " " << g_TCPClient->GetIsConnected() << " "
      << m_Server.ReceivedLines().join('|').toStdString();
}

TEST_F(TRelayTest, ModuleErrorOnRecordWriteFailsAfterTwoRequests) {
  OpenSlot();
  ASSERT_TRUE(WaitForLogin());
  uint32_t l_Error = 0;
  EXPECT_FALSE(g_TCPSlot->WriteRecord("XYZ.ADD:<name=a>", "USER", "name", false, false, l_Error));
  EXPECT_NE(l_Error, 0u);
  EXPECT_EQ(ReceivedCount("CMVN => XYZ.ADD"), 2);
}

TEST_F(TRelayTest, SessionIdentifierIsOfferedAgainAfterReconnection) {
  OpenSlot();
  ASSERT_TRUE(WaitForLogin());
  const QString l_Sid = g_TCPClient->GetSID();
  ASSERT_EQ(l_Sid.size(), 8);
  ASSERT_NE(l_Sid, "00000000");
  m_Server.DropAllConnections();
  // The reconnection may be quicker than any look at the state: wait for the second login.
  ASSERT_TRUE(WaitReconnecting([&] { return m_Server.OfferedSessionIds().size() >= 2; }));
  ASSERT_TRUE(WaitForLogin());
  const QStringList l_Offered = m_Server.OfferedSessionIds();
  ASSERT_EQ(l_Offered.size(), 2);
  EXPECT_EQ(l_Offered[0], "00000000");
  EXPECT_EQ(l_Offered[1], l_Sid);
  EXPECT_EQ(g_TCPClient->GetSID(), l_Sid);
}

TEST_F(TRelayTest, DropDuringRecordReadIsRebuiltAndTheNextReadWaitsForTheLogin) {
  OpenSlot();
  ASSERT_TRUE(WaitForLogin());
  m_Server.DropWhenReceived("USER::");
  uint32_t l_Error = 0;
  QStringList l_Lines;
  // The repetition waits for the new login and goes through on the new connection.
  auto l_Read = std::async(std::launch::async, [&] { return g_TCPSlot->ReadRecords(Window(3), false, l_Error, l_Lines); });
  ASSERT_TRUE(WaitReconnecting([&] { return l_Read.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
  EXPECT_TRUE(l_Read.get());
  EXPECT_EQ(l_Lines, m_Module->RecordLines("USER").mid(3, 3));
  EXPECT_TRUE(g_TCPSlot->GetIsAuthenticated());
  EXPECT_EQ(m_Server.AcceptedConnections(), 2);
  ASSERT_TRUE(g_TCPSlot->ReadRecords(Window(3), false, l_Error, l_Lines));
  EXPECT_EQ(l_Lines, m_Module->RecordLines("USER").mid(3, 3));
  // Nothing reached the command channel of the new connection before its login ended.
  EXPECT_EQ(m_Server.CommandsBeforeLogin(), 0);
}

TEST_F(TRelayTest, SplitSegmentsAndNoiseBetweenLinesStillGiveWholeReplies) {
  m_Server.Faults().SplitLines = true;
  m_Server.Faults().GarbageBetweenLines = true;
  OpenSlot();
  ASSERT_TRUE(WaitForLogin());
  uint32_t l_Error = 0;
  QStringList l_Lines;
  ASSERT_TRUE(g_TCPSlot->ReadRecords(Window(0), false, l_Error, l_Lines));
  EXPECT_EQ(l_Lines, m_Module->RecordLines("USER").mid(0, 3));
}

TEST_F(TRelayTest, KeepAliveGoesOutAfterAMinuteWithoutTraffic) {
  OpenSlot();
  ASSERT_TRUE(WaitForLogin());
  EXPECT_EQ(m_Server.PingCount(), 0);
  TClock::Advance(TTCPClient::PingPeriodMs - 5000);
  ASSERT_TRUE(WaitForClientPasses());
  EXPECT_EQ(m_Server.PingCount(), 0);
  TClock::Advance(6000);
  ASSERT_TRUE(WaitFor([&] { return m_Server.PingCount() == 1; }));
  // The answer is not queued: the next request gets its own reply.
  uint32_t l_Error = 0;
  QString l_Value;
  ASSERT_TRUE(g_TCPSlot->ReadValue("GATE:UID", false, l_Error, l_Value));
  EXPECT_EQ(l_Value, g_DeviceId);
  EXPECT_EQ(m_Server.ReceivedLines().filter("SRPING=90").size(), 1);
}

TEST_F(TRelayTest, LostModuleResetsTheConnectionUntilItIsBack) {
  OpenSlot();
  ASSERT_TRUE(WaitForLogin());
  m_Server.SetModuleOnline(g_DeviceId, false);
  ASSERT_TRUE(WaitFor([] { return !g_TCPSlot->GetIsAuthenticated(); }));
  TClock::Advance(TTCPClient::ReconnectSpacingMs);
  ASSERT_TRUE(WaitFor([&] { return ReceivedCount("SROPENECHO=CM") >= 2; }));
  EXPECT_FALSE(g_TCPSlot->GetIsAuthenticated());
  m_Server.SetModuleOnline(g_DeviceId, true);
  ASSERT_TRUE(WaitForLogin());
  EXPECT_FALSE(g_TCPSlot->GetAuthenticationFailed());
}

// A line that arrives on a connection already given up never reaches the next one: its
// login would take it for the answer to its own first line and fail.
TEST_F(TRelayTest, LinesOfALostConnectionDoNotReachTheNextLogin) {
  OpenSlot();
  ASSERT_TRUE(WaitForLogin());
  TClock::Advance(TTCPClient::ReconnectSpacingMs);  // the next attempt is due at once
  m_Server.SetModuleOnline(g_DeviceId, false);      // "SRSTATUS=3" ends the session
  m_Server.SetModuleOnline(g_DeviceId, true);
  ASSERT_TRUE(WaitFor([&] { return m_Server.AcceptedConnections() >= 2 && g_TCPSlot->GetIsAuthenticated(); }));
  EXPECT_EQ(m_Server.AcceptedConnections(), 2) << "a login failed on a line of the lost connection";
}

TEST_F(TRelayTest, StatusLinesArriveOnTheStatusQueue) {
  OpenSlot();
  ASSERT_TRUE(WaitForLogin());
  QString l_Line;
  EXPECT_FALSE(g_TCPSlot->ReadStatus(l_Line));
  g_TCPSlot->GetDeviceStatus();
  ASSERT_TRUE(WaitFor([&] { return g_TCPSlot->ReadStatus(l_Line); }));
  EXPECT_TRUE(l_Line.startsWith("ST{"));
  EXPECT_TRUE(l_Line.contains("}{"));
  EXPECT_EQ(m_Server.ReceivedLines().last(), "STGETSTATUS");
}

TEST_F(TRelayTest, NotConnectedRequestsFailAtOnce) {
  uint32_t l_Error = 5;
  QString l_Value;
  EXPECT_FALSE(g_TCPSlot->ReadValue("GATE:UID", false, l_Error, l_Value));
  EXPECT_EQ(l_Error, 5u);
  uint16_t l_Count = 3;
  EXPECT_FALSE(g_TCPSlot->GetRecordCount("USER", false, l_Count));
  EXPECT_EQ(g_TCPSlot->GetAuthenticationLevel(), 0);
  EXPECT_EQ(g_TCPSlot->GetCasueOfAuthenticationFailed(), -1);
  EXPECT_TRUE(m_Server.ReceivedLines().isEmpty());
}

struct TBuildCase {
  const char* Reply;
  QStringList Lines;
};

// Names the case by its reply in test listings.
void PrintTo(const TBuildCase& _Case, std::ostream* _Os) { *_Os << ::testing::PrintToString(_Case.Reply); }

class BuildReadRecordsResult : public ::testing::TestWithParam<TBuildCase> {};

TEST_P(BuildReadRecordsResult, CutsTheWindowReply) {
  QStringList l_Values;
  EXPECT_TRUE(TTCPSlot::BuildReadRecordsResult(QString::fromUtf8(GetParam().Reply), l_Values));
  EXPECT_EQ(l_Values, GetParam().Lines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BuildReadRecordsResult,
    ::testing::Values(TBuildCase{"CM<0><Anna>\r\n<1><Béla>", {"<0><Anna>", "<1><Béla>"}},
                      TBuildCase{"CM<0><Anna>\r\n<1><Béla>\r\n", {"<0><Anna>", "<1><Béla>"}},
                      TBuildCase{"CM<0><Anna>\r\nab\r\n<1><B>", {"<0><Anna>", "<1><B>"}},
                      TBuildCase{"", {""}}, TBuildCase{"CM", {}}));

TEST_F(TRelayTest, PermissionReplyWithBothRolesGivesFullAccess) {
  m_Server.ReplaceNextReplies({"CMPERM=M,PERM=A\r\nOK\r\n"});
  OpenSlot("manager", "Sorompo9");
  ASSERT_TRUE(WaitForLogin());
  EXPECT_EQ(g_TCPSlot->GetAuthenticationLevel(), 2);
}

TEST_F(TRelayTest, UnreadableCountIsNotRepeated) {
  OpenSlot();
  ASSERT_TRUE(WaitForLogin());
  m_Server.ReplaceNextReplies({"CMvalid=70000\r\nOK\r\n"});
  uint16_t l_Count = 7;
  EXPECT_FALSE(g_TCPSlot->GetRecordCount("USER", false, l_Count));
  EXPECT_EQ(l_Count, 0);
  EXPECT_EQ(ReceivedCount("CMTAB => USER"), 1);
  EXPECT_TRUE(g_TCPSlot->GetIsAuthenticated());
}

TEST_F(TRelayTest, ReplyWithoutEndMarkerIsError255) {
  OpenSlot();
  ASSERT_TRUE(WaitForLogin());
  m_Server.ReplaceNextReplies({"CMGATE:UID=0A1B", "CMGATE:UID=0A1B"});
  uint32_t l_Error = 0;
  QString l_Value;
  EXPECT_FALSE(g_TCPSlot->ReadValue("GATE:UID", false, l_Error, l_Value));
  EXPECT_EQ(l_Error, 255u);
  EXPECT_TRUE(l_Value.isEmpty());
}

// On an automatic reconnection only the relay's explicit refusal of the credentials ends
// the session; a malformed or other error reply to the permission query is retried.
TEST_F(TRelayTest, OnlyAnExplicitRefusalOfThePermissionQueryIsFinal) {
  struct TCase {
    const char* Reply;
    bool Final;
  };
  for (const TCase& l_Case : {TCase{"CMPERM=A", false}, TCase{"CM\r\nERROR(9)\r\n", false},
                              TCase{"CM\r\nERROR\r\n", false}, TCase{"CM\r\nERROR(10)\r\n", true}}) {
    SCOPED_TRACE(QString::fromUtf8(l_Case.Reply).toHtmlEscaped().toStdString());
    OpenSlot();
    ASSERT_TRUE(WaitForLogin());
    const int l_Before = m_Server.AcceptedConnections();
    m_Server.ReplaceNextReplies({QString::fromUtf8(l_Case.Reply)});
    m_Server.DropAllConnections();
    if (l_Case.Final) {
      ASSERT_TRUE(WaitReconnecting([] { return g_TCPSlot->GetAuthenticationFailed(); }));
      EXPECT_EQ(g_TCPSlot->GetCasueOfAuthenticationFailed(), 1);
    } else {
      // The attempt that got the reply, then one that logs in.
      ASSERT_TRUE(WaitReconnecting(
          [&] { return m_Server.AcceptedConnections() >= l_Before + 2 && g_TCPSlot->GetIsAuthenticated(); }));
      EXPECT_FALSE(g_TCPSlot->GetAuthenticationFailed());
    }
    g_TCPSlot->Close();
  }
}

// A request that meets a reconnection waits for the new login: it neither fails at once
// nor cuts that login with the reset that follows two failures.
TEST_F(TRelayTest, RequestDuringAReconnectionWaitsForTheNewLogin) {
  OpenSlot();
  ASSERT_TRUE(WaitForLogin());
  m_Server.HoldWhenReceived("SROPENECHO=CM");  // the next login stops half-way
  m_Server.DropAllConnections();
  ASSERT_TRUE(WaitReconnecting([&] { return ReceivedCount("SROPENECHO=CM") == 2; }));
  uint32_t l_Error = 0;
  QString l_Value;
  auto l_Read = std::async(std::launch::async, [&] { return g_TCPSlot->ReadValue("GATE:UID", false, l_Error, l_Value); });
  ASSERT_TRUE(WaitFor([&] {
    return g_TCPClient->GetLoginWaiters() == 1 || l_Read.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }));
  ASSERT_EQ(l_Read.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "the request gave up at once";
  m_Server.ReleaseHeld();
  EXPECT_TRUE(l_Read.get());
  EXPECT_EQ(l_Value, g_DeviceId);
  EXPECT_EQ(m_Server.AcceptedConnections(), 2);
  EXPECT_EQ(ReceivedCount("CMPROP => GATE:UID?"), 1);
  EXPECT_EQ(m_Server.CommandsBeforeLogin(), 0);
}

// A relay gone without closing (a pulled cable) leaves the keep-alive unanswered: the
// connection is given up and built again within two minutes of silence.
TEST_F(TRelayTest, SilentlyGoneRelayIsNoticedWithinTwoMinutes) {
  constexpr qint64 l_Limit = 2 * 60 * 1000;
  OpenSlot();
  ASSERT_TRUE(WaitForLogin());
  m_Server.Faults().SwallowKeepAlive = true;
  TClock::Advance(TTCPClient::PingPeriodMs + 1);
  ASSERT_TRUE(WaitFor([&] { return m_Server.PingCount() == 1; }));
  EXPECT_TRUE(g_TCPSlot->GetIsAuthenticated());
  m_Server.Faults().SwallowKeepAlive = false;
  TClock::Advance(l_Limit - TTCPClient::PingPeriodMs - 1);
  ASSERT_TRUE(WaitFor([&] { return m_Server.AcceptedConnections() == 2 && g_TCPSlot->GetIsAuthenticated(); }));
  EXPECT_TRUE(WaitFor([&] { return m_Server.OpenConnections() == 1; }));
}

// A peer that floods the link does not grow the queues without bound: the oldest lines
// give way, the newest stay.
TEST_F(TRelayTest, FloodedQueuesKeepOnlyTheNewestLines) {
  constexpr int l_Flood = 3 * TRelayLineQueue::MaxLines;
  OpenSlot();
  ASSERT_TRUE(WaitForLogin());
  QStringList l_Status;
  for (int i = 0; i < l_Flood; ++i) l_Status << QStringLiteral("ST{FLOOD=%1}").arg(i);
  m_Server.SendToAll(l_Status);
  // Lines arrive in order: once a request has its reply, the whole flood is in.
  uint32_t l_Error = 0;
  QString l_Value;
  ASSERT_TRUE(g_TCPSlot->ReadValue("GATE:UID", false, l_Error, l_Value));
  QStringList l_Queued;
  QString l_Line;
  while (g_TCPSlot->ReadStatus(l_Line)) l_Queued << l_Line;
  EXPECT_EQ(l_Queued.size(), TRelayLineQueue::MaxLines);
  EXPECT_EQ(l_Queued, l_Status.mid(l_Flood - TRelayLineQueue::MaxLines));

  // Command-channel lines nobody asked for, then a status line as the end mark.
  QStringList l_Commands;
  for (int i = 0; i < l_Flood; ++i) l_Commands << QStringLiteral("CMFLOOD=%1\r\nOK\r\n").arg(i);
  m_Server.SendToAll(l_Commands + QStringList{QStringLiteral("ST{END=1}")});
  ASSERT_TRUE(WaitFor([&] { return g_TCPSlot->ReadStatus(l_Line); }));
  l_Queued.clear();
  const std::atomic<bool> l_NoWait{true};
  while (g_TCPClient->ReadFromCM(l_Line, &l_NoWait)) l_Queued << l_Line;
  ASSERT_EQ(l_Queued.size(), TRelayLineQueue::MaxLines);
  EXPECT_EQ(l_Queued.first(), QStringLiteral("CMFLOOD=%1").arg(l_Flood - TRelayLineQueue::MaxLines));
  EXPECT_EQ(l_Queued.last(), QStringLiteral("CMFLOOD=%1").arg(l_Flood - 1));
}

// The session identifier goes into the next login line: only 8 hexadecimal digits are
// taken. Any other form fails that login, and the next attempt offers no forged text.
TEST_F(TRelayTest, SessionIdentifierOfAnotherFormFailsTheLogin) {
  static const QRegularExpression l_Form(QStringLiteral("^[0-9A-F]{8}$"));
  for (const QString& l_Forged : {QStringLiteral("1A\r\n2B3C"), QStringLiteral("12345G78"), QStringLiteral("1234567"),
                                  QStringLiteral("123456789"), QStringLiteral("12\x1B" "45678")}) {
    SCOPED_TRACE(l_Forged.toHtmlEscaped().toStdString());
    const int l_Connections = m_Server.AcceptedConnections();
    const qsizetype l_Offered = m_Server.OfferedSessionIds().size();
    m_Server.ReplaceNextSessionIds({l_Forged});
    OpenSlot();
    ASSERT_TRUE(WaitForLogin());
    EXPECT_EQ(m_Server.AcceptedConnections(), l_Connections + 2);
    const QString l_Sid = g_TCPClient->GetSID();
    EXPECT_TRUE(l_Form.match(l_Sid).hasMatch()) << l_Sid.toStdString();
    // A reconnection offers the identifier of the successful login.
    m_Server.DropAllConnections();
    ASSERT_TRUE(WaitReconnecting(
        [&] { return m_Server.OfferedSessionIds().size() == l_Offered + 3 && g_TCPSlot->GetIsAuthenticated(); }));
    EXPECT_EQ(m_Server.OfferedSessionIds().mid(l_Offered), (QStringList{"00000000", "00000000", l_Sid}));
    g_TCPSlot->Close();
  }
}
