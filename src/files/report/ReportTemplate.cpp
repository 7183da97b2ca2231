/*
 * Parses the line-based template text into a TReportTemplate. SplitLine cuts each line into a
 * keyword, bare flags and key=value attributes, and TTemplateParser applies it to the template:
 * page size and margins, the default font, variables, bands, and elements of the last band. Lines
 * take effect in order, so page and font lines affect only the bands and elements that follow
 * them, whose bounds and fonts are fixed when their own line is read. Parsing stops at the first
 * faulty line with "file:line: reason". LoadReportTemplate reads a size-capped file and hands it
 * to ParseReportTemplate.
 */
#include "files/report/ReportTemplate.h"

#include <QFileInfo>
#include <QHash>

#include "base/RegularFile.h"

// The first page-header band; the parser admits at most one.
const TReportBand* TReportTemplate::PageHeader() const {
  for (const TReportBand& l_Band : m_Bands)
    if (l_Band.m_Kind == TReportBandKind::rbPageHeader) return &l_Band;
  return nullptr;
}

const TReportBand* TReportTemplate::PageFooter() const {
  for (const TReportBand& l_Band : m_Bands)
    if (l_Band.m_Kind == TReportBandKind::rbPageFooter) return &l_Band;
  return nullptr;
}

TReportElement* TReportTemplate::FindElement(const QString& _Name) {
  // An empty name matches nothing, not even elements that have no name.
  if (_Name.isEmpty()) return nullptr;
  for (TReportBand& l_Band : m_Bands)
    for (TReportElement& l_Element : l_Band.m_Elements)
      if (l_Element.m_Name == _Name) return &l_Element;
  return nullptr;
}

namespace {
// One line cut into its keyword, bare flags and key=value attributes.
struct TTemplateLine {
  QString m_Keyword;
  QStringList m_Flags;
  QHash<QString, QString> m_Values;
  QStringList m_Order;  // attribute and flag names as written, for the unknown-name check
};

// Words are separated by blanks; a value may be quoted ("a \"b\"", \\ and \n escapes).
bool SplitLine(const QString& _Line, TTemplateLine& _Parsed, QString& _Error) {
  // For example, text x=5 w=40 text="Name: [frdsUser.NAME]" wrap gives the keyword text, the
  // values x, w and text, and the flag wrap.
  int i = 0;
  const int l_Length = _Line.size();
  while (i < l_Length) {
    while (i < l_Length && _Line[i].isSpace()) ++i;
    if (i >= l_Length) break;
    const int l_Start = i;
    while (i < l_Length && !_Line[i].isSpace() && _Line[i] != u'=') ++i;
    const QString l_Name = _Line.mid(l_Start, i - l_Start);
    // An empty name comes from a word that starts with '=', such as "=5".
    if (l_Name.isEmpty()) {
      _Error = QStringLiteral("a value without a name");
      return false;
    }
    if (i >= l_Length || _Line[i] != u'=') {
      // The first bare word is the keyword and every later one is a flag; the keyword is not added
      // to m_Order, so Allow never checks it.
      if (_Parsed.m_Keyword.isEmpty())
        _Parsed.m_Keyword = l_Name;
      else {
        _Parsed.m_Flags << l_Name;
        _Parsed.m_Order << l_Name;
      }
      continue;
    }
    ++i;  // '='
    QString l_Value;
    if (i < l_Length && _Line[i] == u'"') {
      ++i;
      bool l_Closed = false;
      while (i < l_Length) {
        const QChar l_Character = _Line[i++];
        if (l_Character == u'"') {
          l_Closed = true;
          break;
        }
        // A backslash takes the next character literally, except that n gives a newline: "a \"b\""
        // reads as a "b".
        if (l_Character == u'\\' && i < l_Length) {
          const QChar l_Escaped = _Line[i++];
          l_Value += l_Escaped == u'n' ? QChar(u'\n') : l_Escaped;
        } else {
          l_Value += l_Character;
        }
      }
      if (!l_Closed) {
        _Error = QStringLiteral("the quoted value of '%1' is not closed").arg(l_Name);
        return false;
      }
    } else {
      // An unquoted value runs to the next blank and may be empty, as in "x=".
      const int l_ValueStart = i;
      while (i < l_Length && !_Line[i].isSpace()) ++i;
      l_Value = _Line.mid(l_ValueStart, i - l_ValueStart);
    }
    // This check comes after the value is read, so a line such as "x=1 text" fails: its first word
    // was an attribute.
    if (_Parsed.m_Keyword.isEmpty()) {
      _Error = QStringLiteral("a line must begin with a keyword");
      return false;
    }
    // A repeated attribute is an error, while a repeated flag is simply appended.
    if (_Parsed.m_Values.contains(l_Name)) {
      _Error = QStringLiteral("'%1' is given twice").arg(l_Name);
      return false;
    }
    _Parsed.m_Values.insert(l_Name, l_Value);
    _Parsed.m_Order << l_Name;
  }
  return true;
}

class TTemplateParser {
public:
  TTemplateParser(TReportTemplate& _Template) : m_Template(_Template) {}

