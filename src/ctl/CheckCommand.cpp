// "check FILE.csv": a table file checked against the program's rules without a module, each
// bad line printed with its number and reason.
#include "ctl/CheckCommand.h"

#include "base/RegularFile.h"
#include "ctl/CtlCommand.h"
#include "ctl/CtlDataModule.h"
#include "files/BackupCheck.h"
#include "files/CsvText.h"
#include "files/ImportFile.h"
#include "files/TableCsv.h"
#include "files/Zip.h"
#include "model/MainDM.h"

namespace {
// Printed after "usage: " for every argument error in RunCheck. The CSV form and the ZIP form take
// different options, and RunCheck refuses any option the ZIP form does not take.
const QString c_CheckUsage = QStringLiteral(
    "check [--table USR|SCH|TCN|LOC|APP|Prop] [--users 20|1000] [--schemas SCHEMAS.csv]\n"
    "  [--migration --general-schema NAME --nonstop-schema NAME] FILE.csv\n"
    "  (a backup archive: check [--users 20|1000] FILE.zip)");
// These are the only two values --users accepts. Only "20" selects ml20Users; "1000", and leaving
// --users out, both select ml1000Users.
constexpr int c_SmallModuleUsers = 20;
constexpr int c_LargeModuleUsers = 1000;

// Each code listed by CheckableTableCodes has a branch here and gets the matching table of _Model;
// any other code gives nullptr.
TMemTable* TableOfCode(TdmMain& _Model, const QString& _Code) {
  if (_Code == QLatin1String("USR")) return &_Model.mdUser;
  if (_Code == QLatin1String("SCH")) return &_Model.mdShemas;
  if (_Code == QLatin1String("TCN")) return &_Model.mdGlobalShemas;
  if (_Code == QLatin1String("LOC")) return &_Model.mdLocalization;
  if (_Code == QLatin1String("APP")) return &_Model.mdAppids;
  if (_Code == QLatin1String("Prop")) return &_Model.mdDeviceSettings;
  return nullptr;
}

// The schema names the lines of a user file refer to ("name,name,").
QStringList ReferencedShemas(const QString& _FileName, const TTableCheckOptions& _Options) {
  // In migration the lines map onto the two schemas named on the command line, so only those two
  // must exist and the file is not read.
  if (_Options.Migration) return {_Options.Shemas.DefaultShema, _Options.Shemas.NonStopShema};
  QByteArray l_Data;
  // An unreadable file yields an empty list, so no schemas are added for it.
  if (!ReadRegularFile(_FileName, c_MaxCsvFileBytes, l_Data)) return {};
  const TImportFile l_File = ReadTableImport(l_Data);
  const qsizetype l_Column = l_File.FieldList.indexOf(QStringLiteral("SHEMA_CAPTION"));
  QStringList l_Names;
  if (l_Column < 0) return l_Names;
  // Each cell holds a comma list. Empty pieces are dropped, and a name is kept once, compared
  // case-insensitively. For example, the cells "A,a," and "a" add the single name "A".
  for (const QStringList& l_Row : l_File.Rows)
    for (const QString& l_Name : l_Row.value(l_Column).split(QLatin1Char(','), Qt::SkipEmptyParts))
      if (!l_Names.contains(l_Name, Qt::CaseInsensitive)) l_Names << l_Name;
  return l_Names;
}

// Appends one SCH row per name so that users referring to it pass the check. Empty names are
// skipped, and a row the table refuses to post is cancelled so the next Append starts from a clean
// state.
void AddShemas(TdmMain& _Model, const QStringList& _Names) {
  for (const QString& l_Name : _Names) {
    if (l_Name.isEmpty()) continue;
    _Model.mdShemas.Append();
    _Model.Shemas.NAME.SetAsString(l_Name);
    if (!_Model.mdShemas.Post()) _Model.mdShemas.Cancel();
  }
}

// The archive path is chosen by the ending alone: "B.ZIP" counts as an archive, "b.zip.csv" does
// not.
bool IsArchiveName(const QString& _FileName) { return _FileName.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive); }

