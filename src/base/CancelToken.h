#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

// A way to give up on work that waits for the module: set by whoever may stop it (a cancel
// button, AbortAll, a caller's deadline), watched by the waits of the work itself. Setting
// it also wakes every wait registered on it, so no wait has to poll the flag.
class TCancelToken {
public:
  TCancelToken() = default;
  TCancelToken(const TCancelToken&) = delete;
  TCancelToken& operator=(const TCancelToken&) = delete;

  void Cancel();
  bool IsCancelled() const { return m_Cancelled.load(); }
  // Clears the flag for the next piece of work; wakers stay registered.
  void Reset() { m_Cancelled = false; }
  const std::atomic<bool>* Flag() const { return &m_Cancelled; }

  // Registers _Wake to run (on the cancelling thread) when the token is cancelled; the
  // returned number removes it again. Removal waits for a wake that is running.
  int AddWaker(std::function<void()> _Wake);
  void RemoveWaker(int _Id);

private:
  std::atomic<bool> m_Cancelled{false};
  std::mutex m_Mutex;
  int m_NextId = 0;
  std::vector<std::pair<int, std::function<void()>>> m_Wakers;
};
