#include "RelayFixture.h"
#include "support/HostileRequests.h"

namespace {
// Requests through the worker bodies, which find the Internet slot as the open link.
class TUnsafeRelayRequestTest : public TRelayTest {
protected:
  void SetUp() override {
    TRelayTest::SetUp();
    g_InternetLink = g_TCPSlot;
    OpenSlot();
    ASSERT_TRUE(WaitForLogin());
  }
  void TearDown() override {
    g_InternetLink = nullptr;
    TRelayTest::TearDown();
  }
};
}  // namespace

TEST_F(TUnsafeRelayRequestTest, HostileRequestsAreRefusedBeforeSending) {
  for (const THostileRequest& l_Case : HostileRequests()) {
    SCOPED_TRACE(l_Case.Description.toStdString());
    const qsizetype l_Lines = m_Server.ReceivedLines().size();
    const uint64_t l_Seen = m_Module->RequestCount();
    ASSERT_EQ(RunWorker(l_Case.Body, l_Case.Request), TWaitResult::wrDone);
    EXPECT_FALSE(l_Case.Request->Success);
    EXPECT_EQ(l_Case.Request->ErrorCode, LinkErrorUnsafeText);
    EXPECT_EQ(l_Case.Request->Failure, TRequestFailure::rfUnsafeText);
    EXPECT_EQ(m_Server.ReceivedLines().size(), l_Lines);
    EXPECT_EQ(m_Module->RequestCount(), l_Seen);
  }
  EXPECT_EQ(m_Module->UserCount(), 10);
  // The link is still good for a sound request.
  uint32_t l_Error = 0;
  QString l_Value;
  EXPECT_TRUE(g_TCPSlot->ReadValue("GATE:UID", false, l_Error, l_Value));
  EXPECT_EQ(l_Value, g_DeviceId);
}

// A server query is a line of its own: a line break in it would send a second one.
TEST_F(TUnsafeRelayRequestTest, ServerQueryWithALineBreakIsRefused) {
  for (const char* l_Break : {"\r", "\n"}) {
    SCOPED_TRACE(l_Break[0] == '\r' ? "CR" : "LF");
    const qsizetype l_Lines = m_Server.ReceivedLines().size();
    uint32_t l_Error = 0;
    QString l_Value = QStringLiteral("stale");
    EXPECT_FALSE(g_TCPSlot->Read(QStringLiteral("SRURL=?") + l_Break + "CMVN => USR.RESET", false, l_Error, l_Value));
    EXPECT_EQ(l_Error, LinkErrorUnsafeText);
    EXPECT_TRUE(l_Value.isEmpty());
    EXPECT_EQ(m_Server.ReceivedLines().size(), l_Lines);
  }
  EXPECT_EQ(m_Module->UserCount(), 10);
}
