/*
 * Runs the read, write, record-count and window requests of g_DataTransfer against the emulated
 * module through the USB link fixture, and counts the requests each call sends. Faults set on
 * m_Backend (error, swallowed, replaced, truncated or over-long replies) show when a request is
 * asked a second time and when it is not. Time-out tests switch the clock to manual mode and run
 * the call on a TBackground thread. They then move the clock to just before each deadline, where
 * the call must still be waiting, and to just past it, where it must go on.
 */
#include "USBLinkFixture.h"
#include "link/HIDTextCutter.h"

namespace {
// Window request for USER records. ReadValues sends it, and it is compared with what the module
// last received.
const QString g_UserWindow = QStringLiteral("USER::${name}&c$''::[+0,20]::{<__INDEXL()?><()?>}");
}

class TRequestEngineTest : public TUSBLinkTest {
protected:
  void SetUp() override {
    TUSBLinkTest::SetUp();
    ASSERT_TRUE(Connect());
    // Taken after Connect, so requests made while connecting are not counted by Sent().
    m_Before = Requests();
  }
  uint64_t Sent() const { return Requests() - m_Before; }
  uint64_t m_Before = 0;
};

TEST_F(TRequestEngineTest, ReadValueReturnsTextAfterFirstEquals) {
  ASSERT_EQ(m_Module->SetSetting("GPRS:APN1.UN", "us=er"), seNone);
  struct TCase {
    QString Key;
    QString Value;
  };
  // The second stored value holds an equals sign itself, so only the first one may separate key
  // from value.
  for (const TCase& l_Case : {TCase{"GATE:UID", "0A1B2C3D"}, TCase{"GPRS:APN1.UN", "us=er"}}) {
    uint32_t l_Error = 0;
    // Starts as "stale" so the test shows the output is overwritten.
    QString l_Value = "stale";
    EXPECT_TRUE(g_DataTransfer->ReadValue(l_Case.Key, false, l_Error, l_Value));
    EXPECT_EQ(l_Value, l_Case.Value);
  }
  EXPECT_EQ(Sent(), 2u);
  EXPECT_EQ(m_Module->LastRequest(), "PROP => GPRS:APN1.UN?");
}

TEST_F(TRequestEngineTest, WriteValueReachesTheModule) {
  uint32_t l_Error = 0;
  EXPECT_TRUE(g_DataTransfer->WriteValue("GPRS:APN1.APN", QString::fromUtf8("net.példa.hu"), l_Error, false));
  EXPECT_EQ(m_Module->Setting("GPRS:APN1.APN"), QString::fromUtf8("net.példa.hu"));
  EXPECT_EQ(Sent(), 1u);
}

TEST_F(TRequestEngineTest, ErrorReplyFailsAfterExactlyTwoRequests) {
  // Two error replies cover both attempts, so the call fails and returns the module's code, 7.
  m_Backend.Faults().ErrorCode = 7;
  m_Backend.Faults().ErrorReplies = 2;
  uint32_t l_Error = 0;
  EXPECT_FALSE(g_DataTransfer->WriteValue("GPRS:APN1.APN", "x", l_Error, false));
  EXPECT_EQ(l_Error, 7u);
  EXPECT_EQ(Sent(), 2u);
}

TEST_F(TRequestEngineTest, RefusalOfTheModuleCarriesItsCode) {
  uint32_t l_Error = 0;
  QString l_Value = "stale";
  // A refused key is also asked twice, and the output value is cleared rather than left "stale".
  EXPECT_FALSE(g_DataTransfer->ReadValue("NOPE:NO.KEY", false, l_Error, l_Value));
  EXPECT_EQ(l_Error, uint32_t(seUnknownKey));
  EXPECT_TRUE(l_Value.isEmpty());
  EXPECT_EQ(Sent(), 2u);
}

