#pragma once
#include <QString>

class QAbstractItemView;
class QPainter;

// What every grid of the main window shows in its empty view: the message-table text
// "pnlNoData", read when drawn, so it follows the language at once.
void DrawNoDataText(QAbstractItemView* _View, QPainter& _Painter);
// The message-table text a grid's filter row prompts with while empty ("pnlMessage2").
QString FilterPromptText();
