/*
 * Translates a date-time format written in the module's letters into a QDateTime pattern. The
 * format is read in runs of one letter, in either case. Runs of y, m, d, h and s become Qt fields,
 * and every other run gathers into literal text, which is quoted when it holds letters and placed
 * before the next field. An m run means months until an h has been seen and minutes after.
 */
#include "model/ModuleDateFormat.h"

#include <algorithm>

namespace {

// QDateTime patterns know one- and two-letter fields, and two- or four-digit years.
constexpr qsizetype c_LongField = 2;
// Three or more y letters give a four-digit year.
constexpr qsizetype c_LongYear = 3;

// Runs longer than two are cut to two, so "ddd" gives "dd".
QString Field(QChar _Letter, qsizetype _Count) { return QString(std::min(_Count, c_LongField), _Letter); }

// Letters Qt would read as fields are quoted; a quote itself is doubled, within quotes
// or not.
QString Literal(const QString& _Text) {
  QString l_Text = _Text;
  l_Text.replace(QLatin1Char('\''), QStringLiteral("''"));
  // Quoting happens only when a letter is present: " at " becomes "' at '", while "/" stays bare.
  const bool l_HasLetter = std::any_of(_Text.begin(), _Text.end(), [](QChar _Char) { return _Char.isLetter(); });
  return l_HasLetter ? QLatin1Char('\'') + l_Text + QLatin1Char('\'') : l_Text;
}

}  // namespace

QString DateTimePatternFromModuleFormat(const QString& _Format) {
  QString l_Pattern;
  QString l_Literal;
  bool l_HourSeen = false;
  for (qsizetype l_Pos = 0; l_Pos < _Format.size();) {
    const QChar l_Letter = _Format[l_Pos].toLower();
    qsizetype l_Count = 1;
    while (l_Pos + l_Count < _Format.size() && _Format[l_Pos + l_Count].toLower() == l_Letter) ++l_Count;
    QString l_Field;
    switch (l_Letter.unicode()) {
      case 'y': l_Field = l_Count >= c_LongYear ? QStringLiteral("yyyy") : QStringLiteral("yy"); break;
      // "dd/mm/yyyy hh:mm" gives "dd/MM/yyyy HH:mm".
      case 'm': l_Field = Field(l_HourSeen ? QLatin1Char('m') : QLatin1Char('M'), l_Count); break;
      case 'd': l_Field = Field(QLatin1Char('d'), l_Count); break;
      case 'h':
        l_Field = Field(QLatin1Char('H'), l_Count);
        l_HourSeen = true;
        break;
      case 's': l_Field = Field(QLatin1Char('s'), l_Count); break;
      default: break;
    }
    if (l_Field.isEmpty()) {
      l_Literal += _Format.mid(l_Pos, l_Count);
    } else {
      l_Pattern += Literal(l_Literal) + l_Field;
      l_Literal.clear();
    }
    l_Pos += l_Count;
  }
  // Literal text after the last field is added here.
  return l_Pattern + Literal(l_Literal);
}
