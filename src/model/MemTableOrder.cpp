/*
 * Keeps the table's filter and sort order. Filtering builds m_Visible, the physical positions of
 * the rows the OnFilterRecord handler accepts; when unfiltered the list stays empty. Sorting
 * physically reorders every stored column together with the row ids, so a sorted table's physical
 * order is its key order, and SortPosition finds by binary search where the edit buffer belongs.
 * Switching the filter or the sort wraps the work in a ckReset pair, bumps m_Version and then
 * finds the current row again by physical position or by id.
 */
#include "model/MemTable.h"

#include <algorithm>
#include <numeric>

#include "model/MemTableInternal.h"
#include "model/MemTableValue.h"

// ---- filter ----

bool TMemTable::PassesFilter(int _Source) {
  // With no filter flag or no handler, every row passes.
  if (!m_Filtered || !m_OnFilterRecord) return true;
  bool l_Accept = true;
  // The handler reads the row through m_ReadSource; both settings are put back when this returns,
  // also when an exception leaves it.
  TRestore<int> l_Source(m_ReadSource, _Source);
  TRestore<bool> l_InFilter(m_InFilter, true);
  // A handler that throws is logged and the row is kept, so a failing filter hides nothing.
  if (!Guarded("OnFilterRecord", [&] { l_Accept = m_OnFilterRecord(*this); })) return true;
  return l_Accept;
}

void TMemTable::RebuildVisible() {
  m_Visible.clear();
  if (!m_Filtered) return;
  m_Visible.reserve(m_RowIds.size());
  for (int l_Physical = 0; l_Physical < PhysicalCount(); ++l_Physical)
    if (PassesFilter(l_Physical)) m_Visible.push_back(l_Physical);
}

void TMemTable::ApplyFilter(bool _Filtered) {
  // The current row is remembered by physical position so it can be found again in the new visible
  // list.
  const int l_OldPhysical = m_Current >= 0 ? PhysicalOf(m_Current) : -1;
  NotifyAbout({ckReset});
  m_Filtered = _Filtered;
  RebuildVisible();
  int l_Row = VisibleOf(l_OldPhysical);
  // If the current row was filtered out, the first visible row becomes current, or none when
  // nothing passes.
  if (l_Row < 0) l_Row = RecordCount() > 0 ? 0 : -1;
  m_Current = l_Row;
  m_Bof = m_Eof = l_Row < 0;
  ++m_Version;
  NotifyDone({ckReset});
  NotifyCursor();
  // Scrolling is signalled only when the current record changed or none is left; a current row
  // that stays visible gives no scroll.
  if (l_Row < 0 || PhysicalOf(l_Row) != l_OldPhysical) DoScroll();
}

bool TMemTable::SetFiltered(bool _Filtered) {
  if (m_Filtered == _Filtered) return true;
  // A closed table has no rows to rebuild and no views to notify, so only the flag is stored.
  if (!Active()) {
    m_Filtered = _Filtered;
    return true;
  }
  if (!CheckBrowseMode()) return false;
  ApplyFilter(_Filtered);
  return true;
}

bool TMemTable::RefreshFilter() {
  if (!Active() || !m_Filtered) return true;
  if (!CheckBrowseMode()) return false;
  ApplyFilter(true);
  return true;
}

// ---- sort ----

int TMemTable::CompareRows(int _Left, int _Right) const {
  // Keys are compared in order and the first difference decides; with "City; Name", Name is looked
  // at only when City ties.
  for (int l_Field : m_SortFields) {
    const int l_Result = CompareMemValues(m_Columns[l_Field].Get(_Left), m_Columns[l_Field].Get(_Right));
    if (l_Result != 0) return l_Result;
  }
  return 0;
}

int TMemTable::CompareBufferToRow(int _Physical) const {
  for (int l_Field : m_SortFields) {
    const int l_Result = CompareMemValues(m_Buffer[l_Field], m_Columns[l_Field].Get(_Physical));
    if (l_Result != 0) return l_Result;
  }
  return 0;
}

