/*
 * These tests drive an emulated HID backend that hosts simulated modules, using handle Read and
 * Write calls. A request is framed onto a slot and written, and the host-side receiver reassembles
 * the reply per slot while recording frame counters and damaged frames. The fixture opens one
 * module, drains its boot line break on slot 3 and clears the receiver, so each test sees only its
 * own traffic. Fault switches on the backend and a manual clock let tests provoke errors, losses
 * and delays without real waiting.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <thread>

#include "base/Clock.h"
#include "module-sim/EmulatedHID.h"
#include "sim/HostSide.h"

namespace {
class EmulatedDevice : public ::testing::Test {
protected:
  void SetUp() override {
    // The period stays 0 except in the clock test, which sets 5000; the read-timeout test needs
    // slot 3 to stay silent.
    m_Backend.SetSystemLogPeriod(0);
    m_Module = std::make_shared<TModuleSim>("0A1B2C3D");
    m_Index = m_Backend.AddModule(m_Module);
    m_Handle = m_Backend.Open(QStringLiteral("sim:%1").arg(m_Index));
    ASSERT_TRUE(m_Handle);
    // The boot line break on slot 3 comes first.
    ASSERT_TRUE(m_Host.ReadUntil(*m_Handle, 3, "\r\n"));
    m_Host.Texts.clear();
    m_Host.Counters.clear();
  }
  // Some tests switch the clock to manual, so each test restores the automatic clock here.
  void TearDown() override { TClock::SetAutomatic(); }

  // Slot 6 texts are taken out with std::exchange, so the next call starts with an empty text.
  // Counters are not cleared, so they keep growing across calls. m_Counter is passed to every send
  // on the handle.
  QByteArray Request(const QByteArray& _Text, int _TimeoutMs = 2000) {
    EXPECT_TRUE(HostSide::Send(*m_Handle, 6, _Text, m_Counter));
    m_Host.ReadReply(*m_Handle, 6, _TimeoutMs);
    return std::exchange(m_Host.Texts[6], {});
  }

  TEmulatedHIDBackend m_Backend;
  std::shared_ptr<TModuleSim> m_Module;
  int m_Index = -1;
  std::unique_ptr<THIDHandle> m_Handle;
  HostSide::TReceiver m_Host;
  uint8_t m_Counter = 0;
};
}  // namespace

TEST_F(EmulatedDevice, RequestOnSlotSixIsAnsweredOnSlotSixWithOwnCounters) {
  EXPECT_EQ(Request("PROP => GATE:UID?\r\n"), QByteArray("GATE:UID=0A1B2C3D\r\nOK\r\n"));
  // 23 reply bytes: two frames numbered from 1, no damaged frame.
  EXPECT_EQ(m_Host.Counters[6], (std::vector<uint8_t>{1, 2}));
  EXPECT_EQ(m_Host.BadFrames, 0);
  // The 19-byte request fits in one report, so the module received exactly one report. The request
  // is counted both per module and across modules.
  EXPECT_EQ(m_Backend.RequestsSeen(m_Index, 6), 1u);
  EXPECT_EQ(m_Backend.RequestsSeen(6), 1u);
  EXPECT_EQ(m_Backend.ReportsReceived(m_Index), 1u);
  // An unknown command is refused with ERROR(1). Its 12-byte reply takes one frame numbered 3, so
  // reply counters run on across replies.
  EXPECT_EQ(Request("VN => FOO\r\n"), QByteArray("\r\nERROR(1)\r\n"));
  EXPECT_EQ(m_Host.Counters[6], (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(EmulatedDevice, LongRepliesAndRequestsTravelWhole) {
  m_Module->AddUsers(20);
  const QByteArray l_Reply = Request("USER::${name}&c$''::[+0,20]::{<__INDEXL()?><()?>}\r\n");
  EXPECT_EQ(l_Reply.count("\r\n"), 22);  // 20 records, the empty line, OK
  EXPECT_TRUE(l_Reply.endsWith("\r\n\r\nOK\r\n"));
  // A 1500-byte value spans many request reports and must reach the module setting whole.
  const QByteArray l_Long = "PROP => GATE:CAM1.URL=" + QByteArray(1500, 'Q') + "\r\n";
  EXPECT_EQ(Request(l_Long), QByteArray("\r\nOK\r\n"));
  EXPECT_EQ(m_Module->Setting("GATE:CAM1.URL"), QString(1500, 'Q'));
}

TEST_F(EmulatedDevice, StatusRequestOnSlotFourIsAnsweredOnSlotFour) {
  ASSERT_TRUE(HostSide::Send(*m_Handle, 4, "get status", m_Counter));
  // Waiting first for the last field's opening and then for a closing brace ensures that final
  // field has fully arrived.
  ASSERT_TRUE(m_Host.ReadUntil(*m_Handle, 4, "{IRIP="));
  ASSERT_TRUE(m_Host.ReadUntil(*m_Handle, 4, "}", 2000));
  const QByteArray l_Status = m_Host.Texts[4];
  EXPECT_TRUE(l_Status.startsWith("{DID=0A1B2C3D}"));
  EXPECT_TRUE(l_Status.contains("{IN1S=NO}"));
  // Nothing leaks onto slot 6 from a slot-4 request.
  EXPECT_TRUE(m_Host.Texts[6].isEmpty());
  EXPECT_EQ(m_Backend.RequestsSeen(m_Index, 4), 1u);
  // With a 10 ms limit, a count already reached returns true at once, while a second request never
  // comes and the wait times out.
  EXPECT_TRUE(m_Backend.WaitForRequests(m_Index, 4, 1, 10));
  EXPECT_FALSE(m_Backend.WaitForRequests(m_Index, 4, 2, 10));
}

TEST_F(EmulatedDevice, SystemLogLinesReachTheProgramWithTwentySixLeadingCharacters) {
  // The program cuts its slot-3 stream at CR and skips 26 characters of each piece.
  m_Backend.PushSystemLog(m_Index, "G", "ready");
  m_Backend.PushSystemLog(m_Index, "GSM", "signal -63 dBm");
  // A fresh receiver and backend are used so that the boot line break still leads the slot-3 text.
  // The text is "\r\n L1\r\n L2\r\n", so splitting on CR gives "", "\nL1", "\nL2" and "\n". The 26
  // skipped characters include that leading LF.
  HostSide::TReceiver l_Host;
  // Read the boot line break again through a fresh module.
  TEmulatedHIDBackend l_Backend;
  l_Backend.SetSystemLogPeriod(0);
  const int l_Index = l_Backend.AddModule(std::make_shared<TModuleSim>());
  auto l_Handle = l_Backend.Open(QStringLiteral("sim:%1").arg(l_Index));
  l_Backend.PushSystemLog(l_Index, "G", "ready");
  l_Backend.PushSystemLog(l_Index, "GSM", "signal -63 dBm");
  ASSERT_TRUE(l_Host.ReadUntil(*l_Handle, 3, "dBm\r\n"));
  QList<QByteArray> l_Pieces = l_Host.Texts[3].split('\r');
  ASSERT_EQ(l_Pieces.size(), 4);  // "", line 1, line 2, and the LF after the last CR
  EXPECT_EQ(l_Pieces[0], QByteArray());
  EXPECT_EQ(l_Pieces[3], QByteArray("\n"));
  const QString l_First = QString::fromUtf8(l_Pieces[1]).mid(26);
  const QString l_Second = QString::fromUtf8(l_Pieces[2]).mid(26);
  EXPECT_TRUE(l_First.startsWith("<G>(")) << l_First.toStdString();
  EXPECT_EQ(l_First.mid(l_First.indexOf(')') + 1), QString(" ready"));
  // This only checks that at least 8 characters follow the opening parenthesis.
  EXPECT_EQ(l_First.mid(l_First.indexOf('(') + 1, 8).size(), 8);
  EXPECT_TRUE(l_Second.startsWith("<GSM>(")) << l_Second.toStdString();
  EXPECT_EQ(l_Second.mid(l_Second.indexOf(')') + 1), QString(" signal -63 dBm"));
}

TEST_F(EmulatedDevice, PeriodicSystemLogFollowsTheClock) {
  TClock::SetManual(QDateTime(QDate(2026, 1, 2), QTime(10, 0, 0)));
  m_Backend.SetSystemLogPeriod(5000);
  HostSide::TReport l_Report{};
  uint32_t l_Error = 0;
  // Before the clock moves, no periodic line is due, so a 30 ms read gets nothing.
  EXPECT_EQ(m_Handle->Read(l_Report.data(), 30, l_Error), 0);
  TClock::Advance(5000);
  ASSERT_TRUE(m_Host.ReadUntil(*m_Handle, 3, "\r\n", 2000));
  EXPECT_TRUE(m_Host.Texts[3].contains("<GSM>(")) << m_Host.Texts[3].constData();
  EXPECT_EQ(m_Backend.TextsSent(m_Index, 3), 2u);  // the boot line break and this line
}

TEST_F(EmulatedDevice, ReadTimesOutWithZeroWhenNothingIsThere) {
  HostSide::TReport l_Report{};
  uint32_t l_Error = 0;
  // A timeout returns 0 and leaves the error at 0, unlike the -1 and error code of a failed read.
  EXPECT_EQ(m_Handle->Read(l_Report.data(), 20, l_Error), 0);
  EXPECT_EQ(l_Error, 0u);
}

TEST_F(EmulatedDevice, BlockedReadWakesWhenTheReplyArrives) {
  std::thread l_Reader([&] { m_Host.ReadReply(*m_Handle, 6, 30000); });
  // The test waits until the reader is really blocked, so it checks waking rather than a reply
  // that was already queued.
  EXPECT_TRUE(m_Backend.WaitForBlockedReaders(m_Index, 1, 30000));
  uint8_t l_Counter = 0;
  // The request goes through a second handle, but the reply still reaches the reader on the first
  // one. Both handles count as open.
  auto l_Writer = m_Backend.Open(QStringLiteral("sim:%1").arg(m_Index));
  ASSERT_TRUE(HostSide::Send(*l_Writer, 6, "PROP => GATE:CMOD.MOD?\r\n", l_Counter));
  l_Reader.join();
  EXPECT_EQ(m_Host.Texts[6], QByteArray("GATE:CMOD.MOD=1\r\nOK\r\n"));
  EXPECT_EQ(m_Backend.OpenHandles(m_Index), 2);
}

TEST_F(EmulatedDevice, UnplugFailsHandlesWith1167AndReplugNeedsANewHandle) {
  std::thread l_Reader([&] {
    HostSide::TReport l_Report{};
    uint32_t l_Error = 0;
    EXPECT_EQ(m_Handle->Read(l_Report.data(), 30000, l_Error), -1);
    EXPECT_EQ(l_Error, HIDErrorDeviceNotConnected);
  });
  EXPECT_TRUE(m_Backend.WaitForBlockedReaders(m_Index, 1, 30000));
  // Unplugging wakes the blocked reader with -1.
  m_Backend.Unplug(m_Index);
  l_Reader.join();
  uint32_t l_Error = 0;
  HostSide::TReport l_Report{};
  l_Report[1] = 1;
  EXPECT_FALSE(m_Handle->Write(l_Report.data(), l_Error));
  EXPECT_EQ(l_Error, HIDErrorDeviceNotConnected);
  // An unplugged module leaves the enumeration, and its link can no longer be opened.
  EXPECT_TRUE(m_Backend.Enumerate(0x04D8, 0x0054).empty());
  EXPECT_FALSE(m_Backend.Open("sim:0"));

  m_Backend.Replug(m_Index);
  EXPECT_EQ(m_Backend.Enumerate(0x04D8, 0x0054).size(), 1u);
  // After replugging, the old handle stays failed; only a newly opened handle works.
  EXPECT_EQ(m_Handle->Read(l_Report.data(), 10, l_Error), -1);
  m_Handle = m_Backend.Open("sim:0");
  ASSERT_TRUE(m_Handle);
  // A fresh receiver discards what was gathered on the dead handle.
  m_Host = HostSide::TReceiver();
  EXPECT_EQ(Request("PROP => GATE:UID?\r\n"), QByteArray("GATE:UID=0A1B2C3D\r\nOK\r\n"));
}

TEST(EmulatedDeviceList, TwoModulesAreListedInOrderAndFilteredByIdentity) {
  TEmulatedHIDBackend l_Backend;
  // Modules get indices in order from 0, and each link is "sim:" plus its index.
  EXPECT_EQ(l_Backend.AddModule(std::make_shared<TModuleSim>("AAAA0001")), 0);
  EXPECT_EQ(l_Backend.AddModule(std::make_shared<TModuleSim>("BBBB0002")), 1);
  const THIDDeviceList l_List = l_Backend.Enumerate(0x04D8, 0x0054);
  ASSERT_EQ(l_List.size(), 2u);
  EXPECT_EQ(l_List[0].SymLink, QString("sim:0"));
  EXPECT_EQ(l_List[0].SerialNumberString, QString("AAAA0001"));
  EXPECT_EQ(l_List[1].SymLink, QString("sim:1"));
  EXPECT_EQ(l_List[1].OutputReportLength, 65);
  // A 0,0 filter matches every module.
  EXPECT_EQ(l_Backend.Enumerate(0, 0).size(), 2u);
  EXPECT_TRUE(l_Backend.Enumerate(0x04D8, 0x0055).empty());
  EXPECT_FALSE(l_Backend.Open("sim:2"));
  EXPECT_FALSE(l_Backend.Open("/dev/hidraw0"));
  // Links are not renumbered: once module 0 is gone, the remaining one is still "sim:1".
  l_Backend.Unplug(0);
  ASSERT_EQ(l_Backend.Enumerate(0x04D8, 0x0054).size(), 1u);
  EXPECT_EQ(l_Backend.Enumerate(0x04D8, 0x0054)[0].SymLink, QString("sim:1"));
}

TEST_F(EmulatedDevice, ErrorRepliesRefuseWithoutRunningTheRequest) {
  // The refusal count runs down. Two requests get ERROR(7) and the third runs normally.
  m_Backend.Faults().ErrorReplies = 2;
  m_Backend.Faults().ErrorCode = 7;
  EXPECT_EQ(Request("PROP => GATE:CMOD.MOD=3\r\n"), QByteArray("\r\nERROR(7)\r\n"));
  EXPECT_EQ(Request("PROP => GATE:CMOD.MOD=3\r\n"), QByteArray("\r\nERROR(7)\r\n"));
  // The setting still holds "1", so refused requests were never applied, although all three are
  // counted as seen.
  EXPECT_EQ(m_Module->Setting("GATE:CMOD.MOD"), QString("1"));
  EXPECT_EQ(Request("PROP => GATE:CMOD.MOD=3\r\n"), QByteArray("\r\nOK\r\n"));
  EXPECT_EQ(m_Backend.RequestsSeen(m_Index, 6), 3u);
}

TEST_F(EmulatedDevice, ReplacedAndSwallowedRepliesAreTheOnlyOnesAffected) {
  m_Backend.SetReplacementReply("valid=70000\r\nOK\r\n");
  // Only one reply is replaced, and then one reply is swallowed. The 50 ms timeout keeps the wait
  // for the swallowed reply short. The later valid=0 shows the replaced reply changed no state.
  m_Backend.Faults().ReplaceReplies = 1;
  EXPECT_EQ(Request("TAB => USER<00>STAT<==>valid=V\r\n"), QByteArray("valid=70000\r\nOK\r\n"));
  m_Backend.Faults().SwallowReplies = 1;
  EXPECT_EQ(Request("PROP => GATE:UID?\r\n", 50), QByteArray());
  EXPECT_EQ(Request("TAB => USER<00>STAT<==>valid=V\r\n"), QByteArray("valid=0\r\nOK\r\n"));
}

TEST_F(EmulatedDevice, DelayedReplyWaitsForTheClock) {
  TClock::SetManual(QDateTime(QDate(2026, 1, 2), QTime(10, 0, 0)));
  // The delay is measured on the manual clock, so a 60 ms real wait fails and Advance releases the
  // reply.
  m_Backend.Faults().ReplyDelayMs = 60000;
  ASSERT_TRUE(HostSide::Send(*m_Handle, 6, "PROP => GATE:UID?\r\n", m_Counter));
  EXPECT_FALSE(m_Host.ReadReply(*m_Handle, 6, 60));
  TClock::Advance(60000);
  EXPECT_TRUE(m_Host.ReadReply(*m_Handle, 6, 2000));
  EXPECT_EQ(m_Host.Texts[6], QByteArray("GATE:UID=0A1B2C3D\r\nOK\r\n"));
}

TEST_F(EmulatedDevice, DroppedAndCorruptedFramesBreakTheReplyAndAreCounted) {
  m_Backend.Faults().DropEveryNthFrame = 2;
  // The 23-byte reply is split into a first frame of 16 bytes and a second of 7. Dropping every
  // second frame loses the last 7, leaving "GATE:UID=0A1B2C3".
  EXPECT_EQ(Request("PROP => GATE:UID?\r\n", 50), QByteArray("GATE:UID=0A1B2C3"));  // frame 2 of 2 missing
  EXPECT_EQ(m_Backend.FramesDropped(), 1u);
  // Clear resets the previous faults before the next one is set.
  m_Backend.Faults().Clear();
  m_Backend.Faults().CorruptEveryNthFrame = 1;
  // Corrupting every frame damages both frames of the reply, so nothing is assembled and the
  // receiver counts 2 bad frames.
  EXPECT_EQ(Request("PROP => GATE:UID?\r\n", 50), QByteArray());
  EXPECT_EQ(m_Host.BadFrames, 2);
  EXPECT_EQ(m_Backend.FramesCorrupted(), 2u);
  // Faults on another slot leave slot 6 alone.
  m_Backend.Faults().FrameFaultSlot = 4;
  EXPECT_EQ(Request("PROP => GATE:UID?\r\n"), QByteArray("GATE:UID=0A1B2C3D\r\nOK\r\n"));
}

TEST_F(EmulatedDevice, SeededProbabilityRepeatsTheSameFaults) {
  auto l_Run = [&] {
    // Reseeding at the start of each run makes both runs draw the same random sequence. The last
    // check only requires that at least one of the 12 replies was cut.
    m_Backend.SeedFaults(42);
    m_Backend.Faults().DropProbability = 0.3;
    std::vector<bool> l_Complete;
    for (int i = 0; i < 12; ++i) l_Complete.push_back(Request("PROP => GATE:UID?\r\n", 30).endsWith("OK\r\n"));
    return l_Complete;
  };
  const std::vector<bool> l_First = l_Run();
  EXPECT_EQ(l_Run(), l_First);
  EXPECT_NE(std::count(l_First.begin(), l_First.end(), true), 12);
}

TEST_F(EmulatedDevice, RequestWithALostFrameIsNotRun) {
  uint32_t l_Error = 0;
  // A middle frame lost: the counter gap gives it away and the whole text is dropped.
  auto l_Frames = HostSide::Frames(6, "PROP => GATE:IN1.SMS=Kapu nyitva maradt!\r\n", m_Counter);
  l_Frames.erase(l_Frames.begin() + 1);
  for (const auto& l_Report : HostSide::Reports(l_Frames)) ASSERT_TRUE(m_Handle->Write(l_Report.data(), l_Error));
  EXPECT_EQ(m_Backend.BrokenTexts(m_Index), 1u);
  EXPECT_EQ(m_Backend.RequestsSeen(m_Index, 6), 0u);
  // The first frame lost: what is left is refused as a command.
  l_Frames = HostSide::Frames(6, "PROP => GATE:IN1.SMS=Kapu nyitva maradt!\r\n", m_Counter);
  // Without its first frame, the text that remains no longer starts as a command and is refused.
  l_Frames.erase(l_Frames.begin());
  for (const auto& l_Report : HostSide::Reports(l_Frames)) ASSERT_TRUE(m_Handle->Write(l_Report.data(), l_Error));
  ASSERT_TRUE(m_Host.ReadReply(*m_Handle, 6));
  EXPECT_EQ(std::exchange(m_Host.Texts[6], {}), QByteArray("\r\nERROR(1)\r\n"));
  // The setting is still empty, so neither damaged request was run.
  EXPECT_EQ(Request("PROP => GATE:IN1.SMS?\r\n"), QByteArray("GATE:IN1.SMS=\r\nOK\r\n"));
}

TEST_F(EmulatedDevice, PacingDeliversAtMostOneReportPerMillisecond) {
  m_Backend.SetPacing(true);
  m_Module->AddUsers(20);
  QElapsedTimer l_Timer;
  l_Timer.start();
  const QByteArray l_Reply = Request("USER::${name}&c$''::[+0,20]::{<__INDEXL()?><()?>}\r\n", 5000);
  ASSERT_TRUE(l_Reply.endsWith("\r\nOK\r\n"));
  // A lower bound only: the reply needs this many 1 ms frames at the least.
  EXPECT_GE(l_Timer.elapsed(), m_Host.Reports - 1);
  // Twenty records cannot fit in 20 reports, so this checks that pacing was actually exercised.
  EXPECT_GT(m_Host.Reports, 20);
}