TEST_F(TRequestEngineTest, RepetitionAfterAnErrorCanSucceed) {
  // Only the first attempt gets an error, so the repetition returns the real value.
  m_Backend.Faults().ErrorReplies = 1;
  uint32_t l_Error = 0;
  QString l_Value;
  EXPECT_TRUE(g_DataTransfer->ReadValue("GATE:UID", false, l_Error, l_Value));
  EXPECT_EQ(l_Value, "0A1B2C3D");
  EXPECT_EQ(Sent(), 2u);
}

TEST_F(TRequestEngineTest, WriteRecordWithoutTimeOutWaits60SecondsThen3) {
  // With a manual clock, waits end only when the test moves the clock.
  TClock::SetManual(QDateTime::currentDateTime());
  m_Backend.Faults().SwallowReplies = 2;
  bool l_Result = true;
  // Starts at 99 to show that a time-out sets the error to 0, since no module code came back.
  uint32_t l_Error = 99;
  const qint64 l_Start = TClock::Elapsed();
  TBackground l_Call([&] { l_Result = g_DataTransfer->WriteRecord("UNLCK", "", "", false, false, l_Error); });
  const std::optional<qint64> l_First = WaitForClockWait(l_Call.Id(), l_Start, 60000);
  ASSERT_TRUE(l_First) << "the first attempt waits 60 s";
  EXPECT_EQ(Sent(), 1u);
  // Two seconds before the first deadline the call must still be waiting, with no second request.
  ASSERT_TRUE(KeepsWaiting(l_Call.Id(), *l_First, MoveClockTo(*l_First - 2000)));
  EXPECT_EQ(Sent(), 1u) << "the first attempt waits 60 s";
  // Half a second past the deadline ends the first attempt, and the repetition follows.
  const qint64 l_Expired = MoveClockTo(*l_First + 500);
  // Waits until the repetition has reached the backend before looking for its 3 s wait.
  ASSERT_TRUE(m_Backend.WaitForRequests(0, 6, m_Before + 2, 10000));
  const std::optional<qint64> l_Second = WaitForClockWait(l_Call.Id(), l_Expired, 3000);
  ASSERT_TRUE(l_Second) << "the repetition waits 3 s";
  ASSERT_TRUE(KeepsWaiting(l_Call.Id(), *l_Second, MoveClockTo(*l_Second - 1000)));
  EXPECT_FALSE(l_Call.Done()) << "the repetition waits 3 s";
  MoveClockTo(*l_Second + 500);
  ASSERT_TRUE(WaitFor([&] { return l_Call.Done(); }));
  EXPECT_FALSE(l_Result);
  EXPECT_EQ(l_Error, 0u);
  EXPECT_EQ(Sent(), 2u);
}

TEST_F(TRequestEngineTest, ReadValueTimesOutAfter3SecondsTwice) {
  TClock::SetManual(QDateTime::currentDateTime());
  m_Backend.Faults().SwallowReplies = 2;
  bool l_Result = true;
  uint32_t l_Error = 0;
  QString l_Value = "stale";
  qint64 l_Since = TClock::Elapsed();
  TBackground l_Call([&] { l_Result = g_DataTransfer->ReadValue("GATE:UID", false, l_Error, l_Value); });
  // Each of the two attempts waits 3 s. l_Since moves past each deadline, which is where the next
  // attempt's wait starts.
  for (uint64_t l_Attempt = 1; l_Attempt <= 2; ++l_Attempt) {
    const std::optional<qint64> l_Deadline = WaitForClockWait(l_Call.Id(), l_Since, 3000);
    ASSERT_TRUE(l_Deadline) << "attempt " << l_Attempt;
    ASSERT_TRUE(KeepsWaiting(l_Call.Id(), *l_Deadline, MoveClockTo(*l_Deadline - 1000))) << "attempt " << l_Attempt;
    EXPECT_EQ(Sent(), l_Attempt);
    l_Since = MoveClockTo(*l_Deadline + 500);
  }
  ASSERT_TRUE(WaitFor([&] { return l_Call.Done(); }));
  EXPECT_FALSE(l_Result);
  EXPECT_TRUE(l_Value.isEmpty());
  EXPECT_EQ(Sent(), 2u);
}

