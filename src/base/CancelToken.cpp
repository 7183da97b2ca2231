/*
 * Cancel sets the flag and runs each registered waker under the mutex that AddWaker and
 * RemoveWaker also take, so a removal never overlaps a running wake.
 */
#include "base/CancelToken.h"

#include <algorithm>

void TCancelToken::Cancel() {
  std::lock_guard l_Lock(m_Mutex);
  m_Cancelled = true;
  for (const auto& l_Waker : m_Wakers) l_Waker.second();
}

int TCancelToken::AddWaker(std::function<void()> _Wake) {
  std::lock_guard l_Lock(m_Mutex);
  m_Wakers.emplace_back(++m_NextId, std::move(_Wake));
  return m_NextId;
}

void TCancelToken::RemoveWaker(int _Id) {
  std::lock_guard l_Lock(m_Mutex);
  std::erase_if(m_Wakers, [_Id](const auto& _Waker) { return _Waker.first == _Id; });
}
