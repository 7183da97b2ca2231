/*
 * Keeps an in-memory table whose rows are stored column by column, with one cursor and a record
 * buffer through which edits pass. Field writes go through WriteValue into m_Buffer. Post hands
 * off to PostInsert or PostEdit, which store the buffer at a physical index and keep m_RowIds and
 * the filter's m_Visible list in step. Reads go through ResolveReadSource, which picks the buffer,
 * a physical row or nothing. Every change bumps m_Version, which invalidates the cached calculated
 * values. Each mutation is bracketed by NotifyAbout before it and NotifyDone after it, and both
 * are held back while DisableControls is in force.
 */
#include "model/MemTable.h"

#include <algorithm>

#include "model/MemTableInternal.h"
#include "model/MemTableValue.h"

TMemTable::TMemTable(const QString& _Name) : m_Name(_Name) {}

TMemTable::~TMemTable() {
  // Iterates over a copy so a listener that removes itself or others during the callback cannot
  // invalidate the loop; the membership check skips listeners removed meanwhile.
  const std::vector<TMemTableListener*> l_Listeners = m_Listeners;
  for (TMemTableListener* l_Listener : l_Listeners)
    if (std::find(m_Listeners.begin(), m_Listeners.end(), l_Listener) != m_Listeners.end())
      l_Listener->TableChanged({ckDestroyed});
}

// Returns false so callers can write "return Fail(...)" and record the error in one step.
bool TMemTable::Fail(TMemTableError _Error) {
  m_LastError = _Error;
  return false;
}

// ---- field list ----

TMemField TMemTable::AddFieldDef(const QString& _Name, TFieldType _Type, int _Size, bool _Calculated) {
  // Columns are built from m_Fields in Open, so the field list may only grow while the table is
  // inactive.
  if (Active()) {
    Fail(teActive);
    return {};
  }
  // Duplicates are judged case-insensitively through FieldIndex, so adding "NAME" after "Name"
  // fails with teBadValue.
  if (_Name.trimmed().isEmpty() || FieldIndex(_Name) >= 0) {
    Fail(teBadValue);
    return {};
  }
  TMemFieldDef l_Def;
  l_Def.m_Name = _Name;
  l_Def.m_Type = _Type;
  // Only string fields keep a size, and a negative one becomes 0; for example, ftString with -5
  // gives 0, and any other type gives 0.
  l_Def.m_Size = _Type == ftString ? std::max(0, _Size) : 0;
  l_Def.m_Calculated = _Calculated;
  m_Fields.push_back(std::move(l_Def));
  const int l_Index = FieldCount() - 1;
  // The hash stores the exact spelling; other spellings are found by the slower scan in
  // FieldIndex.
  m_FieldIndex.insert(_Name, l_Index);
  return TMemField(this, l_Index);
}

TMemField TMemTable::AddField(const QString& _Name, TFieldType _Type, int _Size) {
  return AddFieldDef(_Name, _Type, _Size, false);
}

TMemField TMemTable::AddCalcField(const QString& _Name, TFieldType _Type, int _Size) {
  return AddFieldDef(_Name, _Type, _Size, true);
}

TMemField TMemTable::Field(int _Index) {
  if (_Index < 0 || _Index >= FieldCount()) return {};
  return TMemField(this, _Index);
}

int TMemTable::FieldIndex(const QString& _Name) const {
  const auto l_Found = m_FieldIndex.constFind(_Name);
  // An exact-case hit costs one hash lookup; any other spelling falls through to a linear scan
  // over all fields.
  if (l_Found != m_FieldIndex.constEnd()) return l_Found.value();
  // Field names are matched without regard to case, as the program always did.
  for (int l_Index = 0; l_Index < FieldCount(); ++l_Index)
    if (m_Fields[l_Index].m_Name.compare(_Name, Qt::CaseInsensitive) == 0) return l_Index;
  return -1;
}

TMemField TMemTable::FindField(const QString& _Name) {
  const int l_Index = FieldIndex(_Name);
  return l_Index >= 0 ? TMemField(this, l_Index) : TMemField();
}

TMemField TMemTable::FieldByName(const QString& _Name) {
  const int l_Index = FieldIndex(_Name);
  if (l_Index >= 0) return TMemField(this, l_Index);
  Fail(teUnknownField);
  Log(ltError, m_Name + QStringLiteral(".FieldByName # Failed"), QStringLiteral("Unknown field ") + _Name);
  return {};
}

// ---- reading and writing values ----

