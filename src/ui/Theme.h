#pragma once
#include <QPalette>
#include <QString>
#include <QStringList>

// Visual themes: our own palettes on the Fusion style ("VS2010", the default, and
// "Dark") and every style Qt offers on this system with that style's own palette.
// A theme applies to the whole application, so every window switches at once.
namespace TTheme {
inline constexpr const char* DefaultTheme = "VS2010";
inline constexpr const char* DarkTheme = "Dark";

// Our palettes first, then the styles in Qt's order.
QStringList ThemeNames();
bool IsKnown(const QString& _Name);
// The palette of one of our themes; the Fusion palette for any other name.
QPalette Palette(const QString& _Name);
// Switches the application; an unknown name gives the default theme. Returns the name
// of the theme now in force.
QString Apply(const QString& _Name);
// The theme last applied; empty before the first Apply.
QString Current();
}  // namespace TTheme
