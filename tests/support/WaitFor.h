#pragma once
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

// Waits in real time until _Condition holds, letting queued calls to this thread run.
// The limit is generous because the machine may be loaded; false once it has passed.
inline bool WaitFor(const std::function<bool()>& _Condition, int _TimeoutMs = 30000) {
  QElapsedTimer l_Timer;
  l_Timer.start();
  while (!_Condition()) {
    if (l_Timer.elapsed() > _TimeoutMs) return _Condition();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(5);
  }
  return true;
}