int TMemTable::ResolveReadSource() const {
  // An explicit source, set by ValueAt, DisplayTextAt or EnsureCalc, wins; otherwise reads follow
  // the cursor: the buffer while editing, else the current row's physical index, else nothing.
  if (m_ReadSource != c_ReadCursor) return m_ReadSource;
  if (IsEditing()) return c_ReadBuffer;
  if (m_Current >= 0) return PhysicalOf(m_Current);
  return c_ReadNone;
}

TMemValue TMemTable::ReadValue(int _Field) {
  if (_Field < 0 || _Field >= FieldCount() || !Active()) return std::monostate{};
  const int l_Source = ResolveReadSource();
  if (m_Fields[_Field].m_Calculated) {
    // Inside the calc handler the cache is not recomputed, which avoids recursion; the handler
    // sees only the values it has assigned so far.
    if (!m_InCalc) EnsureCalc(l_Source);
    return m_CalcValues[_Field];
  }
  if (l_Source == c_ReadBuffer) return m_Buffer[_Field];
  if (l_Source >= 0) return m_Columns[_Field].Get(l_Source);
  return std::monostate{};
}

void TMemTable::EnsureCalc(int _Source) {
  // The cache stays valid while the source and m_Version are unchanged; any assignment, post or
  // scroll bumps the version and forces a recompute.
  if (m_CalcSource == _Source && m_CalcVersion == m_Version) return;
  // Cleared before the handler runs, so calculated fields the handler never sets read as empty.
  m_CalcValues.assign(m_Fields.size(), std::monostate{});
  m_CalcSource = _Source;
  m_CalcVersion = m_Version;
  if (!m_OnCalcFields || _Source == c_ReadNone) return;
  bool l_Ok = false;
  {
    // While the handler runs, its reads resolve to _Source and its writes land in m_CalcValues
    // through the m_InCalc branch of WriteValue.
    TRestore<int> l_Source(m_ReadSource, _Source);
    TRestore<bool> l_InCalc(m_InCalc, true);
    l_Ok = Guarded("OnCalcFields", [&] { m_OnCalcFields(*this); });
  }
  // A handler that threw leaves no partial results behind.
  if (!l_Ok) m_CalcValues.assign(m_Fields.size(), std::monostate{});
}

bool TMemTable::WriteValue(int _Field, TMemValue&& _Value) {
  if (_Field < 0 || _Field >= FieldCount()) return Fail(teUnknownField);
  if (!Active()) return Fail(teNotActive);
  // Writes from the calc handler do not bump m_Version; a bump would invalidate the cache being
  // filled.
  if (m_InCalc) {
    if (!m_Fields[_Field].m_Calculated) return Fail(teReadOnly);
    m_CalcValues[_Field] = std::move(_Value);
    return true;
  }
  if (m_Fields[_Field].m_Calculated || m_Fields[_Field].m_ReadOnly) return Fail(teReadOnly);
  // A filter handler, or a view reading another row, must not change anything.
  if (m_InFilter || m_ReadSource != c_ReadCursor || !IsEditing()) return Fail(teNotEditing);
  m_Buffer[_Field] = std::move(_Value);
  m_Modified = true;
  // Invalidates the calculated-value cache, so dependent calculated fields are recomputed on the
  // next read.
  ++m_Version;
  m_LastError = teNone;
  // Only an existing row under edit is shown to views; a row being inserted is not counted yet, so
  // there is nothing to update.
  if (m_State == tsEdit && m_Current >= 0) NotifyDone({ckUpdate, m_Current});
  // A copy: the handler may replace itself.
  const TFieldEvent l_Handler = m_Fields[_Field].m_OnChange;
  if (l_Handler) Guarded("OnChange", [&] { l_Handler(TMemField(this, _Field)); });
  return true;
}

QVariant TMemTable::ValueAt(int _Row, int _Field) {
  if (!Active() || _Row < 0 || _Row >= RecordCount() || _Field < 0 || _Field >= FieldCount()) return {};
  // The current row in edit state reads from the buffer, so views show its pending edits.
  const int l_Source = (m_State == tsEdit && _Row == m_Current) ? c_ReadBuffer : PhysicalOf(_Row);
  TRestore<int> l_Scope(m_ReadSource, l_Source);
  return MemValueToVariant(m_Fields[_Field].m_Type, ReadValue(_Field));
}

