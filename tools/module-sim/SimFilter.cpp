/*
 * Turns a query's condition text into terms and tests records against them. Parse clears the list,
 * checks each "<AND>"-separated part's shape, operator and field name, and for the date operators
 * its value. Matches then requires every stored term to hold, so an empty list accepts any record.
 */
#include "module-sim/SimFilter.h"

#include <QDateTime>

namespace {
// Date-times and dates as the module writes them; an invalid result means "not a date".
QDateTime ParseMoment(const QString& _Text) {
  // Tried in turn, so a full date-time wins; a date alone reads as midnight.
  for (const char* l_Format : {"yyyy.MM.dd. HH:mm:ss", "yyyy.MM.dd.", "yyyy.MM.dd"}) {
    const QDateTime l_Moment = QDateTime::fromString(_Text, QString::fromLatin1(l_Format));
    if (l_Moment.isValid()) return l_Moment;
  }
  return {};
}

bool IsKnownOperator(QChar _Operator) {
  return _Operator == QLatin1Char('c') || _Operator == QLatin1Char('C') || _Operator == QLatin1Char('E') ||
         _Operator == QLatin1Char('t') || _Operator == QLatin1Char('u');
}
}  // namespace

TSimError TSimFilter::Parse(const QString& _Text, const QStringList& _Fields, const QString& _ResultField) {
  m_Terms.clear();
  if (_Text.isEmpty()) return seNone;
  for (const QString& l_Part : _Text.split(QStringLiteral("<AND>"))) {
    // ${field}&O$'value' — the value runs to the last quote, so it may hold quotes itself.
    if (!l_Part.startsWith(QLatin1String("${")) || !l_Part.endsWith(QLatin1Char('\''))) return seSyntax;
    const qsizetype l_Close = l_Part.indexOf(QLatin1String("}&"));
    // l_Close below 2 means no "}&" at all; the size test leaves room for the operator, "$'" and a
    // closing quote apart from the opening one: "${name}&E$'Bob'" has l_Close 6, size 15 and value
    // "Bob".
    if (l_Close < 2 || l_Part.size() < l_Close + 6 || l_Part.mid(l_Close + 3, 2) != QLatin1String("$'")) return seSyntax;
    TSimTerm l_Term;
    l_Term.Field = l_Part.mid(2, l_Close - 2);
    l_Term.Operator = l_Part[l_Close + 2];
    l_Term.Value = l_Part.mid(l_Close + 5, l_Part.size() - l_Close - 6);
    if (!IsKnownOperator(l_Term.Operator)) return seSyntax;
    if (l_Term.Field == QLatin1String("res") && !_ResultField.isEmpty()) l_Term.Field = _ResultField;
    const bool l_MatchAll = l_Term.Operator == QLatin1Char('c') && l_Term.Value.isEmpty();
    // The match-all form names a field only for show; any other term needs a real one.
    if (l_MatchAll) continue;
    if (!_Fields.contains(l_Term.Field)) return seSyntax;
    // A date bound that cannot be read is a bad value rather than a syntax error.
    if ((l_Term.Operator == QLatin1Char('t') || l_Term.Operator == QLatin1Char('u')) &&
        !ParseMoment(l_Term.Value).isValid())
      return seBadValue;
    m_Terms.append(l_Term);
  }
  return seNone;
}

bool TSimFilter::Matches(const TSimRecord& _Record) const {
  for (const TSimTerm& l_Term : m_Terms) {
    // A field the record lacks reads as empty.
    const QString l_Value = _Record.value(l_Term.Field);
    switch (l_Term.Operator.unicode()) {
      case 'c':
        if (!l_Value.contains(l_Term.Value, Qt::CaseInsensitive)) return false;
        break;
      case 'C':
        if (!l_Value.contains(l_Term.Value, Qt::CaseSensitive)) return false;
        break;
      case 'E':
        if (l_Value != l_Term.Value) return false;
        break;
      case 't':
      case 'u': {
        const QDateTime l_Moment = ParseMoment(l_Value);
        if (!l_Moment.isValid()) return false;
        const QDateTime l_Limit = ParseMoment(l_Term.Value);
        // Bounds are inclusive: t refuses moments before the limit, u moments after it; a record
        // value that is not a date fails either.
        if (l_Term.Operator == QLatin1Char('t') ? l_Moment < l_Limit : l_Moment > l_Limit) return false;
        break;
      }
      default:
        return false;
    }
  }
  return true;
}
