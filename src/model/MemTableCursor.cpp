/*
 * Moves the table's cursor over the visible rows, finds rows by bookmark and by key values, and
 * reads one field of a found row. m_Current counts visible rows; under a filter, m_Visible lists
 * their physical indices in ascending order and VisibleOf maps back by binary search. Navigation
 * calls run the active and browse-mode checks, then SetCursor, then DoScroll. Locate and Lookup
 * turn their field list into typed keys with BuildKeys before FindRow picks the first matching
 * visible row.
 */
#include "model/MemTable.h"

#include <algorithm>

#include "model/MemTableInternal.h"
#include "model/MemTableValue.h"

struct TMemTable::TKey {
  int m_Field = -1;
  TMemValue m_Value;  // converted key; text keys keep their full length
};

// ---- cursor ----

int TMemTable::RecordCount() const {
  if (!Active()) return 0;
  return m_Filtered ? static_cast<int>(m_Visible.size()) : PhysicalCount();
}

// Example: with m_Visible {1,4,7}, physical 4 gives 1 and physical 5 gives -1.
int TMemTable::VisibleOf(int _Physical) const {
  if (_Physical < 0 || _Physical >= PhysicalCount()) return -1;
  if (!m_Filtered) return _Physical;
  const auto l_Found = std::lower_bound(m_Visible.begin(), m_Visible.end(), _Physical);
  if (l_Found == m_Visible.end() || *l_Found != _Physical) return -1;
  return static_cast<int>(l_Found - m_Visible.begin());
}

// Counts the visible rows whose physical index is below _Physical: with m_Visible {1,4,7},
// physical 5 gives 2. Unfiltered, the index comes back as is, without a range check.
int TMemTable::VisibleBefore(int _Physical) const {
  if (!m_Filtered) return _Physical;
  return static_cast<int>(std::lower_bound(m_Visible.begin(), m_Visible.end(), _Physical) - m_Visible.begin());
}

// m_Version grows on every call, even when only the Bof and Eof flags change, but listeners are
// notified only when the row index changes.
void TMemTable::SetCursor(int _Visible, bool _Bof, bool _Eof) {
  const bool l_Moved = _Visible != m_Current;
  m_Current = _Visible;
  m_Bof = _Bof;
  m_Eof = _Eof;
  ++m_Version;
  if (l_Moved) NotifyCursor();
}

void TMemTable::DoScroll() {
  if (m_AfterScroll) Guarded("AfterScroll", [&] { m_AfterScroll(*this); });
}

void TMemTable::First() {
  if (!Active() || !CheckBrowseMode()) return;
  const int l_Count = RecordCount();
  // An empty table leaves the cursor at -1 with both Bof and Eof set; AfterScroll still runs.
  SetCursor(l_Count > 0 ? 0 : -1, true, l_Count == 0);
  DoScroll();
}

void TMemTable::Last() {
  if (!Active() || !CheckBrowseMode()) return;
  const int l_Count = RecordCount();
  // Eof is set even though the cursor stands on the last row: for 3 rows the cursor becomes 2.
  SetCursor(l_Count - 1, l_Count == 0, true);
  DoScroll();
}

void TMemTable::Next() {
  if (!Active() || !CheckBrowseMode()) return;
  if (m_Current + 1 < RecordCount()) {
    SetCursor(m_Current + 1, false, false);
    DoScroll();
  } else {
    // At the end only the flag changes, with no version step, notification or AfterScroll.
    m_Eof = true;
  }
}

void TMemTable::Prior() {
  if (!Active() || !CheckBrowseMode()) return;
  if (m_Current > 0) {
    SetCursor(m_Current - 1, false, false);
    DoScroll();
  } else {
    m_Bof = true;
  }
}

// _RecNo is one-based, so SetRecNo(3) puts the cursor on visible row 2. A number out of range
// fails with teEmpty before the browse-mode check.
bool TMemTable::SetRecNo(int _RecNo) {
  if (!Active()) return Fail(teNotActive);
  if (_RecNo < 1 || _RecNo > RecordCount()) return Fail(teEmpty);
  if (!CheckBrowseMode()) return false;
  if (_RecNo - 1 == m_Current) return true;
  SetCursor(_RecNo - 1, false, false);
  DoScroll();
  return true;
}