QString TMemTable::DisplayTextAt(int _Row, int _Field) {
  if (!Active() || _Row < 0 || _Row >= RecordCount() || _Field < 0 || _Field >= FieldCount()) return {};
  const int l_Source = (m_State == tsEdit && _Row == m_Current) ? c_ReadBuffer : PhysicalOf(_Row);
  TRestore<int> l_Scope(m_ReadSource, l_Source);
  return TMemField(this, _Field).DisplayText();
}

// ---- open, close, empty ----

bool TMemTable::Open() {
  if (Active()) return true;
  // The rebuild is bracketed by reset notifications, so views drop everything they cached about
  // the rows.
  NotifyAbout({ckReset});
  m_Columns.clear();
  m_Columns.reserve(m_Fields.size());
  // Calculated fields get a column too, so column indices match field indices; those columns stay
  // empty.
  for (const TMemFieldDef& l_Def : m_Fields) m_Columns.emplace_back(l_Def.m_Type);
  m_RowIds.clear();
  m_Visible.clear();
  m_Buffer.assign(m_Fields.size(), std::monostate{});
  m_CalcValues.assign(m_Fields.size(), std::monostate{});
  m_State = tsBrowse;
  m_Modified = false;
  m_Current = -1;
  m_Bof = m_Eof = true;
  ++m_Version;
  m_LastError = teNone;
  NotifyDone({ckReset});
  NotifyCursor();
  DoScroll();
  return true;
}

void TMemTable::DropAllRows(TTableState _State) {
  NotifyAbout({ckReset});
  ClearBuffer();
  for (TMemColumn& l_Column : m_Columns) l_Column.Clear();
  // Swapping with an empty vector frees the capacity, not just the elements.
  std::vector<quint32>().swap(m_RowIds);
  std::vector<int>().swap(m_Visible);
  m_State = _State;
  m_Modified = false;
  m_InsertBefore = -1;
  m_Current = -1;
  m_Bof = m_Eof = true;
  ++m_Version;
  NotifyDone({ckReset});
  NotifyCursor();
}

void TMemTable::Close() {
  if (Active()) DropAllRows(tsInactive);
}

bool TMemTable::EmptyTable() {
  if (!Active()) return Fail(teNotActive);
  DropAllRows(tsBrowse);
  m_LastError = teNone;
  DoScroll();
  return true;
}

void TMemTable::ReplaceRows(std::vector<TMemColumn>&& _Columns, int _Count) {
  NotifyAbout({ckReset});
  ClearBuffer();
  m_State = tsBrowse;
  m_Modified = false;
  m_InsertBefore = -1;
  m_Columns = std::move(_Columns);
  m_RowIds.resize(_Count);
  // Fresh IDs continue from m_NextRowId, so no loaded row reuses an earlier row's identity.
  for (quint32& l_Id : m_RowIds) l_Id = m_NextRowId++;
  // Sorting comes before RebuildVisible because m_Visible holds physical indices, which sorting
  // changes.
  if (!m_SortFields.empty()) SortRows();
  RebuildVisible();
  const int l_Count = RecordCount();
  m_Current = l_Count > 0 ? 0 : -1;
  m_Bof = true;
  m_Eof = l_Count == 0;
  ++m_Version;
  m_LastError = teNone;
  NotifyDone({ckReset});
  NotifyCursor();
  DoScroll();
}

// ---- edit cycle ----

void TMemTable::ClearBuffer() { std::fill(m_Buffer.begin(), m_Buffer.end(), TMemValue(std::monostate{})); }

bool TMemTable::StartInsert(bool _Append) {
  if (!Active()) return Fail(teNotActive);
  // A pending edit is posted or dropped first; if the post is refused, no insert starts.
  if (!CheckBrowseMode()) return false;
  // For example, a current visible row 2 that maps to physical 5 gives m_InsertBefore 5; Append or
  // an empty table gives -1, meaning the end.
  m_InsertBefore = (_Append || m_Current < 0) ? -1 : PhysicalOf(m_Current);
  ClearBuffer();
  m_State = tsInsert;
  ++m_Version;
  const bool l_Ok = Guarded("OnNewRecord", [&] {
    if (m_OnNewRecord) m_OnNewRecord(*this);
  });
  // The new-record handler threw: the half-filled buffer is discarded and the table returns to
  // browse.
  if (!l_Ok) {
    ClearBuffer();
    m_State = tsBrowse;
    m_InsertBefore = -1;
    ++m_Version;
    return Fail(teRefused);
  }
  // The handler itself may have posted or cancelled, leaving insert state.
  if (m_State != tsInsert) return Fail(teRefused);
  // Values set by the new-record handler do not count as a modification, so CheckBrowseMode drops
  // such a row rather than posting it.
  m_Modified = false;
  m_LastError = teNone;
  DoScroll();
  return true;
}

