#pragma once
#include <QHash>
#include <QString>

#include "base/CommonTypes.h"

class TdmMain;
class TMemTable;
class TReport;

// What each report kind prints.
struct TReportKind {
  TReportType m_Type;
  const char* m_Template;   // file name in the report-template folder
  const char* m_PageName;   // the main window's page whose caption titles the report
  const char* m_PageTitle;  // that caption's built-in (Hungarian) text
  bool m_NeedsData;         // refused while its main table is empty
};

const TReportKind& ReportKind(TReportType _Type);
// The table a report kind walks through; null for the installer settings and holidays.
TMemTable* ReportMainTable(TdmMain& _Dm, TReportType _Type);
// Full path of a kind's template below the program's folder.
QString ReportTemplatePath(TReportType _Type);

// The report title: the caption of the kind's page from the main window's texts of the
// current language (section "Main" of a translation), else the built-in caption.
QString ReportTitle(TReportType _Type, const QHash<QString, QString>& _MainWindowTexts);

// Offers every report data source of the data module to the report.
void BindReportDataSources(TReport& _Report, TdmMain& _Dm);
// The captions of one kind in the current language (field labels and message texts),
// the report title in memoReportTitle, and the variables YesCaption and NoCaption. For
// the holidays the data module fills mdPrintHolidays; for the installer settings it
// marks the used report types.
void FillReportCaptions(TReport& _Report, TdmMain& _Dm, TReportType _Type, const QString& _Title);
