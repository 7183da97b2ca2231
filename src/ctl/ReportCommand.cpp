// "report KIND FILE.pdf [--lang hu|en]": the module's data read as the program reads it,
// printed by the program's report engine and templates into a PDF file.
#include <QFileInfo>

#include "base/ProgramPaths.h"
#include "ctl/ArchiveTables.h"
#include "ctl/CtlCommand.h"
#include "ctl/CtlDataModule.h"
#include "ctl/ModuleSession.h"
#include "files/report/ReportEngine.h"
#include "files/report/ReportKinds.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "model/Translation.h"
#include "transfer/DeviceParameters.h"
#include "transfer/OperationResult.h"

namespace {
// The command word; NeedsGuiApplication compares the command-line word it finds against this too.
const char* const c_Report = "report";
const QString c_Lang = QStringLiteral("--lang");
const QString c_Usage = QStringLiteral("usage: report [--from BACKUP.zip] KIND FILE.pdf [--lang hu|en], KIND one of "
                                       "USER, SCHEMAS, FSCH, HOL, LOG, TRANSL, SETTINGS");

// One report KIND. m_Name is the word accepted on the command line, and m_Type picks the template
// and the title. m_Tables and m_Members say what ReadData or LoadArchiveTables fill before
// printing.
struct TReportCommandKind {
  const char* m_Name;
  TReportType m_Type;
  // The module tables read first, in order: users name their access schemas.
  std::vector<const char*> m_Tables;
  // The same from a backup archive.
  std::vector<TBackupKind> m_Members;
};

// SETTINGS lists no tables because ReadData reads it through the group transfer instead. Its
// archive member is still needed when the report is made from a backup.
const TReportCommandKind c_Kinds[] = {
    {"USER", rtUser, {"SCHEMAS", "USER"}, {bkShemas, bkUsers}},
    {"SCHEMAS", rtShema, {"SCHEMAS"}, {bkShemas}},
    {"FSCH", rtGlobalShema, {"FSCH"}, {bkTimings}},
    {"HOL", rtHoliday, {"HOL"}, {bkHolidays}},
    {"LOG", rtEventLog, {"LOG"}, {bkEvents}},
    {"TRANSL", rtLocalization, {"TRANSL"}, {bkCustomization}},
    {"SETTINGS", rtDeviceSettings, {}, {bkSettings}},
};

// The match is exact and case-sensitive, so "user" yields nullptr and ParseArguments refuses the
// line.
const TReportCommandKind* FindKind(const QString& _Name) {
  for (const TReportCommandKind& l_Kind : c_Kinds)
    if (_Name == QLatin1String(l_Kind.m_Name)) return &l_Kind;
  return nullptr;
}

struct TReportArguments {
  const TReportCommandKind* m_Kind = nullptr;
  QString m_File;
  int m_Language = TTranslation::DefaultLanguage;
};

// Only "KIND FILE" (2 arguments) or "KIND FILE --lang X" (4 arguments) passes; 3 arguments are
// refused. A FILE starting with '-' is refused so that an option is never taken as the PDF name.
// "hu" keeps the default language.
bool ParseArguments(const QStringList& _Args, TReportArguments& _Parsed) {
  if (_Args.size() != 2 && _Args.size() != 4) return false;
  _Parsed.m_Kind = FindKind(_Args[0]);
  _Parsed.m_File = _Args[1];
  if (_Parsed.m_Kind == nullptr || _Parsed.m_File.isEmpty() || _Parsed.m_File.startsWith(QLatin1Char('-'))) return false;
  if (_Args.size() == 4) {
    if (_Args[2] != c_Lang) return false;
    if (_Args[3] == QLatin1String("hu"))
      _Parsed.m_Language = TTranslation::DefaultLanguage;
    else if (_Args[3] == QLatin1String("en"))
      _Parsed.m_Language = TTranslation::EnglishLanguage;
    else
      return false;
  }
  return true;
}

// Checks the arguments before any connection is made, so a usage error needs no module. The parsed
// result is thrown away, and RunReport parses the arguments again.
int PrepareReport(const QStringList& _Args, bool) {
  TReportArguments l_Parsed;
  return ParseArguments(_Args, l_Parsed) ? ceSuccess : PrintError(c_Usage);
}

// l_What prefixes every error, e.g. "report USER". The tables are read in m_Tables order, and the
// first non-success exit code is returned unchanged.
int ReadData(TdmMain& _Dm, const TReportCommandKind& _Kind) {
  const QString l_What = QStringLiteral("report ") + QLatin1String(_Kind.m_Name);
  if (_Kind.m_Type == rtDeviceSettings) {
    TDeviceParametersOperation l_Read(_Dm, TTRead, tmAll);
    const TOperationResult l_Result = RunWithProgress(l_Read);
    return l_Result.Succeeded() ? ceSuccess : OperationFailed(l_What, l_Result);
  }
  for (const char* l_Table : _Kind.m_Tables)
    if (const int l_Exit = ReadModuleTable(_Dm, QLatin1String(l_Table), l_What); l_Exit != ceSuccess) return l_Exit;
  return ceSuccess;
}

// The texts of the language: messages, field labels, lookup lists and the page title.
QString ApplyReportLanguage(TdmMain& _Dm, int _Language, TReportType _Type) {
  const QString l_Folder = TProgramPaths::LocalizationFolder();
  ApplyLanguage(TextBuffer(), l_Folder, _Language);
  TTranslation l_Translation;
  l_Translation.LoadLanguage(l_Folder, _Language);
  _Dm.LocalizeFieldLabels(l_Translation.Section(TTranslation::FieldLabelsSection));
  _Dm.LocalizeLookups();
  return ReportTitle(_Type, l_Translation.Section(QStringLiteral("Main")));
}

// Prints what _Dm holds.
int Render(TdmMain& _Dm, const TReportArguments& _Parsed) {
  const TReportType l_Type = _Parsed.m_Kind->m_Type;
  // The language is applied before anything else, so the "template not found" text taken from
  // TextBuffer below is already in the chosen language.
  const QString l_Title = ApplyReportLanguage(_Dm, _Parsed.m_Language, l_Type);
  const QString l_Template = ReportTemplatePath(l_Type);
  if (!QFileInfo(l_Template).isFile())
    return PrintError(FillPlaceholders(TextBuffer().Text(QStringLiteral("pnlReportTemplateNotFound")), {l_Template}));
  TReport l_Report;
  BindReportDataSources(l_Report, _Dm);
  if (!l_Report.LoadFromFile(l_Template)) return PrintError(l_Report.LastError());
  FillReportCaptions(l_Report, _Dm, l_Type, l_Title);
  // Because of the short-circuit, the PDF is not exported if preparation fails. Either failure is
  // reported through LastError.
  if (!l_Report.PrepareReport() || !l_Report.ExportToPdf(_Parsed.m_File)) return PrintError(l_Report.LastError());
  PrintLine(QStringLiteral("%1 pages written to %2").arg(l_Report.Prepared().m_Pages.size()).arg(_Parsed.m_File));
  return ceSuccess;
}

// Parses again, fills a fresh data module from the connected module, then renders it.
int RunReport(TModuleSession&, const QStringList& _Args) {
  TReportArguments l_Parsed;
  if (!ParseArguments(_Args, l_Parsed)) return PrintError(c_Usage);
  TdmMain l_Dm;
  PrepareDataModule(l_Dm);
  if (const int l_Exit = ReadData(l_Dm, *l_Parsed.m_Kind); l_Exit != ceSuccess) return l_Exit;
  return Render(l_Dm, l_Parsed);
}
}  // namespace

