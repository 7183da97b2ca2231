// Users: their records to and from the module, the import loader, the uniqueness checks
// of the dialogs and the capacity of the module.
#include <QScopedValueRollback>
#include <algorithm>

#include "base/Logger.h"
#include "base/UserInterface.h"
#include "model/ImportedValue.h"
#include "model/MainDM.h"
#include "model/RecordTransfer.h"
#include "model/TextBuffer.h"
#include "model/records/AppidRecord.h"
#include "model/records/UserRecord.h"

namespace {
const QString c_UserTable = QStringLiteral("USER");
const QString c_AppendUserFailed = QStringLiteral("AppendUser # Failed");
// An imported row names at most this many fields.
constexpr int c_MaxImportedFields = 255;
// A value list longer than this has room for the app-ID list.
constexpr int c_ImportValuesWithoutAppids = 15;
// UserCapacity picks the larger count only when Settings.LEVEL equals ml1000Users.
constexpr int c_SmallModuleUsers = 20;
constexpr int c_LargeModuleUsers = 1000;

void PostIfEditing(TMemTable& _Table) {
  if (_Table.IsEditing()) _Table.Post();
}

// Every "%s" in the entry's text gets the same _Value.
QString MessageWith(const char* _Entry, const QString& _Value) {
  return TextBuffer().Text(QString::fromLatin1(_Entry)).replace(QStringLiteral("%s"), _Value);
}
}  // namespace

QString TdmMain::GetUserRecord(TEditState _EditState, bool _FastMethod) {
  // A pending edit is posted first, so the record is built from the row as stored.
  PostIfEditing(mdUser);
  const TRecordBuilder l_Record = BuildUserRecord(User, _EditState, _FastMethod);
  m_LastRecordRefusal = l_Record.Refusal();
  return l_Record.Text();
}

bool TdmMain::AppendUser(const QString& _Definition) {
  const QStringList l_Parts = SplitRecord(_Definition);
  // A line that is too short is logged (its first c_MaxImportedFields characters) and counted as
  // success, so the loading goes on.
  if (l_Parts.size() <= c_UserRecordIgnoredParts) {
    Log(ltWarning, QStringLiteral("AppendUser"), QStringLiteral("Not a user record, skipped: ") + _Definition.left(c_MaxImportedFields));
    return true;
  }
  // The module's list is read into an empty table: a name already here is a repeat.
  const QString l_Name = User.NAME.Name();
  // A repeated name is skipped and also counted as success.
  if (mdUser.Lookup(l_Name, {l_Parts[1]}, l_Name).isValid()) return true;
  QString l_Error;
  bool l_Ok = mdUser.Append();
  if (!l_Ok) l_Error = QStringLiteral("No row could be added");
  if (l_Ok) {
    // With m_LoadingUser set, mdUserOVR_TYPEChange leaves the rule fields as read instead of
    // filling in today's defaults.
    const QScopedValueRollback l_Loading(m_LoadingUser, true);
    l_Ok = ReadUserRecord(l_Parts, User, &l_Error);
  }
  if (l_Ok && !mdUser.Post()) {
    l_Ok = false;
    l_Error = QStringLiteral("The row was not stored");
  }
  if (!l_Ok) {
    // Cancel removes the appended row whatever step failed.
    mdUser.Cancel();
    Log(ltError, c_AppendUserFailed, l_Error);
  }
  return l_Ok;
}

