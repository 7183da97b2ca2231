#include "USBLinkFixture.h"
#include "link/LinkTexts.h"
#include "support/RecordingMainWindow.h"

using TFacadeTest = TUSBLinkTest;

TEST_F(TFacadeTest, ConnectReadsTheIdentifierAndCountsAsANewModule) {
  EXPECT_TRUE(Connect());
  EXPECT_EQ(g_HIDConnection->UID(), "0A1B2C3D");
  EXPECT_TRUE(g_HIDConnection->NewDevice());
  EXPECT_EQ(m_Module->LastRequest(), "PROP => GATE:UID?");
  EXPECT_EQ(m_Ui.AbortDialogsCount(), 1) << "a new module cancels what waited for the old one";
  EXPECT_TRUE(g_DataTransfer->CheckIsOpened());
  // A second tick while open does nothing.
  EXPECT_TRUE(Connect());
  EXPECT_EQ(Requests(), 1u);
}

TEST_F(TFacadeTest, FirstOfTwoModulesIsUsed) {
  m_Backend.AddModule(std::make_shared<TModuleSim>("FFEE0011"));
  ASSERT_TRUE(Connect());
  EXPECT_EQ(g_HIDConnection->UID(), "0A1B2C3D");
  EXPECT_EQ(m_Backend.OpenHandles(1), 0);
  // With the first one gone, the next tick finds the other.
  m_Backend.Unplug(0);
  g_HIDConnection->Close();
  ASSERT_TRUE(Connect());
  EXPECT_EQ(g_HIDConnection->UID(), "FFEE0011");
  EXPECT_TRUE(g_HIDConnection->NewDevice());
}

TEST_F(TFacadeTest, OpensOnlyInUSBModeWithTheWindowShown) {
  {
    TRecordingMainWindow l_Window;
    l_Window.OnScreen = false;
    EXPECT_FALSE(Connect());
  }
  {
    TTestLinkSettings l_Settings;
    l_Settings.USBMode = false;
    EXPECT_FALSE(Connect());
  }
  EXPECT_EQ(m_Backend.OpenHandles(0), 0);
  EXPECT_EQ(Requests(), 0u);
  EXPECT_TRUE(Connect());
}

TEST_F(TFacadeTest, NoModuleLeavesTheConnectionClosed) {
  m_Backend.Unplug(0);
  EXPECT_FALSE(Connect());
  EXPECT_TRUE(g_HIDConnection->UID().isEmpty());
  EXPECT_TRUE(m_Ui.Messages().empty());
}

TEST_F(TFacadeTest, FailedIdentifierReadShowsTheErrorAndCloses) {
  m_Backend.Faults().ErrorReplies = 2;
  EXPECT_FALSE(Connect());
  const auto l_Messages = m_Ui.Messages();
  ASSERT_EQ(l_Messages.size(), 1u);
  EXPECT_EQ(l_Messages[0].Type, mtError);
  EXPECT_EQ(l_Messages[0].Text, QString::fromUtf8("Az adatok olvasása a modulból sikertelen!"));
  EXPECT_FALSE(g_HIDConnection->IsOpened());
  EXPECT_TRUE(g_HIDConnection->UID().isEmpty());
  // The next tick tries again.
  EXPECT_TRUE(Connect());
  EXPECT_EQ(g_HIDConnection->UID(), "0A1B2C3D");
}

TEST_F(TFacadeTest, StatusIsAskedOnConnectAndEvery10Seconds) {
  TClock::SetManual(QDateTime::currentDateTime());
  const qint64 l_BeforeConnect = TClock::Elapsed();
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(m_Backend.WaitForRequests(0, 4, 1, 10000));
  QStringList l_Items;
  ASSERT_TRUE(WaitFor([&] {
    QString l_Item;
    while (g_DeviceStatus->GetDataFromBuffer(l_Item)) l_Items << l_Item;
    return l_Items.contains("DID=0A1B2C3D");
  }));
  EXPECT_EQ(Requests(4), 1u);
  // The status thread notes when it asked before its next cycle: a cycle begun after the
  // request was seen comes after that note, which is no later than the cycle's start.
  const std::thread::id l_Thread = g_DeviceStatus->StatusThreadId();
  const std::optional<qint64> l_Cycle = WaitForClockWait(l_Thread, TClock::Elapsed(), TDeviceStatusSlot::CycleMs);
  ASSERT_TRUE(l_Cycle);
  const qint64 l_AskedBy = *l_Cycle - TDeviceStatusSlot::CycleMs;
  // Nine seconds after the connection began, less than ten after the request: a cycle
  // passes without asking again.
  const qint64 l_NineSeconds = MoveClockTo(l_BeforeConnect + 9000);
  ASSERT_TRUE(WaitForClockWait(l_Thread, l_NineSeconds, TDeviceStatusSlot::CycleMs));
  EXPECT_EQ(Requests(4), 1u);
  // Ten seconds after it: the first cycle that sees it has asked.
  const qint64 l_TenSeconds = MoveClockTo(l_AskedBy + 10000);
  ASSERT_TRUE(WaitForClockWait(l_Thread, l_TenSeconds, TDeviceStatusSlot::CycleMs));
  EXPECT_EQ(Requests(4), 2u);
}

