/*
 * Tests TClock's two modes. In manual mode, time moves only through Advance or MoveClockTo, and
 * Sleep and WaitUntil end once test time reaches their deadline. In automatic mode, the clock
 * follows wall time. Manual waits are listed per thread with their deadline, and the tests read
 * that list through ClockWaitOf. TearDown returns the clock to automatic mode, so no test leaves a
 * frozen clock for the next one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "base/Clock.h"
#include "support/ClockWaits.h"

namespace {
class ClockTest : public ::testing::Test {
protected:
  void TearDown() override { TClock::SetAutomatic(); }

  // Advances test time until _Done is ready; the waiting thread may compute its
  // deadline after any single advance.
  template <class T>
  static bool AdvanceUntil(std::future<T>& _Done, qint64 _Step) {
    // Makes at most 600 tries of 50 ms, about 30 seconds of real time, before reporting failure;
    // each try that finds the future unready advances the clock by _Step.
    for (int i = 0; i < 600; ++i) {
      if (_Done.wait_for(std::chrono::milliseconds(50)) == std::future_status::ready) return true;
      TClock::Advance(_Step);
    }
    return false;
  }
};

TEST_F(ClockTest, ManualTimeMovesOnlyWhenAdvanced) {
  const QDateTime l_Start(QDate(2024, 3, 15), QTime(23, 59, 59, 500));
  TClock::SetManual(l_Start);
  EXPECT_TRUE(TClock::IsManual());
  EXPECT_EQ(TClock::Now(), l_Start);
  const qint64 l_Elapsed = TClock::Elapsed();
  TClock::Advance(1500);
  // Half a second before midnight plus 1.5 s lands one second into the next day, so the date rolls
  // over too.
  EXPECT_EQ(TClock::Now(), QDateTime(QDate(2024, 3, 16), QTime(0, 0, 1)));
  EXPECT_GE(TClock::Elapsed() - l_Elapsed, 1500);
  TClock::SetAutomatic();
  EXPECT_FALSE(TClock::IsManual());
  EXPECT_LT(qAbs(TClock::Now().secsTo(QDateTime::currentDateTime())), 60);
}

TEST_F(ClockTest, SleepEndsOnceTestTimeHasPassed) {
  TClock::SetManual(QDateTime(QDate(2024, 3, 15), QTime(12, 0)));
  auto l_Done = std::async(std::launch::async, [] { TClock::Sleep(10 * 60 * 1000); });
  // One ten-minute step would be enough, but it may land before the sleeper has taken its
  // deadline, hence the repeated advances.
  EXPECT_TRUE(AdvanceUntil(l_Done, 10 * 60 * 1000));
}

TEST_F(ClockTest, WaitUntilReportsTheDeadlineOrThePredicate) {
  TClock::SetManual(QDateTime(QDate(2024, 3, 15), QTime(12, 0)));
  std::mutex l_Mutex;
  std::condition_variable l_Cv;
  bool l_Flag = false;
  auto l_Wait = [&] {
    std::unique_lock l_Lock(l_Mutex);
    // The deadline is taken inside the waiting thread, one hour of test time after that moment.
    return TClock::WaitUntil(l_Cv, l_Lock, TClock::Elapsed() + 60 * 60 * 1000, [&] { return l_Flag; });
  };

  auto l_TimedOut = std::async(std::launch::async, l_Wait);
  ASSERT_TRUE(AdvanceUntil(l_TimedOut, 60 * 60 * 1000));
  EXPECT_FALSE(l_TimedOut.get());

  // The second waiter may find the flag already set before it waits, or be woken by notify_all;
  // either way it must return true.
  auto l_Woken = std::async(std::launch::async, l_Wait);
  {
    std::lock_guard l_Lock(l_Mutex);
    l_Flag = true;
  }
  l_Cv.notify_all();
  ASSERT_EQ(l_Woken.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_TRUE(l_Woken.get());
}
TEST_F(ClockTest, ManualWaitIsListedWithItsDeadlineWhileItLasts) {
  TClock::SetManual(QDateTime(QDate(2024, 3, 15), QTime(12, 0)));
  std::mutex l_Mutex;
  std::condition_variable l_Cv;
  const qint64 l_Deadline = TClock::Elapsed() + 60 * 60 * 1000;
  std::atomic<bool> l_Result{true};
  std::thread l_Waiter([&] {
    std::unique_lock l_Lock(l_Mutex);
    l_Result = TClock::WaitUntil(l_Cv, l_Lock, l_Deadline, [] { return false; });
  });
  const std::thread::id l_Id = l_Waiter.get_id();
  EXPECT_TRUE(WaitFor([&] {
    const std::optional<TClock::TWait> l_Wait = ClockWaitOf(l_Id);
    return l_Wait && l_Wait->Deadline == l_Deadline;
  }));
  // Moved short of the deadline, the thread looks again and waits on.
  EXPECT_TRUE(KeepsWaiting(l_Id, l_Deadline, MoveClockTo(l_Deadline - 1000)));
  // Reaching the deadline exactly ends the wait with false and removes the thread's listing.
  MoveClockTo(l_Deadline);
  l_Waiter.join();
  EXPECT_FALSE(l_Result);
  EXPECT_FALSE(ClockWaitOf(l_Id));
}

TEST_F(ClockTest, ManualSleepIsListedWithItsDeadline) {
  TClock::SetManual(QDateTime(QDate(2024, 3, 15), QTime(12, 0)));
  const qint64 l_Since = TClock::Elapsed();
  std::thread l_Sleeper([] { TClock::Sleep(5000); });
  const std::thread::id l_Id = l_Sleeper.get_id();
  // The deadline is read from the listing rather than computed, because the sleeper takes it on
  // its own thread.
  const std::optional<qint64> l_Deadline = WaitForClockWait(l_Id, l_Since, 5000);
  EXPECT_TRUE(l_Deadline);
  if (l_Deadline) {
    EXPECT_TRUE(KeepsWaiting(l_Id, *l_Deadline, MoveClockTo(*l_Deadline - 1000)));
  }
  // Moving well past the deadline ends the sleep and drops the listing.
  MoveClockTo(l_Since + 10000);
  l_Sleeper.join();
  EXPECT_FALSE(ClockWaitOf(l_Id));
}

// Outside the manual mode waits are not listed: the program pays nothing for it.
TEST_F(ClockTest, AutomaticWaitIsNotListed) {
  TClock::SetAutomatic();
  std::mutex l_Mutex;
  std::condition_variable l_Cv;
  std::atomic<int> l_Looks{0};
  bool l_Flag = false;
  std::thread l_Waiter([&] {
    std::unique_lock l_Lock(l_Mutex);
    TClock::WaitUntil(l_Cv, l_Lock, TClock::Elapsed() + 60 * 60 * 1000, [&] {
      ++l_Looks;
      return l_Flag;
    });
  });
  // The predicate is first asked inside the wait.
  EXPECT_TRUE(WaitFor([&] { return l_Looks > 0; }));
  // While the thread is blocked in automatic mode, no listing exists for it.
  EXPECT_FALSE(ClockWaitOf(l_Waiter.get_id()));
  {
    std::lock_guard l_Lock(l_Mutex);
    l_Flag = true;
  }
  l_Cv.notify_all();
  l_Waiter.join();
}
}  // namespace