bool TdmMain::AppendUser(const QStringList& _FieldList, const QStringList& _ValueList, bool _DeleteFirst) {
  // The two tables are emptied in this order; the && stops at the first failure, and either
  // failure stops the import.
  if (_DeleteFirst && !(RecordTransfer().EmptyTable(QStringLiteral("APP"), false) && RecordTransfer().EmptyTable(QStringLiteral("USR"), false)))
    return false;
  if (mdUser.RecordCount() >= UserCapacity()) {
    Log(ltError, c_AppendUserFailed, QStringLiteral("Capacity of %1 users reached").arg(UserCapacity()));
    UserInterface().ShowMessage(mtError, UserCapacityMessage());
    return false;
  }
  if (!mdUser.Append()) {
    Log(ltError, c_AppendUserFailed, QStringLiteral("No row could be added"));
    return false;
  }

  {
    const QScopedValueRollback l_Loading(m_LoadingUser, true);
    // Pairs beyond the shorter list or beyond c_MaxImportedFields are ignored.
    const qsizetype l_Names = std::min<qsizetype>(std::min(_FieldList.size(), _ValueList.size()), c_MaxImportedFields);
    for (qsizetype i = 0; i < l_Names; ++i) {
      const QString l_Text = ImportedValueText(_FieldList[i], _ValueList[i]);
      // An assigned value or an unknown field goes on quietly; a rejected value drops the whole
      // row; an unreadable moment or unsupported type is logged and the row is kept.
      switch (AssignImportedValue(mdUser.FindField(_FieldList[i]), _ValueList[i])) {
        case ivAssigned:
        case ivNoField: break;
        case ivRejected: return RejectImportedRow(mdUser, c_AppendUserFailed, l_Text, {});
        case ivUnreadableMoment:
        case ivUnsupportedType: Log(ltError, c_AppendUserFailed, l_Text); break;
      }
    }
  }

  const QString l_UserName = User.NAME.AsString();
  const QString l_PhoneNumber = User.PHONE_NUMBER.AsString();
  // Counted before the new row is posted: others holding the same key.
  TUserKeyCounts* l_Keys = m_UserKeyCountUsers > 0 ? &UserKeyCounts() : nullptr;
  auto l_Others = [&](TMemField _Field, const QString& _Value, const QHash<QString, int>& _Counts) {
    // After Post the scan also finds the new row, so it stops at two matches and subtracts one: a
    // name held once already gives 2 - 1 = 1. The cache excludes the new row and gives that 1
    // directly.
    return l_Keys ? _Counts.value(_Value) : CountRows(mdUser, _Field, _Value, 2) - 1;
  };
  if (!mdUser.Post()) return RejectImportedRow(mdUser, c_AppendUserFailed, QStringLiteral("The row was not stored"), {});
  // Empty phone numbers are never checked for repeats.
  if (!l_PhoneNumber.isEmpty() && l_Others(User.PHONE_NUMBER, l_PhoneNumber, l_Keys ? l_Keys->Phones : QHash<QString, int>()) >= 1)
    return RejectImportedRow(mdUser, c_AppendUserFailed, QStringLiteral("Recurring phone number"),
                             MessageWith("pnlRecurringPhoneNumber", l_PhoneNumber));
  const QString l_Shemas = User.SHEMA_CAPTION.AsString();
  if (!l_Shemas.isEmpty() && !AreValidShemas(l_Shemas))
    return RejectImportedRow(mdUser, c_AppendUserFailed, QStringLiteral("Not valid shemas"), TextBuffer().Text(QStringLiteral("pnlInvalidShema")));
  if (l_Others(User.NAME, l_UserName, l_Keys ? l_Keys->Names : QHash<QString, int>()) >= 1) {
    const QString l_Label = User.NAME.DisplayLabel();
    return RejectImportedRow(mdUser, c_AppendUserFailed, QStringLiteral("Not unique key=") + l_Label, MessageWith("pnlNotUniqueKey", l_Label));
  }
  // The posted row is added to the cache, and Rows grows with it, so the next UserKeyCounts call
  // finds the row count matching and reuses the cache instead of rescanning.
  if (l_Keys) {
    // The row as stored.
    ++l_Keys->Names[User.NAME.AsString()];
    if (const QString l_Stored = User.PHONE_NUMBER.AsString(); !l_Stored.isEmpty()) ++l_Keys->Phones[l_Stored];
    ++l_Keys->Rows;
  }
  // Only a row that passed every check is sent on.
  if (!RecordTransfer().AppendOrChangeRecord(c_UserTable, StateInsert, false, true, true)) return false;

  // Up to c_ImportValuesWithoutAppids values means the row has no app-ID list. A longer list that
  // still does not reach c_ImportAppidListIndex is an error.
  if (_ValueList.size() <= c_ImportValuesWithoutAppids) return true;
  if (_ValueList.size() <= c_ImportAppidListIndex) {
    Log(ltError, c_AppendUserFailed, QStringLiteral("Appid error: no app-ID list among %1 values").arg(_ValueList.size()));
    return false;
  }
  const QString l_Appids = _ValueList[c_ImportAppidListIndex];
  if (l_Appids.isEmpty()) return true;
  // Each separated entry becomes an app ID of this user; the first failing entry ends the import
  // of the row with false.
  for (const QString& l_Entry : l_Appids.split(c_AppidListSeparator)) {
    if (!AppendAppidParts(AppidListEntryParts(l_UserName, l_Entry), true)) {
      Log(ltError, c_AppendUserFailed, QStringLiteral("Appid error ") + l_Entry);
      return false;
    }
  }
  return true;
}

