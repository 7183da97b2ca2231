#pragma once
#include <QString>

#include "files/report/PreparedReport.h"
#include "files/report/ReportExpression.h"
#include "files/report/ReportTemplate.h"

// Lays a template out over its data: the title, then each band in order (a data band
// once per row of its source), the page header at the top and the page footer at the
// bottom of every page. A row never splits: one that does not fit the rest of a page
// goes to the next. Texts marked "wrap" break into lines and make their row taller.
// False with the reason (file and line of the element) when a text names an unknown
// source, field or variable.
bool LayOutReport(const TReportTemplate& _Template, const TReportContext& _Context, TPreparedReport& _Report,
                  QString& _Error);
