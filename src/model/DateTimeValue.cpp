/*
 * Converts Qt dates and times to and from the tables' day-count doubles, and to and from
 * "yyyy.MM.dd." text. Decoding rounds the value to whole milliseconds once and splits that one
 * count into days and time of day, so date and time always agree. Also writes a date by a Y/M/D
 * pattern and finds the system's date separator.
 */
#include "model/DateTimeValue.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {

constexpr qint64 c_MsPerDay = 86400000;

// Day zero: 2000-01-01 12:00 encodes as 36526.5.
QDate Epoch() { return QDate(1899, 12, 30); }

}  // namespace

bool IsDateTimeSet(double _Value) { return _Value > 0; }

double EncodeDateTimeValue(const QDate& _Date, const QTime& _Time) {
  // Dates before the epoch encode as negative values, which IsDateTimeSet treats as unset.
  if (!_Date.isValid()) return 0;
  const QTime l_Time = _Time.isValid() ? _Time : QTime(0, 0);
  return static_cast<double>(Epoch().daysTo(_Date)) +
         static_cast<double>(l_Time.msecsSinceStartOfDay()) / c_MsPerDay;
}

QDate DateTimeValueToDate(double _Value) {
  // Values above 3.0e6 are refused; below that bound the millisecond count stays under about
  // 2.6e14, far inside qint64.
  if (!IsDateTimeSet(_Value) || !std::isfinite(_Value) || _Value > 3.0e6) return {};
  // 36526.9999999999 rounds to 3155846400000 ms, which is day 36527 at 00:00 rather than
  // 23:59:59.999 of the day before.
  qint64 l_Ms = std::llround(_Value * c_MsPerDay);
  return Epoch().addDays(l_Ms / c_MsPerDay);
}

QTime DateTimeValueToTime(double _Value) {
  if (!IsDateTimeSet(_Value) || !std::isfinite(_Value) || _Value > 3.0e6) return {};
  const qint64 l_Ms = std::llround(_Value * c_MsPerDay);
  return QTime::fromMSecsSinceStartOfDay(static_cast<int>(l_Ms % c_MsPerDay));
}

QDateTime DateTimeValueToQDateTime(double _Value) {
  const QDate l_Date = DateTimeValueToDate(_Value);
  if (!l_Date.isValid()) return {};
  return QDateTime(l_Date, DateTimeValueToTime(_Value));
}

double QDateTimeToDateTimeValue(const QDateTime& _Value) {
  if (!_Value.isValid()) return 0;
  return EncodeDateTimeValue(_Value.date(), _Value.time());
}

double TimeOfDayToDateTimeValue(const QTime& _Time) {
  return EncodeDateTimeValue(QDate(2000, 1, 1), _Time);
}

QString DateTimeValueToText(double _Value) {
  const QDate l_Date = DateTimeValueToDate(_Value);
  if (!l_Date.isValid()) return {};
  const QTime l_Time = DateTimeValueToTime(_Value);
  const QString l_DateText = l_Date.toString(QStringLiteral("yyyy.MM.dd."));
  if (l_Time == QTime(0, 0)) return l_DateText;
  return l_DateText + QLatin1Char(' ') + l_Time.toString(QStringLiteral("HH:mm:ss"));
}

bool TextToDateTimeValue(const QString& _Text, double* _Value) {
  static const QRegularExpression s_Pattern(QStringLiteral(
      "^\\s*(\\d{4})\\.(\\d{1,2})\\.(\\d{1,2})\\.?(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
  const QRegularExpressionMatch l_Match = s_Pattern.match(_Text);
  if (!l_Match.hasMatch()) return false;
  // The pattern lets month 13 or hour 24 through; QDate and QTime refuse them in the validity
  // check below.
  const QDate l_Date(l_Match.captured(1).toInt(), l_Match.captured(2).toInt(), l_Match.captured(3).toInt());
  QTime l_Time(0, 0);
  if (l_Match.hasCaptured(4))
    l_Time = QTime(l_Match.captured(4).toInt(), l_Match.captured(5).toInt(),
                   l_Match.hasCaptured(6) ? l_Match.captured(6).toInt() : 0);
  if (!l_Date.isValid() || !l_Time.isValid()) return false;
  const double l_Value = EncodeDateTimeValue(l_Date, l_Time);
  // A date on or before 1899-12-30, such as "1899.12.30.", encodes to 0 or less and is refused.
  if (!IsDateTimeSet(l_Value)) return false;
  if (_Value) *_Value = l_Value;
  return true;
}

QString DatePartOfPattern(const QString& _Pattern) { return _Pattern.section(QLatin1Char(' '), 0, 0); }

// Works in runs of one letter regardless of case. "DD/MM/YY" for 2000-01-05 with "." gives
// "05.01.00". A run of three or more Y gives the full year.
QString FormatDateByPattern(const QDate& _Date, const QString& _Pattern, QChar _Separator) {
  constexpr int c_ShortYearModulo = 100;
  constexpr int c_ShortYearLength = 2;
  QString l_Text;
  qsizetype i = 0;
  while (i < _Pattern.size()) {
    const QChar l_Letter = _Pattern[i].toUpper();
    qsizetype l_Run = 1;
    while (i + l_Run < _Pattern.size() && _Pattern[i + l_Run].toUpper() == l_Letter) ++l_Run;
    int l_Value = -1;
    if (l_Letter == QLatin1Char('Y'))
      l_Value = l_Run <= c_ShortYearLength ? _Date.year() % c_ShortYearModulo : _Date.year();
    else if (l_Letter == QLatin1Char('M'))
      l_Value = _Date.month();
    else if (l_Letter == QLatin1Char('D'))
      l_Value = _Date.day();
    if (l_Value >= 0) {
      l_Text += QStringLiteral("%1").arg(l_Value, static_cast<int>(l_Run), 10, QLatin1Char('0'));
    } else {
      // A run of "/" becomes as many separators; other characters are copied one by one.
      for (qsizetype j = 0; j < l_Run; ++j) l_Text += _Pattern[i] == QLatin1Char('/') ? _Separator : _Pattern[i + j];
    }
    i += l_Run;
  }
  return l_Text;
}

// Takes the first character that is not a letter, quote or blank: "dd.MM.yyyy" gives ".".
QChar SystemDateSeparator() {
  const QString l_Format = QLocale::system().dateFormat(QLocale::ShortFormat);
  for (QChar l_Char : l_Format)
    if (!l_Char.isLetter() && l_Char != QLatin1Char('\'') && !l_Char.isSpace()) return l_Char;
  return QLatin1Char('/');
}