bool TMemTable::Append() { return StartInsert(true); }

bool TMemTable::Insert() { return StartInsert(false); }

bool TMemTable::Edit() {
  if (!Active()) return Fail(teNotActive);
  if (IsEditing()) return true;
  if (RecordCount() == 0) return Append();
  const int l_Physical = PhysicalOf(m_Current);
  for (int l_Field = 0; l_Field < FieldCount(); ++l_Field)
    m_Buffer[l_Field] = m_Fields[l_Field].m_Calculated ? TMemValue(std::monostate{}) : m_Columns[l_Field].Get(l_Physical);
  m_State = tsEdit;
  m_Modified = false;
  ++m_Version;
  m_LastError = teNone;
  return true;
}

bool TMemTable::Post() {
  if (!Active()) return Fail(teNotActive);
  if (!IsEditing()) return Fail(teNotEditing);
  // Stops Post being re-entered from the BeforePost handler.
  if (m_InPost) return Fail(teRefused);
  bool l_Accept = true;
  bool l_Ok = false;
  {
    TRestore<bool> l_Posting(m_InPost, true);
    l_Ok = Guarded("BeforePost", [&] {
      if (m_BeforePost) l_Accept = m_BeforePost(*this);
    });
  }
  // The handler may also have cancelled the edit, which leaves nothing to store.
  if (!l_Ok || !l_Accept || !IsEditing()) return Fail(teRefused);
  if (m_State == tsInsert) PostInsert();
  else PostEdit();
  m_LastError = teNone;
  Guarded("AfterPost", [&] {
    if (m_AfterPost) m_AfterPost(*this);
  });
  return true;
}

bool TMemTable::PostInsert() {
  // A sorted table places the row by its key among all rows; otherwise it goes before
  // m_InsertBefore or at the end.
  const int l_Physical = !m_SortFields.empty() ? SortPosition(-1)
                         : (m_InsertBefore >= 0 ? m_InsertBefore : PhysicalCount());
  const bool l_Visible = PassesFilter(c_ReadBuffer);
  // Counted before the insert: the number of visible rows with a smaller physical index is the new
  // row's visible position.
  const int l_Row = VisibleBefore(l_Physical);
  if (l_Visible) NotifyAbout({ckInsert, l_Row});
  InsertPhysical(l_Physical, m_NextRowId++);
  // InsertPhysical has already shifted the entries at or after l_Physical up by one, so inserting
  // l_Physical at l_Row keeps m_Visible ascending.
  if (l_Visible && m_Filtered) m_Visible.insert(m_Visible.begin() + l_Row, l_Physical);
  ClearBuffer();
  m_State = tsBrowse;
  m_Modified = false;
  m_InsertBefore = -1;
  ++m_Version;
  if (l_Visible) {
    m_Current = l_Row;
    m_Bof = m_Eof = false;
    NotifyDone({ckInsert, l_Row});
  } else if (m_Current < 0 && RecordCount() > 0) {
    m_Current = 0;
  }
  NotifyCursor();
  return true;
}

