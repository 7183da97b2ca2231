#pragma once
#include <QFont>

#include "files/report/ReportTemplate.h"

// The font an element is measured and painted with, sized in layout units.
QFont MakeReportFont(const TReportFont& _Font);
// Qt's text flags for an element's alignment and wrapping.
int ReportTextFlags(TReportAlign _Align, bool _Wrap);
// Room left between a framed text and its frame, in layout units.
constexpr double c_TextPadding = 8;
