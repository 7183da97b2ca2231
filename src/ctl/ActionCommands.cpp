// The one-shot module commands of varnokctl: the clock, the test e-mail, and deleting one
// record or every record of a table, each through the program's own operation.
#include <QDate>

#include "base/Clock.h"
#include "ctl/CtlCommand.h"
#include "ctl/CtlDataModule.h"
#include "ctl/ModuleSession.h"
#include "model/CommonMethods.h"
#include "model/MainDM.h"
#include "transfer/DeviceCommands.h"
#include "transfer/ModuleClock.h"
#include "transfer/OperationResult.h"
#include "transfer/RecordCommandOperations.h"
#include "transfer/RecordTables.h"

namespace {
const QString c_HolidayFormat = QStringLiteral("yyyy.MM.dd");

// The tables whose records the program deletes, one by one and all at once.
const QStringList& DeletableTables() {
  static const QStringList s_Tables{g_User, g_Appids, g_Shema, g_GlobalShema, g_Holiday};
  return s_Tables;
}

// The fields a record of _Table is named by, in the order the command line gives them;
// none for holidays, which are named by their date and live in the holiday store.
std::vector<TMemField> KeyFields(TdmMain& _Model, const QString& _Table) {
  if (_Table == g_User) return {_Model.User.NAME};
  if (_Table == g_Shema) return {_Model.Shemas.NAME};
  if (_Table == g_GlobalShema) return {_Model.GlobalShemas.NAME};
  if (_Table == g_Appids) return {_Model.Appids.USER_NAME, _Model.Appids.APP_ID};
  return {};
}

int KeyCount(const QString& _Table) { return _Table == g_Appids ? 2 : 1; }

QString Quoted(const QStringList& _Names) {
  QStringList l_Quoted;
  for (const QString& l_Name : _Names) l_Quoted << QLatin1Char('"') + l_Name + QLatin1Char('"');
  return l_Quoted.join(QLatin1Char(' '));
}

int Usage(const QString& _Usage) { return PrintError(QStringLiteral("usage: ") + _Usage); }

int NoArguments(const QStringList& _Args, bool) { return _Args.isEmpty() ? ceSuccess : Usage(QStringLiteral("sync-clock")); }

// A table named on the command line that is not one of DeletableTables().
int NotDeletable(const QString& _Command, const QString& _Table) {
  const QString l_Known = RecordTableInfo(_Table) ? QStringLiteral("the records of %1 are not deleted").arg(_Table)
                                                  : QStringLiteral("no table %1").arg(_Table);
  return PrintError(QStringLiteral("%1: %2; TABLE is one of %3").arg(_Command, l_Known, DeletableTables().join(QStringLiteral(", "))));
}

int Done(const QString& _What, const TOperationResult& _Result) {
  if (!_Result.Succeeded()) return OperationFailed(_What, _Result);
  PrintLine(QStringLiteral("OK"));
  return ceSuccess;
}

int RunSyncClock(TModuleSession&, const QStringList&) {
  // The moment is taken now, not when the command started: the module's clock is set to it.
  TModuleClockOperation l_Clock(TClock::Now());
  return Done(QStringLiteral("sync-clock"), RunWithProgress(l_Clock));
}

int PrepareTestMail(const QStringList& _Args, bool) {
  if (_Args.size() != 1) return Usage(QStringLiteral("test-mail ADDRESS"));
  if (IsValidEmailAddress(_Args[0])) return ceSuccess;
  PrintError(QStringLiteral("test-mail: \"%1\" is not an e-mail address; nothing was sent to the module").arg(_Args[0]));
  return ceRefused;
}

int RunTestMail(TModuleSession&, const QStringList& _Args) {
  TDeviceParameterOperation l_TestMail(g_TestMailKey, _Args[0]);
  return Done(QStringLiteral("test-mail"), RunWithProgress(l_TestMail));
}

int PrepareDelete(const QStringList& _Args, bool _Confirmed) {
  const QString l_Usage = QStringLiteral("delete [--yes] TABLE NAME (APPIDS: delete [--yes] APPIDS USER APPID)");
  if (_Args.isEmpty()) return Usage(l_Usage);
  const QString& l_Table = _Args[0];
  if (!DeletableTables().contains(l_Table)) return NotDeletable(QStringLiteral("delete"), l_Table);
  if (_Args.size() != 1 + KeyCount(l_Table)) return Usage(l_Usage);
  const QStringList l_Keys = _Args.mid(1);
  if (l_Table == g_Holiday && !QDate::fromString(l_Keys[0], c_HolidayFormat).isValid()) {
    PrintError(QStringLiteral("delete HOL: \"%1\" is not a date yyyy.MM.dd; nothing was sent to the module").arg(l_Keys[0]));
    return ceRefused;
  }
  TdmMain l_Model;
  const std::vector<TMemField> l_Fields = KeyFields(l_Model, l_Table);
  for (size_t i = 0; i < l_Fields.size(); ++i) {
    const QString& l_Key = l_Keys[static_cast<qsizetype>(i)];
    // A longer name would be cut to the field and could name another record.
    if (!l_Key.isEmpty() && l_Key.size() <= l_Fields[i].Size()) continue;
    PrintError(QStringLiteral("delete %1: \"%2\" is empty or longer than %3 characters; the module has no such record")
                   .arg(l_Table, l_Key)
                   .arg(l_Fields[i].Size()));
    return ceRefused;
  }
  return ConfirmOrRefuse(QStringLiteral("delete"),
                         QStringLiteral("Delete %1 %2 from the module?").arg(l_Table, Quoted(l_Keys)), _Confirmed);
}

int RunDelete(TModuleSession&, const QStringList& _Args) {
  const QString& l_Table = _Args[0];
  const QStringList l_Keys = _Args.mid(1);
  TdmMain l_Model;
  PrepareDataModule(l_Model);
  // The deletion of the program works on the current row (for holidays the current entry
  // of the store): the record is named there.
  if (l_Table == g_Holiday) {
    l_Model.CreateHoliday(QDate::fromString(l_Keys[0], c_HolidayFormat), true);
    l_Model.SetActualEvent(0);
  } else {
    std::vector<TMemField> l_Fields = KeyFields(l_Model, l_Table);
    l_Fields.front().Table()->Append();
    for (size_t i = 0; i < l_Fields.size(); ++i) l_Fields[i].SetAsString(l_Keys[static_cast<qsizetype>(i)]);
  }
  TRecordDeleteOperation l_Delete(l_Model, l_Table);
  return Done(QStringLiteral("delete %1 %2").arg(l_Table, Quoted(l_Keys)), RunWithProgress(l_Delete));
}

int PrepareEmpty(const QStringList& _Args, bool _Confirmed) {
  if (_Args.size() != 1) return Usage(QStringLiteral("empty [--yes] TABLE"));
  if (!DeletableTables().contains(_Args[0])) return NotDeletable(QStringLiteral("empty"), _Args[0]);
  return ConfirmOrRefuse(QStringLiteral("empty"), QStringLiteral("Delete every record of %1 in the module?").arg(_Args[0]),
                         _Confirmed);
}

int RunEmpty(TModuleSession&, const QStringList& _Args) {
  TdmMain l_Model;
  PrepareDataModule(l_Model);
  TEmptyTableOperation l_Empty(l_Model, RecordTableInfo(_Args[0])->m_Code, nullptr);
  return Done(QStringLiteral("empty ") + _Args[0], RunWithProgress(l_Empty));
}
}  // namespace

std::vector<TModuleCommandEntry> ActionModuleCommands() {
  return {{"sync-clock", NoArguments, RunSyncClock, false},
          {"test-mail", PrepareTestMail, RunTestMail, false},
          {"delete", PrepareDelete, RunDelete, true},
          {"empty", PrepareEmpty, RunEmpty, true}};
}
