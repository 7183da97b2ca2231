/*
 * Puts rows into the access-schema table and the timed-control schema table, and builds the record
 * text the module is sent for the current row. A module definition line goes through
 * AppendFromModule, which skips a name the table already holds and otherwise appends, parses and
 * posts the row. An import line goes through AppendImported, which may first empty the module's
 * records of that kind, fills and checks text fields and outputs, derives the windows from the
 * texts, posts, rejects a repeated name and writes the row to the module. Failures of either path
 * are logged under the operation name followed by " # Failed". AreValidShemas checks a
 * comma-separated list of names against the access schemas and leaves the cursor where it was.
 */
#include <algorithm>

#include "base/Logger.h"
#include "base/UserInterface.h"
#include "model/CommonMethods.h"
#include "model/MainDM.h"
#include "model/RecordTransfer.h"
#include "model/TextBuffer.h"
#include "model/records/ShemaRecord.h"

namespace {

// An import line names at most this many fields.
constexpr qsizetype c_MaxImportFields = 255;
// Validation tags of text fields: the rule an imported value must pass.
constexpr int c_TagNone = 0;
// Tag values that IsAcceptedByTag knows. A value of 2 goes through IsValidName and 3 through
// IsValidPhoneNumber.
constexpr int c_TagName = 2;
constexpr int c_TagPhoneNumber = 3;

// The names one kind of schema goes by.
struct TShemaNames {
  // Also used as the base of the log sender, for example "AppendShema # Failed".
  QString m_Operation;  // the importing operation, as the log names it
  // Passed to RecordTransfer().AppendOrChangeRecord once an imported row is posted.
  QString m_ReadTable;  // the module table as reads and writes name it
};

// Any kind other than skAccess gets the timed-control names, so skTimedControl gives
// "AppendGlobalShema" and "FSCH".
TShemaNames NamesOf(TShemaKind _Kind) {
  if (_Kind == skAccess) return {QStringLiteral("AppendShema"), QStringLiteral("SCHEMAS")};
  return {QStringLiteral("AppendGlobalShema"), QStringLiteral("FSCH")};
}

// For example, NamesOf(skAccess) gives "AppendShema # Failed".
QString FailedSender(const TShemaNames& _Names) { return _Names.m_Operation + QStringLiteral(" # Failed"); }

// A tag not listed here refuses every value, so a string field carrying such a tag makes each
// import line that names it fail.
bool IsAcceptedByTag(int _Tag, const QString& _Value) {
  switch (_Tag) {
    case c_TagNone: return true;
    case c_TagName: return IsValidName(_Value);
    case c_TagPhoneNumber: return IsValidPhoneNumber(_Value);
    default: return false;
  }
}

// Keeps the views of a table quiet while a row is built.
class TQuietTable {
public:
  // Controls are disabled on construction and enabled again on destruction, so every return from
  // AppendImported, early false returns included, re-enables the views.
  explicit TQuietTable(TMemTable& _Table) : m_Table(_Table) { m_Table.DisableControls(); }
  ~TQuietTable() { m_Table.EnableControls(); }
  // Copying is deleted because each copy would enable the controls again when it is destroyed.
  TQuietTable(const TQuietTable&) = delete;
  TQuietTable& operator=(const TQuietTable&) = delete;

private:
  TMemTable& m_Table;
};

// Part 1 of the split line is the name. If a row with that name is already present, the call
// returns true and adds nothing, so reading the same list twice does not double it. A line with no
// second part skips that check. Each failure after Append cancels the row, so no half-filled row
// stays behind. ReadShemaRecord puts its own reason into l_Error, and the other failures set one
// here.
bool AppendFromModule(TMemTable& _Table, const TShemaFieldSet& _Fields, const QString& _Definition) {
  const TShemaNames l_Names = NamesOf(_Fields.m_Kind);
  const QStringList l_Parts = SplitRecord(_Definition);
  constexpr int c_NamePart = 1;
  if (l_Parts.size() > c_NamePart && _Table.Locate(_Fields.m_Name.Name(), l_Parts[c_NamePart])) return true;
  QString l_Error;
  if (!_Table.Append()) {
    l_Error = QStringLiteral("No row can be added");
  } else if (!ReadShemaRecord(l_Parts, _Fields, &l_Error)) {
    // The parse has already written its reason into l_Error, so only the row is discarded here.
    _Table.Cancel();
  } else if (!_Table.Post()) {
    _Table.Cancel();
    l_Error = QStringLiteral("The row was refused");
  } else {
    return true;
  }
  Log(ltError, FailedSender(l_Names), l_Error);
  return false;
}

// Rows named exactly _Name, counted up to two; the cursor is left where it was.
int CountNamed(TMemTable& _Table, TMemField _NameField, const QString& _Name) {
  // Counting stops at two because the caller only asks whether a name is shared. One match is the
  // row just posted, and a second means another row has the same name. The comparison is exact and
  // case-sensitive, unlike the one in AreValidShemas.
  const TMemBookmark l_Bookmark = _Table.GetBookmark();
  int l_Count = 0;
  for (_Table.First(); !_Table.Eof() && l_Count < 2; _Table.Next())
    if (_NameField.AsString() == _Name) ++l_Count;
  _Table.GotoBookmark(l_Bookmark);
  return l_Count;
}

// Applies only to timed-control schemas. There, OUT1 and OUT2 are matched by field name and
// handled as numbers. For an access schema, the same names fall through to the string-field branch
// of AppendImported.
bool IsOutputOf(const TShemaFieldSet& _Fields, TMemField _Field) {
  return _Fields.m_Kind == skTimedControl && _Field.Exists() &&
         (_Field.Name() == _Fields.m_Out1.Name() || _Field.Name() == _Fields.m_Out2.Name());
}

bool AppendImported(TMemTable& _Table, const TShemaFieldSet& _Fields, const QStringList& _FieldList,
                    const QStringList& _ValueList, bool _DeleteFirst) {
  const TShemaNames l_Names = NamesOf(_Fields.m_Kind);
  // Declared before the emptying and the Append, so the views stay quiet through both and are
  // restored on every return.
  TQuietTable l_Quiet(_Table);
  // With _DeleteFirst, the module's records of this kind and the program's table are emptied
  // before the row is added. If that fails, nothing is appended.
  if (_DeleteFirst && !RecordTransfer().EmptyTable(ShemaRecordPrefix(_Fields.m_Kind), false)) return false;
  if (!_Table.Append()) return false;

  // Texts come from a file, and a timed control's outputs, which the file is the only
  // copy of after a backup; the identifier and the times are the program's, derived or
  // defaulted. An empty output stays off.
  bool l_Accepted = true;
  // Names after the 255th are ignored. value(i) gives an empty string when _ValueList is shorter
  // than _FieldList, so a missing value is handled as an empty one.
  const qsizetype l_Count = std::min(_FieldList.size(), c_MaxImportFields);
  for (qsizetype i = 0; i < l_Count && l_Accepted; ++i) {
    // Fields that fail Exists() are skipped by both branches below, and so are fields that exist
    // but are not strings. This leaves the identifier and times at the values the new-row handler
    // and the window step give them.
    TMemField l_Field = _Table.FindField(_FieldList[i]);
    const QString l_Value = _ValueList.value(i);
    if (IsOutputOf(_Fields, l_Field)) {
      qint32 l_Output = 0;
      // An empty output is accepted without being written, so it keeps the 0 that
      // mdGlobalShemasNewRecord set. A non-empty one must both parse and be stored.
      l_Accepted = l_Value.isEmpty() || (ParseShemaOutput(l_Value, &l_Output) && l_Field.SetAsInteger(l_Output));
    } else if (l_Field.Exists() && l_Field.Type() == ftString) {
      l_Accepted = IsAcceptedByTag(l_Field.Tag(), l_Value) && l_Field.SetAsString(l_Value);
    }
    // The loop stops after the first refused field, so only that field and its value are logged.
    if (!l_Accepted)
      Log(ltError, FailedSender(l_Names), QStringLiteral("Field=") + _FieldList[i] + QStringLiteral(" Value=") + l_Value);
  }
  QString l_Error;
  // The day windows are derived from the texts just stored, and only when every field was
  // accepted.
  if (l_Accepted && !SetShemaWindowsFromTexts(_Fields, &l_Error)) {
    Log(ltError, FailedSender(l_Names), l_Error);
    l_Accepted = false;
  }
  // A refused field, a window error or a failed Post all cancel the row, so the table keeps no
  // partial import.
  if (!l_Accepted || !_Table.Post()) {
    _Table.Cancel();
    return false;
  }

  // The check runs after the post because CountNamed walks the table rows, and the new row must be
  // among them to be counted.
  const QString l_Name = _Fields.m_Name.AsString();
  // At most one row with the name means the new row is the only one. It is then written as an
  // insert, with progress hidden, errors shown and the fast method, and the transfer's result is
  // the result of the import.
  if (CountNamed(_Table, _Fields.m_Name, l_Name) < 2)
    return RecordTransfer().AppendOrChangeRecord(l_Names.m_ReadTable, StateInsert, false, true, true);

  const QString l_Label = _Fields.m_Name.DisplayLabel();
  Log(ltError, FailedSender(l_Names), QStringLiteral("Not unique key=") + l_Label);
  UserInterface().ShowMessage(mtError, TextBuffer().Text(QStringLiteral("pnlNotUniqueKey")).replace(QStringLiteral("%s"), l_Label));
  // CountNamed left the cursor where it was after the post, so this removes the row just imported
  // and the table is as it was before the line.
  _Table.Delete();
  return false;
}

}  // namespace

