/*
 * Builds the module's filter expressions term by term with TFilterBuilder, which joins terms with
 * "<AND>" and stops at the first value holding an unsafe character. Each Build function adds terms
 * only for what its query asks for. The result carries either the expression or the refusal, never
 * both.
 */
#include "transfer/RecordFilters.h"

#include "link/ModuleText.h"

namespace {
const QString c_And = QStringLiteral("<AND>");
const QString c_RefusedCall = QStringLiteral("ltType_gden");
const QString c_ModuleMoment = QStringLiteral("yyyy.MM.dd. HH:mm:ss");

// Adds terms to an expression, refusing a value that would break out of its quotes.
class TFilterBuilder {
public:
  TFilterBuilder& Term(const QString& _Field, QChar _Operator, const QString& _Value, const QString& _What) {
    // Once a term is refused, every later chained term is ignored, so the first refusal's message
    // stands.
    if (!m_Filter.m_Refusal.isEmpty()) return *this;
    const TUnsafeCharacter l_Found = FindUnsafeCharacter(_Value);
    if (l_Found != TUnsafeCharacter::ucNone) {
      m_Filter.m_Refusal = QStringLiteral("The %1 may not hold %2.").arg(_What, UnsafeCharacterName(l_Found));
      // The expression is cleared so that terms added before the refusal can never be sent.
      m_Filter.m_Expression.clear();
      return *this;
    }
    if (!m_Filter.m_Expression.isEmpty()) m_Filter.m_Expression += c_And;
    // For example, Term("name", 'C', "Ann", …) on an expression already holding one term appends
    // "<AND>${name}&C$'Ann'".
    m_Filter.m_Expression += QStringLiteral("${%1}&%2$'%3'").arg(_Field, _Operator, _Value);
    return *this;
  }
  TRecordFilter Result() const { return m_Filter; }

private:
  TRecordFilter m_Filter;
};
}  // namespace

TRecordFilter BuildUserFilter(const TUserQuery& _Query) {
  TFilterBuilder l_Builder;
  if (!_Query.m_Name.isEmpty()) l_Builder.Term(QStringLiteral("name"), 'C', _Query.m_Name, QStringLiteral("name"));
  if (!_Query.m_PhoneNumber.isEmpty())
    l_Builder.Term(QStringLiteral("phnr"), 'C', _Query.m_PhoneNumber, QStringLiteral("phone number"));
  if (!_Query.m_Role.isEmpty()) l_Builder.Term(QStringLiteral("master"), 'C', _Query.m_Role, QStringLiteral("role"));
  // A user's schemas are a ';'-separated list: the name is looked for with its separators.
  if (!_Query.m_Shema.isEmpty())
    l_Builder.Term(QStringLiteral("schem"), 'C', ';' + _Query.m_Shema + ';', QStringLiteral("schema name"));
  // A chosen rule type with an empty code uses 'E' with an empty value instead of 'C'.
  if (_Query.m_RuleTypeSet)
    l_Builder.Term(QStringLiteral("ovrt"), _Query.m_RuleType.isEmpty() ? 'E' : 'C', _Query.m_RuleType,
                   QStringLiteral("rule type"));
  return l_Builder.Result();
}

TRecordFilter BuildEventLogFilter(const TEventLogQuery& _Query) {
  TFilterBuilder l_Builder;
  if (!_Query.m_User.isEmpty()) l_Builder.Term(QStringLiteral("uname"), 'C', _Query.m_User, QStringLiteral("user"));
  // For the refused-call origin, the gate-call text and the denied result replace the event type;
  // m_EventType is not used then.
  if (_Query.m_EventTypeOrigin == c_RefusedCall) {
    l_Builder.Term(QStringLiteral("type"), 'E', _Query.m_GateCallText, QStringLiteral("event type"))
        .Term(QStringLiteral("res"), 'C', _Query.m_CallDeniedText, QStringLiteral("call result"));
  } else if (!_Query.m_EventType.isEmpty()) {
    l_Builder.Term(QStringLiteral("type"), 'E', _Query.m_EventType, QStringLiteral("event type"));
  }
  // Both limits are terms on dtime, written in the module's "yyyy.MM.dd. HH:mm:ss" form.
  if (_Query.m_Begin.isValid())
    l_Builder.Term(QStringLiteral("dtime"), 't', _Query.m_Begin.toString(c_ModuleMoment), QStringLiteral("beginning"));
  if (_Query.m_End.isValid())
    l_Builder.Term(QStringLiteral("dtime"), 'u', _Query.m_End.toString(c_ModuleMoment), QStringLiteral("end"));
  TRecordFilter l_Filter = l_Builder.Result();
  // Only an unrefused, empty filter gets the catch-all term; a refused one keeps its empty
  // expression.
  if (!l_Filter.IsRefused() && l_Filter.m_Expression.isEmpty()) l_Filter.m_Expression = QStringLiteral("${type}&c$''");
  return l_Filter;
}

TRecordFilter BuildAppidFilter(const QString& _UserName) {
  // This is one exact term on the user name, refused when the name holds an unsafe character.
  return TFilterBuilder().Term(QStringLiteral("uname"), 'E', _UserName, QStringLiteral("user name")).Result();
}

TRecordFilter BuildKeyFilter(const QString& _Field, const QString& _Value) {
  // Used by the write settle's look-up; a refusal here makes LookUpRecord return osBadInput
  // without a request.
  return TFilterBuilder().Term(_Field, 'E', _Value, QStringLiteral("key")).Result();
}
