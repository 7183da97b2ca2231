/*
 * Tests TCompletion::Wait on the test thread, which stands in for the user-interface thread.
 * Window events must run during a wait, and each way of ending a wait must give its own result: a
 * signal, a cancel from an event or from another thread, or a timeout on the manual clock. A wait
 * on a worker thread is shown to block until it is cancelled.
 */
#include <QDateTime>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <gtest/gtest.h>
#include <thread>

#include "base/CancelToken.h"
#include "base/Clock.h"
#include "base/Completion.h"
#include "support/WaitFor.h"

// The test thread is the user-interface thread: waits there must keep its events running.

TEST(TCompletionTest, WindowEventsRunWhileTheUserInterfaceThreadWaits) {
  TCompletion l_Done;
  std::mutex l_Mutex;
  std::condition_variable l_Ran;
  bool l_EventRan = false;
  // Queued with zero delay, so it runs only if Wait processes events.
  QTimer::singleShot(0, [&] {
    {
      std::lock_guard l_Lock(l_Mutex);
      l_EventRan = true;
    }
    l_Ran.notify_one();
  });
  // The worker finishes only once the event has run (or gives up after a while).
  std::thread l_Worker([&] {
    {
      std::unique_lock l_Lock(l_Mutex);
      l_Ran.wait_for(l_Lock, std::chrono::seconds(30), [&] { return l_EventRan; });
    }
    l_Done.Signal();
  });
  EXPECT_EQ(l_Done.Wait(), TWaitResult::wrDone);
  l_Worker.join();
  EXPECT_TRUE(l_EventRan);
}

TEST(TCompletionTest, EachWayOfEndingAWait) {
  struct TCase {
    const char* Name;
    bool SignalFirst;
    bool CancelFromEvent;
    bool CancelFromThread;
    qint64 TimeOutMs;
    TWaitResult Expected;
  };
  const TCase l_Cases[] = {
      {"already signalled", true, false, false, 0, TWaitResult::wrDone},
      {"cancel button in a window event", false, true, false, 0, TWaitResult::wrCancelled},
      {"cancel from another thread", false, false, true, 0, TWaitResult::wrCancelled},
      {"deadline on the manual clock", false, false, false, 5000, TWaitResult::wrTimedOut},
  };
  for (const TCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Name);
    // Each case starts on a fresh manual clock, so the timeout case depends only on the Advance
    // queued below.
    TClock::SetManual(QDateTime(QDate(2026, 5, 1), QTime(12, 0)));
    TCompletion l_Done;
    TCancelToken l_Cancel;
    if (l_Case.SignalFirst) l_Done.Signal();
    if (l_Case.CancelFromEvent) QTimer::singleShot(0, [&] { l_Cancel.Cancel(); });
    // Time moves only once the wait has begun and set its deadline.
    if (l_Case.TimeOutMs > 0) QTimer::singleShot(0, [&] { TClock::Advance(l_Case.TimeOutMs); });
    // Started in every case so the join below is unconditional; it cancels only in the
    // cross-thread case.
    std::thread l_Other([&] {
      if (l_Case.CancelFromThread) l_Cancel.Cancel();
    });
    EXPECT_EQ(l_Done.Wait(&l_Cancel, l_Case.TimeOutMs), l_Case.Expected);
    l_Other.join();
    TClock::SetAutomatic();
  }
}

TEST(TCompletionTest, AWorkerThreadBlocksUntilCancelled) {
  TCompletion l_Done;
  TCancelToken l_Cancel;
  std::atomic<int> l_Result{-1};
  std::thread l_Waiter([&] { l_Result = static_cast<int>(l_Done.Wait(&l_Cancel)); });
  // The cancel may come before or after the worker starts waiting; either order must end in
  // wrCancelled.
  l_Cancel.Cancel();
  l_Waiter.join();
  EXPECT_EQ(l_Result, static_cast<int>(TWaitResult::wrCancelled));
}
