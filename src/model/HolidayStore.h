#pragma once
#include <QDate>
#include <vector>

// The holidays the program knows, in store order: each a single all-day date with its
// bookkeeping towards the module. The holiday calendar displays the store and listens to
// it; the data module (Holidays.cpp) decides what to add and delete.

// Whether the module has the holiday.
enum THolidayState { hsInModule = 1, hsAddedLocally = 2 };
// How the calendar labels the day; marked days are still in the module.
enum THolidayLabel { hlNormal = 0, hlMarkedForDeletion = 2 };

struct THolidayEntry {
  int m_Id = 0;
  QDate m_Date;  // start and finish: a holiday is one whole day
  bool m_AllDay = true;
  bool m_Enabled = true;
  THolidayState m_State = hsAddedLocally;
  THolidayLabel m_Label = hlNormal;
};

// Told after every change of the store.
class THolidayStoreListener {
public:
  virtual ~THolidayStoreListener() = default;
  virtual void HolidaysChanged() = 0;
};

class THolidayStore {
public:
  int Count() const { return static_cast<int>(m_Entries.size()); }
  bool IsEmpty() const { return m_Entries.empty(); }
  bool IsValidIndex(int _Index) const { return _Index >= 0 && _Index < Count(); }
  // The entry at _Index (0 to Count() - 1).
  const THolidayEntry& Entry(int _Index) const { return m_Entries.at(static_cast<size_t>(_Index)); }

  // Appends _Entry; returns its index.
  int Add(const THolidayEntry& _Entry);
  void Remove(int _Index);
  void SetState(int _Index, THolidayState _State);
  void SetLabel(int _Index, THolidayLabel _Label);
  void Clear();

  void AddListener(THolidayStoreListener* _Listener);
  void RemoveListener(THolidayStoreListener* _Listener);

private:
  THolidayEntry& At(int _Index) { return m_Entries.at(static_cast<size_t>(_Index)); }
  void Changed();

  std::vector<THolidayEntry> m_Entries;
  std::vector<THolidayStoreListener*> m_Listeners;
};

// What the holiday transfer does with an entry.
enum THolidayOperation { hoNone = 0, hoAdd = 1, hoDelete = 2 };

// The identifier after _Last: 1 to 2147483646, starting again at 1 after the largest.
int NextHolidayId(int _Last);
