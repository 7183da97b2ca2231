#include "base/UserInterfaceThread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <deque>
#include <mutex>

namespace {
const QEvent::Type c_RunEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// The queued work is handed over under our own lock rather than inside a queued call: Qt's
// own hand-over (its locks, the reference count of a slot object) is invisible to the
// thread checker, and work captured on a worker is freed on this thread. Each event only
// says "look at the queue"; its handler takes the lock the poster released after making
// the event, so the event's deletion is ordered after its creation as well.
class TUserInterfaceMailbox final : public QObject {
public:
  TUserInterfaceMailbox() { moveToThread(QCoreApplication::instance()->thread()); }

  void Post(std::function<void()> _Work) {
    auto* l_Event = new QEvent(c_RunEvent);
    {
      std::lock_guard l_Lock(m_Mutex);
      m_Queue.push_back(std::move(_Work));
    }
    QCoreApplication::postEvent(this, l_Event);
  }

protected:
  bool event(QEvent* _Event) override {
    if (_Event->type() != c_RunEvent) return QObject::event(_Event);
    // One call at a time: a call that opens a modal window runs the later ones from inside
    // it, still in order.
    for (;;) {
      std::function<void()> l_Work;
      {
        std::lock_guard l_Lock(m_Mutex);
        if (m_Queue.empty()) return true;
        l_Work = std::move(m_Queue.front());
        m_Queue.pop_front();
      }
      l_Work();
    }
  }

private:
  std::mutex m_Mutex;
  std::deque<std::function<void()>> m_Queue;
};

TUserInterfaceMailbox& Mailbox() {
  static TUserInterfaceMailbox l_Mailbox;
  return l_Mailbox;
}
}  // namespace

bool OnUserInterfaceThread() {
  const QCoreApplication* l_App = QCoreApplication::instance();
  return l_App && QThread::currentThread() == l_App->thread();
}

void RunOnUserInterfaceThread(std::function<void()> _Work) {
  if (!QCoreApplication::instance() || OnUserInterfaceThread()) {
    _Work();
    return;
  }
  Mailbox().Post(std::move(_Work));
}
