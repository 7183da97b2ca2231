/*
 * Turns a template font and an element's alignment into the Qt font and text flags, so layout
 * measurement and painting use the same settings.
 */
#include "files/report/ReportFonts.h"

#include "files/report/PreparedReport.h"

QFont MakeReportFont(const TReportFont& _Font) {
  QFont l_Font(_Font.m_Family);
  // The size is given in pixels of layout units rather than in points, so the glyphs follow the
  // painter's scale and not the device's own resolution.
  l_Font.setPixelSize(_Font.m_Size * c_UnitsPerPoint);
  l_Font.setBold(_Font.m_Bold);
  l_Font.setItalic(_Font.m_Italic);
  // Unhinted outlines measure the same at every resolution the page is painted in.
  l_Font.setHintingPreference(QFont::PreferNoHinting);
  return l_Font;
}

int ReportTextFlags(TReportAlign _Align, bool _Wrap) {
  // Text always starts at the top of its rectangle; only the horizontal alignment varies, and
  // wrapping adds Qt::TextWordWrap on top.
  int l_Flags = Qt::AlignTop;
  switch (_Align) {
    case TReportAlign::raLeft: l_Flags |= Qt::AlignLeft; break;
    case TReportAlign::raCenter: l_Flags |= Qt::AlignHCenter; break;
    case TReportAlign::raRight: l_Flags |= Qt::AlignRight; break;
  }
  return _Wrap ? (l_Flags | Qt::TextWordWrap) : l_Flags;
}