// Every line of the members a restore of _FileName would import that it would refuse,
// printed "FILE.zip:MEMBER:LINE: reason"; the capacity level stands for the module's.
int CheckArchive(const QString& _FileName, int _Level) {
  TExtractedFiles l_Files;
  QString l_Error;
  // A failed extraction is reported through ReportCheckedFile as a line-1 error of the archive
  // itself. It prints "FILE.zip:1: reason" and returns ceRefused.
  if (!ExtractZipFile(_FileName, l_Files, &l_Error)) return ReportCheckedFile(_FileName, {{1, l_Error}});
  TdmMain l_Model;
  // PrepareDataModule marks the settings row as connected. The row is then edited back to not
  // connected and given the requested level before any member is checked.
  PrepareDataModule(l_Model);
  l_Model.mdSettings.Edit();
  l_Model.Settings.CONNECTED.SetAsBoolean(false);
  l_Model.Settings.LEVEL.SetAsInteger(_Level);
  l_Model.mdSettings.Post();
  const QList<TBackupLineError> l_Errors = CheckBackupMembers(l_Model, l_Files);
  for (const TBackupLineError& l_Bad : l_Errors)
    PrintLine(QStringLiteral("%1:%2:%3: %4").arg(_FileName, l_Bad.Member).arg(l_Bad.Line).arg(l_Bad.Reason));
  // A single refused line makes the status ceRefused; "OK" is printed only when no line was
  // refused.
  if (!l_Errors.isEmpty()) return ceRefused;
  PrintLine(_FileName + QStringLiteral(": OK"));
  return ceSuccess;
}

// Takes "--NAME VALUE" out of _Args; false when the value is missing.
bool TakeOption(QStringList& _Args, const QString& _Name, QString* _Value) {
  const qsizetype l_At = _Args.indexOf(_Name);
  // A missing option is not an error and leaves *_Value as it was.
  if (l_At < 0) return true;
  // An option name given as the last argument has no value. It returns false, which RunCheck turns
  // into the usage message.
  if (l_At + 1 >= _Args.size()) return false;
  *_Value = _Args[l_At + 1];
  // The name and its value are both removed, so once every option has been taken only the file
  // name should remain.
  _Args.remove(l_At, 2);
  return true;
}

int RunCheck(const QStringList& _Arguments) {
  QStringList l_Args = _Arguments;
  QString l_Code, l_Users, l_ShemaFile;
  TTableCheckOptions l_Options;
  // removeAll drops every "--migration", so giving it twice is the same as giving it once.
  l_Options.Migration = l_Args.removeAll(QStringLiteral("--migration")) > 0;
  // After each option is taken out, exactly one argument must remain, and it must not start with
  // "--". For example, "--table USR a.csv" leaves ["a.csv"], while "--foo a.csv" leaves two
  // arguments and prints the usage.
  if (!TakeOption(l_Args, QStringLiteral("--table"), &l_Code) || !TakeOption(l_Args, QStringLiteral("--users"), &l_Users) ||
      !TakeOption(l_Args, QStringLiteral("--schemas"), &l_ShemaFile) ||
      !TakeOption(l_Args, QStringLiteral("--general-schema"), &l_Options.Shemas.DefaultShema) ||
      !TakeOption(l_Args, QStringLiteral("--nonstop-schema"), &l_Options.Shemas.NonStopShema) || l_Args.size() != 1 ||
      l_Args[0].startsWith(QLatin1String("--")))
    return PrintError(QStringLiteral("usage: ") + c_CheckUsage);
  if (!l_Users.isEmpty() && l_Users != QString::number(c_SmallModuleUsers) && l_Users != QString::number(c_LargeModuleUsers))
    return PrintError(QStringLiteral("check: --users is 20 or 1000"));
  // An empty --users falls through to ml1000Users, the same as the default of
  // TTableCheckOptions::Level.
  l_Options.Level = l_Users == QString::number(c_SmallModuleUsers) ? ml20Users : ml1000Users;
  const QString& l_FileName = l_Args[0];
  if (IsArchiveName(l_FileName)) {
    if (l_Options.Migration || !l_Code.isEmpty() || !l_ShemaFile.isEmpty())
      return PrintError(QStringLiteral("check FILE.zip: a backup archive takes --users only"));
    return CheckArchive(l_FileName, l_Options.Level);
  }
  // Migration always checks a user list. Both schema names must be given, and then the code is
  // forced to USR.
  if (l_Options.Migration) {
    if (l_Options.Shemas.DefaultShema.isEmpty() || l_Options.Shemas.NonStopShema.isEmpty())
      return PrintError(QStringLiteral("check --migration: give --general-schema and --nonstop-schema"));
    if (!l_Code.isEmpty() && l_Code != QLatin1String("USR"))
      return PrintError(QStringLiteral("check --migration: the old version's file is a user list (USR)"));
    l_Code = QStringLiteral("USR");
  }
  // --schemas supplies the module's schema names in place of those CheckTableFile would otherwise
  // gather from the user file.
  if (!l_ShemaFile.isEmpty()) {
    QString l_Error;
    if (!ReadShemaNames(l_ShemaFile, &l_Options.ShemaNames, &l_Error))
      return PrintError(QStringLiteral("check: cannot read the schemas of %1: %2").arg(l_ShemaFile, l_Error));
    l_Options.ShemasGiven = true;
  }
  // Without --table, the code is found by matching the file's header against the header of each
  // table.
  if (l_Code.isEmpty()) {
    QByteArray l_Data;
    QString l_Error;
    if (!ReadRegularFile(l_FileName, c_MaxCsvFileBytes, l_Data, &l_Error))
      return ReportCheckedFile(l_FileName, {{1, QStringLiteral("cannot read the file: ") + l_Error}});
    l_Code = TableCodeOfFile(l_Data);
    if (l_Code.isEmpty())
      return ReportCheckedFile(l_FileName, {{1, QStringLiteral("the header is no table's; give --table")}});
  }
  // This rejects a --table value that is not a known code; a code found from the header always
  // passes.
  if (!CheckableTableCodes().contains(l_Code))
    return PrintError(QStringLiteral("check: no table %1; --table is one of %2").arg(l_Code, CheckableTableCodes().join(u'|')));
  return ReportCheckedFile(l_FileName, CheckTableFile(l_Code, l_FileName, l_Options));
}
}  // namespace

