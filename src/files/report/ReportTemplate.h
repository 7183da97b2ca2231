#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// A report layout as read from a template file (format: docs/REPORT-TEMPLATES.md).
// Lengths are millimetres, font sizes points.

enum class TReportAlign { raLeft, raCenter, raRight };
enum class TReportElementKind { rekText, rekImage, rekLine, rekFrame };
enum class TReportBandKind { rbTitle, rbPageHeader, rbData, rbSummary, rbPageFooter };

struct TReportFont {
  QString m_Family;
  int m_Size = 0;  // whole points
  bool m_Bold = false;
  bool m_Italic = false;
};

struct TReportElement {
  TReportElementKind m_Kind = TReportElementKind::rekText;
  QString m_Name;  // component name; may be empty
  int m_Line = 0;  // where the template file defines it, for errors
  double m_X = 0, m_Y = 0, m_Width = 0, m_Height = 0;
  QString m_Text;           // literal text with [expressions]; images: the picture field
  QString m_DisplayFormat;  // numeric display format ("#0 ms"); empty: as the value reads
  QString m_File;           // images: a picture below the program's Resources folder
  TReportFont m_Font;
  TReportAlign m_Align = TReportAlign::raLeft;
  bool m_Wrap = false;   // long text wraps and the row grows
  bool m_Frame = false;  // a thin frame around the element
  bool m_Shaded = false;
};

struct TReportBand {
  TReportBandKind m_Kind = TReportBandKind::rbTitle;
  QString m_DataSource;  // data bands: the "frds..." source repeated per row
  double m_Height = 0;
  std::vector<TReportElement> m_Elements;
};

struct TReportTemplate {
  QString m_FileName;
  double m_PageWidth = 210, m_PageHeight = 297;  // A4 portrait
  double m_MarginLeft = 10, m_MarginTop = 10, m_MarginRight = 10, m_MarginBottom = 10;
  TReportFont m_Font{QStringLiteral("DejaVu Sans"), 9, false, false};
  QStringList m_Variables;  // declared string variables, in file order
  std::vector<TReportBand> m_Bands;

  const TReportBand* PageHeader() const;
  const TReportBand* PageFooter() const;
  // Every element of that component name, or null.
  TReportElement* FindElement(const QString& _Name);
};

// Bounds of a template file; anything beyond them is refused with an error.
constexpr qint64 c_MaxTemplateBytes = 512 * 1024;
constexpr int c_MaxTemplateLineLength = 4096;
constexpr int c_MaxTemplateElements = 4000;
constexpr int c_MaxTemplateVariables = 200;
constexpr double c_MaxPageLength = 2000;  // millimetres
constexpr int c_MinFontSize = 4;
constexpr int c_MaxFontSize = 72;

// Reads a template; on failure returns false and _Error names the file and line
// ("Users.fr3:12: unknown attribute 'hieght'").
bool LoadReportTemplate(const QString& _Path, TReportTemplate& _Template, QString& _Error);
// The same from text already read; _FileName only names it in errors.
bool ParseReportTemplate(const QByteArray& _Text, const QString& _FileName, TReportTemplate& _Template,
                         QString& _Error);
