#include <QTimer>
#include <memory>

#include "USBLinkFixture.h"
#include "base/CancelToken.h"

// A caller that gives up on a module request returns at once; the request stays with its
// worker until the module's late reply has come, so that reply never answers the next one.
class TRequestTest : public TUSBLinkTest {
protected:
  TRequest Request(const QString& _Key) {
    auto l_Request = std::make_shared<TThreadParameters>();
    l_Request->Key = _Key;
    l_Request->HasTimeOut = true;
    return l_Request;
  }
};

TEST_F(TRequestTest, ACancelledRequestsLateReplyNeverAnswersTheNext) {
  ASSERT_TRUE(Connect());
  uint32_t l_Error = 0;
  ASSERT_TRUE(g_DataTransfer->WriteValue("GPRS:APN1.APN", "apn.example", l_Error, false));
  TClock::SetManual(QDateTime(QDate(2026, 5, 1), QTime(12, 0)));
  // Held back less than the reply time-out: the late reply still comes within it.
  m_Backend.Faults().ReplyDelayMs = 2000;
  const uint64_t l_Before = Requests();

  TCancelToken l_Cancel;
  std::thread l_User([&] {
    m_Backend.WaitForRequests(0, 6, l_Before + 1, 30000);
    l_Cancel.Cancel();
  });
  const TRequest l_Slow = Request("GATE:UID");
  EXPECT_EQ(RunWorker(ReadDeviceParametersFromSlot, l_Slow, &l_Cancel), TWaitResult::wrCancelled);
  l_User.join();
  EXPECT_FALSE(l_Slow->IsReady()) << "the caller returned while the module still held the reply";

  // The next request starts while the first reply is still held back. Time moves once it
  // has had its chance to reach the module (it must not, while the first is unanswered).
  std::unique_ptr<TClockPump> l_Pump;
  QTimer::singleShot(0, [&] {
    m_Backend.WaitForRequests(0, 6, l_Before + 2, 300);
    l_Pump = std::make_unique<TClockPump>(10);
  });
  const TRequest l_Next = Request("GPRS:APN1.APN");
  EXPECT_EQ(RunWorker(ReadDeviceParametersFromSlot, l_Next), TWaitResult::wrDone);
  l_Pump.reset();
  EXPECT_TRUE(l_Next->Success);
  EXPECT_EQ(l_Next->Value, "apn.example");
  EXPECT_TRUE(WaitFor([&] { return l_Slow->IsReady(); }));
  EXPECT_EQ(Requests(), l_Before + 2) << "a request its caller gave up is not repeated";
}

TEST_F(TRequestTest, AnAbandonedRequestStopsWhenTheSlotsGo) {
  ASSERT_TRUE(Connect());
  TClock::SetManual(QDateTime(QDate(2026, 5, 1), QTime(12, 0)));
  m_Backend.Faults().SwallowReplies = 2;
  TCancelToken l_Cancel;
  QTimer::singleShot(0, [&] { l_Cancel.Cancel(); });
  const TRequest l_Request = Request("GATE:UID");
  EXPECT_EQ(RunWorker(ReadDeviceParametersFromSlot, l_Request, &l_Cancel), TWaitResult::wrCancelled);
  // The clock stands still, so only the shutdown can end the worker's wait.
  DestroyAllSlots();
  EXPECT_TRUE(l_Request->IsReady());
  EXPECT_FALSE(l_Request->Success);
}

// A busy module answers a read only after both its attempts gave up, while the next read
// waits: the late "key=value" lines are another key's and never its value.
TEST_F(TRequestTest, RepliesThatCameAfterTheirReadFailedNeverAnswerTheNext) {
  ASSERT_TRUE(Connect());
  uint32_t l_Error = 0;
  ASSERT_TRUE(g_DataTransfer->WriteValue("GPRS:APN1.APN", "apn.example", l_Error, false));
  TClock::SetManual(QDateTime(QDate(2026, 5, 1), QTime(12, 0)));
  m_Backend.Faults().LateReplies = 2;
  m_Backend.Faults().LateReplyMs = TDataTransferSlot::TimeOutMs * 5 / 2;
  const TClockPump l_Pump(10);

  const TRequest l_Busy = Request("GATE:UID");
  EXPECT_EQ(RunWorker(ReadDeviceParametersFromSlot, l_Busy), TWaitResult::wrDone);
  EXPECT_FALSE(l_Busy->Success);
  const TRequest l_Next = Request("GPRS:APN1.APN");
  EXPECT_EQ(RunWorker(ReadDeviceParametersFromSlot, l_Next), TWaitResult::wrDone);
  EXPECT_EQ(m_Backend.LateRepliesSent(), 2u);
  EXPECT_TRUE(l_Next->Success);
  EXPECT_EQ(l_Next->Value, "apn.example");
}