TEST_F(TFacadeTest, SystemLogLinesReachTheirSlot) {
  ASSERT_TRUE(Connect());
  m_Backend.PushSystemLog(0, "INFO", "gate opened");
  QString l_Line;
  ASSERT_TRUE(WaitFor([&] {
    QString l_Item;
    while (g_SystemLog->GetDataFromBuffer(l_Item))
      if (l_Item.contains("gate opened")) l_Line = l_Item;
    return !l_Line.isEmpty();
  }));
  EXPECT_TRUE(l_Line.contains("<INFO>"));
}

TEST_F(TFacadeTest, SendLockWhileNotConnectedSendsNothing) {
  TTestLinkSettings l_Settings;
  l_Settings.Connected = false;
  ASSERT_TRUE(Connect());
  const uint64_t l_Before = Requests();
  EXPECT_TRUE(SendLock());
  EXPECT_EQ(Requests(), l_Before);
  EXPECT_FALSE(m_Module->IsLocked());
}

TEST_F(TFacadeTest, SendLockAndUnLockReachTheModule) {
  TTestLinkSettings l_Settings;
  l_Settings.Connected = true;
  ASSERT_TRUE(Connect());
  EXPECT_TRUE(SendLock());
  EXPECT_TRUE(m_Module->IsLocked());
  EXPECT_EQ(m_Module->LastRequest(), "VN => LCK");
  EXPECT_TRUE(SendUnLock());
  EXPECT_FALSE(m_Module->IsLocked());
}

TEST_F(TFacadeTest, SendUnLockWithoutALinkFailsAndLogsCodeZero) {
  TTestLinkSettings l_Settings;
  l_Settings.Connected = false;
  StartLog();
  EXPECT_FALSE(SendUnLock());
  const QString l_Log = LogText();
  EXPECT_TRUE(l_Log.contains("SendUnLock")) << l_Log.toStdString();
  EXPECT_TRUE(l_Log.contains("Lock failed, error code: 0"));
  EXPECT_EQ(Requests(), 0u);
}

TEST_F(TFacadeTest, WorkerBodiesFailAtOnceWithoutALink) {
  const TWorkerBody l_Bodies[] = {ReadDeviceParametersFromSlot, ReadRecordsFromSlot, WriteRecordToSlot,
                                  WriteDeviceParametersToSlot};
  for (const TWorkerBody& l_Body : l_Bodies) {
    auto l_Parameters = std::make_shared<TThreadParameters>();
    l_Parameters->Key = "GATE:UID";
    l_Parameters->Value = "x";
    l_Parameters->Success = true;
    EXPECT_EQ(RunWorker(l_Body, l_Parameters), TWaitResult::wrDone);
    EXPECT_TRUE(l_Parameters->Ready);
    EXPECT_FALSE(l_Parameters->Success);
    EXPECT_EQ(l_Parameters->ErrorCode, 0u);
    EXPECT_EQ(l_Parameters->Failure, TRequestFailure::rfNoLink);
  }
  EXPECT_EQ(Requests(), 0u);
  EXPECT_TRUE(GetUID().isEmpty());
}

TEST_F(TFacadeTest, WorkerBodiesRunTheirRequests) {
  ASSERT_TRUE(Connect());
  m_Module->AddUsers(2);
  auto l_Write = std::make_shared<TThreadParameters>();
  l_Write->Key = "GPRS:APN1.APN";
  l_Write->Value = "apn.example";
  RunWorker(WriteDeviceParametersToSlot, l_Write);
  EXPECT_TRUE(l_Write->Success);
  auto l_Read = std::make_shared<TThreadParameters>();
  l_Read->Key = "GPRS:APN1.APN";
  RunWorker(ReadDeviceParametersFromSlot, l_Read);
  EXPECT_TRUE(l_Read->Success);
  EXPECT_EQ(l_Read->Value, "apn.example");
  auto l_Records = std::make_shared<TThreadParameters>();
  l_Records->Key = "USER::${name}&c$''::[+0,20]::{<__INDEXL()?><()?>}";
  RunWorker(ReadRecordsFromSlot, l_Records);
  EXPECT_TRUE(l_Records->Success);
  EXPECT_EQ(l_Records->Values.size(), 3);
  auto l_Command = std::make_shared<TThreadParameters>();
  l_Command->Key = "NOSUCH.CMD";
  l_Command->HasTimeOut = true;
  RunWorker(WriteRecordToSlot, l_Command);
  EXPECT_FALSE(l_Command->Success);
  EXPECT_NE(l_Command->ErrorCode, 0u);
}