// ---- bookmarks ----

TMemBookmark TMemTable::GetBookmark() const {
  if (!Active() || m_Current < 0) return {};
  const int l_Physical = PhysicalOf(m_Current);
  return {m_RowIds[l_Physical], l_Physical};
}

int TMemTable::FindPhysical(const TMemBookmark& _Bookmark) const {
  if (!_Bookmark.IsValid() || !Active()) return -1;
  // The hint is used only while the row id at that index still matches; after inserts, deletes or
  // reordering, the linear search over m_RowIds finds the row by its id.
  if (_Bookmark.m_Hint >= 0 && _Bookmark.m_Hint < PhysicalCount() && m_RowIds[_Bookmark.m_Hint] == _Bookmark.m_RowId)
    return _Bookmark.m_Hint;
  const auto l_Found = std::find(m_RowIds.begin(), m_RowIds.end(), _Bookmark.m_RowId);
  return l_Found == m_RowIds.end() ? -1 : static_cast<int>(l_Found - m_RowIds.begin());
}

// A bookmark to a row that still exists but is hidden by the filter also counts as invalid.
bool TMemTable::BookmarkValid(const TMemBookmark& _Bookmark) const { return VisibleOf(FindPhysical(_Bookmark)) >= 0; }

bool TMemTable::GotoBookmark(const TMemBookmark& _Bookmark) {
  if (!Active()) return Fail(teNotActive);
  if (!CheckBrowseMode()) return false;
  const int l_Row = VisibleOf(FindPhysical(_Bookmark));
  if (l_Row < 0) return Fail(teEmpty);
  SetCursor(l_Row, false, false);
  DoScroll();
  return true;
}

// ---- locate ----

bool TMemTable::BuildKeys(const QString& _Fields, const QVariantList& _Values, std::vector<TKey>* _Keys) {
  const QStringList l_Names = SplitFieldNames(_Fields);
  // Appends to _Keys; an empty field list, or a count of values that differs from the count of
  // names, fails as teUnknownField.
  if (l_Names.isEmpty() || l_Names.size() != _Values.size()) return Fail(teUnknownField);
  for (int l_Index = 0; l_Index < l_Names.size(); ++l_Index) {
    TKey l_Key;
    l_Key.m_Field = FieldIndex(l_Names[l_Index]);
    if (l_Key.m_Field < 0 || m_Fields[l_Key.m_Field].m_Calculated) return Fail(teUnknownField);
    // Keys are not cut to the field size: a longer text can match nothing exactly.
    if (!MemValueFromVariant(m_Fields[l_Key.m_Field].m_Type, 0, _Values[l_Index], &l_Key.m_Value))
      return Fail(teBadValue);
    _Keys->push_back(std::move(l_Key));
  }
  return true;
}

