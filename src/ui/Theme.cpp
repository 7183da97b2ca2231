/*
 * Lists and applies the application's look. There are two own themes, each Fusion with a palette
 * built from a colour table, followed by every style name QStyleFactory offers. Apply falls back
 * to DefaultTheme for an unknown name and does nothing when that name is already applied.
 * Otherwise it installs either TOwnThemeStyle with the own palette or the named Qt style with its
 * standard palette, and records the name for Current. TOwnThemeStyle moves group-box captions down
 * by CaptionLift, grows the box by the same amount and draws the caption unclipped.
 */
#include "ui/Theme.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>
#include <algorithm>

namespace {

const QString c_Fusion = QStringLiteral("Fusion");
// The name last applied; empty until the first Apply, so the first call always installs a style.
QString g_CurrentTheme;
// The smoothed edge of a glyph may colour one row beyond its outline.
constexpr int c_AntialiasRow = 1;

// The own names come first, so a Qt style key equal to one of them is not listed a second time.
QStringList OwnThemes() { return {QString::fromLatin1(TTheme::DefaultTheme), QString::fromLatin1(TTheme::DarkTheme)}; }

// One colour per palette role that MakePalette sets; the remaining roles are derived from these or
// fixed.
struct TColours {
  const char* Window;
  const char* WindowText;
  const char* Base;
  const char* AlternateBase;
  const char* Text;
  const char* Button;
  const char* ButtonText;
  const char* Highlight;
  const char* HighlightedText;
  const char* Disabled;
  const char* Link;
  const char* Light;
  const char* Mid;
  const char* Dark;
};

// Light blue-grey, after the IDE look of its name.
constexpr TColours c_VS2010{"#dce4ee", "#1b2735", "#ffffff", "#eef2f7", "#1b2735", "#e4ebf3", "#1b2735",
                            "#3b6ea5", "#ffffff", "#8a96a3", "#2a5d9f", "#ffffff", "#b4c2d3", "#7d8ea3"};
constexpr TColours c_Dark{"#2b2e33", "#e3e6ea", "#1f2226", "#262a2f", "#e3e6ea", "#353a40", "#e3e6ea",
                          "#3d7bd9", "#ffffff", "#7b838c", "#7fb2ff", "#4a5058", "#2f3338", "#17191c"};

// Tooltips reuse Base and Text, and placeholder text uses Disabled. Midlight and Shadow are darker
// shades of Light and Dark, and BrightText is always red. Each setColor without a group sets all
// groups, and the loop then overrides only the Disabled group's three text roles.
QPalette MakePalette(const TColours& _C) {
  QPalette l_Palette;
  l_Palette.setColor(QPalette::Window, QColor(_C.Window));
  l_Palette.setColor(QPalette::WindowText, QColor(_C.WindowText));
  l_Palette.setColor(QPalette::Base, QColor(_C.Base));
  l_Palette.setColor(QPalette::AlternateBase, QColor(_C.AlternateBase));
  l_Palette.setColor(QPalette::ToolTipBase, QColor(_C.Base));
  l_Palette.setColor(QPalette::ToolTipText, QColor(_C.Text));
  l_Palette.setColor(QPalette::PlaceholderText, QColor(_C.Disabled));
  l_Palette.setColor(QPalette::Text, QColor(_C.Text));
  l_Palette.setColor(QPalette::Button, QColor(_C.Button));
  l_Palette.setColor(QPalette::ButtonText, QColor(_C.ButtonText));
  l_Palette.setColor(QPalette::BrightText, Qt::red);
  l_Palette.setColor(QPalette::Highlight, QColor(_C.Highlight));
  l_Palette.setColor(QPalette::HighlightedText, QColor(_C.HighlightedText));
  l_Palette.setColor(QPalette::Link, QColor(_C.Link));
  l_Palette.setColor(QPalette::Light, QColor(_C.Light));
  l_Palette.setColor(QPalette::Midlight, QColor(_C.Light).darker(105));
  l_Palette.setColor(QPalette::Mid, QColor(_C.Mid));
  l_Palette.setColor(QPalette::Dark, QColor(_C.Dark));
  l_Palette.setColor(QPalette::Shadow, QColor(_C.Dark).darker(150));
  for (const QPalette::ColorRole l_Role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    l_Palette.setColor(QPalette::Disabled, l_Role, QColor(_C.Disabled));
  return l_Palette;
}

// Fusion with whole group captions. Fusion draws a caption clipped to a box that starts
// at the font's ascent, from the top edge of the group: the marks above capitals such
// as "Ü", "Ő" and "Ű" reach higher and were cut off. Here the caption moves down by
// that much and is drawn unclipped.
class TOwnThemeStyle : public QProxyStyle {
public:
  // QProxyStyle takes ownership of the Fusion style it is given.
  TOwnThemeStyle() : QProxyStyle(QStyleFactory::create(c_Fusion)) {}

  void drawComplexControl(ComplexControl _Control, const QStyleOptionComplex* _Option, QPainter* _Painter,
                          const QWidget* _Widget) const override {
    const auto* l_Box = qstyleoption_cast<const QStyleOptionGroupBox*>(_Option);
    // Only a group box with a non-empty caption whose label part is to be drawn takes the own
    // path; everything else is drawn unchanged.
    if (_Control != CC_GroupBox || l_Box == nullptr || l_Box->text.isEmpty() ||
        !(l_Box->subControls & SC_GroupBoxLabel)) {
      QProxyStyle::drawComplexControl(_Control, _Option, _Painter, _Widget);
      return;
    }
    // The frame and any check box are drawn from a copy without the label part. The caption is
    // then drawn alone, with TextDontClip, into the label rect that subControlRect lowers by
    // CaptionLift.
    QStyleOptionGroupBox l_WithoutCaption(*l_Box);
    l_WithoutCaption.subControls &= ~SC_GroupBoxLabel;
    QProxyStyle::drawComplexControl(_Control, &l_WithoutCaption, _Painter, _Widget);
    int l_Flags = Qt::TextShowMnemonic | Qt::TextDontClip | Qt::AlignLeft | int(l_Box->textAlignment);
    // When the style hint says not to underline shortcuts, the mnemonic marker is hidden rather
    // than underlined.
    if (!styleHint(SH_UnderlineShortcut, _Option, _Widget)) l_Flags |= Qt::TextHideMnemonic;
    _Painter->save();
    // With QPalette::NoRole drawItemText keeps the painter's pen, so the caption takes the
    // window-text colour set here; save and restore keep that pen from later drawing.
    _Painter->setPen(QPen(_Option->palette.windowText(), 1));
    drawItemText(_Painter, subControlRect(CC_GroupBox, _Option, SC_GroupBoxLabel, _Widget), l_Flags, l_Box->palette,
                 l_Box->state & State_Enabled, l_Box->text, QPalette::NoRole);
    _Painter->restore();
  }

  QRect subControlRect(ComplexControl _Control, const QStyleOptionComplex* _Option, SubControl _Part,
                       const QWidget* _Widget) const override {
    // Label and check box move down whole, while frame and contents only lose the lift at their
    // top. With a lift of 3, a label at 0..15 becomes 3..18 and a frame at 0..100 becomes 3..100.
    QRect l_Rect = QProxyStyle::subControlRect(_Control, _Option, _Part, _Widget);
    if (_Control != CC_GroupBox) return l_Rect;
    const int l_Lift = CaptionLift(_Option);
    switch (_Part) {
      case SC_GroupBoxLabel:
      case SC_GroupBoxCheckBox: return l_Rect.translated(0, l_Lift);
      case SC_GroupBoxFrame:
      case SC_GroupBoxContents: return l_Rect.adjusted(0, l_Lift, 0, 0);
      default: return l_Rect;
    }
  }

  QSize sizeFromContents(ContentsType _Type, const QStyleOption* _Option, const QSize& _Size,
                         const QWidget* _Widget) const override {
    QSize l_Size = QProxyStyle::sizeFromContents(_Type, _Option, _Size, _Widget);
    // Growing only CT_GroupBox, by the same lift, gives back the height that subControlRect takes
    // from the frame's top.
    if (_Type == CT_GroupBox) l_Size.rheight() += CaptionLift(_Option);
    return l_Size;
  }

private:
  // How far the tallest accented capitals of the interface languages reach above the
  // font's ascent; nothing for a box without a caption.
  static int CaptionLift(const QStyleOption* _Option) {
    const auto* l_Box = qstyleoption_cast<const QStyleOptionGroupBox*>(_Option);
    // A box without a caption gets 0 and keeps Fusion's layout; one with any caption gets at least
    // c_AntialiasRow.
    if (l_Box == nullptr || l_Box->text.isEmpty()) return 0;
    const QRect l_Tallest = _Option->fontMetrics.boundingRect(QStringLiteral("ÜŐŰÁÉÍÓÚÖ"));
    // The bounding rect's top is negative above the baseline. With a top of -14 and an ascent of
    // 12 the lift is 2 + 1 = 3; with a top at or below the ascent only the antialias row remains.
    return std::max(0, -l_Tallest.top() - _Option->fontMetrics.ascent()) + c_AntialiasRow;
  }
};

}  // namespace

// Own themes first, then each factory key not already listed, in the factory's order.
QStringList TTheme::ThemeNames() {
  QStringList l_Names = OwnThemes();
  for (const QString& l_Style : QStyleFactory::keys())
    if (!l_Names.contains(l_Style)) l_Names << l_Style;
  return l_Names;
}

bool TTheme::IsKnown(const QString& _Name) { return ThemeNames().contains(_Name); }

// Any name other than the two own themes gets Fusion's standard palette, from a Fusion style
// created and deleted only for this. If Fusion cannot be created, a default QPalette is returned.
QPalette TTheme::Palette(const QString& _Name) {
  if (_Name == QLatin1String(DefaultTheme)) return MakePalette(c_VS2010);
  if (_Name == QLatin1String(DarkTheme)) return MakePalette(c_Dark);
  QStyle* l_Style = QStyleFactory::create(c_Fusion);
  const QPalette l_Palette = l_Style ? l_Style->standardPalette() : QPalette();
  delete l_Style;
  return l_Palette;
}

// Returns the name actually applied: DefaultTheme for any name ThemeNames does not list.
QString TTheme::Apply(const QString& _Name) {
  const QString l_Name = IsKnown(_Name) ? _Name : QString::fromLatin1(DefaultTheme);
  // A repeated name returns early, so the style is not replaced and a palette changed since then
  // is not reset.
  if (l_Name == g_CurrentTheme) return l_Name;
  const bool l_Own = OwnThemes().contains(l_Name);
  QStyle* l_Style = nullptr;
  if (l_Own) {
    l_Style = new TOwnThemeStyle();
    // QApplication takes ownership of the style object.
    QApplication::setStyle(l_Style);
  } else {
    // The key overload creates the style itself and returns null when it cannot; the palette then
    // falls back to a default QPalette.
    l_Style = QApplication::setStyle(l_Name);
  }
  QApplication::setPalette(l_Own ? Palette(l_Name) : (l_Style ? l_Style->standardPalette() : QPalette()));
  g_CurrentTheme = l_Name;
  return l_Name;
}

QString TTheme::Current() { return g_CurrentTheme; }
