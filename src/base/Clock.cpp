/*
 * Keeps the program's time in process-wide state: a mutex-guarded manual flag with a frozen wall
 * time, an offset added to a monotonic timer, and a map of the threads now waiting. Advance moves
 * both clocks. Sleep and waits list themselves through TWaitEntry in manual mode, so that tests
 * can read them through Waits.
 */
#include "base/Clock.h"

#include <QElapsedTimer>
#include <atomic>
#include <limits>
#include <map>

namespace {
std::mutex g_ClockMutex;
// Read on every wait, so it is atomic: outside manual mode a wait costs no lock.
std::atomic<bool> g_Manual{false};
QDateTime g_ManualNow;
std::atomic<qint64> g_Offset{0};

// A thread is inside at most one wait at a time.
std::mutex g_WaitsMutex;
std::map<std::thread::id, TClock::TWait> g_Waits;

// The timer starts on first use, so Elapsed counts from the first call that reaches it, plus any
// test offset.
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
  // In manual mode the wait ends once Elapsed, offset included, passes the deadline; slices of at
  // most SliceMs let a moved clock end it promptly. Example: Sleep(100), then Advance(100) during
  // the first 20 ms slice, ends at the next check.
  const qint64 l_Deadline = Elapsed() + _Milliseconds;
  const TWaitEntry l_Entry(l_Deadline);
  for (qint64 l_Now = Elapsed(); l_Now < l_Deadline; l_Now = Elapsed()) {
    l_Entry.Seen(l_Now);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min<qint64>(SliceMs(), l_Deadline - l_Now)));
  }
}

void TClock::SetManual(const QDateTime& _Start) {
  std::lock_guard l_Lock(g_ClockMutex);
  g_Manual = true;
  g_ManualNow = _Start;
}

void TClock::Advance(qint64 _Milliseconds) {
  std::lock_guard l_Lock(g_ClockMutex);
  // The offset moves Elapsed in either mode; the wall time moves only while manual.
  g_Offset += _Milliseconds;
  if (g_Manual) g_ManualNow = g_ManualNow.addMSecs(_Milliseconds);
}

void TClock::SetAutomatic() {
  std::lock_guard l_Lock(g_ClockMutex);
  g_Manual = false;
  g_Offset = 0;
}

bool TClock::IsManual() { return g_Manual.load(); }

std::vector<TClock::TWait> TClock::Waits() {
  std::lock_guard l_Lock(g_WaitsMutex);
  std::vector<TWait> l_Waits;
  l_Waits.reserve(g_Waits.size());
  for (const auto& l_Entry : g_Waits) l_Waits.push_back(l_Entry.second);
  return l_Waits;
}

qint64 TClock::SliceMs() { return 20; }

// m_Listed is fixed here, so a wait begun outside manual mode stays unlisted even if manual mode
// starts later.
TClock::TWaitEntry::TWaitEntry(qint64 _Deadline) : m_Listed(IsManual()) {
  if (!m_Listed) return;
  // Nothing seen yet: the thread has not chosen to wait on at any time.
  std::lock_guard l_Lock(g_WaitsMutex);
  g_Waits[std::this_thread::get_id()] =
      TWait{std::this_thread::get_id(), _Deadline, std::numeric_limits<qint64>::min()};
}

TClock::TWaitEntry::~TWaitEntry() {
  if (!m_Listed) return;
  std::lock_guard l_Lock(g_WaitsMutex);
  g_Waits.erase(std::this_thread::get_id());
}

void TClock::TWaitEntry::Seen(qint64 _Now) const {
  if (!m_Listed) return;
  std::lock_guard l_Lock(g_WaitsMutex);
  g_Waits[std::this_thread::get_id()].Seen = _Now;
}
