#pragma once
#include <QByteArray>
#include <QColor>
#include <QString>

// Turns the rich text of the help files into the HTML subset Qt's rich-text views show.
//
// Understood: paragraphs and their alignment and spacing, line breaks and tabs, bold,
// italic, underline, font size, text colour from the colour table, bullets (the
// "\bullet" symbol and the visible "\pntext" of a list item), Unicode characters with
// their fallback skip, "\'xx" bytes in the document's code page (Windows-1250 unless
// "\ansicpg1252" says otherwise; a Symbol font's bullet is a bullet) and escaped braces
// and backslashes. Font, style and colour tables, document information, pictures and
// every "{\*\...}" destination are left out.
//
// Any input is safe: broken or truncated files give whatever text could be read, never
// a crash or an endless loop, and text never becomes markup. Input that is not rich
// text at all is shown as plain text (UTF-8 when valid, else Windows-1250).
//
// With a valid _Background every text colour is made readable on it (TContrast): the
// help files are written for a light view.
QString RtfToHtml(const QByteArray& _Rtf, const QColor& _Background = QColor());
