#pragma once
#include <QDateTime>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// The program's one source of time. Everything that stamps, measures a time-out or
// rolls over at midnight asks it, so tests move time instead of sleeping.
class TClock {
public:
  // Local wall-clock time.
  static QDateTime Now();
  // Monotonic milliseconds since an arbitrary start; use for deadlines.
  static qint64 Elapsed();

  // Blocks the calling thread; in manual mode the wait is cut short once test time has
  // passed the same amount.
  static void Sleep(int _Milliseconds);

  // Waits on a condition variable until the predicate holds or the deadline (in
  // Elapsed() milliseconds) passes; returns the predicate's last value. Waits in short
  // slices so that a test advancing the clock is seen promptly.
  template <class Pred>
  static bool WaitUntil(std::condition_variable& _Cv, std::unique_lock<std::mutex>& _Lock,
                        qint64 _Deadline, Pred _Pred) {
    const TWaitEntry l_Entry(_Deadline);
    while (!_Pred()) {
      const qint64 l_Now = Elapsed();
      const qint64 l_Left = _Deadline - l_Now;
      if (l_Left <= 0) return _Pred();
      l_Entry.Seen(l_Now);
      _Cv.wait_for(_Lock, std::chrono::milliseconds(std::min<qint64>(l_Left, SliceMs())));
    }
    return true;
  }

  // Test control. Manual mode freezes wall time at _Start; Advance moves both clocks.
  static void SetManual(const QDateTime& _Start);
  static void Advance(qint64 _Milliseconds);
  static void SetAutomatic();
  static bool IsManual();

  // A thread inside WaitUntil or Sleep: the Elapsed() deadline it waits for and the
  // latest time it saw and chose to wait on at. Kept only in manual mode, so that a test
  // moves time once a wait has begun and can tell that a moved clock left it waiting.
  struct TWait {
    std::thread::id Thread;
    qint64 Deadline = 0;
    qint64 Seen = 0;
  };
  static std::vector<TWait> Waits();

private:
  static qint64 SliceMs();

  // Lists the calling thread's wait while it lasts, when begun in manual mode.
  class TWaitEntry {
  public:
    explicit TWaitEntry(qint64 _Deadline);
    ~TWaitEntry();
    TWaitEntry(const TWaitEntry&) = delete;
    TWaitEntry& operator=(const TWaitEntry&) = delete;
    void Seen(qint64 _Now) const;

  private:
    bool m_Listed = false;
  };
};
