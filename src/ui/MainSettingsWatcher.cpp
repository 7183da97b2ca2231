/*
 * Calls a callback on every change of a memory table except cursor moves. It forgets the table
 * once the table reports its destruction, so the destructor then skips RemoveListener.
 */
#include "ui/MainSettingsWatcher.h"

#include "model/MemTable.h"

TMainSettingsWatcher::TMainSettingsWatcher(TMemTable& _Table, std::function<void()> _Changed)
    : m_Table(&_Table), m_Changed(std::move(_Changed)) {
  m_Table->AddListener(this);
}

TMainSettingsWatcher::~TMainSettingsWatcher() {
  if (m_Table != nullptr) m_Table->RemoveListener(this);
}

void TMainSettingsWatcher::TableChanged(const TMemTableChange& _Change) {
  if (_Change.m_Kind == ckDestroyed) {
    m_Table = nullptr;
    return;
  }
  if (_Change.m_Kind != ckCursor && m_Changed) m_Changed();
}
