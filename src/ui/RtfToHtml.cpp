/*
 * Turns RTF bytes into Qt rich-text HTML, or turns plain text into one paragraph per line when the
 * data does not start as RTF. TRtfReader walks the bytes once. Braces push and pop a stack of
 * group states (character format, paragraph format, destination and Unicode skip count); control
 * words change the top state or fill the font and colour tables; visible characters gather in a
 * run. A run is written as a styled span whenever its resolved format changes, runs build up a
 * paragraph, and each paragraph end writes a <p> whose margins come from the top paragraph format.
 * Depth, word length and parameter digits are capped, so malformed input ends in bounded time and
 * memory.
 */
#include "ui/RtfToHtml.h"

#include <QColor>
#include <QStringList>
#include <algorithm>
#include <QHash>
#include <QStringDecoder>
#include <QVector>
#include <limits>

#include "link/AnsiText.h"
#include "ui/Contrast.h"

namespace {

enum TDestination { dText, dSkip, dFontTable, dColorTable, dListText };
enum TCodePage { cp1250, cp1252, cpSymbol };

struct TCharFormat {
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  int FontSize = 0;  // half points; 0: the view's own size
  int Color = 0;     // colour table index; 0 and unknown indexes: the view's own colour
  // -1 means no \f has been seen yet; CodePageOf then uses the \deff font.
  int Font = -1;

  bool operator==(const TCharFormat&) const = default;
};

struct TParaFormat {
  char Align = 'l';
  int SpaceBefore = 0;  // twips
  int SpaceAfter = 0;
  int LeftIndent = 0;
  int FirstIndent = 0;  // negative: a hanging indent, as list items have
};

struct TGroupState {
  TCharFormat Char;
  TParaFormat Para;
  TDestination Destination = dText;
  int UnicodeSkip = 1;
};

// What a run of text looks like once the colour and font indexes are resolved.
struct TRunFormat {
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  int FontSize = 0;
  // HasColor tells "no colour" apart from black, since both have Color 0.
  QRgb Color = 0;
  bool HasColor = false;

  bool operator==(const TRunFormat&) const = default;
};

// Hostile files must not nest without bound or loop on huge counts.
constexpr int c_MaxDepth = 512;
// Letters past this length are still consumed but dropped, so an overlong word matches nothing and
// its tail never shows as text.
constexpr int c_MaxWordLength = 32;
// Digits past ten are consumed but ignored; ReadControl then clamps the value to int range.
constexpr int c_MaxParameterDigits = 10;

constexpr char16_t c_Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes below 0x80 pass as they are. For 1252, the table is indexed by byte minus 0x80 for
// 0x80..0x9F, and higher bytes map straight across. The symbol page changes only 0xB7 into a
// bullet.
QChar DecodeByte(unsigned char _Byte, TCodePage _CodePage) {
  if (_Byte < 0x80) return QChar(_Byte);
  switch (_CodePage) {
    case cp1252: return _Byte < 0xA0 ? QChar(c_Cp1252High[_Byte - 0x80]) : QChar(_Byte);
    case cpSymbol: return _Byte == 0xB7 ? QChar(0x2022) : QChar(_Byte);
    case cp1250: break;
  }
  // For 1250 the single byte is decoded by FromAnsi.
  return FromAnsi(QByteArray(1, static_cast<char>(_Byte))).at(0);
}

QString EscapeText(const QString& _Text) {
  QString l_Out;
  l_Out.reserve(_Text.size() + 16);
  for (qsizetype i = 0; i < _Text.size(); ++i) {
    const QChar l_Char = _Text.at(i);
    // A valid surrogate pair is copied whole; a lone surrogate becomes the replacement character.
    if (l_Char.isHighSurrogate() && i + 1 < _Text.size() && _Text.at(i + 1).isLowSurrogate()) {
      l_Out += l_Char;
      l_Out += _Text.at(++i);
      continue;
    }
    if (l_Char.isSurrogate()) {
      l_Out += QChar(QChar::ReplacementCharacter);
      continue;
    }
    switch (l_Char.unicode()) {
      case '&': l_Out += QLatin1String("&amp;"); break;
      case '<': l_Out += QLatin1String("&lt;"); break;
      case '>': l_Out += QLatin1String("&gt;"); break;
      case '"': l_Out += QLatin1String("&quot;"); break;
      // HTML would collapse a bare tab into a space; the pre span keeps it.
      case '\t': l_Out += QLatin1String("<span style=\"white-space:pre\">\t</span>"); break;
      default:
        // Other control characters below 0x20 are dropped.
        if (l_Char.unicode() >= 0x20) l_Out += l_Char;
    }
  }
  return l_Out;
}

class TRtfReader {
public:
  // The background is passed to TContrast::Readable for each coloured run.
  TRtfReader(const QByteArray& _Rtf, const QColor& _Background) : m_Data(_Rtf), m_Background(_Background) {}
  QString Convert();

private:
  TGroupState& State() { return m_Stack.back(); }
  bool Visible() const {
    const TDestination l_Dest = m_Stack.back().Destination;
    return l_Dest == dText || l_Dest == dListText;
  }

