#include "base/Completion.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>
#include <climits>

#include "base/CancelToken.h"
#include "base/Clock.h"
#include "base/UserInterfaceThread.h"

namespace {
constexpr qint64 NoDeadline = 0;
// How often a manual test clock is looked at: it moves without any event of its own.
constexpr int ManualClockCheckMs = 20;

// Removes a waker from a cancel token on every way out of a wait.
class TCancelWaker {
public:
  TCancelWaker(TCancelToken* _Token, std::function<void()> _Wake)
      : m_Token(_Token), m_Id(_Token ? _Token->AddWaker(std::move(_Wake)) : 0) {}
  ~TCancelWaker() {
    if (m_Token) m_Token->RemoveWaker(m_Id);
  }
  TCancelWaker(const TCancelWaker&) = delete;
  TCancelWaker& operator=(const TCancelWaker&) = delete;

private:
  TCancelToken* m_Token;
  int m_Id;
};
}  // namespace

void TCompletion::Signal() {
  std::lock_guard l_Lock(m_Mutex);
  m_Done = true;
  m_Signalled.notify_all();
  if (m_Wake) m_Wake();
}

bool TCompletion::IsSignalled() const {
  std::lock_guard l_Lock(m_Mutex);
  return m_Done;
}

TWaitResult TCompletion::Outcome(TCancelToken* _Cancel) const {
  if (m_Done) return TWaitResult::wrDone;
  if (_Cancel && _Cancel->IsCancelled()) return TWaitResult::wrCancelled;
  return TWaitResult::wrTimedOut;
}

TWaitResult TCompletion::Wait(TCancelToken* _Cancel, qint64 _TimeOutMs) {
  const qint64 l_Deadline = _TimeOutMs > 0 ? TClock::Elapsed() + _TimeOutMs : NoDeadline;
  return OnUserInterfaceThread() ? WaitInEventLoop(_Cancel, l_Deadline) : WaitBlocking(_Cancel, l_Deadline);
}

TWaitResult TCompletion::WaitBlocking(TCancelToken* _Cancel, qint64 _Deadline) {
  TCancelWaker l_CancelWake(_Cancel, [this] {
    std::lock_guard l_Lock(m_Mutex);
    m_Signalled.notify_all();
  });
  std::unique_lock l_Lock(m_Mutex);
  const auto l_Stop = [&] { return m_Done || (_Cancel && _Cancel->IsCancelled()); };
  if (_Deadline == NoDeadline)
    m_Signalled.wait(l_Lock, l_Stop);
  else
    TClock::WaitUntil(m_Signalled, l_Lock, _Deadline, l_Stop);
  return Outcome(_Cancel);
}

TWaitResult TCompletion::WaitInEventLoop(TCancelToken* _Cancel, qint64 _Deadline) {
  // A wake only nudges this thread's event dispatcher: no object passes between the threads,
  // and the state it announces is read under our own lock, where the thread checker sees it.
  // A wake from inside a window event takes effect once that event has been handled.
  QAbstractEventDispatcher* const l_Dispatcher = QAbstractEventDispatcher::instance();
  const auto l_Wake = [l_Dispatcher] { l_Dispatcher->wakeUp(); };
  {
    std::lock_guard l_Lock(m_Mutex);
    if (m_Done) return TWaitResult::wrDone;
    m_Wake = l_Wake;
  }
  TCancelWaker l_CancelWake(_Cancel, l_Wake);
  // Its firing is an event of its own, after which the deadline is looked at again.
  QTimer l_DeadlineTimer;
  if (_Deadline != NoDeadline) {
    const qint64 l_Left = std::max<qint64>(_Deadline - TClock::Elapsed(), 0);
    l_DeadlineTimer.start(TClock::IsManual() ? ManualClockCheckMs : static_cast<int>(std::min<qint64>(l_Left, INT_MAX)));
  }
  QEventLoop l_Loop;
  for (;;) {
    {
      std::lock_guard l_Lock(m_Mutex);
      const bool l_Expired = _Deadline != NoDeadline && TClock::Elapsed() >= _Deadline;
      if (m_Done || (_Cancel && _Cancel->IsCancelled()) || l_Expired) {
        // The dispatcher may not be nudged for this wait any more.
        m_Wake = nullptr;
        return Outcome(_Cancel);
      }
    }
    l_Loop.processEvents(QEventLoop::WaitForMoreEvents);
  }
}