// _Args[0] is the archive and the rest is the usual KIND FILE [--lang]. For example, "b.zip USER
// u.pdf" reads the archive b.zip and prints USER to u.pdf. An empty list is refused before
// _Args[0] is touched.
int RunReportFromArchive(const QStringList& _Args) {
  TReportArguments l_Parsed;
  if (_Args.isEmpty() || !ParseArguments(_Args.mid(1), l_Parsed)) return PrintError(c_Usage);
  TdmMain l_Dm;
  PrepareDataModule(l_Dm);
  // No module: the loaders only fill the tables. The archive does not say how many users
  // the module holds: the largest module's limit.
  l_Dm.mdSettings.Edit();
  l_Dm.Settings.CONNECTED.SetAsBoolean(false);
  l_Dm.Settings.LEVEL.SetAsInteger(ml1000Users);
  l_Dm.mdSettings.Post();
  QString l_Error;
  // Only the kind's members are loaded, in order. USER, for example, loads the schemas before the
  // users.
  if (!LoadArchiveTables(l_Dm, _Args[0], l_Parsed.m_Kind->m_Members, &l_Error))
    return PrintError(QStringLiteral("report from ") + _Args[0] + QStringLiteral(": ") + l_Error);
  return Render(l_Dm, l_Parsed);
}

std::vector<TModuleCommandEntry> ReportModuleCommands() { return {{c_Report, PrepareReport, RunReport, false}}; }

// Returns true only when the module command found at the computed position is "report". For
// example, "--relay HOST --device 7 report ..." starts at 2, skips the --device pair to reach 4,
// and finds "report".
bool NeedsGuiApplication(const QStringList& _Args) {
  // The module command stands first over USB, after "--sim MODULE.json", or after the
  // relay's address and its "--device ID" and "--user NAME" pairs.
  qsizetype l_At = 0;
  if (!_Args.isEmpty() && _Args[0] == QLatin1String("--sim")) {
    l_At = 2;
  } else if (!_Args.isEmpty() && _Args[0].startsWith(QLatin1String("--relay"))) {
    // A bare "--relay" takes the next argument as its address, so the search starts at 2. Any
    // other argument beginning with "--relay" starts it at 1.
    l_At = _Args[0] == QLatin1String("--relay") ? 2 : 1;
    // l_At + 1 < size requires the pair's value to exist. A trailing "--device" with no value is
    // left as the command word and fails the comparison.
    while (l_At + 1 < _Args.size() && (_Args[l_At] == QLatin1String("--device") || _Args[l_At] == QLatin1String("--user")))
      l_At += 2;
  }
  // The bounds check covers a bare "--sim" or "--relay", where l_At lies past the end.
  return l_At < _Args.size() && _Args[l_At] == QLatin1String(c_Report);
}
