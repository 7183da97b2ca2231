// App IDs: their records to and from the module, the import loader and the list text
// of a user that exports carry.
#include <algorithm>

#include "base/Logger.h"
#include "model/ImportedValue.h"
#include "model/MainDM.h"
#include "model/RecordTransfer.h"
#include "model/records/AppidRecord.h"

namespace {
const QString c_AppidTable = QStringLiteral("APPIDS");
const QString c_AppendAppidFailed = QStringLiteral("AppendAppid # Failed");
constexpr int c_MaxImportedFields = 255;
}  // namespace

QString TdmMain::GetAppidsRecord(TEditState _EditState) {
  if (mdAppids.IsEditing()) mdAppids.Post();
  const TRecordBuilder l_Record = BuildAppidRecord(Appids, _EditState);
  m_LastRecordRefusal = l_Record.Refusal();
  return l_Record.Text();
}

bool TdmMain::AppendAppid(const QString& _Definition, bool _Write) {
  return AppendAppidParts(SplitRecordOrCommaList(_Definition), _Write);
}

bool TdmMain::AppendAppidParts(const QStringList& _Parts, bool _Write) {
  QString l_Error;
  bool l_Ok = mdAppids.Append();
  if (!l_Ok) l_Error = QStringLiteral("No row could be added");
  if (l_Ok) l_Ok = ReadAppidRecord(_Parts, Appids, &l_Error);
  if (!l_Ok) {
    mdAppids.Cancel();
    Log(ltError, c_AppendAppidFailed, l_Error);
    return false;
  }
  if (_Write) {
    if (PostAndWriteAppid()) return true;
    Log(ltError, c_AppendAppidFailed, QStringLiteral("Not written: ") + _Parts.mid(1).join(QLatin1Char(',')));
    return false;
  }
  if (mdAppids.Post()) return true;
  mdAppids.Cancel();
  Log(ltError, c_AppendAppidFailed, QStringLiteral("The row was not stored"));
  return false;
}

bool TdmMain::PostAndWriteAppid() {
  // The module is sent the current row. An app ID of another user than the current one
  // is hidden by the filter once posted, so it is shown while it is written: appended
  // rows stand last.
  const bool l_Hidden = mdAppids.Filtered() && Appids.USER_NAME.AsString() != User.NAME.AsString();
  if (!mdAppids.Post()) {
    mdAppids.Cancel();
    return false;
  }
  if (l_Hidden) {
    mdAppids.SetFiltered(false);
    mdAppids.Last();
  }
  const bool l_Ok = RecordTransfer().AppendOrChangeRecord(c_AppidTable, StateInsert, false, false, true);
  if (l_Hidden) mdAppids.SetFiltered(true);
  return l_Ok;
}

bool TdmMain::AppendAppid(const QStringList& _FieldList, const QStringList& _ValueList, bool _DeleteFirst) {
  if (_DeleteFirst && !RecordTransfer().EmptyTable(QStringLiteral("APP"), true)) return false;
  if (!mdAppids.Append()) {
    Log(ltError, c_AppendAppidFailed, QStringLiteral("No row could be added"));
    return false;
  }
  const qsizetype l_Names = std::min<qsizetype>(std::min(_FieldList.size(), _ValueList.size()), c_MaxImportedFields);
  for (qsizetype i = 0; i < l_Names; ++i) {
    const QString l_Text = ImportedValueText(_FieldList[i], _ValueList[i]);
    switch (AssignImportedValue(mdAppids.FindField(_FieldList[i]), _ValueList[i])) {
      case ivAssigned:
      case ivNoField: break;
      case ivRejected: return RejectImportedRow(mdAppids, c_AppendAppidFailed, l_Text, {});
      case ivUnreadableMoment:
      case ivUnsupportedType: Log(ltError, c_AppendAppidFailed, l_Text); break;
    }
  }
  return PostAndWriteAppid();
}

QString TdmMain::GettAppiddForUser() {
  // The filter is judged afresh, so that it follows the current user.
  mdAppids.SetFiltered(false);
  mdAppids.SetFiltered(true);
  QStringList l_Entries;
  for (mdAppids.First(); !mdAppids.Eof(); mdAppids.Next()) l_Entries << AppidListEntry(Appids);
  return l_Entries.join(c_AppidListSeparator);
}

bool TdmMain::GettAppiddForExport() {
  if (!Settings.CONNECTED.AsBoolean()) return true;
  mdAppids.EmptyTable();
  return RecordTransfer().ReadRecords(c_AppidTable, QStringLiteral("${uname}&C$''"), tmSilent);
}

void TdmMain::ResetAppids() { mdAppids.EmptyTable(); }