  // Every handler reports through Fail into m_Error, which is cleared per line, so a line's first
  // reason is the one returned.
  bool Line(int _LineNumber, const TTemplateLine& _Line, QString& _Error) {
    m_LineNumber = _LineNumber;
    m_Error.clear();
    if (_Line.m_Keyword == u"page")
      Page(_Line);
    else if (_Line.m_Keyword == u"font")
      DefaultFont(_Line);
    else if (_Line.m_Keyword == u"variable")
      Variable(_Line);
    else if (_Line.m_Keyword == u"band")
      Band(_Line);
    else if (_Line.m_Keyword == u"text" || _Line.m_Keyword == u"image" || _Line.m_Keyword == u"line" ||
             _Line.m_Keyword == u"frame")
      Element(_Line);
    else
      m_Error = QStringLiteral("unknown keyword '%1'").arg(_Line.m_Keyword);
    _Error = m_Error;
    return m_Error.isEmpty();
  }

  bool Finish(QString& _Error) {
    if (m_Template.m_Bands.empty()) _Error = QStringLiteral("the template has no band");
    return _Error.isEmpty();
  }

private:
  // Both flags and attribute names are checked, in the order they were written, and the first
  // unknown one is reported.
  bool Allow(const TTemplateLine& _Line, const QStringList& _Known) {
    for (const QString& l_Name : _Line.m_Order)
      if (!_Known.contains(l_Name)) {
        Fail(QStringLiteral("unknown attribute '%1' for '%2'").arg(l_Name, _Line.m_Keyword));
        return false;
      }
    return true;
  }

  void Fail(const QString& _Error) {
    // Only the first failure is kept, so later checks on the same line cannot hide the first
    // reason.
    if (m_Error.isEmpty()) m_Error = _Error;
  }

  double Length(const TTemplateLine& _Line, const QString& _Name, double _Default, double _Max = c_MaxPageLength) {
    // A missing attribute gives the default; a value that is not a number, is negative or exceeds
    // _Max fails and also gives the default.
    if (!_Line.m_Values.contains(_Name)) return _Default;
    bool l_Ok = false;
    const double l_Value = _Line.m_Values.value(_Name).toDouble(&l_Ok);
    if (!l_Ok || l_Value < 0 || l_Value > _Max) {
      Fail(QStringLiteral("'%1' must be a length from 0 to %2 mm").arg(_Name).arg(_Max));
      return _Default;
    }
    return l_Value;
  }

  void Page(const TTemplateLine& _Line) {
    if (!Allow(_Line, {"width", "height", "margins"})) return;
    // An absent width or height keeps the current value, so "page margins=..." alone leaves the
    // size unchanged.
    m_Template.m_PageWidth = Length(_Line, "width", m_Template.m_PageWidth);
    m_Template.m_PageHeight = Length(_Line, "height", m_Template.m_PageHeight);
    if (_Line.m_Values.contains("margins")) {
      // "10,15,10,15" sets left 10, top 15, right 10 and bottom 15; if any part is wrong, none of
      // the four are taken.
      const QStringList l_Parts = _Line.m_Values.value("margins").split(u',');
      double l_Margins[4] = {};
      bool l_Good = l_Parts.size() == 4;
      for (int i = 0; l_Good && i < 4; ++i) {
        l_Margins[i] = l_Parts[i].toDouble(&l_Good);
        l_Good = l_Good && l_Margins[i] >= 0 && l_Margins[i] <= c_MaxPageLength;
      }
      if (!l_Good) return Fail(QStringLiteral("'margins' must be four lengths: left,top,right,bottom"));
      m_Template.m_MarginLeft = l_Margins[0];
      m_Template.m_MarginTop = l_Margins[1];
      m_Template.m_MarginRight = l_Margins[2];
      m_Template.m_MarginBottom = l_Margins[3];
    }
    // The check uses the values in effect after this line, from this or earlier page lines: a
    // width of 210 with left plus right equal to 210 fails.
    if (m_Template.m_MarginLeft + m_Template.m_MarginRight >= m_Template.m_PageWidth ||
        m_Template.m_MarginTop + m_Template.m_MarginBottom >= m_Template.m_PageHeight)
      Fail(QStringLiteral("the margins leave no room on the page"));
  }

