// The help files' rich text turned into the HTML the help view shows.
//
// Properties: whatever the input, the output holds only the program's own markup (text
// never becomes markup: every other "<" is escaped), its paragraphs and spans are closed,
// and it stays within a bound of the input's size.
#include <QRegularExpression>

#include "FuzzCheck.h"
#include "ui/RtfToHtml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _Data, size_t _Size) {
  static const QRegularExpression l_OwnMarkup(QStringLiteral(
      "<p style=\"[^\"<>]*\"( align=\"(center|right|justify)\")?>|<span style=\"[^\"<>]*\">|</p>|</span>|<br/>"));
  const QByteArray l_Rtf(reinterpret_cast<const char*>(_Data), static_cast<qsizetype>(_Size));
  for (const QColor& l_Background : {QColor(), QColor(Qt::black)}) {
    const QString l_Html = RtfToHtml(l_Rtf, l_Background);
    FUZZ_CHECK(l_Html.count(QLatin1String("<p ")) == l_Html.count(QLatin1String("</p>")));
    FUZZ_CHECK(l_Html.count(QLatin1String("<span ")) == l_Html.count(QLatin1String("</span>")));
    QString l_Text = l_Html;
    l_Text.remove(l_OwnMarkup);
    FUZZ_CHECK(!l_Text.contains(u'<') && !l_Text.contains(u'>'));
    // Each input byte is at most one character, escaped or styled; a paragraph or a
    // styled run costs markup of bounded size.
    FUZZ_CHECK(l_Html.size() <= 400 * (l_Rtf.size() + 1));
  }
  return 0;
}
