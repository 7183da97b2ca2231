/*
 * Maps each report type to its template file, main-window page name, built-in caption and main
 * table, and builds template paths and titles from these. Every lookup goes through the c_Kinds
 * table by type.
 */
#include "files/report/ReportKinds.h"

#include <QDir>

#include "base/ProgramPaths.h"
#include "files/report/ReportEngine.h"
#include "model/MainDM.h"

namespace {
// One entry per report type; m_NeedsData is set only for the event log, schemas and users.
const TReportKind c_Kinds[] = {
    {rtEventLog, "EventLog.fr3", "tsEventLog", "Eseménynapló", true},
    {rtShema, "Shemas.fr3", "tsShemas", "Belépési sémák", true},
    {rtUser, "Users.fr3", "tsUsers", "Felhasználók", true},
    {rtDeviceSettings, "Settings.fr3", "tsDeviceSettings", "Telepítői beállítások", false},
    {rtGlobalShema, "Timer.fr3", "tsTimers", "Időzített vezérlés", false},
    {rtHoliday, "Holidays.fr3", "tsHolidays", "Ünnepnapok", false},
    {rtLocalization, "Localization.fr3", "tsCustomization", "Személyre szabás", false},
};
}  // namespace

const TReportKind& ReportKind(TReportType _Type) {
  for (const TReportKind& l_Kind : c_Kinds)
    if (l_Kind.m_Type == _Type) return l_Kind;
  // A type missing from the table falls back to the first entry, the event log, so callers always
  // get a kind.
  return c_Kinds[0];
}

TMemTable* ReportMainTable(TdmMain& _Dm, TReportType _Type) {
  switch (_Type) {
    case rtEventLog: return &_Dm.mdEventLog;
    case rtShema: return &_Dm.mdShemas;
    case rtUser: return &_Dm.mdUser;
    case rtGlobalShema: return &_Dm.mdGlobalShemas;
    case rtLocalization: return &_Dm.mdLocalization;
    // The installer settings and the holidays have no main table, so null is returned for them.
    case rtDeviceSettings:
    case rtHoliday: break;
  }
  return nullptr;
}

QString ReportTemplatePath(TReportType _Type) {
  return QDir::toNativeSeparators(
      QDir(TProgramPaths::ReportTemplatesFolder()).filePath(QString::fromLatin1(ReportKind(_Type).m_Template)));
}

void BindReportDataSources(TReport& _Report, TdmMain& _Dm) {
  // Each source the data module lists is handed to the report under its own name.
  for (const TReportDataSource& l_Source : _Dm.ReportDataSources()) _Report.SetDataSource(l_Source.m_Name, l_Source.m_Table);
}

QString ReportTitle(TReportType _Type, const QHash<QString, QString>& _MainWindowTexts) {
  const TReportKind& l_Kind = ReportKind(_Type);
  const QString l_Title = _MainWindowTexts.value(QString::fromLatin1(l_Kind.m_PageName));
  // A caption that is absent or empty in the translation falls back to the built-in text.
  return l_Title.isEmpty() ? QString::fromUtf8(l_Kind.m_PageTitle) : l_Title;
}
