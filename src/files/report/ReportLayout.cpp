/*
 * Lays a parsed template over its data and produces prepared pages of positioned items.
 * TLayout::Run first plans every band: it compiles texts, resolves data sources and loads
 * pictures, so a bad reference fails before anything is placed. It then walks the body bands in
 * template order and places each one at a cursor that runs down the page, breaking pages and
 * adding header and footer as it goes. Page numbers are filled in last, once the page count is
 * known. TLayout holds references to the template, context and report, so these must outlive Run.
 */
#include "files/report/ReportLayout.h"

#include <QFontMetricsF>
#include <QHash>
#include <algorithm>

#include "base/ProgramPaths.h"
#include "base/RegularFile.h"
#include "files/report/ReportFonts.h"
#include "model/MemTable.h"

QStringList TPreparedReport::PageTexts(int _Page) const {
  QStringList l_Texts;
  // A page index outside the prepared pages gives an empty list.
  if (_Page < 0 || _Page >= static_cast<int>(m_Pages.size())) return l_Texts;
  for (const TPreparedItem& l_Item : m_Pages[_Page].m_Items)
    if (l_Item.m_Kind == TReportElementKind::rekText) l_Texts << l_Item.m_Text;
  return l_Texts;
}

namespace {
// Upper limit for a picture file read from the resources, 8 MiB.
constexpr qint64 c_MaxPictureBytes = 8 * 1024 * 1024;

// An element ready to be placed: its compiled text and its measures in layout units.
struct TElementPlan {
  const TReportElement* m_Element = nullptr;
  TReportText m_Text;
  QRectF m_Rect;  // relative to its band
  // Picture read from the element's file, used when the row's field gives no picture.
  QImage m_FileImage;
  // Field whose bytes are tried first on each row; it stays unset when the element names no field.
  TMemField m_ImageField;
};

struct TBandPlan {
  const TReportBand* m_Band = nullptr;
  double m_Height = 0;
  std::vector<TElementPlan> m_Elements;
  TMemTable* m_Source = nullptr;
};

// Empty bytes, or bytes Qt cannot decode, leave a null image.
QImage PictureFrom(const QByteArray& _Bytes) {
  QImage l_Image;
  if (!_Bytes.isEmpty()) l_Image.loadFromData(_Bytes);
  return l_Image;
}

class TLayout {
public:
  TLayout(const TReportTemplate& _Template, const TReportContext& _Context, TPreparedReport& _Report)
      : m_Template(_Template), m_Context(_Context), m_Report(_Report) {}