bool TMemTable::PostEdit() {
  const int l_Row = m_Current;
  const int l_Physical = PhysicalOf(l_Row);
  int l_Target = l_Physical;
  if (!m_SortFields.empty()) {
    bool l_KeyChanged = false;
    for (int l_Field : m_SortFields)
      l_KeyChanged = l_KeyChanged || CompareMemValues(m_Buffer[l_Field], m_Columns[l_Field].Get(l_Physical)) != 0;
    // SortPosition skips the row itself, so l_Target is an index in the row array without it.
    if (l_KeyChanged) l_Target = SortPosition(l_Physical);
  }
  const bool l_Visible = PassesFilter(c_ReadBuffer);
  // The row's visible position once it stands at l_Target (counted without itself).
  int l_NewRow = l_Target;
  if (m_Filtered) {
    // Example: m_Visible [0,2,5,7], row at physical 2 (visible 1), target 6; the bound is 7,
    // lower_bound gives 3, and the row itself counted there is removed, giving new visible row 2.
    const int l_Bound = l_Target < l_Physical ? l_Target : l_Target + 1;
    l_NewRow = static_cast<int>(std::lower_bound(m_Visible.begin(), m_Visible.end(), l_Bound) - m_Visible.begin());
    if (l_Target >= l_Physical) --l_NewRow;
  }
  if (!l_Visible) NotifyAbout({ckRemove, l_Row});
  else if (l_NewRow != l_Row) NotifyAbout({ckMove, l_Row, l_NewRow});

  // The buffer is written into the old slot first, so the move below carries the new values.
  for (int l_Field = 0; l_Field < FieldCount(); ++l_Field)
    if (!m_Fields[l_Field].m_Calculated) m_Columns[l_Field].Set(l_Physical, m_Buffer[l_Field]);
  // Moving the row ID along with the values lets bookmarks follow the row to its new place.
  if (l_Target != l_Physical) {
    for (int l_Field = 0; l_Field < FieldCount(); ++l_Field) {
      if (m_Fields[l_Field].m_Calculated) continue;
      TMemValue l_Value = m_Columns[l_Field].Get(l_Physical);
      m_Columns[l_Field].Erase(l_Physical);
      m_Columns[l_Field].Insert(l_Target, l_Value);
    }
    const quint32 l_Id = m_RowIds[l_Physical];
    m_RowIds.erase(m_RowIds.begin() + l_Physical);
    m_RowIds.insert(m_RowIds.begin() + l_Target, l_Id);
  }
  // Drops the row's entry, renumbers the others as if the row were removed and reinserted at
  // l_Target, then puts it back at l_NewRow if it still passes; m_Visible stays ascending.
  if (m_Filtered) {
    m_Visible.erase(m_Visible.begin() + l_Row);
    for (int& l_Entry : m_Visible) {
      if (l_Entry > l_Physical) --l_Entry;
      if (l_Entry >= l_Target) ++l_Entry;
    }
    if (l_Visible) m_Visible.insert(m_Visible.begin() + l_NewRow, l_Target);
  }
  ClearBuffer();
  m_State = tsBrowse;
  m_Modified = false;
  ++m_Version;
  if (l_Visible) {
    m_Current = l_NewRow;
    m_Bof = m_Eof = false;
    if (l_NewRow != l_Row) NotifyDone({ckMove, l_Row, l_NewRow});
    NotifyDone({ckUpdate, l_NewRow});
  } else {
    const int l_Count = RecordCount();
    // The cursor keeps its index, clamped to the last row; for example, hiding visible row 4 of 5
    // leaves 4 rows and the cursor on 3.
    m_Current = l_Count == 0 ? -1 : std::min(l_Row, l_Count - 1);
    m_Bof = m_Eof = l_Count == 0;
    NotifyDone({ckRemove, l_Row});
  }
  NotifyCursor();
  return true;
}

void TMemTable::Cancel() {
  if (!IsEditing()) return;
  const bool l_WasInsert = m_State == tsInsert;
  ClearBuffer();
  m_State = tsBrowse;
  m_Modified = false;
  m_InsertBefore = -1;
  ++m_Version;
  m_LastError = teNone;
  // A cancelled insert never reached the views, so only the scroll event fires; a cancelled edit
  // redraws the row with its stored values.
  if (l_WasInsert) DoScroll();
  else if (m_Current >= 0) NotifyDone({ckUpdate, m_Current});
}

bool TMemTable::Delete() {
  if (!Active()) return Fail(teNotActive);
  if (m_State == tsInsert) {
    Cancel();
    return true;
  }
  if (m_Current < 0) return Fail(teEmpty);
  bool l_Accept = true;
  const bool l_Ok = Guarded("BeforeDelete", [&] {
    if (m_BeforeDelete) l_Accept = m_BeforeDelete(*this);
  });
  if (!l_Ok || !l_Accept) return Fail(teRefused);
  // The BeforeDelete handler may have moved the cursor, emptied the table or started an insert, so
  // the checks are repeated.
  if (m_Current < 0 || m_State == tsInsert) return Fail(teEmpty);
  // A pending edit on the row is dropped, not posted.
  if (m_State == tsEdit) {
    ClearBuffer();
    m_State = tsBrowse;
    m_Modified = false;
  }
  const int l_Row = m_Current;
  NotifyAbout({ckRemove, l_Row});
  ErasePhysical(PhysicalOf(l_Row));
  const int l_Count = RecordCount();
  // For example, deleting row 2 of 3 leaves 2 rows, and the cursor clamps to row 1.
  m_Current = l_Count == 0 ? -1 : std::min(l_Row, l_Count - 1);
  m_Bof = m_Eof = l_Count == 0;
  ++m_Version;
  m_LastError = teNone;
  NotifyDone({ckRemove, l_Row});
  NotifyCursor();
  Guarded("AfterDelete", [&] {
    if (m_AfterDelete) m_AfterDelete(*this);
  });
  DoScroll();
  return true;
}

