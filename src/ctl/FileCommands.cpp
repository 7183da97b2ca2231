// "export", "import", "export-holidays" and "import-holidays": the module's tables to and
// from table files through the program's own export and import, so a file moves between
// the program and varnokctl either way and passes the same checks.
#include <QFileInfo>

#include "base/RegularFile.h"
#include "base/UserInterface.h"
#include "ctl/CheckCommand.h"
#include "ctl/CtlCommand.h"
#include "ctl/FileSession.h"
#include "ctl/ModuleSession.h"
#include "files/CsvText.h"
#include "files/ExportImport.h"
#include "files/ImportFile.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "transfer/DataTransferDlg.h"
#include "transfer/DeviceParameters.h"
#include "transfer/ModuleRecordTransfer.h"
#include "transfer/OperationResult.h"
#include "transfer/RecordTables.h"
#include "transfer/TableReadOperation.h"

namespace {
const QString c_Prop = QStringLiteral("Prop");
const QString c_Users = QStringLiteral("USR");
const QString c_Migration = QStringLiteral("--migration");

// A table file kind: its code, the table it holds and the module table it is read from
// (none for the installer settings, which are read as a group).
struct TFileTable {
  QString Code;
  // A pointer to member, so one static list serves any TdmMain; it is applied as l_Model.*Table.
  TMemTable TdmMain::*Table;
  // Empty only for Prop, which RunExport reads through the settings group transfer instead of a
  // table read.
  QString ReadName;
  // False only for LOG, which can be exported; FileTable(…, true) never returns it.
  bool Imports;
};

const std::vector<TFileTable>& FileTables() {
  static const std::vector<TFileTable> s_Tables{
      {c_Users, &TdmMain::mdUser, g_User, true},
      {QStringLiteral("SCH"), &TdmMain::mdShemas, g_Shema, true},
      {QStringLiteral("TCN"), &TdmMain::mdGlobalShemas, g_GlobalShema, true},
      {QStringLiteral("LOC"), &TdmMain::mdLocalization, g_Localization, true},
      {QStringLiteral("APP"), &TdmMain::mdAppids, g_Appids, true},
      {c_Prop, &TdmMain::mdDeviceSettings, QString(), true},
      {QStringLiteral("LOG"), &TdmMain::mdEventLog, g_EventLog, false}};
  return s_Tables;
}

// With _Import true, only tables marked Imports match. An unknown code gives nullptr, which
// PrepareExport and ParseImport check before the Run bodies dereference the result.
const TFileTable* FileTable(const QString& _Code, bool _Import) {
  for (const TFileTable& l_Table : FileTables())
    if (l_Table.Code == _Code && (l_Table.Imports || !_Import)) return &l_Table;
  return nullptr;
}

// For example, Codes(false) ends with "Prop|LOG", while Codes(true) ends at "Prop".
QString Codes(bool _Import) {
  QStringList l_Codes;
  for (const TFileTable& l_Table : FileTables())
    if (l_Table.Imports || !_Import) l_Codes << l_Table.Code;
  return l_Codes.join(u'|');
}

QString Text(const char* _Entry) { return TextBuffer().Text(QString::fromLatin1(_Entry)); }

// Reads one module table by name, silently, under RunWithProgress. A failure becomes the status of
// OperationFailed, labelled with _What.
int ReadTable(TdmMain& _Model, const QString& _Name, const QString& _What) {
  TTableReadOperation l_Read(_Model, _Name, QString(), tmSilent);
  const TOperationResult l_Result = RunWithProgress(l_Read);
  return l_Result.Succeeded() ? ceSuccess : OperationFailed(_What, l_Result);
}

int SettingsTransfer(TdmMain& _Model, TTransferType _Type, TDeviceParametersTransferMode _Mode, const QString& _What) {
  TDeviceParametersOperation l_Transfer(_Model, _Type, _Mode);
  const TOperationResult l_Result = RunWithProgress(l_Transfer);
  return l_Result.Succeeded() ? ceSuccess : OperationFailed(_What, l_Result);
}

// ---- export TABLE FILE.csv, export-holidays FILE

int PrepareExport(const QStringList& _Args, bool) {
  if (_Args.size() != 2) return PrintError(QStringLiteral("usage: export %1 FILE.csv").arg(Codes(false)));
  if (!FileTable(_Args[0], false)) return PrintError(QStringLiteral("export: no table %1; TABLE is one of %2").arg(_Args[0], Codes(false)));
  return ceSuccess;
}

int RunExport(TModuleSession&, const QStringList& _Args) {
  // PrepareExport has already validated the code, so FileTable finds an entry here.
  const TFileTable& l_Kind = *FileTable(_Args[0], false);
  const QString l_What = QStringLiteral("export ") + l_Kind.Code;
  TFileSession l_Session;
  TdmMain& l_Model = l_Session.Model();
  // Prop has no ReadName, so it is read as the whole installer-settings group; every other table
  // is read by name.
  const int l_Read = l_Kind.ReadName.isEmpty() ? SettingsTransfer(l_Model, TTRead, tmAll, l_What)
                                               : ReadTable(l_Model, l_Kind.ReadName, l_What);
  if (l_Read != ceSuccess) return l_Read;
  TMemTable& l_Table = l_Model.*l_Kind.Table;
  // App IDs are shown per user in the program; the file holds every one of them.
  if (&l_Table == &l_Model.mdAppids) l_Table.SetFiltered(false);
  // The last argument is false here, as in every file call in this file.
  if (!ExprotDatasetToCSV(l_Table, _Args[1], false)) return PrintError(l_What + QStringLiteral(": the file was not written"));
  PrintLine(QStringLiteral("OK"));
  return ceSuccess;
}

int PrepareExportHolidays(const QStringList& _Args, bool) {
  return _Args.size() == 1 ? ceSuccess : PrintError(QStringLiteral("usage: export-holidays FILE"));
}

int RunExportHolidays(TModuleSession&, const QStringList& _Args) {
  TFileSession l_Session;
  if (const int l_Read = ReadTable(l_Session.Model(), g_Holiday, QStringLiteral("export-holidays")); l_Read != ceSuccess)
    return l_Read;
  // Holidays are read as the g_Holiday table first, and then written from the scheduler storage.
  if (!ExportSchedulerStorageToCSV(_Args[0], false)) return PrintError(QStringLiteral("export-holidays: the file was not written"));
  PrintLine(QStringLiteral("OK"));
  return ceSuccess;
}

// ---- import [--migration --general-schema NAME --nonstop-schema NAME] TABLE FILE.csv

struct TImportArgs {
  QString Code;
  QString FileName;
  bool Migration = false;
  // Set only together with --migration; ParseImport refuses the two schema options otherwise.
  TMigrationShemas Shemas;
};

QString ImportUsage() {
  return QStringLiteral("usage: import [--yes] %1 FILE.csv (old user lists: import [--yes] --migration --general-schema NAME "
                        "--nonstop-schema NAME USR FILE.csv)")
      .arg(Codes(true));
}

// The arguments, or an exit status when they are wrong.
int ParseImport(const QStringList& _Args, TImportArgs* _Import) {
  QStringList l_Args = _Args;
  // Every "--migration" is removed, so the remaining count check sees only the options, TABLE and
  // FILE.
  _Import->Migration = l_Args.removeAll(c_Migration) > 0;
  // Each option takes the argument after it, and both are removed. For example, "--migration
  // --general-schema G --nonstop-schema N USR a.csv" leaves ["USR", "a.csv"].
  for (const auto& [l_Option, l_Value] : {std::pair{QStringLiteral("--general-schema"), &_Import->Shemas.DefaultShema},
                                          std::pair{QStringLiteral("--nonstop-schema"), &_Import->Shemas.NonStopShema}}) {
    const qsizetype l_At = l_Args.indexOf(l_Option);
    if (l_At < 0) continue;
    // An option given as the last argument, with no value after it, prints the usage.
    if (l_At + 1 >= l_Args.size()) return PrintError(ImportUsage());
    *l_Value = l_Args[l_At + 1];
    l_Args.remove(l_At, 2);
  }
  if (l_Args.size() != 2) return PrintError(ImportUsage());
  _Import->Code = l_Args[0];
  _Import->FileName = l_Args[1];
  if (!FileTable(_Import->Code, true))
    return PrintError(QStringLiteral("import: no table %1; TABLE is one of %2").arg(_Import->Code, Codes(true)));
  const bool l_ShemasGiven = !_Import->Shemas.DefaultShema.isEmpty() || !_Import->Shemas.NonStopShema.isEmpty();
  // A migration needs USR and both schema names; giving only one name still fails here.
  if (_Import->Migration && (_Import->Code != c_Users || _Import->Shemas.DefaultShema.isEmpty() ||
                             _Import->Shemas.NonStopShema.isEmpty()))
    return PrintError(QStringLiteral("import --migration: the old user list goes to USR with --general-schema and --nonstop-schema"));
  // Schema names without --migration are refused instead of being ignored.
  if (!_Import->Migration && l_ShemasGiven) return PrintError(ImportUsage());
  return ceSuccess;
}

// Parses again (RunImport parses too) and reads the file only so that a missing or unreadable file
// fails before the question is asked. The question for Prop replaces settings; for every other
// table it deletes records.
int PrepareImport(const QStringList& _Args, bool _Confirmed) {
  TImportArgs l_Import;
  if (const int l_Wrong = ParseImport(_Args, &l_Import); l_Wrong != ceSuccess) return l_Wrong;
  QByteArray l_Data;
  QString l_Error;
  if (!ReadRegularFile(l_Import.FileName, c_MaxCsvFileBytes, l_Data, &l_Error)) {
    PrintError(QStringLiteral("import: cannot read %1: %2; nothing was sent to the module").arg(l_Import.FileName, l_Error));
    return ceRefused;
  }
  const QString l_Question = l_Import.Code == c_Prop
                                 ? QStringLiteral("Replace the module's installer settings by those of %1?").arg(l_Import.FileName)
                                 : QStringLiteral("Delete every record of %1 in the module and import %2?").arg(l_Import.Code, l_Import.FileName);
  return ConfirmOrRefuse(QStringLiteral("import"), l_Question, _Confirmed);
}

// What the rules of the import look at, read from the module as the program holds it
// when connected: the capacity, and the schemas users refer to or the texts' keys.
int ReadImportContext(TdmMain& _Model, const TImportArgs& _Import, const QString& _What) {
  // Prop needs every installer setting, while the other tables read only in the tmHasGlobalShema
  // mode.
  if (const int l_Read = SettingsTransfer(_Model, TTRead, _Import.Code == c_Prop ? tmAll : tmHasGlobalShema, _What);
      l_Read != ceSuccess)
    return l_Read;
  // SetLevel may leave the settings row in edit; posting it makes Settings.LEVEL readable by
  // CheckBeforeImport.
  _Model.SetLevel();
  if (_Model.mdSettings.IsEditing()) _Model.mdSettings.Post();
  // User lines refer to schemas, and localization lines to texts, so those module tables are read
  // before the check.
  if (_Import.Code == c_Users) return ReadTable(_Model, g_Shema, _What);
  if (_Import.Code == QLatin1String("LOC")) return ReadTable(_Model, g_Localization, _What);
  // A schema import is refused while the module holds any user, using the program's own message
  // text.
  if (_Import.Code == QLatin1String("SCH") && GetCountOfRecords(g_User) > 0) {
    PrintError(_What + QStringLiteral(": ") + Text("pnlUsersTableNotEmptyImport"));
    return ceRefused;
  }
  return ceSuccess;
}

// Every bad line, before anything is erased: the import itself stops at the first.
int CheckBeforeImport(TdmMain& _Model, const TImportArgs& _Import) {
  QByteArray l_Data;
  // A file that cannot be read passes here; the import itself then reports it.
  if (!ReadRegularFile(_Import.FileName, c_MaxCsvFileBytes, l_Data)) return ceSuccess;  // the import reports it
  // A migration file is read with the two given schema names; any other file is read as a plain
  // table file.
  const TImportFile l_File = _Import.Migration ? ReadMigrationImport(l_Data, _Import.Shemas) : ReadTableImport(l_Data);
  QList<TImportLineError> l_Errors;
  if (l_File.Status == TImportFile::ifEncoding)
    l_Errors << TImportLineError{1, Text("pnlFileEncodingError")};
  else if (l_File.Status == TImportFile::ifUnreadable)
    l_Errors << TImportLineError{l_File.ErrorLine, l_File.Reason};
  else
    // A script gets no question: a file longer than the module holds is refused, not cut.
    l_Errors = CheckImportRows(_Import.Code, l_File, _Model, false,
                               ImportKindOf(_Import.Code, _Model.Settings.LEVEL.AsInteger()).RowLimit);
  // Every error is printed to stderr as "FILE:LINE: reason", followed by a closing line saying
  // nothing changed.
  if (l_Errors.isEmpty()) return ceSuccess;
  for (const TImportLineError& l_Error : l_Errors)
    PrintError(QStringLiteral("%1:%2: %3").arg(_Import.FileName).arg(l_Error.Line).arg(l_Error.Reason));
  PrintError(QStringLiteral("import %1: nothing was changed in the module").arg(_Import.Code));
  return ceRefused;
}

// The order matters: the context is read, every line is checked, and only then does
// ImportDatasetFromCSV run. A bad file is therefore refused before the import, which empties the
// table, is reached.
int RunImport(TModuleSession&, const QStringList& _Args) {
  TImportArgs l_Import;
  if (const int l_Wrong = ParseImport(_Args, &l_Import); l_Wrong != ceSuccess) return l_Wrong;
  const QString l_What = QStringLiteral("import ") + l_Import.Code;
  TFileSession l_Session;
  TdmMain& l_Model = l_Session.Model();
  if (const int l_Read = ReadImportContext(l_Model, l_Import, l_What); l_Read != ceSuccess) return l_Read;
  if (const int l_Bad = CheckBeforeImport(l_Model, l_Import); l_Bad != ceSuccess) return l_Bad;

  // ParseImport guarantees an importable code, so FileTable is not null here.
  TMemTable& l_Table = l_Model.*FileTable(l_Import.Code, true)->Table;
  // Filled by ImportDatasetFromCSV: a negative value is reported as the lock error, and any other
  // value is the line that failed.
  int l_ErrorPos = 0;
  const TImportResult l_Result = ImportDatasetFromCSV(l_Import.Code, l_Table, l_Import.FileName, l_Import.Shemas.DefaultShema,
                                                      l_Import.Shemas.NonStopShema, l_Import.Migration, l_ErrorPos, false);
  if (l_Result != irSuccess) {
    if (l_ErrorPos < 0) return PrintError(l_What + QStringLiteral(": ") + Text("pnlLockError"));
    // At this point the module's table has already been emptied, and the message says so.
    PrintError(QStringLiteral("%1: line %2 failed; the table was emptied in the module").arg(l_What).arg(l_ErrorPos));
    return ceUsage;
  }
  // The program takes the installer settings into its table; the module gets them as a group.
  if (l_Import.Code == c_Prop)
    if (const int l_Write = SettingsTransfer(l_Model, TTWrite, tmAll, l_What); l_Write != ceSuccess) return l_Write;
  PrintLine(QStringLiteral("OK"));
  return ceSuccess;
}

// ---- import-holidays FILE

int PrepareImportHolidays(const QStringList& _Args, bool _Confirmed) {
  if (_Args.size() != 1) return PrintError(QStringLiteral("usage: import-holidays [--yes] FILE"));
  QString l_Error;
  QByteArray l_Data;
  // An unreadable file is refused before the confirmation is asked, so nothing reaches the module.
  if (!ReadRegularFile(_Args[0], c_MaxCsvFileBytes, l_Data, &l_Error)) {
    PrintError(QStringLiteral("import-holidays: cannot read %1: %2; nothing was sent to the module").arg(_Args[0], l_Error));
    return ceRefused;
  }
  return ConfirmOrRefuse(QStringLiteral("import-holidays"),
                         QStringLiteral("Delete every holiday in the module and import %1?").arg(_Args[0]), _Confirmed);
}

int RunImportHolidays(TModuleSession&, const QStringList& _Args) {
  TFileSession l_Session;
  // Unlike the table import, holidays get no line-by-line check before the import.
  if (!ImportSchedulerStorageFromCSV(_Args[0], false))
    return PrintError(QStringLiteral("import-holidays: the holidays were not all written to the module"));
  PrintLine(QStringLiteral("OK"));
  return ceSuccess;
}
}  // namespace

// The flag is true only for the two imports, whose Prepare step asks ConfirmOrRefuse; it is false
// for both exports.
std::vector<TModuleCommandEntry> FileModuleCommands() {
  return {{"export", PrepareExport, RunExport, false},
          {"import", PrepareImport, RunImport, true},
          {"export-holidays", PrepareExportHolidays, RunExportHolidays, false},
          {"import-holidays", PrepareImportHolidays, RunImportHolidays, true}};
}