  bool Run(QString& _Error) {
    // The report is reset first, so a second run does not append to the pages of the first.
    m_Report = TPreparedReport();
    m_Report.m_PageSizeMillimetres = QSizeF(m_Template.m_PageWidth, m_Template.m_PageHeight);
    m_Left = MillimetresToUnits(m_Template.m_MarginLeft);
    m_Top = MillimetresToUnits(m_Template.m_MarginTop);
    // m_Bottom is the y of the bottom margin measured from the page top, and m_Width is the width
    // between the side margins.
    m_Bottom = MillimetresToUnits(m_Template.m_PageHeight - m_Template.m_MarginBottom);
    m_Width = MillimetresToUnits(m_Template.m_PageWidth - m_Template.m_MarginLeft - m_Template.m_MarginRight);
    for (const TReportBand& l_Band : m_Template.m_Bands) {
      TBandPlan l_Plan;
      if (!Plan(l_Band, l_Plan, _Error)) return false;
      // Page header and footer are kept apart; every other band (title, data, summary) stays in
      // m_Body in template order.
      if (l_Band.m_Kind == TReportBandKind::rbPageHeader)
        m_Header = std::move(l_Plan);
      else if (l_Band.m_Kind == TReportBandKind::rbPageFooter)
        m_Footer = std::move(l_Plan);
      else
        m_Body.push_back(std::move(l_Plan));
    }
    // The footer's height is reserved above the bottom margin: with a 297 mm page, a 10 mm bottom
    // margin and a 10 mm footer, the body ends at 277 mm.
    m_BodyBottom = m_Bottom - (m_Footer.m_Band ? m_Footer.m_Height : 0);
    // The report title comes first on the first page, above the page header.
    NewPage(false);
    for (TBandPlan& l_Plan : m_Body) {
      // A band without a source, such as a title or summary, is placed exactly once.
      if (!l_Plan.m_Source) {
        Place(l_Plan);
        continue;
      }
      TMemTable& l_Table = *l_Plan.m_Source;
      // An inactive table skips its band without an error.
      if (!l_Table.Active()) continue;
      // The table's cursor is moved row by row because field references read the source's current
      // row; after the loop the table stands at its end.
      for (l_Table.First(); !l_Table.Eof(); l_Table.Next()) Place(l_Plan);
    }
    // The last page gets its footer here; page marks can only be resolved after this, when the
    // page count is final.
    FinishPage();
    ResolvePageMarks();
    return true;
  }

private:
  bool Plan(const TReportBand& _Band, TBandPlan& _Plan, QString& _Error) {
    _Plan.m_Band = &_Band;
    _Plan.m_Height = MillimetresToUnits(_Band.m_Height);
    if (_Band.m_Kind == TReportBandKind::rbData) {
      // An unknown name gives null from the hash, which is reported as an error.
      _Plan.m_Source = m_Context.m_Sources.value(_Band.m_DataSource);
      if (!_Plan.m_Source) {
        _Error = QStringLiteral("%1: unknown data source '%2'").arg(m_Template.m_FileName, _Band.m_DataSource);
        return false;
      }
    }
    for (const TReportElement& l_Element : _Band.m_Elements) {
      TElementPlan l_Plan;
      l_Plan.m_Element = &l_Element;
      l_Plan.m_Rect = QRectF(MillimetresToUnits(l_Element.m_X), MillimetresToUnits(l_Element.m_Y),
                             MillimetresToUnits(l_Element.m_Width), MillimetresToUnits(l_Element.m_Height));
      QString l_Error;
      if (l_Element.m_Kind == TReportElementKind::rekText) {
        // Compile's result is not tested here: a failure shows up as a non-empty l_Error and is
        // reported below.
        l_Plan.m_Text.Compile(l_Element.m_Text, m_Context, l_Error);
      } else if (l_Element.m_Kind == TReportElementKind::rekImage) {
        if (!l_Element.m_Text.isEmpty()) {
          TReportText l_Check;
          // Wrapping the reference in brackets runs the text compiler's name check on it; the
          // field is bound only when that check passes.
          if (l_Check.Compile(QLatin1Char('[') + l_Element.m_Text + QLatin1Char(']'), m_Context, l_Error))
            l_Plan.m_ImageField = ImageField(l_Element.m_Text);
        }
        QByteArray l_Bytes;
        // A missing or unreadable picture file is not an error: m_FileImage then stays null.
        if (!l_Element.m_File.isEmpty() &&
            ReadRegularFile(TProgramPaths::ResourceFile(l_Element.m_File), c_MaxPictureBytes, l_Bytes))
          l_Plan.m_FileImage = PictureFrom(l_Bytes);
      }
      if (!l_Error.isEmpty()) {
        // The message names the template file and the element's line, for example "Users.fr3:12:
        // unknown field".
        _Error = QStringLiteral("%1:%2: %3").arg(m_Template.m_FileName).arg(l_Element.m_Line).arg(l_Error);
        return false;
      }
      _Plan.m_Elements.push_back(std::move(l_Plan));
    }
    return true;
  }

  TMemField ImageField(const QString& _Reference) {
    const int l_Dot = _Reference.indexOf(u'.');
    // The reference is split at its first dot: "frdsUser.PHOTO" gives the source "frdsUser" and
    // the field "PHOTO".
    return m_Context.m_Sources.value(_Reference.left(l_Dot))->FindField(_Reference.mid(l_Dot + 1));
  }

