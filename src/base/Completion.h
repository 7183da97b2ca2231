#pragma once
#include <QtGlobal>
#include <condition_variable>
#include <functional>
#include <mutex>

class TCancelToken;

enum class TWaitResult { wrDone, wrCancelled, wrTimedOut };

// Work that another thread finishes once, and the one place where a caller waits for it.
// Shared by the worker and its caller, so a caller that gives up leaves the worker a valid
// place to report to.
class TCompletion {
public:
  TCompletion() = default;
  TCompletion(const TCompletion&) = delete;
  TCompletion& operator=(const TCompletion&) = delete;

  void Signal();
  bool IsSignalled() const;

  // Waits until the work is signalled, _Cancel is cancelled or _TimeOutMs (TClock
  // milliseconds; 0: no limit) has passed. On the user-interface thread the windows keep
  // handling their events meanwhile and each of the three ends the wait as an event of its
  // own, so nothing polls; any other thread simply blocks.
  TWaitResult Wait(TCancelToken* _Cancel = nullptr, qint64 _TimeOutMs = 0);

private:
  TWaitResult WaitInEventLoop(TCancelToken* _Cancel, qint64 _Deadline);
  TWaitResult WaitBlocking(TCancelToken* _Cancel, qint64 _Deadline);
  TWaitResult Outcome(TCancelToken* _Cancel) const;

  mutable std::mutex m_Mutex;
  std::condition_variable m_Signalled;
  bool m_Done = false;
  // Wakes the waiter; set only while somebody waits.
  std::function<void()> m_Wake;
};