bool TMemTable::CheckBrowseMode() {
  if (!IsEditing()) return true;
  if (m_Modified) return Post();
  Cancel();
  return true;
}

void TMemTable::InsertPhysical(int _Physical, quint32 _RowId) {
  for (int l_Field = 0; l_Field < FieldCount(); ++l_Field)
    if (!m_Fields[l_Field].m_Calculated) m_Columns[l_Field].Insert(_Physical, m_Buffer[l_Field]);
  m_RowIds.insert(m_RowIds.begin() + _Physical, _RowId);
  // Shifts the visible entries at or after the insertion point; the caller adds the new row's own
  // entry.
  if (m_Filtered)
    for (int& l_Entry : m_Visible)
      if (l_Entry >= _Physical) ++l_Entry;
}

void TMemTable::ErasePhysical(int _Physical) {
  for (int l_Field = 0; l_Field < FieldCount(); ++l_Field)
    if (!m_Fields[l_Field].m_Calculated) m_Columns[l_Field].Erase(_Physical);
  m_RowIds.erase(m_RowIds.begin() + _Physical);
  if (!m_Filtered) return;
  // m_Visible is ascending, so a binary search finds the row's entry; later entries then shift
  // down by one.
  const auto l_Found = std::lower_bound(m_Visible.begin(), m_Visible.end(), _Physical);
  if (l_Found != m_Visible.end() && *l_Found == _Physical) m_Visible.erase(l_Found);
  for (int& l_Entry : m_Visible)
    if (l_Entry > _Physical) --l_Entry;
}

// ---- attached views ----

void TMemTable::AddListener(TMemTableListener* _Listener) {
  // Null pointers and duplicates are ignored, so each listener is called at most once per change.
  if (_Listener && std::find(m_Listeners.begin(), m_Listeners.end(), _Listener) == m_Listeners.end())
    m_Listeners.push_back(_Listener);
}

void TMemTable::RemoveListener(TMemTableListener* _Listener) {
  // Removes every occurrence; removing a listener that is not attached does nothing.
  m_Listeners.erase(std::remove(m_Listeners.begin(), m_Listeners.end(), _Listener), m_Listeners.end());
}

void TMemTable::DisableControls() { ++m_DisableCount; }

void TMemTable::EnableControls() {
  // An unbalanced call at zero is ignored, and only the outermost call flushes held-back
  // notifications.
  if (m_DisableCount == 0 || --m_DisableCount > 0) return;
  // Any data change collapses into one reset, which also covers a cursor move.
  if (m_ChangedWhileDisabled) {
    m_ChangedWhileDisabled = false;
    m_CursorMovedWhileDisabled = false;
    NotifyAbout({ckReset});
    NotifyDone({ckReset});
    NotifyCursor();
  } else if (m_CursorMovedWhileDisabled) {
    m_CursorMovedWhileDisabled = false;
    NotifyCursor();
  }
}

void TMemTable::NotifyAbout(const TMemTableChange& _Change) {
  // While disabled, only the fact of a change is remembered; the change details are lost.
  if (m_DisableCount > 0) {
    m_ChangedWhileDisabled = true;
    return;
  }
  const std::vector<TMemTableListener*> l_Listeners = m_Listeners;
  for (TMemTableListener* l_Listener : l_Listeners)
    if (std::find(m_Listeners.begin(), m_Listeners.end(), l_Listener) != m_Listeners.end())
      l_Listener->TableAboutToChange(_Change);
}

void TMemTable::NotifyDone(const TMemTableChange& _Change) {
  if (m_DisableCount > 0) {
    // A cursor-only move is tracked apart from data changes, so re-enabling sends just a cursor
    // notice instead of a reset.
    if (_Change.m_Kind == ckCursor) m_CursorMovedWhileDisabled = true;
    else m_ChangedWhileDisabled = true;
    return;
  }
  const std::vector<TMemTableListener*> l_Listeners = m_Listeners;
  for (TMemTableListener* l_Listener : l_Listeners)
    if (std::find(m_Listeners.begin(), m_Listeners.end(), l_Listener) != m_Listeners.end())
      l_Listener->TableChanged(_Change);
}

void TMemTable::NotifyCursor() { NotifyDone({ckCursor, m_Current}); }
