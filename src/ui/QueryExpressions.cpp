/*
 * Builds the module's filter texts for the user and event-log reads: one term per given field,
 * with the terms joined by <AND>.
 */
#include "ui/QueryExpressions.h"

#include <QStringList>

namespace {

const QString c_And = QStringLiteral("<AND>");
// The module's date-time form in filters.
const QString c_MomentFormat = QStringLiteral("yyyy.MM.dd. HH:mm:ss");

// For field name, operator C and value abc, the term is ${name}&C$'abc'.
QString Term(const char* _Field, char _Operator, const QString& _Value) {
  return QStringLiteral("${%1}&%2$'%3'").arg(QLatin1String(_Field), QChar::fromLatin1(_Operator), _Value);
}

}  // namespace

QString UserQueryExpression(const TUserQuery& _Query) {
  QStringList l_Terms;
  if (!_Query.Name.isEmpty()) l_Terms << Term("name", 'C', _Query.Name);
  if (!_Query.PhoneNumber.isEmpty()) l_Terms << Term("phnr", 'C', _Query.PhoneNumber);
  if (_Query.RoleCode) l_Terms << Term("master", 'C', *_Query.RoleCode);
  // A user's schemas are one ';'-separated list, so the name is searched with its separators.
  if (_Query.ShemaName) l_Terms << Term("schem", 'C', QLatin1Char(';') + *_Query.ShemaName + QLatin1Char(';'));
  if (_Query.RuleTypeCode)
    l_Terms << (_Query.RuleTypeCode->isEmpty() ? Term("ovrt", 'E', QString()) : Term("ovrt", 'C', *_Query.RuleTypeCode));
  return l_Terms.join(c_And);
}

QString EventLogQueryExpression(const TEventLogQuery& _Query) {
  QStringList l_Terms;
  if (!_Query.UserName.isEmpty()) l_Terms << Term("uname", 'C', _Query.UserName);
  if (_Query.Type) l_Terms << Term("type", 'E', *_Query.Type);
  if (_Query.Result) l_Terms << Term("res", 'C', *_Query.Result);
  if (_Query.Begin) l_Terms << Term("dtime", 't', _Query.Begin->toString(c_MomentFormat));
  if (_Query.End) l_Terms << Term("dtime", 'u', _Query.End->toString(c_MomentFormat));
  // With no given field, the fixed type term stands alone. Otherwise two terms give, for example,
  // ${uname}&C$'x'<AND>${type}&E$'y'.
  return l_Terms.isEmpty() ? Term("type", 'c', QString()) : l_Terms.join(c_And);
}
