#pragma once
#include <functional>

#include "model/MemTableListener.h"

class TMemTable;

// Hears every change of the settings row and lets the main window show it again, as a
// bound control would. Detaches itself when the table goes away.
class TMainSettingsWatcher : public TMemTableListener {
public:
  TMainSettingsWatcher(TMemTable& _Table, std::function<void()> _Changed);
  ~TMainSettingsWatcher() override;
  TMainSettingsWatcher(const TMainSettingsWatcher&) = delete;
  TMainSettingsWatcher& operator=(const TMainSettingsWatcher&) = delete;

  void TableChanged(const TMemTableChange& _Change) override;

private:
  TMemTable* m_Table;
  std::function<void()> m_Changed;
};