bool TMemTable::MatchesKey(const TKey& _Key, int _Physical, TLocateOptions _Options) const {
  const TMemColumn& l_Column = m_Columns[_Key.m_Field];
  // A null key matches only null cells, and a non-null key never matches a null cell. The options
  // apply only to text columns; other kinds need an exact CompareMemValues match.
  if (IsNullValue(_Key.m_Value)) return l_Column.IsNull(_Physical);
  if (l_Column.IsNull(_Physical)) return false;
  if (l_Column.IsText()) {
    const QString& l_Text = l_Column.TextAt(_Physical);
    const QString& l_Wanted = std::get<QString>(_Key.m_Value);
    const Qt::CaseSensitivity l_Case = _Options.testFlag(loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (_Options.testFlag(loPartialKey)) return l_Text.startsWith(l_Wanted, l_Case);
    return l_Text.compare(l_Wanted, l_Case) == 0;
  }
  return CompareMemValues(l_Column.Get(_Physical), _Key.m_Value) == 0;
}

int TMemTable::FindRow(const std::vector<TKey>& _Keys, TLocateOptions _Options) const {
  const auto l_Matches = [&](int _Physical) {
    for (const TKey& l_Key : _Keys)
      if (!MatchesKey(l_Key, _Physical, _Options)) return false;
    return true;
  };
  if (!m_SortFields.empty() && _Keys.front().m_Field == m_SortFields.front()) {
    // The rows are ordered by this field: search its block instead of every row.
    const TKey& l_Key = _Keys.front();
    const TMemColumn& l_Column = m_Columns[l_Key.m_Field];
    const bool l_Partial = _Options.testFlag(loPartialKey) && l_Column.IsText();
    // l_Order always compares texts case-insensitively, so its block holds every row a
    // case-sensitive search could match, and l_Matches then applies the real options and the other
    // keys. Example: sorted texts Ann, bob, Bob, Carl and key Bob, case-sensitive: the block
    // starts at physical 1, row 1 fails and physical row 2 is returned if visible.
    const auto l_Order = [&](int _Physical) -> int {
      if (IsNullValue(l_Key.m_Value) || l_Column.IsNull(_Physical))
        return CompareMemValues(l_Column.Get(_Physical), l_Key.m_Value);
      if (!l_Column.IsText()) return CompareMemValues(l_Column.Get(_Physical), l_Key.m_Value);
      const QString& l_Wanted = std::get<QString>(l_Key.m_Value);
      const QString& l_Text = l_Column.TextAt(_Physical);
      // The block of case-insensitive equals (or prefix matches) is contiguous.
      return l_Partial ? QStringView(l_Text).left(l_Wanted.size()).compare(l_Wanted, Qt::CaseInsensitive)
                       : l_Text.compare(l_Wanted, Qt::CaseInsensitive);
    };
    // Lower-bound search: l_Low ends at the first physical row that does not sort before the key,
    // or at PhysicalCount() when none does.
    int l_Low = 0;
    int l_High = PhysicalCount();
    while (l_Low < l_High) {
      const int l_Middle = l_Low + (l_High - l_Low) / 2;
      if (l_Order(l_Middle) < 0) l_Low = l_Middle + 1;
      else l_High = l_Middle;
    }
    // Physical order follows visible order, so the first visible match in the block is also the
    // lowest visible index.
    for (int l_Physical = l_Low; l_Physical < PhysicalCount() && l_Order(l_Physical) == 0; ++l_Physical) {
      if (!l_Matches(l_Physical)) continue;
      const int l_Row = VisibleOf(l_Physical);
      if (l_Row >= 0) return l_Row;
    }
    return -1;
  }
  for (int l_Row = 0; l_Row < RecordCount(); ++l_Row)
    if (l_Matches(PhysicalOf(l_Row))) return l_Row;
  return -1;
}

bool TMemTable::Locate(const QString& _Fields, const QVariantList& _Values, TLocateOptions _Options) {
  if (!Active()) return Fail(teNotActive);
  std::vector<TKey> l_Keys;
  if (!BuildKeys(_Fields, _Values, &l_Keys)) return false;
  if (!CheckBrowseMode()) return false;
  const int l_Row = FindRow(l_Keys, _Options);
  // Clears the error so a false result from a search that found nothing can be told apart from a
  // failure.
  m_LastError = teNone;
  if (l_Row < 0) return false;
  SetCursor(l_Row, false, false);
  DoScroll();
  return true;
}

bool TMemTable::Locate(const QString& _Field, const QVariant& _Value, TLocateOptions _Options) {
  return Locate(_Field, QVariantList{_Value}, _Options);
}

QVariant TMemTable::Lookup(const QString& _KeyFields, const QVariantList& _KeyValues, const QString& _ResultField) {
  // An inactive table, an unknown result field or bad keys all give an invalid QVariant.
  if (!Active()) return {};
  const int l_Result = FieldIndex(_ResultField);
  std::vector<TKey> l_Keys;
  if (l_Result < 0 || !BuildKeys(_KeyFields, _KeyValues, &l_Keys)) return {};
  // Empty options make the match exact and case-sensitive.
  const int l_Row = FindRow(l_Keys, {});
  if (l_Row < 0) return {};
  // m_ReadSource names the found row while l_Scope lives; the cursor does not move and no scroll
  // event runs.
  TRestore<int> l_Scope(m_ReadSource, PhysicalOf(l_Row));
  return MemValueToVariant(m_Fields[l_Result].m_Type, ReadValue(l_Result));
}