  void OpenGroup();
  bool CloseGroup();  // false once the outermost group has closed
  void ReadControl();
  void ControlWord(const QByteArray& _Word, bool _HasParameter, int _Parameter);
  void TextByte(unsigned char _Byte);
  void HexByte();
  void Character(QChar _Char);
  // A token in place of which a "\u" character's fallback may stand.
  bool SkipFallback();

  TCodePage CodePageOf(int _Font) const;
  TRunFormat RunFormat() const;
  void AppendText(const QString& _Text);
  void FlushRun();
  void LineBreak();
  void EndParagraph(bool _Always);

  const QByteArray m_Data;
  qsizetype m_Pos = 0;
  QVector<TGroupState> m_Stack;
  // Groups beyond c_MaxDepth are only counted, not pushed, so their braces still balance. Text
  // inside them uses the deepest state that was pushed.
  int m_OverflowDepth = 0;
  int m_SkipLeft = 0;

  TCodePage m_DocumentCodePage = cp1250;
  int m_DefaultFont = -1;
  QHash<int, int> m_FontCharsets;
  // The font number being defined in the font table; a following \fcharset attaches to it.
  int m_DefiningFont = -1;
  QVector<QColor> m_Colors;
  QColor m_Background;
  // Components of the colour entry being read; -1 until set, so an entry with no component can be
  // told apart.
  int m_Red = -1, m_Green = -1, m_Blue = -1;

