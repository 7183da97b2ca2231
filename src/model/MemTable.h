#pragma once
#include <QHash>
#include <QString>
#include <QVariantList>
#include <functional>
#include <vector>

#include "model/MemTableColumn.h"
#include "model/MemTableField.h"
#include "model/MemTableListener.h"
#include "model/MemTableTypes.h"

class TMemTable;

using TTableEvent = std::function<void(TMemTable&)>;
// Returns false to refuse (before-post, before-delete) or to hide a row (filter).
using TTableCheck = std::function<bool(TMemTable&)>;

// A saved cursor position. It follows its row across inserts, deletes and moves of
// other rows; it stops being valid when its own row is deleted.
struct TMemBookmark {
  quint32 m_RowId = 0;
  int m_Hint = -1;  // physical position when taken; tried first
  bool IsValid() const { return m_RowId != 0; }
};

// An in-memory table: typed, named fields, rows held column by column, one cursor,
// the states browse, edit and insert, events, a row filter, a sort order, locate,
// bookmarks, attached views and whole-table files. Used from one thread only.
//
// Edits go through a record buffer: Append/Insert/Edit fill it, field assignments
// change it, Post stores it and Cancel drops it. Moving the cursor (First, Next,
// Locate, GotoBookmark, ...) while editing first posts a modified buffer and drops
// an unmodified one; when that post is refused the cursor stays. Values set by the
// new-record event alone do not count as a modification.
//
// Events never throw through the table: an exception in a handler is logged and
// counts as a refusal for before-post and before-delete, abandons the new row for
// new-record, leaves calculated fields empty for calc, and keeps the row visible for
// the filter; elsewhere the operation has completed and stays done.
class TMemTable {
public:
  explicit TMemTable(const QString& _Name = QString());
  ~TMemTable();
  TMemTable(const TMemTable&) = delete;
  TMemTable& operator=(const TMemTable&) = delete;

  const QString& Name() const { return m_Name; }

  // Field list; changes only while the table is closed.
  TMemField AddField(const QString& _Name, TFieldType _Type, int _Size = 0);
  TMemField AddCalcField(const QString& _Name, TFieldType _Type, int _Size = 0);
  int FieldCount() const { return static_cast<int>(m_Fields.size()); }
  TMemField Field(int _Index);
  const TMemFieldDef& FieldDef(int _Index) const { return m_Fields[_Index]; }
  // FindField is quiet about unknown names; FieldByName logs them.
  TMemField FindField(const QString& _Name);
  TMemField FieldByName(const QString& _Name);
  int FieldIndex(const QString& _Name) const;

  // Open makes the table active and empty; Close discards every row.
  bool Open();
  void Close();
  bool Active() const { return m_State != tsInactive; }
  TTableState State() const { return m_State; }
  bool IsEditing() const { return m_State == tsEdit || m_State == tsInsert; }
  bool Modified() const { return m_Modified; }
  TMemTableError LastError() const { return m_LastError; }

  bool Append();  // a new row after the last one (sorted tables: at its key's place)
  bool Insert();  // a new row before the current one
  bool Edit();    // on an empty table this appends, as the program expects
  bool Post();    // false in browse state or when the before-post event refuses
  void Cancel();
  bool Delete();  // in insert state: cancels the new row
  // Posts a modified buffer, drops an unmodified one; false when the post is refused.
  bool CheckBrowseMode();
  bool EmptyTable();

  void First();
  void Last();
  void Next();
  void Prior();
  bool Bof() const { return m_Bof; }
  bool Eof() const { return m_Eof; }
  bool IsEmpty() const { return RecordCount() == 0; }
  // Rows passing the filter; the row being inserted is not counted before its post.
  int RecordCount() const;
  int RecNo() const { return m_Current + 1; }  // 1-based, 0 without a current row
  bool SetRecNo(int _RecNo);

  // _Fields holds one field name or several separated by ";", _Values one value per
  // field (calculated fields cannot be searched). Searches the visible rows from the
  // first; on success the cursor moves. Case and partial-key options apply to texts;
  // on the first sort field the search is a binary one.
  bool Locate(const QString& _Fields, const QVariantList& _Values, TLocateOptions _Options = {});
  bool Locate(const QString& _Field, const QVariant& _Value, TLocateOptions _Options = {});
  // The value of _ResultField in the first row matching the keys (exactly), without
  // moving the cursor; an invalid QVariant when none matches.
  QVariant Lookup(const QString& _KeyFields, const QVariantList& _KeyValues, const QString& _ResultField);

  TMemBookmark GetBookmark() const;
  bool GotoBookmark(const TMemBookmark& _Bookmark);
  bool BookmarkValid(const TMemBookmark& _Bookmark) const;

  // The filter hides rows for which the handler returns false. Whether a row passes
  // is decided when the filter is switched on or refreshed and when the row is
  // posted; switching it off and on again re-judges every row. The cursor stays on
  // its row when that row remains visible, else it goes to the first row.
  void SetOnFilterRecord(TTableCheck _Handler) { m_OnFilterRecord = std::move(_Handler); }
  // SetFiltered and RefreshFilter first post a pending edit; false when that is refused.
  bool SetFiltered(bool _Filtered);
  bool Filtered() const { return m_Filtered; }
  bool RefreshFilter();

  // Keeps the rows ordered by the named fields (";"-separated), ascending, rows of
  // equal keys in the order they were posted. Empty: keep the present order.
  // False (and nothing changes) when a name is unknown or calculated, or when a
  // pending edit cannot be posted.
  bool SetSortByField(const QString& _Fields);
  QString SortByField() const { return m_SortText; }

