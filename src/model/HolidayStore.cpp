/*
 * Keeps the holiday entries in a vector and tells the registered listeners after changes. Add
 * always notifies. Remove, SetState, SetLabel and Clear return without notifying on an invalid
 * index or when nothing would change. Listeners are held as raw pointers, each at most once, and
 * are all told through Changed. NextHolidayId supplies the wrapping identifier counter used for
 * new entries.
 */
#include "model/HolidayStore.h"

#include <algorithm>
#include <limits>

int THolidayStore::Add(const THolidayEntry& _Entry) {
  m_Entries.push_back(_Entry);
  Changed();
  // The entry was pushed to the back, so Count() - 1 is its index. Listeners have already been
  // told when the index is returned.
  return Count() - 1;
}

void THolidayStore::Remove(int _Index) {
  if (!IsValidIndex(_Index)) return;
  m_Entries.erase(m_Entries.begin() + _Index);
  Changed();
}

void THolidayStore::SetState(int _Index, THolidayState _State) {
  // Setting the state an entry already has is not a change, so listeners hear nothing.
  if (!IsValidIndex(_Index) || At(_Index).m_State == _State) return;
  At(_Index).m_State = _State;
  Changed();
}

void THolidayStore::SetLabel(int _Index, THolidayLabel _Label) {
  if (!IsValidIndex(_Index) || At(_Index).m_Label == _Label) return;
  At(_Index).m_Label = _Label;
  Changed();
}

void THolidayStore::Clear() {
  if (m_Entries.empty()) return;
  m_Entries.clear();
  Changed();
}

void THolidayStore::AddListener(THolidayStoreListener* _Listener) {
  // A null pointer or one already in the list is ignored, so a listener is told at most once per
  // change.
  if (_Listener && std::find(m_Listeners.begin(), m_Listeners.end(), _Listener) == m_Listeners.end())
    m_Listeners.push_back(_Listener);
}

void THolidayStore::RemoveListener(THolidayStoreListener* _Listener) {
  m_Listeners.erase(std::remove(m_Listeners.begin(), m_Listeners.end(), _Listener), m_Listeners.end());
}

void THolidayStore::Changed() {
  // A listener may remove itself while it is told.
  const std::vector<THolidayStoreListener*> l_Listeners = m_Listeners;
  // Each listener is checked against the live list before it is called. A listener removed by an
  // earlier one during the same round is therefore not told.
  for (THolidayStoreListener* l_Listener : l_Listeners)
    if (std::find(m_Listeners.begin(), m_Listeners.end(), l_Listener) != m_Listeners.end()) l_Listener->HolidaysChanged();
}

int NextHolidayId(int _Last) {
  // The largest integer less one: the counter never reaches the largest.
  constexpr int c_LastHolidayId = std::numeric_limits<int>::max() - 1;
  // Both ends restart at 1: 41 gives 42, 2147483645 gives 2147483646, and 2147483646 gives 1.
  // Negative values and 0 also give 1, so 0 is never returned.
  return _Last >= c_LastHolidayId || _Last < 0 ? 1 : _Last + 1;
}