  void ReadFont(const TTemplateLine& _Line, TReportFont& _Font) {
    // Only the attributes given overwrite the font; the bold and italic flags can set the style
    // but never clear it.
    if (_Line.m_Values.contains("family")) _Font.m_Family = _Line.m_Values.value("family");
    if (_Line.m_Values.contains("size")) {
      bool l_Ok = false;
      const int l_Size = _Line.m_Values.value("size").toInt(&l_Ok);
      // The size must be a whole number, so "10.5" fails toInt and is rejected.
      if (!l_Ok || l_Size < c_MinFontSize || l_Size > c_MaxFontSize)
        return Fail(QStringLiteral("'size' must be whole points from %1 to %2").arg(c_MinFontSize).arg(c_MaxFontSize));
      _Font.m_Size = l_Size;
    }
    if (_Line.m_Flags.contains("bold")) _Font.m_Bold = true;
    if (_Line.m_Flags.contains("italic")) _Font.m_Italic = true;
  }

  void DefaultFont(const TTemplateLine& _Line) {
    if (!Allow(_Line, {"family", "size", "bold", "italic"})) return;
    ReadFont(_Line, m_Template.m_Font);
  }

  void Variable(const TTemplateLine& _Line) {
    // Exactly one flag and no attributes, as in "variable YesCaption".
    if (_Line.m_Flags.size() != 1 || !_Line.m_Values.isEmpty())
      return Fail(QStringLiteral("'variable' takes one name"));
    // The limit is checked before the duplicate test, and repeated names are dropped silently, so
    // only distinct names count.
    if (m_Template.m_Variables.size() >= c_MaxTemplateVariables)
      return Fail(QStringLiteral("more than %1 variables").arg(c_MaxTemplateVariables));
    if (!m_Template.m_Variables.contains(_Line.m_Flags[0])) m_Template.m_Variables << _Line.m_Flags[0];
  }

  void Band(const TTemplateLine& _Line) {
    // For example, "band data height=8 source=frdsUser".
    if (!Allow(_Line, {"title", "header", "data", "summary", "footer", "height", "source"})) return;
    static const QHash<QString, TReportBandKind> c_Kinds{{"title", TReportBandKind::rbTitle},
                                                         {"header", TReportBandKind::rbPageHeader},
                                                         {"data", TReportBandKind::rbData},
                                                         {"summary", TReportBandKind::rbSummary},
                                                         {"footer", TReportBandKind::rbPageFooter}};
    if (_Line.m_Flags.size() != 1 || !c_Kinds.contains(_Line.m_Flags[0]))
      return Fail(QStringLiteral("a band is one of title, header, data, summary, footer"));
    TReportBand l_Band;
    l_Band.m_Kind = c_Kinds.value(_Line.m_Flags[0]);
    if (!_Line.m_Values.contains("height")) return Fail(QStringLiteral("a band needs a 'height'"));
    // The height may not exceed the content height set by page lines read so far; on failure
    // Length returns 0 and Fail has already recorded the error.
    l_Band.m_Height = Length(_Line, "height", 0, ContentHeight());
    l_Band.m_DataSource = _Line.m_Values.value("source");
    // A data band must name a source, and no other band may.
    if ((l_Band.m_Kind == TReportBandKind::rbData) != !l_Band.m_DataSource.isEmpty())
      return Fail(QStringLiteral("a data band, and only a data band, names its 'source'"));
    // A second page header or page footer is rejected, since the layout keeps only one of each.
    if ((l_Band.m_Kind == TReportBandKind::rbPageHeader && m_Template.PageHeader()) ||
        (l_Band.m_Kind == TReportBandKind::rbPageFooter && m_Template.PageFooter()))
      return Fail(QStringLiteral("a second page %1 band").arg(_Line.m_Flags[0]));
    // The band is added only when no check on this line failed.
    if (m_Error.isEmpty()) m_Template.m_Bands.push_back(std::move(l_Band));
  }

