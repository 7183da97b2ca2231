#pragma once
#include <atomic>

// A program-wide pointer that one thread sets while others read it, used like a plain
// pointer. It orders only the pointer itself: the object must outlive every reader.
template <class T>
class TAtomicPointer {
public:
  constexpr TAtomicPointer(T* _Value = nullptr) : m_Value(_Value) {}
  TAtomicPointer(const TAtomicPointer&) = delete;
  TAtomicPointer& operator=(const TAtomicPointer&) = delete;

  TAtomicPointer& operator=(T* _Value) {
    m_Value.store(_Value, std::memory_order_release);
    return *this;
  }
  operator T*() const { return m_Value.load(std::memory_order_acquire); }
  T* operator->() const { return *this; }

private:
  std::atomic<T*> m_Value;
};
