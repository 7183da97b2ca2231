#pragma once
#include <QDateTime>
#include <chrono>
#include <condition_variable>
#include <mutex>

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
    while (!_Pred()) {
      const qint64 l_Left = _Deadline - Elapsed();
      if (l_Left <= 0) return _Pred();
      _Cv.wait_for(_Lock, std::chrono::milliseconds(std::min<qint64>(l_Left, SliceMs())));
    }
    return true;
  }

  // Test control. Manual mode freezes wall time at _Start; Advance moves both clocks.
  static void SetManual(const QDateTime& _Start);
  static void Advance(qint64 _Milliseconds);
  static void SetAutomatic();
  static bool IsManual();

private:
  static qint64 SliceMs();
};
