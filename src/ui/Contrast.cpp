/*
 * Computes the relative luminance of sRGB colours and their contrast ratio, and searches a
 * colour's HSL lightness for the first value that reaches a minimum ratio against a background.
 */
#include "ui/Contrast.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns a 0..1 sRGB component into linear light: a straight line below the threshold, a power
// curve above it.
double Channel(double _Value) {
  return _Value <= 0.03928 ? _Value / 12.92 : std::pow((_Value + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& _Colour) {
  return 0.2126 * Channel(_Colour.redF()) + 0.7152 * Channel(_Colour.greenF()) + 0.0722 * Channel(_Colour.blueF());
}

// Lightness steps of the HSL model (0..255) tried before giving up on the hue.
constexpr int c_LightnessStep = 4;

}  // namespace

double TContrast::Ratio(const QColor& _First, const QColor& _Second) {
  const double l_First = Luminance(_First);
  const double l_Second = Luminance(_Second);
  // Adding 0.05 on both sides keeps black from dividing by zero: white on black gives 1.05 / 0.05
  // = 21.
  return (std::max(l_First, l_Second) + 0.05) / (std::min(l_First, l_Second) + 0.05);
}

QColor TContrast::Readable(const QColor& _Colour, const QColor& _Background, double _Minimum) {
  if (!_Colour.isValid() || !_Background.isValid() || Ratio(_Colour, _Background) >= _Minimum) return _Colour;
  // A background with luminance below 0.5 counts as dark, so the colour is made lighter; otherwise
  // it is made darker.
  const bool l_Lighter = Luminance(_Background) < 0.5;
  const QColor l_Hsl = _Colour.toHsl();
  // Example: lightness 128 on a dark background tries 132, 136 and so on up to 252; the next step,
  // 256, ends the loop, and white is returned.
  for (int l_Lightness = l_Hsl.lightness(); l_Lightness >= 0 && l_Lightness <= 255;
       l_Lightness += l_Lighter ? c_LightnessStep : -c_LightnessStep) {
    const QColor l_Candidate = QColor::fromHsl(l_Hsl.hslHue(), l_Hsl.hslSaturation(), l_Lightness);
    if (Ratio(l_Candidate, _Background) >= _Minimum) return l_Candidate;
  }
  return l_Lighter ? QColor(Qt::white) : QColor(Qt::black);
}
