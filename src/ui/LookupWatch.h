#pragma once
#include <functional>

#include "model/MemTable.h"
#include "model/MemTableListener.h"

// Runs _Refill whenever a lookup table's rows change (a language switch rebuilds them,
// a filter hides some), so the drop-downs built from it follow.
class TLookupWatch : public TMemTableListener {
public:
  TLookupWatch(TMemTable& _Table, std::function<void()> _Refill) : m_Table(&_Table), m_Refill(std::move(_Refill)) {
    m_Table->AddListener(this);
  }
  ~TLookupWatch() override {
    if (m_Table != nullptr) m_Table->RemoveListener(this);
  }
  TLookupWatch(const TLookupWatch&) = delete;
  TLookupWatch& operator=(const TLookupWatch&) = delete;

private:
  void TableChanged(const TMemTableChange& _Change) override {
    if (_Change.m_Kind == ckDestroyed) {
      m_Table = nullptr;
      return;
    }
    if (_Change.m_Kind != ckCursor) m_Refill();
  }

  TMemTable* m_Table;
  std::function<void()> m_Refill;
};
