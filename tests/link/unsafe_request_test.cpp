#include "USBLinkFixture.h"
#include "support/HostileRequests.h"

class TUnsafeRequestTest : public TUSBLinkTest {
protected:
  void SetUp() override {
    TUSBLinkTest::SetUp();
    ASSERT_TRUE(Connect());
  }
};

// Each hostile request fails with 112 before anything reaches the module, and the log
// names the key but never the value.
TEST_F(TUnsafeRequestTest, HostileRequestsAreRefusedBeforeSending) {
  for (const THostileRequest& l_Case : HostileRequests()) {
    SCOPED_TRACE(l_Case.Description.toStdString());
    StartLog();
    const uint64_t l_Requests = Requests();
    const uint64_t l_Seen = m_Module->RequestCount();
    ASSERT_EQ(RunWorker(l_Case.Body, l_Case.Request), TWaitResult::wrDone);
    EXPECT_FALSE(l_Case.Request->Success);
    EXPECT_EQ(l_Case.Request->ErrorCode, LinkErrorUnsafeText);
    EXPECT_EQ(l_Case.Request->Failure, TRequestFailure::rfUnsafeText);
    EXPECT_EQ(Requests(), l_Requests);
    EXPECT_EQ(m_Module->RequestCount(), l_Seen);
    const QString l_Log = LogText();
    EXPECT_TRUE(l_Log.contains(" # Refused")) << l_Log.toStdString();
    EXPECT_TRUE(l_Log.contains("Key=" + l_Case.Name)) << l_Log.toStdString();
    EXPECT_FALSE(l_Log.contains(g_HostileSecret)) << l_Log.toStdString();
  }
  EXPECT_EQ(m_Module->Setting("GATE:EREP.SU"), TModuleSim().Setting("GATE:EREP.SU"));
}

// The check refuses only what would break the command: groups in records and queries, and
// keys and values without the four characters, still go out.
TEST_F(TUnsafeRequestTest, RecordGroupsAndPlainValuesStillGoOut) {
  uint32_t l_Error = 0;
  EXPECT_TRUE(g_DataTransfer->WriteValue("GATE:EREP.SU", QString::fromUtf8("Hátsó kapu = 2"), l_Error, false));
  EXPECT_EQ(m_Module->Setting("GATE:EREP.SU"), QString::fromUtf8("Hátsó kapu = 2"));
  EXPECT_TRUE(g_DataTransfer->WriteRecord("SCH.ADD:<name=Reggel><mon=06:00-08:00>", "SCHEMAS", "NAME", false, true, l_Error));
  EXPECT_EQ(m_Module->RecordCount("SCHEMAS"), 1);
  QStringList l_Lines;
  EXPECT_TRUE(g_DataTransfer->ReadValues("SCHEMAS::${name}&c$''::[+0,20]::{<__INDEXL()?><()?>}", false, l_Error, l_Lines));
  EXPECT_TRUE(l_Lines.value(0).contains("Reggel"));
}
