#pragma once
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

#include "files/report/ReportTemplate.h"

// A laid-out report: what goes where on each page, in layout units (a tenth of a point).
constexpr double c_LayoutUnitsPerInch = 720;
constexpr double c_MillimetresPerInch = 25.4;
inline double MillimetresToUnits(double _Millimetres) { return _Millimetres * c_LayoutUnitsPerInch / c_MillimetresPerInch; }
// Font sizes in layout units: whole points become pixel sizes, so measuring and painting
// agree on every device.
constexpr int c_UnitsPerPoint = 10;

struct TPreparedItem {
  TReportElementKind m_Kind = TReportElementKind::rekText;
  QRectF m_Rect;
  QString m_Text;
  QImage m_Image;
  TReportFont m_Font;
  TReportAlign m_Align = TReportAlign::raLeft;
  bool m_Wrap = false;
  bool m_Frame = false;
  bool m_Shaded = false;
};

struct TPreparedPage {
  std::vector<TPreparedItem> m_Items;
};

struct TPreparedReport {
  QSizeF m_PageSizeMillimetres;
  std::vector<TPreparedPage> m_Pages;
  // The texts of one page in painting order, for checks and for finding things.
  QStringList PageTexts(int _Page) const;
};