  // The band's items for the current row and its height: at least the band's own, more
  // when a wrapped text needs it, never more than a whole page body.
  double Fill(const TBandPlan& _Plan, std::vector<TPreparedItem>& _Items) {
    // The height starts at the band's own height and can only grow from there.
    double l_Height = _Plan.m_Height;
    for (const TElementPlan& l_Plan : _Plan.m_Elements) {
      const TReportElement& l_Element = *l_Plan.m_Element;
      TPreparedItem l_Item;
      l_Item.m_Kind = l_Element.m_Kind;
      l_Item.m_Rect = l_Plan.m_Rect;
      l_Item.m_Font = l_Element.m_Font;
      l_Item.m_Align = l_Element.m_Align;
      l_Item.m_Wrap = l_Element.m_Wrap;
      l_Item.m_Frame = l_Element.m_Frame;
      l_Item.m_Shaded = l_Element.m_Shaded;
      if (l_Element.m_Kind == TReportElementKind::rekText) {
        l_Item.m_Text = l_Plan.m_Text.Evaluate(m_Context, l_Element.m_DisplayFormat);
        // Only wrapped, non-empty texts are measured; an unwrapped text keeps its rectangle and is
        // clipped when painted.
        if (l_Element.m_Wrap && !l_Item.m_Text.isEmpty()) {
          const double l_Needed = Measure(l_Item.m_Font, l_Plan.m_Rect.width(), l_Item.m_Text);
          l_Item.m_Rect.setHeight(std::max(l_Plan.m_Rect.height(), l_Needed));
          // The band grows to the element's bottom: an element at y = 20 that needs 90 units makes
          // the band at least 110 units tall.
          l_Height = std::max(l_Height, l_Item.m_Rect.bottom());
        }
      } else if (l_Element.m_Kind == TReportElementKind::rekImage) {
        l_Item.m_Image = l_Plan.m_ImageField.Exists() ? PictureFrom(l_Plan.m_ImageField.AsBytes()) : QImage();
        if (l_Item.m_Image.isNull()) l_Item.m_Image = l_Plan.m_FileImage;
      }
      _Items.push_back(std::move(l_Item));
    }
    const double l_Room = m_BodyBottom - PageBodyTop();
    // The height is capped at the room between the body top and the body bottom, so a single row
    // always fits an empty page; negative room is clamped to 0.
    l_Height = std::min(l_Height, std::max(l_Room, 0.0));
    // Framed cells that reach the band's bottom grow with the row, so a row's frames line up.
    for (TPreparedItem& l_Item : _Items)
      if (l_Item.m_Frame && l_Item.m_Rect.bottom() >= _Plan.m_Height - c_Epsilon) l_Item.m_Rect.setBottom(l_Height);
    return l_Height;
  }

  double Measure(const TReportFont& _Font, double _Width, const QString& _Text) {
    // Metrics are cached per family, size, bold and italic, so each font is built only once per
    // layout.
    const QString l_Key = QStringLiteral("%1/%2/%3/%4").arg(_Font.m_Family).arg(_Font.m_Size).arg(_Font.m_Bold).arg(_Font.m_Italic);
    auto l_Metrics = m_Metrics.find(l_Key);
    if (l_Metrics == m_Metrics.end()) l_Metrics = m_Metrics.emplace(l_Key, QFontMetricsF(MakeReportFont(_Font))).first;
    // The padding on both sides matches what the painter leaves inside the rectangle, and the
    // width is at least 1. The 1e7 height leaves the text room to grow. Alignment cannot change
    // the height, so the measurement always uses left alignment.
    const double l_Inner = std::max(_Width - 2 * c_TextPadding, 1.0);
    return l_Metrics->second.boundingRect(QRectF(0, 0, l_Inner, 1e7), ReportTextFlags(TReportAlign::raLeft, true), _Text)
               .height() +
           2 * c_TextPadding;
  }

  // The body starts below the header even on the first page, where a title band may sit above the
  // header; Fill uses this for its room cap.
  double PageBodyTop() const { return m_Top + (m_Header.m_Band ? m_Header.m_Height : 0); }