bool TdmMain::IsUniqueName(const QString& _TableName, const QString& _Name) {
  TMemTable* l_Table = nullptr;
  TMemField l_Name;
  // Only these three table names are known; any other is reported as not unique.
  if (_TableName == c_UserTable) {
    l_Table = &mdUser;
    l_Name = User.NAME;
  } else if (_TableName == QLatin1String("SCHEMAS")) {
    l_Table = &mdShemas;
    l_Name = Shemas.NAME;
  } else if (_TableName == QLatin1String("FSCH")) {
    l_Table = &mdGlobalShemas;
    l_Name = GlobalShemas.NAME;
  } else {
    return false;
  }
  // The dialog goes on editing the row it asked about.
  const bool l_WasEditing = l_Table->IsEditing();
  // Posting lets CountRows, which reads stored rows, see the name being edited; a failed post
  // counts as not unique.
  if (l_WasEditing && !l_Table->Post()) return false;
  // The asked-about row matches itself, so exactly one match means no other row holds the value.
  // Counting stops at three, and zero matches also counts as not unique.
  const bool l_Unique = CountRows(*l_Table, l_Name, _Name, 3) == 1;
  if (l_WasEditing) l_Table->Edit();
  return l_Unique;
}

bool TdmMain::IsUniquePhoneNumber(const QString& _PhoneNumber) {
  const bool l_WasEditing = mdUser.IsEditing();
  if (l_WasEditing && !mdUser.Post()) return false;
  const bool l_Unique = CountRows(mdUser, User.PHONE_NUMBER, _PhoneNumber, 3) == 1;
  if (l_WasEditing) mdUser.Edit();
  return l_Unique;
}

int TdmMain::UserCapacity() const {
  return Settings.LEVEL.AsInteger() == ml1000Users ? c_LargeModuleUsers : c_SmallModuleUsers;
}

QString TdmMain::UserCapacityMessage() const {
  return TextBuffer().Text(UserCapacity() == c_LargeModuleUsers ? QStringLiteral("pnlMaxCountOfUser1000") : QStringLiteral("pnlMaxCountOfUser20"));
}

// _Limit ends the scan early once that many matches are found.
int TdmMain::CountRows(TMemTable& _Table, TMemField _Field, const QString& _Value, int _Limit) {
  // Read row by row without moving the cursor: no scroll handler runs for a count.
  int l_Count = 0;
  for (int l_Row = 0; l_Row < _Table.RecordCount() && l_Count < _Limit; ++l_Row)
    if (_Table.ValueAt(l_Row, _Field.Index()).toString() == _Value) ++l_Count;
  return l_Count;
}

// Begin and End calls nest: only the first Begin resets the cache, and only the matching last End
// clears it.
void TdmMain::BeginUserKeyCounts() {
  if (m_UserKeyCountUsers++ == 0) m_UserKeys = {};
}

void TdmMain::EndUserKeyCounts() {
  // An End without a Begin does nothing.
  if (m_UserKeyCountUsers > 0 && --m_UserKeyCountUsers == 0) m_UserKeys = {};
}

TdmMain::TUserKeyCounts& TdmMain::UserKeyCounts() {
  const int l_Rows = mdUser.RecordCount();
  // The cache is judged valid by row count alone; an edit that keeps the count is not noticed.
  if (m_UserKeys.Rows == l_Rows) return m_UserKeys;
  m_UserKeys = {};
  m_UserKeys.Rows = l_Rows;
  for (int l_Row = 0; l_Row < l_Rows; ++l_Row) {
    ++m_UserKeys.Names[mdUser.ValueAt(l_Row, User.NAME.Index()).toString()];
    const QString l_Phone = mdUser.ValueAt(l_Row, User.PHONE_NUMBER.Index()).toString();
    if (!l_Phone.isEmpty()) ++m_UserKeys.Phones[l_Phone];
  }
  return m_UserKeys;
}

// Logs, shows _Message when there is one, and then removes the row: Cancel while it is still being
// edited, Delete once it has been posted. It returns false so callers can return its result
// directly.
bool TdmMain::RejectImportedRow(TMemTable& _Table, const QString& _Sender, const QString& _Reason, const QString& _Message) {
  Log(ltError, _Sender, _Reason);
  if (!_Message.isEmpty()) UserInterface().ShowMessage(mtError, _Message);
  // The import empties the table after a rejected row anyway; nothing half-loaded stays.
  if (_Table.IsEditing()) _Table.Cancel();
  else _Table.Delete();
  return false;
}
