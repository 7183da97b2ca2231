/*
 * Tests RtfToHtml, the converter from rich text to HTML, by loading its output into a
 * QTextDocument and checking what a reader would see: plain text, character formats, paragraph
 * alignment and list indents. Further tests feed it deeply nested, oversized and random input,
 * check that document text never turns into markup, and run every shipped help file of both
 * languages through it. PlainText and FormatOf are the helpers the tests share.
 */
#include <QDir>
#include <algorithm>
#include <iterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "ui/RtfToHtml.h"

namespace {

// Qt renders the HTML instead of the test comparing it as a string, so only the resulting text
// matters, not how the converter writes its markup.
QString PlainText(const QByteArray& _Rtf) {
  QTextDocument l_Document;
  l_Document.setHtml(RtfToHtml(_Rtf));
  return l_Document.toPlainText();
}

// Name tags any failure of the case through SCOPED_TRACE.
struct TTextCase {
  const char* Name;
  QByteArray Rtf;
  QString Text;
};

TEST(RtfToHtml, TextOfTheSupportedSubset) {
  const TTextCase l_Cases[] = {
      {"plain", "{\\rtf1\\ansi Hello world}", "Hello world"},
      {"paragraphs", "{\\rtf1 One\\par Two\\par}", "One\nTwo"},
      {"empty paragraph kept", "{\\rtf1 A\\par\\par B}", "A\n\nB"},
      {"pard and plain change no text", "{\\rtf1\\pard\\plain A\\par\\pard B}", "A\nB"},
      {"backslash line end is a paragraph", "{\\rtf1 A\\\nB}", "A\nB"},
      {"source line breaks are not text", "{\\rtf1 A\r\nB}", "AB"},
      {"escaped symbols", "{\\rtf1 \\{x\\} \\\\}", "{x} \\"},
      {"markup stays text", "{\\rtf1 <b>&amp;\"x\"</b>}", "<b>&amp;\"x\"</b>"},
      {"tab", "{\\rtf1 A\\tab B}", "A\tB"},
      {"bullet symbol", "{\\rtf1 \\bullet  item}", QString::fromUtf8("• item")},
      {"unicode with fallback", "{\\rtf1 \\u337?r\\u369?}", QString::fromUtf8("őrű")},
      {"fallback count two", "{\\rtf1\\uc2\\u337\\'f5\\'f5 z}", QString::fromUtf8("ő z")},
      {"fallback count zero", "{\\rtf1\\uc0\\u337 x}", QString::fromUtf8("őx")},
      {"fallback ends at a group", "{\\rtf1\\uc3\\u337{x}y}", QString::fromUtf8("őxy")},
      {"fallback control word skipped", "{\\rtf1\\u8226\\bullet x}", QString::fromUtf8("•x")},
      {"negative code and surrogate pair", "{\\rtf1\\u-10179?\\u-8694?}", QString::fromUtf8("😊")},
      {"lone surrogate replaced", "{\\rtf1\\u-10179?x}", QString::fromUtf8("\xEF\xBF\xBDx")},
      {"windows-1250 by default", "{\\rtf1\\ansi \\'f5\\'fb\\'d5\\'db\\'a3}", QString::fromUtf8("őűŐŰŁ")},
      {"windows-1252 when asked", "{\\rtf1\\ansi\\ansicpg1252 \\'f5\\'a3\\'80}", QString::fromUtf8("õ£€")},
      {"eastern font charset wins", "{\\rtf1\\ansicpg1252{\\fonttbl{\\f0\\fcharset238 Arial;}}\\f0 \\'f5}", QString::fromUtf8("ő")},
      {"unknown code page keeps 1250", "{\\rtf1\\ansicpg1251 \\'f5}", QString::fromUtf8("ő")},
      {"raw high byte decoded", QByteArray("{\\rtf1 \xF5}"), QString::fromUtf8("ő")},
      {"list text of a Symbol font", "{\\rtf1{\\fonttbl{\\f0\\fcharset238 Arial;}{\\f1\\fcharset2 Symbol;}}"
                                      "{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'B7}}\\f0 Elem\\par}",
       QString::fromUtf8("•  Elem")},
      {"list text without font table", "{\\rtf1{\\pntext\\'B7\\tab}Elem}", QString::fromUtf8("•  Elem")},
      {"pn group without star", "{\\rtf1{\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}Elem}", "Elem"},
      {"ignorable destinations", "{\\rtf1{\\*\\generator Riched20 10.0;}{\\*\\unknown x{y}}A}", "A"},
      {"tables and info", "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}"
                          "{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author W}}Body}", "Body"},
      {"picture data skipped", "{\\rtf1 A{\\pict\\pngblip 89504e47}B}", "AB"},
      {"binary data skipped", "{\\rtf1 A{\\*\\blob\\bin3 }{\\}B}", "AB"},
      {"field result shown", "{\\rtf1{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}}", "link"},
      {"text after the document ignored", "{\\rtf1 A}} B", "A"},
      {"truncated file", "{\\rtf1 Hello {\\b bold", "Hello bold"},
      {"truncated control", "{\\rtf1 A\\", "A"},
      {"truncated hex", "{\\rtf1 A\\'4", "A"},
      {"bad hex", "{\\rtf1 A\\'zzB}", "AzzB"},
      {"not rich text", "Line <1>\r\n\r\nLine 2\n", "Line <1>\n\nLine 2"},
      {"plain windows-1250 text", QByteArray("\xF5r"), QString::fromUtf8("őr")},
      {"empty", "", ""},
  };
  for (const TTextCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Name);
    // EXPECT rather than ASSERT, so one failing case does not hide the others.
    EXPECT_EQ(PlainText(l_Case.Rtf), l_Case.Text);
  }
}