  void Place(const TBandPlan& _Plan) {
    // The first page is opened without its header, so title bands come first there; the first band
    // that is not a title places the header. On later pages NewPage places the header at once.
    if (m_HeaderPending && _Plan.m_Band->m_Kind != TReportBandKind::rbTitle) PlaceHeader();
    std::vector<TPreparedItem> l_Items;
    const double l_Height = Fill(_Plan, l_Items);
    // A page break happens only when the row overflows and the page already holds a body row. A
    // row on an empty page is placed even when it is too tall, which prevents endless breaks; Fill
    // has already capped its height.
    if (m_Cursor + l_Height > m_BodyBottom + c_Epsilon && m_PageHasBody) {
      FinishPage();
      NewPage();
    }
    Put(l_Items, m_Cursor, l_Height);
    m_Cursor += l_Height;
    m_PageHasBody = true;
  }

  // Items go on the page at _Top, clipped to the band's height.
  void Put(std::vector<TPreparedItem>& _Items, double _Top, double _Height) {
    for (TPreparedItem& l_Item : _Items) {
      l_Item.m_Rect.translate(m_Left, _Top);
      // An item taller than the band, for example an unwrapped text with a large h, is cut at the
      // band's bottom.
      if (l_Item.m_Rect.bottom() > _Top + _Height) l_Item.m_Rect.setBottom(_Top + _Height);
      m_Report.m_Pages.back().m_Items.push_back(std::move(l_Item));
    }
  }

  void NewPage(bool _WithHeader = true) {
    m_Report.m_Pages.emplace_back();
    // Each new page starts at the top margin with no body and its header still to come.
    m_Cursor = m_Top;
    m_PageHasBody = false;
    m_HeaderPending = true;
    if (_WithHeader) PlaceHeader();
  }

  void PlaceHeader() {
    m_HeaderPending = false;
    if (!m_Header.m_Band) return;
    std::vector<TPreparedItem> l_Items;
    // The header's wrapped texts may measure taller, but it always takes its fixed band height;
    // Put cuts anything below that.
    Fill(m_Header, l_Items);
    Put(l_Items, m_Cursor, m_Header.m_Height);
    m_Cursor += m_Header.m_Height;
  }

  void FinishPage() {
    if (!m_Footer.m_Band) return;
    std::vector<TPreparedItem> l_Items;
    Fill(m_Footer, l_Items);
    // The footer sits at the body bottom, just above the bottom margin, however far the cursor
    // got.
    Put(l_Items, m_BodyBottom, m_Footer.m_Height);
  }

  void ResolvePageMarks() {
    // With 3 pages, a text on the second page gets "2" for the page mark and "3" for the total.
    const QString l_Total = QString::number(m_Report.m_Pages.size());
    for (size_t i = 0; i < m_Report.m_Pages.size(); ++i)
      for (TPreparedItem& l_Item : m_Report.m_Pages[i].m_Items) {
        l_Item.m_Text.replace(QChar(c_PageMark), QString::number(i + 1));
        l_Item.m_Text.replace(QChar(c_TotalPagesMark), l_Total);
      }
  }

  // Tolerance in layout units for comparing positions computed in floating point.
  static constexpr double c_Epsilon = 0.01;
  const TReportTemplate& m_Template;
  const TReportContext& m_Context;
  TPreparedReport& m_Report;
  TBandPlan m_Header, m_Footer;
  std::vector<TBandPlan> m_Body;
  std::map<QString, QFontMetricsF> m_Metrics;
  // m_Cursor is the page y, in layout units, where the next band goes.
  double m_Left = 0, m_Top = 0, m_Bottom = 0, m_Width = 0, m_BodyBottom = 0, m_Cursor = 0;
  // Set once a band has been placed through Place, so an overflowing first row on a page does not
  // break the page again.
  bool m_PageHasBody = false;
  // True from NewPage until the header is placed.
  bool m_HeaderPending = false;
};
}  // namespace

bool LayOutReport(const TReportTemplate& _Template, const TReportContext& _Context, TPreparedReport& _Report,
                  QString& _Error) {
  // The layout object is temporary; its result lives in _Report through the reference.
  return TLayout(_Template, _Context, _Report).Run(_Error);
}