// The refusal reason is cleared first, so a caller never reads one left over from an earlier
// record. A pending edit is posted before building. A failed post or an empty table returns an
// empty string.
QString TdmMain::GetShemaRecord(TEditState _EditState, bool _FastMethod) {
  m_LastRecordRefusal = {};
  if ((mdShemas.IsEditing() && !mdShemas.Post()) || mdShemas.IsEmpty()) return {};
  return BuildShemaRecord(ShemaFieldSet(Shemas), _EditState, _FastMethod, &m_LastRecordRefusal);
}

// Same steps as GetShemaRecord, applied to the timed-control table.
QString TdmMain::GetGlobalShemaRecord(TEditState _EditState, bool _FastMethod) {
  m_LastRecordRefusal = {};
  if ((mdGlobalShemas.IsEditing() && !mdGlobalShemas.Post()) || mdGlobalShemas.IsEmpty()) return {};
  return BuildShemaRecord(ShemaFieldSet(GlobalShemas), _EditState, _FastMethod, &m_LastRecordRefusal);
}

// Overloads that take a module definition line.
bool TdmMain::AppendShema(const QString& _Definition) {
  return AppendFromModule(mdShemas, ShemaFieldSet(Shemas), _Definition);
}

bool TdmMain::AppendGlobalShema(const QString& _Definition) {
  return AppendFromModule(mdGlobalShemas, ShemaFieldSet(GlobalShemas), _Definition);
}

