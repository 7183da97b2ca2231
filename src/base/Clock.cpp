#include "base/Clock.h"

#include <QElapsedTimer>
#include <atomic>
#include <thread>

namespace {
std::mutex g_ClockMutex;
bool g_Manual = false;
QDateTime g_ManualNow;
std::atomic<qint64> g_Offset{0};

QElapsedTimer& Monotonic() {
  static QElapsedTimer l_Timer = [] {
    QElapsedTimer l_T;
    l_T.start();
    return l_T;
  }();
  return l_Timer;
}
}  // namespace

QDateTime TClock::Now() {
  std::lock_guard l_Lock(g_ClockMutex);
  return g_Manual ? g_ManualNow : QDateTime::currentDateTime();
}

qint64 TClock::Elapsed() { return Monotonic().elapsed() + g_Offset.load(); }

void TClock::Sleep(int _Milliseconds) {
  if (_Milliseconds <= 0) return;
  if (!IsManual()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(_Milliseconds));
    return;
  }
  const qint64 l_Deadline = Elapsed() + _Milliseconds;
  while (Elapsed() < l_Deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min<qint64>(SliceMs(), l_Deadline - Elapsed())));
}

void TClock::SetManual(const QDateTime& _Start) {
  std::lock_guard l_Lock(g_ClockMutex);
  g_Manual = true;
  g_ManualNow = _Start;
}

void TClock::Advance(qint64 _Milliseconds) {
  std::lock_guard l_Lock(g_ClockMutex);
  g_Offset += _Milliseconds;
  if (g_Manual) g_ManualNow = g_ManualNow.addMSecs(_Milliseconds);
}

void TClock::SetAutomatic() {
  std::lock_guard l_Lock(g_ClockMutex);
  g_Manual = false;
  g_Offset = 0;
}

bool TClock::IsManual() {
  std::lock_guard l_Lock(g_ClockMutex);
  return g_Manual;
}

qint64 TClock::SliceMs() { return 20; }
