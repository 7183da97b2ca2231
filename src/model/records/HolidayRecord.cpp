/*
 * Converts holiday dates to and from "yyyy.MM.dd" text and builds the add and delete records that
 * carry them. ParseHolidayDate checks digits itself and lets QDate reject impossible days.
 * ReadHolidayRecord takes the date from part 1 of a split record. The builders return empty text
 * for an invalid date.
 */
#include "model/records/HolidayRecord.h"

#include <QStringList>

namespace {

constexpr int c_DatePart = 1;
constexpr int c_YearDigits = 4;
constexpr int c_MaxDayDigits = 2;
// How much of a bad text goes into the reason: enough to find it, bounded for the log.
constexpr int c_QuotedLength = 32;

// A run of one to _MaxDigits decimal digits (exactly _MaxDigits when _Exact); -1 otherwise.
int DecimalNumber(const QString& _Text, int _MaxDigits, bool _Exact) {
  // Examples: with a maximum of 2, "123" gives -1; with an exact 4, "99" gives -1; empty text
  // gives -1.
  if (_Text.isEmpty() || _Text.size() > _MaxDigits || (_Exact && _Text.size() != _MaxDigits)) return -1;
  int l_Value = 0;
  for (QChar l_Char : _Text) {
    if (l_Char < QLatin1Char('0') || l_Char > QLatin1Char('9')) return -1;
    // At most four digits are read, so the value stays at 9999 or below and cannot overflow.
    l_Value = l_Value * 10 + (l_Char.unicode() - '0');
  }
  return l_Value;
}

QString Record(const QString& _Head, const QDate& _Date) {
  // An invalid date gives an empty record, not a record with an empty date group.
  if (!_Date.isValid()) return {};
  return TRecordBuilder(_Head).Group(QStringLiteral("date"), HolidayDateText(_Date), QStringLiteral("DATE")).Text();
}

}  // namespace

QString HolidayDateText(const QDate& _Date) { return _Date.toString(QStringLiteral("yyyy.MM.dd")); }

bool ParseHolidayDate(const QString& _Text, QDate* _Date, QString* _Error) {
  const QString l_Text = _Text.trimmed();
  QStringList l_Parts = l_Text.split(QLatin1Char('.'));
  // "2024.05.01." splits into 4 parts with an empty last one; removing it accepts the trailing
  // dot.
  if (l_Parts.size() == 4 && l_Parts.last().isEmpty()) l_Parts.removeLast();
  QDate l_Date;
  if (l_Parts.size() == 3) {
    const int l_Year = DecimalNumber(l_Parts[0], c_YearDigits, true);
    const int l_Month = DecimalNumber(l_Parts[1], c_MaxDayDigits, false);
    const int l_Day = DecimalNumber(l_Parts[2], c_MaxDayDigits, false);
    // QDate stays invalid for values such as month 13 or 30 February, so those fail below like bad
    // digits.
    if (l_Year >= 0 && l_Month >= 0 && l_Day >= 0) l_Date = QDate(l_Year, l_Month, l_Day);
  }
  if (!l_Date.isValid()) {
    // The reason quotes the untrimmed input, cut to 32 characters.
    if (_Error) *_Error = QStringLiteral("Invalid date: ") + _Text.left(c_QuotedLength);
    return false;
  }
  *_Date = l_Date;
  return true;
}

bool ReadHolidayRecord(const QString& _Definition, QDate* _Date, QString* _Error) {
  const QStringList l_Parts = SplitRecordOrCommaList(_Definition);
  // Part 0 is the index, so at least two parts are needed for a date.
  if (l_Parts.size() <= c_DatePart) {
    if (_Error) *_Error = QStringLiteral("No date");
    return false;
  }
  return ParseHolidayDate(l_Parts[c_DatePart], _Date, _Error);
}

QString BuildHolidayAddRecord(const QDate& _Date) { return Record(QStringLiteral("THL.ADD:"), _Date); }

QString BuildHolidayDeleteRecord(const QDate& _Date) { return Record(QStringLiteral("THL.DEL:"), _Date); }