TEST_F(TRequestEngineTest, GetRecordCount) {
  m_Module->AddUsers(7);
  uint16_t l_Count = 99;
  EXPECT_TRUE(g_DataTransfer->GetRecordCount("USER", false, l_Count));
  EXPECT_EQ(l_Count, 7);
  // The count is asked as a statistics query on the table and read back from its valid= reply.
  EXPECT_EQ(m_Module->LastRequest(), "TAB => USER<00>STAT<==>valid=V");
  EXPECT_EQ(Sent(), 1u);
}

TEST_F(TRequestEngineTest, GetRecordCountDoesNotRepeatAnErrorReply) {
  // Unlike value reads, an error reply to a count ends the call after one request and sets the
  // count to 0.
  m_Backend.Faults().ErrorCode = 3;
  m_Backend.Faults().ErrorReplies = 1;
  uint16_t l_Count = 99;
  EXPECT_FALSE(g_DataTransfer->GetRecordCount("USER", false, l_Count));
  EXPECT_EQ(l_Count, 0);
  EXPECT_EQ(Sent(), 1u);
}

TEST_F(TRequestEngineTest, GetRecordCountRepeatsAfterATimeOut) {
  TClock::SetManual(QDateTime::currentDateTime());
  m_Module->AddSchemas(4);
  // Only the first reply is swallowed, so the repetition after the 3 s time-out returns the schema
  // count.
  m_Backend.Faults().SwallowReplies = 1;
  bool l_Result = false;
  uint16_t l_Count = 0;
  const qint64 l_Start = TClock::Elapsed();
  TBackground l_Call([&] { l_Result = g_DataTransfer->GetRecordCount("SCHEMAS", false, l_Count); });
  const std::optional<qint64> l_Deadline = WaitForClockWait(l_Call.Id(), l_Start, 3000);
  ASSERT_TRUE(l_Deadline);
  EXPECT_EQ(Sent(), 1u);
  MoveClockTo(*l_Deadline + 500);
  ASSERT_TRUE(WaitFor([&] { return l_Call.Done(); }));
  EXPECT_TRUE(l_Result);
  EXPECT_EQ(l_Count, m_Module->RecordCount("SCHEMAS"));
  EXPECT_EQ(Sent(), 2u);
}

TEST_F(TRequestEngineTest, ReadValuesSplitsTheWindowIntoLines) {
  m_Module->AddUsers(2);
  uint32_t l_Error = 0;
  QStringList l_Values{"stale"};
  EXPECT_TRUE(g_DataTransfer->ReadValues(g_UserWindow, false, l_Error, l_Values));
  // Each record line ends with CR LF, so an empty line follows the last one.
  EXPECT_EQ(l_Values, m_Module->RecordLines("USER") << QString());
  EXPECT_EQ(m_Module->LastRequest(), g_UserWindow);
}

TEST_F(TRequestEngineTest, EmptyWindowGivesOneEmptyLine) {
  uint32_t l_Error = 0;
  QStringList l_Values{"stale"};
  EXPECT_TRUE(g_DataTransfer->ReadValues(g_UserWindow, false, l_Error, l_Values));
  // An empty window reply still splits into one empty line, not an empty list.
  EXPECT_EQ(l_Values, QStringList{QString()});
}

TEST_F(TRequestEngineTest, FailedWindowIsAskedTwiceAndLeavesNoLines) {
  m_Module->AddUsers(2);
  // Both attempts fail, so the list is cleared instead of keeping "stale".
  m_Backend.Faults().ErrorReplies = 2;
  uint32_t l_Error = 0;
  QStringList l_Values{"stale"};
  EXPECT_FALSE(g_DataTransfer->ReadValues(g_UserWindow, false, l_Error, l_Values));
  EXPECT_TRUE(l_Values.isEmpty());
  EXPECT_EQ(Sent(), 2u);
}

