#pragma once
#include <atomic>
#include <chrono>
#include <thread>

#include "base/Clock.h"

// Moves the manual clock on in the background, so every time-out of the link passes
// _Factor times faster than real time.
class TClockPump {
public:
  explicit TClockPump(int _Factor) : m_Thread([this, _Factor] {
    while (!m_Stop) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      TClock::Advance(2 * (_Factor - 1));
    }
  }) {}
  ~TClockPump() {
    m_Stop = true;
    m_Thread.join();
  }

private:
  std::atomic<bool> m_Stop{false};
  std::thread m_Thread;
};
