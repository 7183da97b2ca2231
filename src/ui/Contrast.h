#pragma once
#include <QColor>

// Readability of text colours: the contrast ratio of two colours as the web content
// accessibility guidelines define it (1 for equal colours, 21 for black on white).
namespace TContrast {
// What normal-sized text needs.
inline constexpr double MinimumRatio = 4.5;

double Ratio(const QColor& _First, const QColor& _Second);
// _Colour itself when it reaches _Minimum against _Background; otherwise the same hue
// made lighter (on a dark background) or darker (on a light one) until it does.
QColor Readable(const QColor& _Colour, const QColor& _Background, double _Minimum = MinimumRatio);
}  // namespace TContrast