TEST_F(TRequestEngineTest, TextOver65535BytesIsRefusedWithoutSending) {
  uint32_t l_Error = 0;
  // 70000 characters exceed the 65535-byte limit, so nothing is sent and the connection stays
  // open.
  EXPECT_FALSE(g_DataTransfer->WriteValue("GPRS:APN1.APN", QString(70000, 'a'), l_Error, false));
  EXPECT_EQ(l_Error, LinkErrorTextTooLong);
  EXPECT_EQ(Sent(), 0u);
  EXPECT_TRUE(g_HIDConnection->IsOpened());
}

TEST_F(TRequestEngineTest, GetRecordCountOutOfRangeIsAskedOnceMore) {
  struct TCase {
    QByteArray Reply;
    int Replaced;
    bool Result;
    uint16_t Count;
  };
  // The module's own count answers the repetition when only the first reply is replaced.
  const TCase l_Cases[] = {{"valid=70000\r\nOK\r\n", 1, true, 3},
                           {"valid=70000\r\nOK\r\n", 2, false, 0},
                           {"valid=abc\r\nOK\r\n", 2, false, 0},
                           {"valid=65535\r\nOK\r\n", 1, true, 65535}};
  // With three users, the module's own reply to a repetition gives 3.
  m_Module->AddUsers(3);
  for (const TCase& l_Case : l_Cases) {
    // A new log for each case, so the failure entry is checked for that case alone.
    StartLog();
    const uint64_t l_Before = Requests();
    m_Backend.SetReplacementReply(l_Case.Reply);
    m_Backend.Faults().ReplaceReplies = l_Case.Replaced;
    uint16_t l_Count = 99;
    EXPECT_EQ(g_DataTransfer->GetRecordCount("USER", false, l_Count), l_Case.Result) << l_Case.Reply.toStdString();
    EXPECT_EQ(l_Count, l_Case.Count) << l_Case.Reply.toStdString();
    // 70000 does not fit in uint16_t and "abc" is not a number, so both are asked again. 65535
    // fits and is taken from the first reply.
    EXPECT_EQ(Requests() - l_Before, l_Case.Count == 65535 ? 1u : 2u) << l_Case.Reply.toStdString();
    const QString l_Log = LogText();
    // The failure entry appears exactly when a reply was rejected.
    EXPECT_EQ(l_Log.contains("GetRecordCount #6#Failed"), l_Case.Count != 65535);
    // Cleared so later requests get the module's real replies.
    m_Backend.Faults().ReplaceReplies = 0;
  }
}

