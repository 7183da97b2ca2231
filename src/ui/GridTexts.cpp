/*
 * Supplies the grids' shared texts: one function paints the looked-up empty-view message into a
 * view's viewport, the other returns the filter row's prompt text.
 */
#include "ui/GridTexts.h"

#include <QAbstractItemView>
#include <QPainter>

#include "model/TextBuffer.h"

void DrawNoDataText(QAbstractItemView* _View, QPainter& _Painter) {
  // Saving and restoring keep the placeholder pen from leaking into the caller's later painting.
  _Painter.save();
  _Painter.setPen(_View->palette().color(QPalette::PlaceholderText));
  // The text is inset 4 pixels from the viewport's edges, centred horizontally at the top and
  // wrapped to the viewport's width.
  _Painter.drawText(_View->viewport()->rect().adjusted(4, 4, -4, -4), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                    TextBuffer().Text(QStringLiteral("pnlNoData")));
  _Painter.restore();
}

QString FilterPromptText() { return TextBuffer().Text(QStringLiteral("pnlMessage2")); }