TEST_F(TFacadeTest, UnplugDuringARequestClosesAndAbortsEverything) {
  ASSERT_TRUE(Connect());
  // The status thread asks once on connecting; were that write still to come, it could fail
  // first and close from its own thread, with the abort still queued for this one.
  ASSERT_TRUE(m_Backend.WaitForRequests(0, 4, 1, 10000));
  const int l_Aborts = m_Ui.AbortDialogsCount();
  m_Backend.Faults().SwallowReplies = 1;
  bool l_Result = true;
  uint32_t l_Error = 0;
  QStringList l_Values;
  TBackground l_Request([&] {
    l_Result = g_DataTransfer->ReadValues("USER::${name}&c$''::[+0,20]::{<__INDEXL()?><()?>}", false, l_Error, l_Values);
  });
  ASSERT_TRUE(m_Backend.WaitForRequests(0, 6, 2, 10000));
  m_Backend.Unplug(0);
  // The status tick: the reader saw the module go, so the connection is closed.
  ASSERT_TRUE(WaitFor([] { return g_HIDConnection->GetHasError(); }));
  g_HIDConnection->Close();
  EXPECT_FALSE(g_HIDConnection->IsOpened());
  EXPECT_TRUE(g_HIDConnection->UID().isEmpty());
  EXPECT_EQ(m_Ui.AbortDialogsCount(), l_Aborts + 1);
  // The request fails cleanly once its time runs out.
  TClock::Advance(31000);
  ASSERT_TRUE(WaitFor([&] { return l_Request.Done(); }));
  EXPECT_FALSE(l_Result);
  EXPECT_TRUE(l_Values.isEmpty());
  EXPECT_FALSE(Connect());
  // Back again: a new module as far as the program knows.
  m_Backend.Replug(0);
  EXPECT_TRUE(Connect());
  EXPECT_EQ(g_HIDConnection->UID(), "0A1B2C3D");
  EXPECT_TRUE(g_HIDConnection->NewDevice());
}

TEST_F(TFacadeTest, FailedWriteClosesTheConnectionFromTheWorker) {
  ASSERT_TRUE(Connect());
  const int l_Aborts = m_Ui.AbortDialogsCount();
  m_Backend.Unplug(0);
  auto l_Parameters = std::make_shared<TThreadParameters>();
  l_Parameters->Key = "GPRS:APN1.APN";
  l_Parameters->Value = "x";
  RunWorker(WriteDeviceParametersToSlot, l_Parameters);
  EXPECT_FALSE(l_Parameters->Success);
  EXPECT_FALSE(g_HIDConnection->IsOpened());
  // The window side of the abort runs on this (the user-interface) thread.
  EXPECT_TRUE(WaitFor([&] { return m_Ui.AbortDialogsCount() == l_Aborts + 1; }));
}

TEST_F(TFacadeTest, SecretsNeverReachTheLog) {
  ASSERT_TRUE(Connect());
  StartLog();
  uint32_t l_Error = 0;
  QString l_Value;
  ASSERT_TRUE(g_DataTransfer->WriteValue("GPRS:APN1.PW", "TopSecret1", l_Error, false));
  ASSERT_TRUE(g_DataTransfer->ReadValue("GPRS:APN1.PW", false, l_Error, l_Value));
  EXPECT_EQ(l_Value, "TopSecret1");
  const QString l_Log = LogText();
  EXPECT_FALSE(l_Log.contains("TopSecret1"));
  EXPECT_TRUE(l_Log.contains("GPRS:APN1.PW=***"));
  EXPECT_EQ(m_Module->Setting("GPRS:APN1.PW"), "TopSecret1");
}

TEST_F(TFacadeTest, AbortAllEmptiesTablesThenClosesDialogs) {
  TTestLinkSettings l_Settings;
  AbortAll();
  EXPECT_EQ(l_Settings.AllowEmptyTablesCount, 1);
  EXPECT_EQ(m_Ui.AbortDialogsCount(), 1);
}

TEST_F(TFacadeTest, TextsOfTwoSlotsNeverInterleave) {
  ASSERT_TRUE(Connect());
  std::atomic<bool> l_Stop{false};
  TBackground l_Status([&] {
    // Often, but not so often that the module's status reports crowd out its replies.
    while (!l_Stop && Requests(4) < 300) {
      g_DeviceStatus->GetDeviceStatus();
      QThread::usleep(100);
    }
  });
  int l_Reads = 0, l_Succeeded = 0;
  // Requests and replies span several reports each; run until many status requests went
  // out in between.
  while ((l_Reads < 50 || Requests(4) < 30) && l_Reads < 5000) {
    uint32_t l_Error = 0;
    QString l_Value;
    ++l_Reads;
    const QString l_Text = QString(24, QChar('a' + l_Reads % 26));
    // A write of 24 characters goes out in two reports.
    if (g_DataTransfer->WriteValue("GPRS:APN1.APN", l_Text, l_Error, false) &&
        g_DataTransfer->ReadValue("GPRS:APN1.APN", false, l_Error, l_Value) && l_Value == l_Text)
      ++l_Succeeded;
  }
  l_Stop = true;
  l_Status.Join();
  EXPECT_EQ(l_Succeeded, l_Reads);
  EXPECT_EQ(m_Backend.BrokenTexts(0), 0u);
  EXPECT_GE(Requests(4), 30u);
}