  // While disabled, attached views hear nothing; re-enabling after changes sends one
  // reset. Calls nest.
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return m_DisableCount > 0; }

  // Whole-table files (calculated fields are not saved). Load replaces every row
  // (pending edits are cancelled); on any failure the table keeps its rows.
  TMemFileResult SaveToFile(const QString& _Path, QString* _Error = nullptr) const;
  TMemFileResult LoadFromFile(const QString& _Path, QString* _Error = nullptr);
  QByteArray SaveToBytes() const;
  TMemFileResult LoadFromBytes(const QByteArray& _Data, QString* _Error = nullptr);

  void SetOnNewRecord(TTableEvent _Handler) { m_OnNewRecord = std::move(_Handler); }
  void SetBeforePost(TTableCheck _Handler) { m_BeforePost = std::move(_Handler); }
  void SetAfterPost(TTableEvent _Handler) { m_AfterPost = std::move(_Handler); }
  void SetBeforeDelete(TTableCheck _Handler) { m_BeforeDelete = std::move(_Handler); }
  void SetAfterDelete(TTableEvent _Handler) { m_AfterDelete = std::move(_Handler); }
  void SetAfterScroll(TTableEvent _Handler) { m_AfterScroll = std::move(_Handler); }
  void SetOnCalcFields(TTableEvent _Handler) { m_OnCalcFields = std::move(_Handler); }

  // Attached views.
  void AddListener(TMemTableListener* _Listener);
  void RemoveListener(TMemTableListener* _Listener);
  // A visible row's value as MemValueToVariant, or its display text; the current
  // row shows its pending edits.
  QVariant ValueAt(int _Row, int _Field);
  QString DisplayTextAt(int _Row, int _Field);

private:
  friend class TMemField;

  // Where field reads go: the cursor (buffer while editing), the buffer, or a row.
  static constexpr int c_ReadCursor = -1;
  static constexpr int c_ReadBuffer = -2;
  static constexpr int c_ReadNone = -3;

  TMemField AddFieldDef(const QString& _Name, TFieldType _Type, int _Size, bool _Calculated);
  int ResolveReadSource() const;
  TMemValue ReadValue(int _Field);
  bool WriteValue(int _Field, TMemValue&& _Value);
  void EnsureCalc(int _Source);
  bool Fail(TMemTableError _Error);

  int PhysicalOf(int _Visible) const { return m_Filtered ? m_Visible[_Visible] : _Visible; }
  int VisibleOf(int _Physical) const;
  int VisibleBefore(int _Physical) const;  // visible rows with a smaller physical index
  int PhysicalCount() const { return static_cast<int>(m_RowIds.size()); }
  int FindPhysical(const TMemBookmark& _Bookmark) const;
  bool PassesFilter(int _Source);
  void RebuildVisible();
  int SortPosition(int _Skip) const;  // where the buffer goes among the rows but _Skip
  int CompareBufferToRow(int _Physical) const;
  int CompareRows(int _Left, int _Right) const;
  std::vector<int> SortRows();  // returns the old position of each new row

  void InsertPhysical(int _Physical, quint32 _RowId);
  void ErasePhysical(int _Physical);
  bool PostInsert();
  bool PostEdit();
  void ClearBuffer();
  // Empties the table and leaves it in _State, telling the attached views.
  void DropAllRows(TTableState _State);
  bool StartInsert(bool _Append);
  void SetCursor(int _Visible, bool _Bof, bool _Eof);
  void ApplyFilter(bool _Filtered);
  struct TKey;
  bool BuildKeys(const QString& _Fields, const QVariantList& _Values, std::vector<TKey>* _Keys);
  int FindRow(const std::vector<TKey>& _Keys, TLocateOptions _Options) const;
  bool MatchesKey(const TKey& _Key, int _Physical, TLocateOptions _Options) const;
  void ReplaceRows(std::vector<TMemColumn>&& _Columns, int _Count);

  void NotifyAbout(const TMemTableChange& _Change);
  void NotifyDone(const TMemTableChange& _Change);
  void NotifyCursor();
  void DoScroll();
  template <class TCall>
  bool Guarded(const char* _Event, TCall&& _Call);

  QString m_Name;
  std::vector<TMemFieldDef> m_Fields;
  QHash<QString, int> m_FieldIndex;
  std::vector<TMemColumn> m_Columns;  // one per field; calculated ones stay empty
  std::vector<quint32> m_RowIds;      // identity of each row, for bookmarks
  quint32 m_NextRowId = 1;
  std::vector<int> m_Visible;         // physical rows passing the filter, ascending

  TTableState m_State = tsInactive;
  bool m_Modified = false;
  TMemTableError m_LastError = teNone;
  int m_Current = -1;  // visible position of the cursor
  bool m_Bof = true;
  bool m_Eof = true;
  int m_InsertBefore = -1;  // physical row an Insert() goes before; -1: append
  std::vector<TMemValue> m_Buffer;

  int m_ReadSource = c_ReadCursor;
  bool m_InCalc = false;
  bool m_InFilter = false;
  bool m_InPost = false;
  std::vector<TMemValue> m_CalcValues;
  int m_CalcSource = c_ReadNone;
  quint64 m_CalcVersion = 0;
  quint64 m_Version = 1;  // changes with every assignment, post, delete and scroll

  bool m_Filtered = false;
  std::vector<int> m_SortFields;
  QString m_SortText;

  int m_DisableCount = 0;
  bool m_ChangedWhileDisabled = false;
  bool m_CursorMovedWhileDisabled = false;
  std::vector<TMemTableListener*> m_Listeners;

  TTableEvent m_OnNewRecord;
  TTableCheck m_BeforePost;
  TTableEvent m_AfterPost;
  TTableCheck m_BeforeDelete;
  TTableEvent m_AfterDelete;
  TTableEvent m_AfterScroll;
  TTableEvent m_OnCalcFields;
  TTableCheck m_OnFilterRecord;
};