// Built once, on the first call. TableCodeOfFile tries the headers in this order, and the first
// match wins.
const QStringList& CheckableTableCodes() {
  static const QStringList s_Codes{QStringLiteral("USR"), QStringLiteral("SCH"), QStringLiteral("TCN"),
                                   QStringLiteral("LOC"), QStringLiteral("APP"), QStringLiteral("Prop")};
  return s_Codes;
}

QString TableCodeOfFile(const QByteArray& _Data) {
  const TImportFile l_File = ReadTableImport(_Data);
  // With no header fields no table can match, so an empty code is returned at once.
  if (l_File.FieldList.isEmpty()) return {};
  // A fresh module is used only for its column layouts; its rows play no part.
  TdmMain l_Model;
  for (const QString& l_Code : CheckableTableCodes())
    if (CsvHeaderNames(l_Model, *TableOfCode(l_Model, l_Code)) == l_File.FieldList) return l_Code;
  return {};
}

QList<TImportLineError> CheckTableFile(const QString& _TableCode, const QString& _FileName,
                                       const TTableCheckOptions& _Options) {
  TdmMain l_Model;
  // Every table is opened so the rules can look into any of them. The settings row gets only the
  // level, so the row limits follow the --users choice.
  for (TMemTable* l_Table : l_Model.Tables())
    if (!l_Table->Active()) l_Table->Open();
  l_Model.mdSettings.Append();
  l_Model.Settings.LEVEL.SetAsInteger(_Options.Level);
  l_Model.mdSettings.Post();
  // For a user file, the schemas its lines refer to are added first: those from --schemas when
  // given, otherwise those the file itself names.
  if (_TableCode == QLatin1String("USR"))
    AddShemas(l_Model, _Options.ShemasGiven ? _Options.ShemaNames : ReferencedShemas(_FileName, _Options));
  // Localization lines are checked against the texts that InitLocalization fills in.
  if (_TableCode == QLatin1String("LOC")) l_Model.InitLocalization();
  return CheckImportFile(_TableCode, _FileName, l_Model, _Options.Migration, _Options.Shemas);
}

// Used by both the table path and the archive path. When there are no errors, it prints "NAME:
// OK".
int ReportCheckedFile(const QString& _ShownName, const QList<TImportLineError>& _Errors) {
  for (const TImportLineError& l_Error : _Errors)
    PrintLine(QStringLiteral("%1:%2: %3").arg(_ShownName).arg(l_Error.Line).arg(l_Error.Reason));
  if (!_Errors.isEmpty()) return ceRefused;
  PrintLine(_ShownName + QStringLiteral(": OK"));
  return ceSuccess;
}

bool ReadShemaNames(const QString& _FileName, QStringList* _Names, QString* _Error) {
  QByteArray l_Data;
  if (!ReadRegularFile(_FileName, c_MaxCsvFileBytes, l_Data, _Error)) return false;
  const TImportFile l_File = ReadTableImport(l_Data);
  const qsizetype l_Column = l_File.FieldList.indexOf(QStringLiteral("NAME"));
  // A status other than ifOk, or a missing NAME column, gives a single error message.
  if (l_File.Status != TImportFile::ifOk || l_Column < 0) {
    *_Error = QStringLiteral("no schema table file");
    return false;
  }
  // Each row's NAME cell is appended to *_Names, which is not cleared first. A row too short to
  // reach the column adds an empty name, which AddShemas skips.
  for (const QStringList& l_Row : l_File.Rows) *_Names << l_Row.value(l_Column);
  return true;
}

// One command serves both forms; RunCheck chooses the archive path by the ".zip" ending.
std::vector<TCtlCommand> CheckCommands() {
  return {{"check",
           "check [--table CODE] [--users 20|1000] [--schemas SCHEMAS.csv] [--migration --general-schema NAME "
           "--nonstop-schema NAME] FILE.csv\n"
           "                        every line of a table file an import would refuse, without a module;\n"
           "                        check [--users 20|1000] FILE.zip: every line of a backup a restore would refuse",
           RunCheck}};
}