  double ContentHeight() const {
    return m_Template.m_PageHeight - m_Template.m_MarginTop - m_Template.m_MarginBottom;
  }

  void Element(const TTemplateLine& _Line) {
    // An element always belongs to the band declared last, so a band must come first.
    if (m_Template.m_Bands.empty()) return Fail(QStringLiteral("'%1' before the first band").arg(_Line.m_Keyword));
    // The counter runs over the whole template and is raised before the remaining checks.
    if (++m_ElementCount > c_MaxTemplateElements)
      return Fail(QStringLiteral("more than %1 elements").arg(c_MaxTemplateElements));
    static const QStringList c_Common{"name", "x", "y", "w", "h", "frame", "shaded"};
    static const QStringList c_Text{"text",  "format", "family", "size", "bold",
                                    "italic", "align", "wrap"};
    static const QStringList c_Image{"field", "file"};
    TReportElement l_Element;
    if (_Line.m_Keyword == u"text") {
      l_Element.m_Kind = TReportElementKind::rekText;
      // Text allows the common and text attributes, an image the common ones plus field and file,
      // and a line or frame only the common ones. The font and align reads below therefore find
      // nothing to read for non-text kinds and leave the defaults.
      if (!Allow(_Line, c_Common + c_Text)) return;
    } else if (_Line.m_Keyword == u"image") {
      l_Element.m_Kind = TReportElementKind::rekImage;
      if (!Allow(_Line, c_Common + c_Image)) return;
    } else {
      l_Element.m_Kind = _Line.m_Keyword == u"line" ? TReportElementKind::rekLine : TReportElementKind::rekFrame;
      if (!Allow(_Line, c_Common)) return;
    }
    TReportBand& l_Band = m_Template.m_Bands.back();
    l_Element.m_Line = m_LineNumber;
    l_Element.m_Name = _Line.m_Values.value("name");
    l_Element.m_X = Length(_Line, "x", 0);
    l_Element.m_Y = Length(_Line, "y", 0);
    l_Element.m_Width = Length(_Line, "w", 0);
    l_Element.m_Height = Length(_Line, "h", 0);
    const double l_ContentWidth = m_Template.m_PageWidth - m_Template.m_MarginLeft - m_Template.m_MarginRight;
    // The bounds check is skipped when a length has already failed, and allows c_Tolerance mm of
    // rounding; x is measured from the left margin and y from the band's top.
    if (m_Error.isEmpty() && (l_Element.m_X + l_Element.m_Width > l_ContentWidth + c_Tolerance ||
                              l_Element.m_Y + l_Element.m_Height > l_Band.m_Height + c_Tolerance))
      return Fail(QStringLiteral("the element reaches beyond its band (%1 x %2 mm)")
                      .arg(l_ContentWidth)
                      .arg(l_Band.m_Height));
    // An image's field reference is stored in m_Text, the same place as a text element's text.
    l_Element.m_Text = _Line.m_Values.value(l_Element.m_Kind == TReportElementKind::rekImage ? "field" : "text");
    l_Element.m_DisplayFormat = _Line.m_Values.value("format");
    l_Element.m_File = _Line.m_Values.value("file");
    // A file name containing ".." is rejected.
    if (l_Element.m_File.contains(u"..")) return Fail(QStringLiteral("'file' may not leave the Resources folder"));
    // The element inherits the default family and size, but bold and italic are cleared, so each
    // element sets its own style.
    l_Element.m_Font = m_Template.m_Font;
    l_Element.m_Font.m_Bold = false;
    l_Element.m_Font.m_Italic = false;
    ReadFont(_Line, l_Element.m_Font);
    // Alignment defaults to left when not given.
    const QString l_Align = _Line.m_Values.value("align", "left");
    if (l_Align == u"left")
      l_Element.m_Align = TReportAlign::raLeft;
    else if (l_Align == u"center")
      l_Element.m_Align = TReportAlign::raCenter;
    else if (l_Align == u"right")
      l_Element.m_Align = TReportAlign::raRight;
    else
      return Fail(QStringLiteral("'align' is left, center or right"));
    // The flags wrap, frame and shaded are switched on only by their bare names.
    l_Element.m_Wrap = _Line.m_Flags.contains("wrap");
    l_Element.m_Frame = _Line.m_Flags.contains("frame");
    l_Element.m_Shaded = _Line.m_Flags.contains("shaded");
    // The element is added only when no check on this line failed.
    if (m_Error.isEmpty()) l_Band.m_Elements.push_back(std::move(l_Element));
  }

