/*
 * Maps each long table name onto what the record operations do with it: a fixed list of
 * message-text keys and short codes, the data model's in-memory table, the reader for one record
 * line, and the commands that write or delete the current row. A read calls PrepareRecordRead
 * once, TakeReadRecord for each line, then FinishRecordRead, all keyed by name. Each dispatch
 * compares the name against the g_ constants in turn and falls back to null, false or an empty
 * string for any other name. Holidays differ throughout: they have no in-memory table here and go
 * through the model's holiday calls instead.
 */
#include "transfer/RecordTables.h"

#include <array>

#include "model/MainDM.h"

const QString g_Shema = QStringLiteral("SCHEMAS");
const QString g_User = QStringLiteral("USER");
const QString g_Holiday = QStringLiteral("HOL");
const QString g_EventLog = QStringLiteral("LOG");
const QString g_GlobalShema = QStringLiteral("FSCH");
const QString g_Localization = QStringLiteral("TRANSL");
const QString g_Appids = QStringLiteral("APPIDS");

namespace {
// Built on the first call and then shared by reference, so the pointers RecordTableInfo hands out
// stay valid until the program ends. The fields are, in order: the long name, the short code, the
// read, write and delete-error text keys, and whether a read adds rows. The event log has no code
// and no write or delete text. Localisation has no delete text.
const std::array<TRecordTableInfo, 7>& Infos() {
  static const std::array<TRecordTableInfo, 7> l_Infos{{
      {g_Shema, "SCH", "pnlReadShemas", "pnlAddShema", "pnlShemaDeleteError", false},
      {g_User, "USR", "pnlReadUsers", "pnlAddUser", "pnlDeleteUserError", false},
      {g_Holiday, "THL", "pnlReadHolidays", "pnlAddHoliday", "pnlActualizeHolidaysFailed", false},
      {g_EventLog, {}, "pnlReadEventLog", {}, {}, false},
      {g_GlobalShema, "TCN", "pnlReadGlobalShemas", "pnlAddGlobalShema", "pnlGlobalShemaDeleteError", false},
      {g_Localization, "CUS", "pnlReadLocalization", "pnlAddLoclaization", {}, true},
      {g_Appids, "APP", "pnlReadAppids", "pnlAddAppid", "pnlAppidDeleteError", true},
  }};
  return l_Infos;
}

// The in-memory table of a read; null for holidays, which live in the holiday store.
TMemTable* TableOfName(TdmMain& _Model, const QString& _Name) {
  // Holidays fall through to null. PrepareRecordRead and FinishRecordRead reach this call only
  // after they have handled holidays themselves.
  if (_Name == g_Shema) return &_Model.mdShemas;
  if (_Name == g_User) return &_Model.mdUser;
  if (_Name == g_EventLog) return &_Model.mdEventLog;
  if (_Name == g_GlobalShema) return &_Model.mdGlobalShemas;
  if (_Name == g_Localization) return &_Model.mdLocalization;
  if (_Name == g_Appids) return &_Model.mdAppids;
  return nullptr;
}

// The one-key delete command "<head><key=value>" of a row.
QString KeyCommand(const QString& _Head, const QString& _Key, TMemField _Field, TRecordRefusal& _Refusal) {
  // _Refusal is copied out after Group, so the caller learns whether the builder refused the key
  // value. The text is returned as the builder holds it either way.
  TRecordBuilder l_Builder(_Head);
  l_Builder.Group(_Key, _Field);
  _Refusal = l_Builder.Refusal();
  return l_Builder.Text();
}
}  // namespace

const TRecordTableInfo* RecordTableInfo(const QString& _Name) {
  // This is a linear search over the seven entries. A hit points into the static array, and an
  // unknown name gives null.
  for (const TRecordTableInfo& l_Info : Infos())
    if (l_Info.m_Name == _Name) return &l_Info;
  return nullptr;
}

QString RecordKeyField(const QString& _Name) {
  // Any name other than g_Holiday gives "name", known or not. This includes "APPIDS", although its
  // delete command keys by uname and appid.
  return _Name == g_Holiday ? QStringLiteral("date") : QStringLiteral("name");
}

QString CurrentRowName(TdmMain& _Model, const QString& _Name) {
  // The key is read straight from the model's current-row field. Every other name, holidays
  // included, gives an empty key.
  if (_Name == g_User) return _Model.User.NAME.AsString();
  if (_Name == g_Shema) return _Model.Shemas.NAME.AsString();
  if (_Name == g_GlobalShema) return _Model.GlobalShemas.NAME.AsString();
  return {};
}