// A reply that lost its last frame (or its only one) never completes, so the request is
// asked again; the intact reply to the repetition must then be taken, not dropped as the
// rest of the first.
TEST_F(TRequestEngineTest, RepetitionAfterAReplyLostItsLastFrameSucceeds) {
  // A value this long takes three frames to return.
  ASSERT_EQ(m_Module->SetSetting("GPRS:APN1.APN", "internet.example.com"), seNone);
  m_Module->AddUsers(2);
  // The window lines plus the empty line that follows the final CR LF.
  const QStringList l_Lines = m_Module->RecordLines("USER") << QString();
  struct TCase {
    const char* Name;
    // True when the request succeeded with exactly what the module holds.
    std::function<bool()> Request;
  };
  const TCase l_Cases[] = {
      {"value of three frames",
       [] {
         uint32_t l_Error = 0;
         QString l_Value;
         return g_DataTransfer->ReadValue("GPRS:APN1.APN", false, l_Error, l_Value) && l_Value == "internet.example.com";
       }},
      {"record window",
       [&] {
         uint32_t l_Error = 0;
         QStringList l_Values;
         return g_DataTransfer->ReadValues(g_UserWindow, false, l_Error, l_Values) && l_Values == l_Lines;
       }},
      {"count in one frame",
       [] {
         uint16_t l_Count = 0;
         return g_DataTransfer->GetRecordCount("USER", false, l_Count) && l_Count == 2;
       }},
      {"acknowledgement in one frame",
       [] {
         uint32_t l_Error = 0;
         return g_DataTransfer->WriteValue("GPRS:APN1.UN", "user", l_Error, false);
       }},
  };
  for (const TCase& l_Case : l_Cases) {
    const uint64_t l_Before = Requests();
    const uint64_t l_Dropped = m_Backend.FramesDropped();
    // Only the first reply of each case loses its last frame.
    m_Backend.Faults().TruncatedReplies = 1;
    bool l_Result = false;
    TBackground l_Call([&] { l_Result = l_Case.Request(); });
    // The first attempt waits out its time-out for a rest that never comes.
    ASSERT_TRUE(WaitFor([&] {
      // Moving the clock 500 ms on each poll lets the first attempt's time-out expire without the
      // test knowing its deadline.
      TClock::Advance(500);
      return Requests() >= l_Before + 2 || l_Call.Done();
    })) << l_Case.Name;
    ASSERT_TRUE(WaitFor([&] { return l_Call.Done(); })) << l_Case.Name;
    EXPECT_TRUE(l_Result) << l_Case.Name;
    EXPECT_EQ(Requests() - l_Before, 2u) << l_Case.Name;
    // Each case loses exactly one frame, and the repetition's reply is taken whole.
    EXPECT_EQ(m_Backend.FramesDropped() - l_Dropped, 1u) << l_Case.Name;
  }
}

// A reply longer than a slot keeps is dropped with one log entry, so a module streaming
// text without end cannot exhaust memory; the repetition's reply still comes through.
TEST_F(TRequestEngineTest, OverLongReplyIsDroppedLoggedAndTheRepetitionSucceeds) {
  // The reply is 1000 bytes longer than a slot keeps, and ends like a normal accepted reply.
  const QByteArray l_Reply = QByteArray(HIDSlotTextLimit + 1000, 'x') + "\r\nOK\r\n";
  // Ceiling division. With, say, 2500 bytes and 60 data bytes per frame, (2500 + 59) / 60 gives 42
  // frames.
  const uint64_t l_Frames = (l_Reply.size() + HIDFrameDataSize - 1) / HIDFrameDataSize;
  // Reports needed to carry those frames, rounded up the same way.
  const uint64_t l_Reports = (l_Frames * HIDFrameSize + HIDPayloadSize - 1) / HIDPayloadSize;
  m_Backend.SetReplacementReply(l_Reply);
  // Only the first reply is replaced, so the repetition receives the module's real UID.
  m_Backend.Faults().ReplaceReplies = 1;
  StartLog();
  const uint64_t l_ReportsBefore = m_Backend.ReportsSent(0);
  bool l_Result = false;
  uint32_t l_Error = 0;
  QString l_Value;
  TBackground l_Call([&] { l_Result = g_DataTransfer->ReadValue("GATE:UID", false, l_Error, l_Value); });
  // All reports of the long text must be sent before the clock moves, or the time-out could end
  // while the text is still arriving.
  ASSERT_TRUE(WaitFor([&] { return m_Backend.ReportsSent(0) - l_ReportsBefore >= l_Reports || l_Call.Done(); }));
  // The first attempt waits out its time-out: what ended the long text was no reply.
  ASSERT_TRUE(WaitFor([&] {
    TClock::Advance(500);
    return Requests() >= m_Before + 2 || l_Call.Done();
  }));
  ASSERT_TRUE(WaitFor([&] { return l_Call.Done(); }));
  EXPECT_TRUE(l_Result);
  EXPECT_EQ(l_Value, "0A1B2C3D");
  EXPECT_EQ(Sent(), 2u);
  const QString l_Log = LogText();
  // The drop is logged once, not once per frame past the limit.
  EXPECT_EQ(l_Log.count(QStringLiteral("bytes without an end dropped")), 1) << "one entry for one over-long text";
}
