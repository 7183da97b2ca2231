#pragma once
#include <algorithm>
#include <optional>
#include <thread>

#include "base/Clock.h"
#include "support/WaitFor.h"

// Tests that move the manual clock under a waiting thread first make sure the thread is in
// the wait they mean, so no moment of time is moved before its deadline was set.

inline std::optional<TClock::TWait> ClockWaitOf(std::thread::id _Thread) {
  for (const TClock::TWait& l_Wait : TClock::Waits())
    if (l_Wait.Thread == _Thread) return l_Wait;
  return std::nullopt;
}

// Waits in real time until _Thread is inside a clock wait of _TimeoutMs begun at or after
// the Elapsed() moment _Since: its deadline is no earlier than _Since + _TimeoutMs and no
// later than the time of the look + _TimeoutMs. Gives that deadline, or nothing when no
// such wait came within the real-time bound. The clock must be in manual mode.
inline std::optional<qint64> WaitForClockWait(std::thread::id _Thread, qint64 _Since, qint64 _TimeoutMs) {
  std::optional<qint64> l_Deadline;
  WaitFor([&] {
    const std::optional<TClock::TWait> l_Wait = ClockWaitOf(_Thread);
    // Read after the look: the wait began no later than this.
    const qint64 l_Now = TClock::Elapsed();
    if (l_Wait && l_Wait->Deadline >= _Since + _TimeoutMs && l_Wait->Deadline <= l_Now + _TimeoutMs)
      l_Deadline = l_Wait->Deadline;
    return l_Deadline.has_value();
  });
  return l_Deadline;
}

// Waits in real time until _Thread, still in its wait for _Deadline, has looked at the
// clock at _Moment or later and chosen to wait on. False once it left that wait instead.
inline bool KeepsWaiting(std::thread::id _Thread, qint64 _Deadline, qint64 _Moment) {
  bool l_Waits = false;
  WaitFor([&] {
    const std::optional<TClock::TWait> l_Wait = ClockWaitOf(_Thread);
    if (!l_Wait || l_Wait->Deadline != _Deadline) return true;
    l_Waits = l_Wait->Seen >= _Moment;
    return l_Waits;
  });
  return l_Waits;
}

// Moves the clock on to _Moment (never back); every later Elapsed() is at least _Moment.
inline qint64 MoveClockTo(qint64 _Moment) {
  TClock::Advance(std::max<qint64>(0, _Moment - TClock::Elapsed()));
  return _Moment;
}