int TMemTable::SortPosition(int _Skip) const {
  // Upper bound: a row joins the end of its equal keys, so equal keys keep post order.
  int l_Low = 0;
  // With _Skip set, the search runs over the other rows and positions at or past _Skip read the
  // next row up. With 5 rows and skip 2, it searches 4 positions, and middle 2 reads row 3.
  int l_High = PhysicalCount() - (_Skip >= 0 ? 1 : 0);
  while (l_Low < l_High) {
    const int l_Middle = l_Low + (l_High - l_Low) / 2;
    const int l_Physical = (_Skip >= 0 && l_Middle >= _Skip) ? l_Middle + 1 : l_Middle;
    if (CompareBufferToRow(l_Physical) < 0) l_High = l_Middle;
    else l_Low = l_Middle + 1;
  }
  return l_Low;
}

std::vector<int> TMemTable::SortRows() {
  std::vector<int> l_Order(m_RowIds.size());
  std::iota(l_Order.begin(), l_Order.end(), 0);
  // A stable sort keeps rows with equal keys in their present physical order.
  std::stable_sort(l_Order.begin(), l_Order.end(), [this](int _Left, int _Right) { return CompareRows(_Left, _Right) < 0; });
  // Only stored columns are reordered; l_Order[i] is the old position of the row that now sits at
  // i.
  for (int l_Field = 0; l_Field < FieldCount(); ++l_Field)
    if (!m_Fields[l_Field].m_Calculated) m_Columns[l_Field].Permute(l_Order);
  std::vector<quint32> l_Ids(m_RowIds.size());
  // Row ids follow the same order, so each id stays with its row.
  for (size_t l_Index = 0; l_Index < l_Order.size(); ++l_Index) l_Ids[l_Index] = m_RowIds[l_Order[l_Index]];
  m_RowIds.swap(l_Ids);
  return l_Order;
}

bool TMemTable::SetSortByField(const QString& _Fields) {
  std::vector<int> l_Fields;
  for (const QString& l_Name : SplitFieldNames(_Fields)) {
    const int l_Index = FieldIndex(l_Name);
    // An unknown or calculated field fails the whole call before anything changes.
    if (l_Index < 0 || m_Fields[l_Index].m_Calculated) return Fail(teUnknownField);
    l_Fields.push_back(l_Index);
  }
  if (Active() && !CheckBrowseMode()) return false;
  m_SortFields = std::move(l_Fields);
  m_SortText = _Fields;
  // A closed table or an empty key list stores the keys but leaves the rows where they are.
  if (!Active() || m_SortFields.empty()) return true;
  NotifyAbout({ckReset});
  // Sorting moves physical positions, so the current row is tracked by its id instead.
  const quint32 l_CurrentId = m_Current >= 0 ? m_RowIds[PhysicalOf(m_Current)] : 0;
  std::vector<bool> l_Shown;
  // The old visibility is saved so the visible list can be rebuilt in the new order without
  // running the filter again.
  if (m_Filtered) {
    l_Shown.assign(m_RowIds.size(), false);
    for (int l_Physical : m_Visible) l_Shown[l_Physical] = true;
  }
  const std::vector<int> l_Order = SortRows();
  if (m_Filtered) {
    m_Visible.clear();
    for (size_t l_Index = 0; l_Index < l_Order.size(); ++l_Index)
      if (l_Shown[l_Order[l_Index]]) m_Visible.push_back(static_cast<int>(l_Index));
  }
  const auto l_Found = std::find(m_RowIds.begin(), m_RowIds.end(), l_CurrentId);
  m_Current = l_CurrentId == 0 ? -1 : VisibleOf(static_cast<int>(l_Found - m_RowIds.begin()));
  ++m_Version;
  NotifyDone({ckReset});
  NotifyCursor();
  return true;
}