void PrepareRecordRead(TdmMain& _Model, const QString& _Name) {
  // Holidays are emptied outright, with no views to detach.
  if (_Name == g_Holiday) {
    _Model.ClearHolidays();
    return;
  }
  TMemTable* l_Table = TableOfName(_Model, _Name);
  if (!l_Table) return;
  // The views are detached before the rows change, and FinishRecordRead attaches them again, so
  // these two calls must always come in pairs.
  l_Table->DisableControls();
  const TRecordTableInfo* l_Info = RecordTableInfo(_Name);
  // For tables a read replaces, Close then Open drops the rows. Localisation and app IDs
  // (m_AddsToTable true) keep their rows, and the read adds to them.
  if (l_Info && !l_Info->m_AddsToTable) {
    l_Table->Close();
    l_Table->Open();
  }
}

bool TakeReadRecord(TdmMain& _Model, const QString& _Name, const QString& _Record) {
  // The first match decides. An unknown name gives false, which the read handles like a record
  // that could not be read.
  if (_Name == g_Shema) return _Model.AppendShema(_Record);
  if (_Name == g_User) return _Model.AppendUser(_Record);
  if (_Name == g_Holiday) return _Model.CreateHoliday(_Record, true);
  if (_Name == g_EventLog) return _Model.AppendEventLog(_Record);
  if (_Name == g_GlobalShema) return _Model.AppendGlobalShema(_Record);
  if (_Name == g_Localization) return _Model.SetLocalization(_Record);
  if (_Name == g_Appids) return _Model.AppendAppid(_Record, false);
  return false;
}

void FinishRecordRead(TdmMain& _Model, const QString& _Name, bool _Failed) {
  if (_Name == g_Holiday) {
    // A failed holiday read empties the store so that no partial set remains. A successful one
    // leaves the store as the read filled it.
    if (_Failed) _Model.ClearHolidays();
    return;
  }
  TMemTable* l_Table = TableOfName(_Model, _Name);
  if (!l_Table) return;
  // The cancel applies only to a table still in edit state, and only on failure; it drops the row
  // that was being filled.
  if (_Failed && l_Table->IsEditing()) l_Table->Cancel();
  // The event log keeps its cursor where the read left it. Every other table moves to its first
  // row.
  if (_Name != g_EventLog) l_Table->First();
  // This runs on success and on failure alike, balancing DisableControls from PrepareRecordRead
  // for the same tables.
  l_Table->EnableControls();
}

QString CurrentRowRecord(TdmMain& _Model, const QString& _Name, TEditState _EditState, bool _FastMethod) {
  // The event log falls through to the empty command, since it has no case here and no write text.
  if (_Name == g_Shema) return _Model.GetShemaRecord(_EditState, _FastMethod);
  if (_Name == g_User) return _Model.GetUserRecord(_EditState, _FastMethod);
  if (_Name == g_Holiday) return _Model.GetHolidayRecord();
  if (_Name == g_GlobalShema) return _Model.GetGlobalShemaRecord(_EditState, _FastMethod);
  if (_Name == g_Localization) return _Model.GetLocalizationRecord();
  if (_Name == g_Appids) return _Model.GetAppidsRecord(_EditState);
  return {};
}

QString CurrentRowDeleteCommand(TdmMain& _Model, const QString& _Name, TRecordRefusal& _Refusal) {
  // The reset comes first so that the holiday branch, and any table without a delete command,
  // report no refusal.
  _Refusal = {};
  if (_Name == g_Shema) return KeyCommand(QStringLiteral("SCH.DEL:"), QStringLiteral("name"), _Model.Shemas.NAME, _Refusal);
  if (_Name == g_User) return KeyCommand(QStringLiteral("USR.DEL:"), QStringLiteral("name"), _Model.User.NAME, _Refusal);
  if (_Name == g_GlobalShema)
    return KeyCommand(QStringLiteral("TCN.DEL:"), QStringLiteral("name"), _Model.GlobalShemas.NAME, _Refusal);
  if (_Name == g_Appids) {
    // App IDs are keyed by two fields, user name and app ID, so the builder is used directly.
    // Group returns the builder, which lets the two calls chain.
    TRecordBuilder l_Builder(QStringLiteral("APP.DEL:"));
    l_Builder.Group(QStringLiteral("uname"), _Model.Appids.USER_NAME).Group(QStringLiteral("appid"), _Model.Appids.APP_ID);
    _Refusal = l_Builder.Refusal();
    return l_Builder.Text();
  }
  if (_Name == g_Holiday) return _Model.GetHolidayDeleteRecord();
  return {};
}

TMemTable* TableOfCode(TdmMain& _Model, const QString& _Code) {
  // Only these four short codes map to a table. "THL", "CUS" and any other code give null.
  if (_Code == QLatin1String("USR")) return &_Model.mdUser;
  if (_Code == QLatin1String("APP")) return &_Model.mdAppids;
  if (_Code == QLatin1String("SCH")) return &_Model.mdShemas;
  if (_Code == QLatin1String("TCN")) return &_Model.mdGlobalShemas;
  return nullptr;
}
