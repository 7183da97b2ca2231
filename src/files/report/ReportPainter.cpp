/*
 * Paints prepared pages onto a paged device and builds the PDF export. PaintReport sets the paper
 * size, scales the painter from layout units to the device's resolution and hands each page to
 * PaintReportPage. PaintReportPage draws each item's shading, then its line, rectangle, picture or
 * text, then its frame. ExportReportToPdf paints into memory at the layout's own resolution and
 * saves the bytes only when the painting succeeded.
 */
#include "files/report/ReportPainter.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "base/SaveFile.h"
#include "files/report/ReportFonts.h"

namespace {
constexpr double c_LineWidth = 2;  // layout units: a fifth of a point
const QColor c_Shade(0xE8, 0xEC, 0xF1);
const QColor c_LineColour(0x55, 0x5F, 0x6B);
}  // namespace

void PaintReportPage(QPainter& _Painter, const TPreparedPage& _Page) {
  const QPen l_Pen(c_LineColour, c_LineWidth);
  for (const TPreparedItem& l_Item : _Page.m_Items) {
    const QRectF& l_Rect = l_Item.m_Rect;
    // The shading is drawn first, so the shape, text and frame lie on top of it.
    if (l_Item.m_Shaded) _Painter.fillRect(l_Rect, c_Shade);
    _Painter.setPen(l_Pen);
    switch (l_Item.m_Kind) {
      // A line element is drawn along the top edge of its rectangle.
      case TReportElementKind::rekLine: _Painter.drawLine(l_Rect.topLeft(), l_Rect.topRight()); break;
      case TReportElementKind::rekFrame: _Painter.drawRect(l_Rect); break;
      case TReportElementKind::rekImage:
        if (!l_Item.m_Image.isNull()) {
          QSizeF l_Size = l_Item.m_Image.size();
          // The picture is scaled to fit while keeping its proportions and is anchored at the top
          // left: a 200×100 image in a 100×100 rectangle is drawn 100×50.
          l_Size.scale(l_Rect.size(), Qt::KeepAspectRatio);
          _Painter.drawImage(QRectF(l_Rect.topLeft(), l_Size), l_Item.m_Image);
        }
        break;
      case TReportElementKind::rekText: {
        _Painter.setFont(MakeReportFont(l_Item.m_Font));
        _Painter.setPen(Qt::black);
        // The save and restore keep the clip to this item, so later items are not cut by it.
        _Painter.save();
        _Painter.setClipRect(l_Rect);
        // This padding matches the one the layout measured with, so wrapped text fits the height
        // computed for its row.
        _Painter.drawText(l_Rect.adjusted(c_TextPadding, c_TextPadding, -c_TextPadding, -c_TextPadding),
                          ReportTextFlags(l_Item.m_Align, l_Item.m_Wrap), l_Item.m_Text);
        _Painter.restore();
        break;
      }
    }
    // A frame element has already drawn its rectangle in the switch, so it is not drawn twice.
    if (l_Item.m_Frame && l_Item.m_Kind != TReportElementKind::rekFrame) {
      _Painter.setPen(l_Pen);
      _Painter.drawRect(l_Rect);
    }
  }
}

bool PaintReport(const TPreparedReport& _Report, QPagedPaintDevice& _Device) {
  // The device gets no margins of its own, so (0,0) is the paper corner, as the layout expects;
  // the layout places its own margins.
  _Device.setPageLayout(QPageLayout(QPageSize(_Report.m_PageSizeMillimetres, QPageSize::Millimeter),
                                    QPageLayout::Portrait, QMarginsF()));
  QPainter l_Painter;
  if (!l_Painter.begin(&_Device)) return false;
  // The scale maps layout units to device pixels; for the PDF writer below, whose resolution is
  // c_LayoutUnitsPerInch, it comes out as 1.
  const double l_Scale = _Device.logicalDpiX() / c_LayoutUnitsPerInch;
  for (size_t i = 0; i < _Report.m_Pages.size(); ++i) {
    // A new device page is started before every page except the first.
    if (i > 0 && !_Device.newPage()) return false;
    l_Painter.save();
    l_Painter.scale(l_Scale, l_Scale);
    PaintReportPage(l_Painter, _Report.m_Pages[i]);
    l_Painter.restore();
  }
  return l_Painter.end();
}

bool ExportReportToPdf(const TPreparedReport& _Report, const QString& _Path, const QString& _Title, QString& _Error) {
  QByteArray l_Pdf;
  {
    QBuffer l_Buffer(&l_Pdf);
    l_Buffer.open(QIODevice::WriteOnly);
    QPdfWriter l_Writer(&l_Buffer);
    l_Writer.setResolution(static_cast<int>(c_LayoutUnitsPerInch));
    l_Writer.setTitle(_Title);
    l_Writer.setCreator(QStringLiteral("Varnok Pro"));
    if (!PaintReport(_Report, l_Writer)) {
      _Error = QStringLiteral("the PDF could not be painted");
      return false;
    }
  }
  // Nothing reaches _Path unless the whole PDF was painted.
  return SaveFileAtomically(_Path, l_Pdf, &_Error);
}