  static constexpr double c_Tolerance = 0.01;
  TReportTemplate& m_Template;
  QString m_Error;
  int m_ElementCount = 0;
  int m_LineNumber = 0;
};
}  // namespace

bool ParseReportTemplate(const QByteArray& _Text, const QString& _FileName, TReportTemplate& _Template,
                         QString& _Error) {
  // The template is reset before parsing; after a failure it holds whatever was read up to the
  // faulty line.
  _Template = TReportTemplate();
  _Template.m_FileName = _FileName;
  // The size limit is checked before any splitting.
  if (_Text.size() > c_MaxTemplateBytes) {
    _Error = QStringLiteral("%1: larger than %2 bytes").arg(_FileName).arg(c_MaxTemplateBytes);
    return false;
  }
  TTemplateParser l_Parser(_Template);
  int l_LineNumber = 0;
  qsizetype l_Start = 0;
  while (l_Start < _Text.size()) {
    // Lines are split at '\n'; a remaining '\r' is removed by trimmed below, and a trailing
    // newline adds no empty last line.
    qsizetype l_End = _Text.indexOf('\n', l_Start);
    if (l_End < 0) l_End = _Text.size();
    ++l_LineNumber;
    const QByteArray l_Raw = _Text.mid(l_Start, l_End - l_Start);
    l_Start = l_End + 1;
    QString l_Error;
    // The length limit is checked on the raw bytes, before decoding.
    if (l_Raw.size() > c_MaxTemplateLineLength) {
      l_Error = QStringLiteral("longer than %1 bytes").arg(c_MaxTemplateLineLength);
    } else {
      // A UTF-8 byte-order mark is stripped only from the first line.
      QString l_Line = QString::fromUtf8(l_LineNumber == 1 && l_Raw.startsWith("\xEF\xBB\xBF") ? l_Raw.mid(3) : l_Raw);
      // Bytes that are not valid UTF-8 decode to the replacement character, which is how they are
      // detected here.
      if (l_Line.contains(QChar::ReplacementCharacter)) l_Error = QStringLiteral("not valid UTF-8");
      l_Line = l_Line.trimmed();
      // Blank lines and lines starting with ';' are skipped.
      if (l_Error.isEmpty() && !l_Line.isEmpty() && !l_Line.startsWith(u';')) {
        TTemplateLine l_Parsed;
        if (SplitLine(l_Line, l_Parsed, l_Error)) l_Parser.Line(l_LineNumber, l_Parsed, l_Error);
      }
    }
    if (!l_Error.isEmpty()) {
      _Error = QStringLiteral("%1:%2: %3").arg(_FileName).arg(l_LineNumber).arg(l_Error);
      return false;
    }
  }
  QString l_Error;
  // A template needs at least one band.
  if (!l_Parser.Finish(l_Error)) {
    _Error = QStringLiteral("%1: %2").arg(_FileName, l_Error);
    return false;
  }
  return true;
}

bool LoadReportTemplate(const QString& _Path, TReportTemplate& _Template, QString& _Error) {
  QByteArray l_Text;
  QString l_Reason;
  if (!ReadRegularFile(_Path, c_MaxTemplateBytes, l_Text, &l_Reason)) {
    _Error = QStringLiteral("%1: %2").arg(_Path, l_Reason);
    return false;
  }
  // Parse errors carry only the file name, while a read error carries the full path.
  return ParseReportTemplate(l_Text, QFileInfo(_Path).fileName(), _Template, _Error);
}