TEST(RtfToHtml, LineBreakStaysInsideTheParagraph) {
  QTextDocument l_Document;
  l_Document.setHtml(RtfToHtml("{\\rtf1 A\\line B\\par C}"));
  // \line breaks the line inside a block, while \par starts a new block, which gives two blocks.
  EXPECT_EQ(l_Document.blockCount(), 2);
  EXPECT_EQ(l_Document.firstBlock().text(), QStringLiteral("A") + QChar(QChar::LineSeparator) + QStringLiteral("B"));
}

QTextCharFormat FormatOf(const QTextDocument& _Document, const QString& _Word) {
  const QTextCursor l_Found = _Document.find(_Word);
  EXPECT_FALSE(l_Found.isNull()) << _Word.toStdString();
  // QTextCursor takes a non-const document; this cursor only reads.
  QTextCursor l_Cursor(const_cast<QTextDocument*>(&_Document));
  // A cursor's charFormat is the format of the character before its position, so one past the
  // start gives the format of the word's first letter.
  l_Cursor.setPosition(l_Found.selectionStart() + 1);
  return l_Cursor.charFormat();
}

TEST(RtfToHtml, CharacterFormatting) {
  QTextDocument l_Document;
  // The colour table starts with an empty entry, so \cf1 is red and \cf2 is the blue of 200; \fs
  // counts half-points, so \fs40 is 20 pt.
  l_Document.setHtml(RtfToHtml("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue200;}"
                               "\\b bold\\b0  \\i italic\\i0  \\ul under\\ulnone  \\ul1 again\\ul0  "
                               "\\fs40 big\\fs24  \\cf1 red\\cf0  \\cf2\\b\\i both\\plain  plain "
                               "{\\b inner}outer \\cf9 badindex}"));
  EXPECT_TRUE(FormatOf(l_Document, "bold").fontWeight() >= QFont::Bold);
  EXPECT_TRUE(FormatOf(l_Document, "italic").fontItalic());
  EXPECT_TRUE(FormatOf(l_Document, "under").fontUnderline());
  EXPECT_TRUE(FormatOf(l_Document, "again").fontUnderline());
  EXPECT_DOUBLE_EQ(FormatOf(l_Document, "big").fontPointSize(), 20.0);
  EXPECT_EQ(FormatOf(l_Document, "red").foreground().color(), QColor(255, 0, 0));
  const QTextCharFormat l_Both = FormatOf(l_Document, "both");
  EXPECT_EQ(l_Both.foreground().color(), QColor(0, 0, 200));
  EXPECT_TRUE(l_Both.fontItalic());
  // Closing the group restores the state from before it, so bold ends after "inner".
  EXPECT_TRUE(FormatOf(l_Document, "inner").fontWeight() >= QFont::Bold);
  // \plain resets every format, the group's end undoes its bold, and \cf9 names no colour, so
  // these words carry no weight, italics, underline, colour or size.
  for (const char* l_Word : {"plain", "outer", "badindex"}) {
    SCOPED_TRACE(l_Word);
    const QTextCharFormat l_Format = FormatOf(l_Document, QString::fromLatin1(l_Word));
    EXPECT_LT(l_Format.fontWeight(), QFont::Bold);
    EXPECT_FALSE(l_Format.fontItalic());
    EXPECT_FALSE(l_Format.fontUnderline());
    EXPECT_FALSE(l_Format.hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_FALSE(l_Format.hasProperty(QTextFormat::FontPointSize));
  }
}

TEST(RtfToHtml, ParagraphAlignment) {
  QTextDocument l_Document;
  // \pard gives the second paragraph left alignment again.
  l_Document.setHtml(RtfToHtml("{\\rtf1\\qc Centre\\par\\pard Left\\par\\qr Right\\par\\qj Both\\par}"));
  ASSERT_EQ(l_Document.blockCount(), 4);
  EXPECT_TRUE(l_Document.findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHCenter);
  EXPECT_TRUE(l_Document.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignLeft);
  EXPECT_TRUE(l_Document.findBlockByNumber(2).blockFormat().alignment() & Qt::AlignRight);
  EXPECT_TRUE(l_Document.findBlockByNumber(3).blockFormat().alignment() & Qt::AlignJustify);
}

TEST(RtfToHtml, ListItemsHangFromTheirIndent) {
  QTextDocument l_Document;
  // \fi-240\li240 are twips: 240 twips are 12 pt, which at 96 dpi is 16 px, so the item hangs by
  // 16 from a 16 margin; the following \pard clears both.
  l_Document.setHtml(RtfToHtml("{\\rtf1\\pard\\fi-240\\li240{\\pntext\\'B7\\tab}Elem\\par\\pard Text\\par}"));
  ASSERT_EQ(l_Document.blockCount(), 2);
  const QTextBlockFormat l_Item = l_Document.findBlockByNumber(0).blockFormat();
  EXPECT_DOUBLE_EQ(l_Item.leftMargin(), 16.0);
  EXPECT_DOUBLE_EQ(l_Item.textIndent(), -16.0);
  EXPECT_DOUBLE_EQ(l_Document.findBlockByNumber(1).blockFormat().leftMargin(), 0.0);
}

TEST(RtfToHtml, HostileInputEndsQuickly) {
  // 200000 nested groups must neither overflow nor lose x and y.
  const QByteArray l_Deep = "{\\rtf1 " + QByteArray(200000, '{') + "x" + QByteArray(200000, '}') + "y}";
  EXPECT_EQ(PlainText(l_Deep), QStringLiteral("xy"));
  // An oversized font size and a negative colour index are dropped, and a code point beyond
  // Unicode becomes U+FFFD.
  EXPECT_EQ(PlainText("{\\rtf1\\fs99999999999999999999999 A\\u99999999999999? B\\cf-5 C}"),
            QStringLiteral("A") + QChar(QChar::ReplacementCharacter) + QStringLiteral(" BC"));
  // \bin with a huge count consumes everything after it, which leaves "A".
  EXPECT_EQ(PlainText("{\\rtf1 A\\bin999999999 BCD}"), QStringLiteral("A"));
  // A control word of 100000 letters is dropped whole; the space ends it, and "B" remains.
  EXPECT_EQ(PlainText("{\\rtf1 " + QByteArray(100000, 'a').prepend('\\') + " B}"), QStringLiteral("B"));

  // Random bytes around rich-text tokens: no crash, no hang.
  const char* const l_Tokens[] = {"{", "}", "\\", "\\'", "\\u", "\\uc", "\\bin", "\\*", "\\par", "\\b", "-", "9",
                                  "?", " ", "f", "\xF5", "\\pntext", "\\colortbl", ";", "\\red", "\\fonttbl"};
  // A fixed seed makes every run see the same 2000 inputs.
  QRandomGenerator l_Random(20261212);
  for (int l_Round = 0; l_Round < 2000; ++l_Round) {
    QByteArray l_Input = "{\\rtf1 ";
    const int l_Length = l_Random.bounded(60);
    for (int i = 0; i < l_Length; ++i) l_Input += l_Tokens[l_Random.bounded(int(std::size(l_Tokens)))];
    const QString l_Html = RtfToHtml(l_Input);
    // Whatever the input, the output must hold no script element.
    EXPECT_FALSE(l_Html.contains(QLatin1String("<script"))) << l_Input.toStdString();
  }
}

TEST(RtfToHtml, TextNeverBecomesMarkup) {
  // A literal "<" and the escape \'3c must both reach the HTML as "&lt;", and "&" as "&amp;".
  const QString l_Html = RtfToHtml("{\\rtf1 <img src=x onerror=y> & \\'3c b\\'3e}");
  EXPECT_FALSE(l_Html.contains(QLatin1String("<img")));
  EXPECT_FALSE(l_Html.contains(QLatin1String("<b>")));
  EXPECT_TRUE(l_Html.contains(QLatin1String("&lt;img")));
  EXPECT_TRUE(l_Html.contains(QLatin1String("&amp;")));
}

// The help texts shipped with the program: every help id in both languages, each
// readable by the converter and free of leftover control words.
TEST(HelpTexts, EveryHelpIdExistsInBothLanguagesAndConvertsCleanly) {
  // The help files sit under the resources folder, in one subfolder per language.
  const QDir l_Localization(QStringLiteral(VARNOK_RESOURCES_DIR "/Localization"));
  QStringList l_Ids = {QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3"), QStringLiteral("T4"),
                       QStringLiteral("T5"), QStringLiteral("T6"), QStringLiteral("T7"), QStringLiteral("T8-1"),
                       QStringLiteral("T8-2"), QStringLiteral("T9"), QStringLiteral("T10")};
  // G1-0 to G1-5 are added first, then G2 to G13 without G11.
  for (int i = 0; i <= 5; ++i) l_Ids << QStringLiteral("G1-%1").arg(i);
  for (int i : {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13}) l_Ids << QStringLiteral("G%1").arg(i);
  for (const char* l_Language : {"1038", "1033"}) {
    for (const QString& l_Id : l_Ids) {
      // Each id has two files, one with and one without the "B" suffix.
      for (const QString& l_Name : {l_Id + QStringLiteral(".rtf"), l_Id + QStringLiteral("B.rtf")}) {
        SCOPED_TRACE((QString::fromLatin1(l_Language) + QLatin1Char('/') + l_Name).toStdString());
        QFile l_File(l_Localization.filePath(QString::fromLatin1(l_Language) + QLatin1Char('/') + l_Name));
        ASSERT_TRUE(l_File.open(QIODevice::ReadOnly));
        const QByteArray l_Rtf = l_File.readAll();
        ASSERT_TRUE(l_Rtf.startsWith("{\\rtf1"));
        // Seven-bit files: accents are written as escapes, so no code page can spoil them.
        EXPECT_EQ(std::count_if(l_Rtf.begin(), l_Rtf.end(), [](char _C) { return static_cast<unsigned char>(_C) >= 0x80; }), 0);
        const QString l_Text = PlainText(l_Rtf);
        // More than 40 characters shows that the body text came through the conversion.
        EXPECT_GT(l_Text.size(), 40);
        // A backslash, brace or U+FFFD left in the text would mean a control word, group or escape
        // that the converter did not handle.
        EXPECT_FALSE(l_Text.contains(QLatin1Char('\\')));
        EXPECT_FALSE(l_Text.contains(QLatin1Char('{')));
        EXPECT_FALSE(l_Text.contains(QChar(QChar::ReplacementCharacter)));
      }
    }
  }
}

}  // namespace
