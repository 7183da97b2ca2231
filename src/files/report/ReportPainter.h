#pragma once
#include <QString>

#include "files/report/PreparedReport.h"

class QPagedPaintDevice;
class QPainter;

// Paints a laid-out report page by page onto a paged device (a PDF writer, a printer):
// the device gets the report's page size without margins of its own. False when the
// device cannot be painted on.
bool PaintReport(const TPreparedReport& _Report, QPagedPaintDevice& _Device);
// One page onto a painter already scaled to layout units.
void PaintReportPage(QPainter& _Painter, const TPreparedPage& _Page);
// The report as a PDF file, written whole or not at all; _Title names the document.
bool ExportReportToPdf(const TPreparedReport& _Report, const QString& _Path, const QString& _Title, QString& _Error);
