#pragma once
#include <QDateTime>
#include <QString>

// The filter expressions of the user and event-log reads, in the module's own language:
// terms "${field}&<operator>$'<value>'" joined by "<AND>". Values go in as typed, between
// single quotes; a value holding "<", ">", CR or LF would end the term or the command and
// refuses the whole query.

struct TRecordFilter {
  QString m_Expression;  // empty with a refusal, or when nothing was asked for (users)
  QString m_Refusal;     // why the query may not be sent; empty when it may
  bool IsRefused() const { return !m_Refusal.isEmpty(); }
};

// What the user query dialog asks for; empty texts are not asked for. _RuleTypeSet: a
// rule type was chosen (its code may be empty: users without a rule type).
struct TUserQuery {
  QString m_Name;
  QString m_PhoneNumber;
  QString m_Role;    // mdUserRole CODE
  QString m_Shema;   // mdShemas NAME
  bool m_RuleTypeSet = false;
  QString m_RuleType;  // mdOVRTypes CODE
};

// What the event-log query dialog asks for. For the event type "ltType_gden" (calls the
// module refused) the expression asks for gate calls that were denied, in the module's
// own texts of those (their localisations).
struct TEventLogQuery {
  QString m_User;
  QString m_EventType;        // mdEventType CODE; empty: every type
  QString m_EventTypeOrigin;  // its ORIG_CODE
  QString m_GateCallText;     // the localisation of "ltType_gcall"
  QString m_CallDeniedText;   // the localisation of "ltCallRight_deny"
  QDateTime m_Begin;          // invalid: no lower limit
  QDateTime m_End;            // invalid: no upper limit
};

TRecordFilter BuildUserFilter(const TUserQuery& _Query);
// Nothing asked for gives "${type}&c$''" (every event).
TRecordFilter BuildEventLogFilter(const TEventLogQuery& _Query);
// The app IDs of one user: "${uname}&E$'<name>'" (the name exactly).
TRecordFilter BuildAppidFilter(const QString& _UserName);
// The record whose key field _Field is exactly _Value: "${<field>}&E$'<value>'".
TRecordFilter BuildKeyFilter(const QString& _Field, const QString& _Value);