// Overloads that take the field names and values of an import line.
bool TdmMain::AppendShema(const QStringList& _FieldList, const QStringList& _ValueList, bool _DeleteFirst) {
  return AppendImported(mdShemas, ShemaFieldSet(Shemas), _FieldList, _ValueList, _DeleteFirst);
}

bool TdmMain::AppendGlobalShema(const QStringList& _FieldList, const QStringList& _ValueList, bool _DeleteFirst) {
  return AppendImported(mdGlobalShemas, ShemaFieldSet(GlobalShemas), _FieldList, _ValueList, _DeleteFirst);
}

void TdmMain::CalcDateTextsOfShemas() { CalcShemaDayTexts(ShemaFieldSet(Shemas)); }

void TdmMain::CalcDateTextsOfGlobalShemas() { CalcShemaDayTexts(ShemaFieldSet(GlobalShemas)); }

// An empty argument is refused at once. Each name is searched for from the first row, ignoring
// case. Example: "Day,Night," splits into "Day", "Night" and "", and only the first two are
// checked. The first unknown name is logged and ends the search with false.
bool TdmMain::AreValidShemas(const QString& _ShemaNames) {
  if (_ShemaNames.isEmpty()) return false;
  const QStringList l_Names = _ShemaNames.split(QLatin1Char(','));
  // Names each followed by a comma leave an empty last part, which is not a name.
  const qsizetype l_ToCheck = l_Names.size() > 1 ? l_Names.size() - 1 : l_Names.size();
  const TMemBookmark l_Bookmark = mdShemas.GetBookmark();
  bool l_Result = true;
  for (qsizetype i = 0; i < l_ToCheck && l_Result; ++i) {
    bool l_Found = false;
    // The for-step moves past the matching row before the loop ends, which does not matter because
    // the bookmark is restored afterwards.
    for (mdShemas.First(); !mdShemas.Eof() && !l_Found; mdShemas.Next())
      l_Found = Shemas.NAME.AsString().compare(l_Names[i], Qt::CaseInsensitive) == 0;
    if (!l_Found) {
      Log(ltError, QStringLiteral("AreValidShemas # Failed"), QStringLiteral("Shema=") + l_Names[i]);
      l_Result = false;
    }
  }
  // Restored so the caller's current schema row is the same after the check.
  mdShemas.GotoBookmark(l_Bookmark);
  return l_Result;
}