  QString m_RunText;
  TRunFormat m_RunFormat;
  QString m_Paragraph;
  QString m_Html;
};

QString TRtfReader::Convert() {
  m_Stack.push_back(TGroupState());
  // Everything up to the first brace is noise; the document ends where its group closes.
  m_Pos = m_Data.indexOf('{');
  // Input with no brace gives an empty result.
  if (m_Pos < 0) return QString();
  ++m_Pos;
  // Turns false when the outermost group closes; any bytes after it are ignored.
  bool l_Open = true;
  while (l_Open && m_Pos < m_Data.size()) {
    const unsigned char l_Byte = static_cast<unsigned char>(m_Data.at(m_Pos));
    switch (l_Byte) {
      case '{':
        ++m_Pos;
        OpenGroup();
        break;
      case '}':
        ++m_Pos;
        l_Open = CloseGroup();
        break;
      case '\\': ReadControl(); break;
      case '\r':
      // Raw line ends are not text in RTF; only a backslash before a newline, or \par, ends a
      // paragraph.
      case '\n': ++m_Pos; break;
      default:
        ++m_Pos;
        TextByte(l_Byte);
    }
  }
  // An unterminated last paragraph is written only if it has content: "{\rtf1 Hi}" gives one <p>
  // holding "Hi", and an empty document gives no paragraph.
  EndParagraph(false);
  return m_Html;
}

void TRtfReader::OpenGroup() {
  // A brace cancels any fallback tokens still pending.
  m_SkipLeft = 0;
  if (m_Stack.size() >= c_MaxDepth) {
    ++m_OverflowDepth;
    return;
  }
  // The new group starts as a copy of the enclosing state, so formatting set inside it is undone
  // when it closes.
  m_Stack.push_back(m_Stack.back());
}

bool TRtfReader::CloseGroup() {
  m_SkipLeft = 0;
  if (m_OverflowDepth > 0) {
    --m_OverflowDepth;
    return true;
  }
  // A colour table whose last entry lacks its ";" still gets that entry when the table's own group
  // closes, as long as red was seen.
  if (m_Stack.back().Destination == dColorTable && m_Stack.size() > 1 &&
      m_Stack.at(m_Stack.size() - 2).Destination != dColorTable && m_Red >= 0)
    m_Colors.push_back(QColor(m_Red, std::max(m_Green, 0), std::max(m_Blue, 0)));
  // The outermost state is never popped; returning false ends Convert.
  if (m_Stack.size() <= 1) return false;
  m_Stack.pop_back();
  return true;
}

bool TRtfReader::SkipFallback() {
  if (m_SkipLeft <= 0) return false;
  --m_SkipLeft;
  return true;
}

void TRtfReader::TextByte(unsigned char _Byte) {
  if (SkipFallback()) return;
  const TDestination l_Dest = State().Destination;
  if (l_Dest == dColorTable) {
    if (_Byte == ';') {
      // Each ";" closes an entry. An entry with no component is kept as an invalid QColor so the
      // indexes stay aligned. Missing components count as 0, so "\red255;" adds (255,0,0).
      m_Colors.push_back(m_Red < 0 && m_Green < 0 && m_Blue < 0
                             ? QColor()
                             : QColor(std::max(m_Red, 0), std::max(m_Green, 0), std::max(m_Blue, 0)));
      m_Red = m_Green = m_Blue = -1;
    }
    return;
  }
  if (!Visible()) return;
  Character(DecodeByte(_Byte, CodePageOf(State().Char.Font)));
}

void TRtfReader::HexByte() {
  int l_Value = 0;
  int l_Digits = 0;
  // Up to two hex digits are consumed; with fewer than two the byte is dropped, but the digits are
  // still taken.
  while (l_Digits < 2 && m_Pos < m_Data.size()) {
    const char l_Char = m_Data.at(m_Pos);
    int l_Nibble = -1;
    if (l_Char >= '0' && l_Char <= '9') l_Nibble = l_Char - '0';
    if (l_Char >= 'a' && l_Char <= 'f') l_Nibble = l_Char - 'a' + 10;
    if (l_Char >= 'A' && l_Char <= 'F') l_Nibble = l_Char - 'A' + 10;
    if (l_Nibble < 0) break;
    l_Value = l_Value * 16 + l_Nibble;
    ++l_Digits;
    ++m_Pos;
  }
  // The digits are read before the skip check, so a fallback "\'e9" is consumed whole as one
  // token.
  if (SkipFallback() || l_Digits < 2 || !Visible()) return;
  TCodePage l_CodePage = CodePageOf(State().Char.Font);
  // A list item's bullet is the Symbol font's 0xB7, whatever font the file names.
  if (State().Destination == dListText && l_Value == 0xB7) l_CodePage = cpSymbol;
  Character(DecodeByte(static_cast<unsigned char>(l_Value), l_CodePage));
}

void TRtfReader::Character(QChar _Char) { AppendText(QString(_Char)); }

void TRtfReader::ReadControl() {
  ++m_Pos;  // the backslash
  if (m_Pos >= m_Data.size()) return;
  const char l_First = m_Data.at(m_Pos);
  // A non-letter after the backslash is a one-character control symbol.
  const bool l_Letter = (l_First >= 'a' && l_First <= 'z') || (l_First >= 'A' && l_First <= 'Z');
  if (!l_Letter) {
    ++m_Pos;
    switch (l_First) {
      case '\'': HexByte(); return;
      case '*':
        // The rest of the group is skipped, known destinations included, because a skipped group
        // never changes its destination.
        State().Destination = dSkip;
        return;
      case '\r':
      case '\n':
        // A backslash before a newline ends a paragraph just as \par does.
        if (!SkipFallback()) EndParagraph(true);
        return;
      default: break;
    }
    if (SkipFallback() || !Visible()) return;
    switch (l_First) {
      case '\\':
      case '{':
      case '}': Character(QChar::fromLatin1(l_First)); break;
      case '~': Character(QChar(QChar::Nbsp)); break;
      case '_': Character(QChar(0x2011)); break;
      default: break;  // "\-" optional hyphen and unknown symbols show nothing
    }
    return;
  }
  QByteArray l_Word;
  while (m_Pos < m_Data.size()) {
    const char l_Char = m_Data.at(m_Pos);
    if (!((l_Char >= 'a' && l_Char <= 'z') || (l_Char >= 'A' && l_Char <= 'Z'))) break;
    // The word is truncated, but every letter is consumed.
    if (l_Word.size() < c_MaxWordLength) l_Word += l_Char;
    ++m_Pos;
  }
  bool l_Negative = false;
  // A '-' is a sign only when a digit follows; otherwise it stays for the next read as text.
  if (m_Pos + 1 < m_Data.size() && m_Data.at(m_Pos) == '-' && m_Data.at(m_Pos + 1) >= '0' && m_Data.at(m_Pos + 1) <= '9') {
    l_Negative = true;
    ++m_Pos;
  }
  bool l_HasParameter = false;
  qint64 l_Value = 0;
  int l_Digits = 0;
  while (m_Pos < m_Data.size() && m_Data.at(m_Pos) >= '0' && m_Data.at(m_Pos) <= '9') {
    if (l_Digits < c_MaxParameterDigits) l_Value = l_Value * 10 + (m_Data.at(m_Pos) - '0');
    ++l_Digits;
    l_HasParameter = true;
    ++m_Pos;
  }
  // One space after a control word is its delimiter and is eaten; any further spaces are text.
  if (m_Pos < m_Data.size() && m_Data.at(m_Pos) == ' ') ++m_Pos;
  // "\fs99999999999" keeps ten digits, 9999999999, which clamps here to 2147483647, and
  // ControlWord then clamps it to 2000.
  l_Value = std::min<qint64>(l_Value, std::numeric_limits<int>::max());
  ControlWord(l_Word, l_HasParameter, static_cast<int>(l_Negative ? -l_Value : l_Value));
}

void TRtfReader::ControlWord(const QByteArray& _Word, bool _HasParameter, int _Parameter) {
  // Raw binary data: its bytes are never read as text.
  if (_Word == "bin") {
    // \bin N jumps N bytes, stopping at the end of the data.
    if (_HasParameter && _Parameter > 0) m_Pos += std::min<qsizetype>(_Parameter, m_Data.size() - m_Pos);
    return;
  }
  // "\u" is a character itself; anything else may be one of its fallback tokens.
  if (_Word != "u" && SkipFallback()) return;

  TGroupState& l_State = State();
  // "\b" and "\b1" turn a switch on; "\b0" turns it off.
  const bool l_On = !_HasParameter || _Parameter != 0;

  // Built once, on the first call.
  static const QHash<QByteArray, TDestination> s_Destinations = [] {
    QHash<QByteArray, TDestination> l_Map;
    for (const char* l_Name :
         {"stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf", "footer", "footerl",
          "footerr", "footerf", "footnote", "annotation", "listtable", "listoverridetable", "revtbl", "rsidtbl",
          "generator", "xmlnstbl", "themedata", "colorschememapping", "latentstyles", "datastore", "pn",
          "pntxta", "pntxtb", "filetbl", "fldinst", "nonshppict", "shp", "template", "author", "operator",
          "title", "subject", "keywords", "comment", "doccomm", "company"})
      l_Map.insert(l_Name, dSkip);
    l_Map.insert("fonttbl", dFontTable);
    l_Map.insert("colortbl", dColorTable);
    l_Map.insert("pntext", dListText);
    l_Map.insert("listtext", dListText);
    return l_Map;
  }();
  const auto l_Destination = s_Destinations.constFind(_Word);
  if (l_Destination != s_Destinations.cend()) {
    // A skipped group stays skipped, whatever it holds.
    if (l_State.Destination != dSkip) l_State.Destination = *l_Destination;
    // Each colour table starts with no component set.
    if (*l_Destination == dColorTable) m_Red = m_Green = m_Blue = -1;
    return;
  }

  switch (l_State.Destination) {
    case dSkip: return;
    case dFontTable:
      // Inside the font table only the font number and its charset are read.
      if (_Word == "f") m_DefiningFont = _Parameter;
      if (_Word == "fcharset" && m_DefiningFont >= 0) m_FontCharsets.insert(m_DefiningFont, _Parameter);
      return;
    case dColorTable:
      // Components are clamped to 0..255.
      if (_Word == "red") m_Red = std::clamp(_Parameter, 0, 255);
      if (_Word == "green") m_Green = std::clamp(_Parameter, 0, 255);
      if (_Word == "blue") m_Blue = std::clamp(_Parameter, 0, 255);
      return;
    case dText:
    case dListText: break;
  }

  if (_Word == "u") {
    if (!_HasParameter) return;
    // A signed 16-bit value; anything beyond is a broken file.
    const int l_Code = _Parameter < 0 ? _Parameter + 65536 : _Parameter;
    const bool l_Valid = l_Code >= 0 && l_Code <= 0xFFFF;
    Character(l_Valid ? QChar(static_cast<char16_t>(l_Code)) : QChar(QChar::ReplacementCharacter));
    m_SkipLeft = l_State.UnicodeSkip;
  } else if (_Word == "uc") {
    l_State.UnicodeSkip = std::clamp(_Parameter, 0, 16);
  } else if (_Word == "ansicpg") {
    // Code pages other than these two leave the document code page unchanged.
    if (_Parameter == 1252) m_DocumentCodePage = cp1252;
    if (_Parameter == 1250) m_DocumentCodePage = cp1250;
  } else if (_Word == "deff") {
    m_DefaultFont = _Parameter;
  } else if (_Word == "f") {
    l_State.Char.Font = _Parameter;
  } else if (_Word == "par" || _Word == "page" || _Word == "sect") {
    EndParagraph(true);
  } else if (_Word == "pard") {
    // Resets the paragraph format within this group only.
    l_State.Para = TParaFormat();
  } else if (_Word == "plain") {
    l_State.Char = TCharFormat();
  } else if (_Word == "b") {
    l_State.Char.Bold = l_On;
  } else if (_Word == "i") {
    l_State.Char.Italic = l_On;
  } else if (_Word == "ul" || _Word == "uld" || _Word == "uldb" || _Word == "ulw" || _Word == "uldash" ||
             _Word == "ulwave" || _Word == "ulth") {
    l_State.Char.Underline = l_On;
  } else if (_Word == "ulnone") {
    l_State.Char.Underline = false;
  } else if (_Word == "fs") {
    // A bare \fs goes back to the view's size; \fs24 becomes 12pt in FlushRun.
    l_State.Char.FontSize = _HasParameter ? std::clamp(_Parameter, 0, 2000) : 0;
  } else if (_Word == "cf") {
    // A negative index becomes 0, the view's own colour.
    l_State.Char.Color = std::max(_Parameter, 0);
  } else if (_Word == "ql" || _Word == "qc" || _Word == "qr" || _Word == "qj") {
    // The second letter ('l', 'c', 'r' or 'j') is what EndParagraph switches on.
    l_State.Para.Align = _Word.at(1);
  } else if (_Word == "sb") {
    l_State.Para.SpaceBefore = std::clamp(_Parameter, 0, 20000);
  } else if (_Word == "sa") {
    l_State.Para.SpaceAfter = std::clamp(_Parameter, 0, 20000);
  } else if (_Word == "li") {
    l_State.Para.LeftIndent = std::clamp(_Parameter, 0, 20000);
  } else if (_Word == "fi") {
    l_State.Para.FirstIndent = std::clamp(_Parameter, -20000, 20000);
  } else if (_Word == "line") {
    LineBreak();
  } else if (_Word == "tab") {
    // A list item's tab only parts the bullet from the text; a tab stop would be too wide.
    if (l_State.Destination == dListText)
      AppendText(QString(2, QChar(QChar::Nbsp)));
    else
      Character(QLatin1Char('\t'));
  } else if (_Word == "bullet") {
    Character(QChar(0x2022));
  } else if (_Word == "emdash") {
    Character(QChar(0x2014));
  } else if (_Word == "endash") {
    Character(QChar(0x2013));
  } else if (_Word == "lquote") {
    Character(QChar(0x2018));
  } else if (_Word == "rquote") {
    Character(QChar(0x2019));
  } else if (_Word == "ldblquote") {
    Character(QChar(0x201C));
  } else if (_Word == "rdblquote") {
    Character(QChar(0x201D));
  } else if (_Word == "emspace" || _Word == "enspace" || _Word == "qmspace") {
    // All three widths come out as a single no-break space.
    Character(QChar(QChar::Nbsp));
  }
}

TCodePage TRtfReader::CodePageOf(int _Font) const {
  // A negative font uses the \deff font; a font with no charset recorded uses the document code
  // page.
  const int l_Font = _Font >= 0 ? _Font : m_DefaultFont;
  switch (m_FontCharsets.value(l_Font, -1)) {
    // Charset 2 maps to the symbol decoding and 238 to 1250.
    case 2: return cpSymbol;
    case 238: return cp1250;
    default: return m_DocumentCodePage;
  }
}

TRunFormat TRtfReader::RunFormat() const {
  const TCharFormat& l_Char = m_Stack.back().Char;
  TRunFormat l_Format;
  l_Format.Bold = l_Char.Bold;
  l_Format.Italic = l_Char.Italic;
  l_Format.Underline = l_Char.Underline;
  l_Format.FontSize = l_Char.FontSize;
  // Index 0, an index past the table and invalid placeholder entries all give no colour.
  if (l_Char.Color > 0 && l_Char.Color < m_Colors.size() && m_Colors.at(l_Char.Color).isValid()) {
    l_Format.HasColor = true;
    // The file's colour is adjusted by TContrast::Readable against the view's background before
    // use.
    l_Format.Color = TContrast::Readable(m_Colors.at(l_Char.Color), m_Background).rgb();
  }
  return l_Format;
}

void TRtfReader::AppendText(const QString& _Text) {
  const TRunFormat l_Format = RunFormat();
  // Resolved formats are compared, so two \cf indexes that resolve to the same colour do not split
  // the run.
  if (!(l_Format == m_RunFormat)) {
    FlushRun();
    m_RunFormat = l_Format;
  }
  m_RunText += _Text;
}

void TRtfReader::FlushRun() {
  if (m_RunText.isEmpty()) return;
  QString l_Style;
  if (m_RunFormat.Bold) l_Style += QLatin1String("font-weight:bold;");
  if (m_RunFormat.Italic) l_Style += QLatin1String("font-style:italic;");
  if (m_RunFormat.Underline) l_Style += QLatin1String("text-decoration:underline;");
  // Half points become points: \fs21 gives 10.5pt.
  if (m_RunFormat.FontSize > 0)
    l_Style += QStringLiteral("font-size:%1pt;").arg(QString::number(m_RunFormat.FontSize / 2.0, 'g', 6));
  // QColor::name gives the #rrggbb form.
  if (m_RunFormat.HasColor) l_Style += QStringLiteral("color:%1;").arg(QColor(m_RunFormat.Color).name());
  const QString l_Text = EscapeText(m_RunText);
  // Each run is escaped on its own before it goes into the paragraph.
  m_RunText.clear();
  if (l_Style.isEmpty())
    m_Paragraph += l_Text;
  else
    m_Paragraph += QStringLiteral("<span style=\"%1\">%2</span>").arg(l_Style, l_Text);
}

void TRtfReader::LineBreak() {
  FlushRun();
  m_Paragraph += QLatin1String("<br/>");
}

void TRtfReader::EndParagraph(bool _Always) {
  FlushRun();
  // _Always is true for \par and similar words, so blank lines keep their empty paragraphs; the
  // final call writes only a paragraph with content.
  if (!_Always && m_Paragraph.isEmpty()) return;
  // The paragraph takes the format in force when it ends, not when it began. Integer division
  // truncates: \sb240 gives 16px, \sb100 gives 6px, and \fi-360 gives a -24px hanging indent.
  const TParaFormat& l_Para = m_Stack.back().Para;
  // Twips to pixels at 96 dots per inch.
  const bool l_Empty = m_Paragraph.isEmpty();
  // Qt keeps an empty paragraph only when it is marked as one.
  QString l_Open =
      QStringLiteral("<p style=\"%1margin-top:%2px;margin-bottom:%3px;margin-left:%4px;margin-right:0px;text-indent:%5px;\"")
          .arg(l_Empty ? QStringLiteral("-qt-paragraph-type:empty;") : QString())
          .arg(l_Para.SpaceBefore / 15)
          .arg(l_Para.SpaceAfter / 15)
          .arg(l_Para.LeftIndent / 15)
          .arg(l_Para.FirstIndent / 15);
  // 'l', and any other value, adds no align attribute.
  switch (l_Para.Align) {
    case 'c': l_Open += QLatin1String(" align=\"center\""); break;
    case 'r': l_Open += QLatin1String(" align=\"right\""); break;
    case 'j': l_Open += QLatin1String(" align=\"justify\""); break;
    default: break;
  }
  // An empty paragraph gets a <br/> body so that it keeps a line's height.
  m_Html += l_Open + QLatin1Char('>') + (l_Empty ? QStringLiteral("<br/>") : m_Paragraph) +
            QLatin1String("</p>");
  m_Paragraph.clear();
}

QString PlainTextToHtml(const QByteArray& _Text) {
  QStringDecoder l_Utf8(QStringDecoder::Utf8);
  QString l_Text = l_Utf8.decode(_Text);
  // Text that is not valid UTF-8 is decoded again with FromAnsi.
  if (l_Utf8.hasError()) l_Text = FromAnsi(_Text);
  // A leading U+FEFF character is dropped so it does not show in the first line.
  if (l_Text.startsWith(QChar(0xFEFF))) l_Text.remove(0, 1);
  l_Text.remove(QLatin1Char('\r'));
  QString l_Html;
  const QStringList l_Lines = l_Text.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < l_Lines.size(); ++i) {
    // The empty piece after a final newline is not a line, so "a\n" gives one paragraph, not two.
    if (i == l_Lines.size() - 1 && l_Lines.at(i).isEmpty()) break;
    const QString l_Line = EscapeText(l_Lines.at(i));
    l_Html += l_Line.isEmpty() ? QStringLiteral("<p style=\"-qt-paragraph-type:empty;margin-top:0px;margin-bottom:0px;\"><br/></p>")
                               : QStringLiteral("<p style=\"margin-top:0px;margin-bottom:0px;\">%1</p>").arg(l_Line);
  }
  return l_Html;
}

bool IsRichText(const QByteArray& _Data) {
  // Skips a three-byte prefix if present, then any whitespace, before looking for "{\rtf".
  qsizetype l_Pos = _Data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  while (l_Pos < _Data.size() && QChar::isSpace(static_cast<unsigned char>(_Data.at(l_Pos)))) ++l_Pos;
  return _Data.mid(l_Pos, 5) == "{\\rtf";
}

}  // namespace

QString RtfToHtml(const QByteArray& _Rtf, const QColor& _Background) {
  // Anything that does not start as RTF is shown as plain text.
  if (!IsRichText(_Rtf)) return PlainTextToHtml(_Rtf);
  return TRtfReader(_Rtf, _Background).Convert();
}
