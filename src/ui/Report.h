#pragma once
#include <QString>

#include "base/CommonTypes.h"

class TReport;
class TfrmReportDlg;
class QWidget;

// The report component of the run; each report reloads its template into it.
TReport& ReportComponent();
// The output dialog CreateReport shows (created at start-up, not owned) and the window
// brought to the front around a report; null leaves either out.
void SetReportWindows(TfrmReportDlg* _Dialog, QWidget* _MainWindow);

// Prints, previews or saves as PDF one kind of report of the data module's tables,
// asking for the output first.
void CreateReport(TReportType _ReportType);

// Asks for the PDF file to save; false when cancelled. A name without the ".pdf"
// extension gets it.
bool ShowSaveFileDialog(const QString& _ExportFilter, QString& _FileName);
