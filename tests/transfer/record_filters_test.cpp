/*
 * Checks, through case tables, the filter expressions built for user queries, event-log queries
 * and one user's app ids. A filter is a chain of terms of the form ${field}&op$'value', joined by
 * "<AND>", with the fields in a fixed order. A value holding '<', '>' or a line break is refused:
 * the expression stays empty and m_Refusal holds the reason. A single quote is not refused and
 * goes into the value unchanged.
 */
#include <gtest/gtest.h>

#include "transfer/RecordFilters.h"

namespace {
// In refused cases Expression is empty and Refused is true. In every other case the exact
// expression string is expected.
struct TUserCase {
  const char* Name;
  TUserQuery Query;
  QString Expression;
  bool Refused;
};

struct TEventCase {
  const char* Name;
  TEventLogQuery Query;
  QString Expression;
  bool Refused;
};

// Every argument except the name defaults to empty. They fill the query in this order: name,
// phone, role, schema, whether a rule type is set, and the rule type.
TUserQuery UserQuery(const QString& _Name, const QString& _Phone = {}, const QString& _Role = {},
                     const QString& _Shema = {}, bool _RuleTypeSet = false, const QString& _RuleType = {}) {
  return {_Name, _Phone, _Role, _Shema, _RuleTypeSet, _RuleType};
}

// Every event query gets the same two fixed strings in its fourth and fifth fields. Only the
// "refused calls" case expects an expression made of them.
TEventLogQuery EventQuery(const QString& _User, const QString& _Type, const QString& _Origin, const QDateTime& _Begin,
                          const QDateTime& _End) {
  return {_User, _Type, _Origin, QStringLiteral("Kapuhívás"), QStringLiteral("Elutasítva"), _Begin, _End};
}
}  // namespace

// An empty query gives an empty expression and is not refused. A schema value is wrapped in
// semicolons. A rule type flagged as set but left empty still adds an exact-match term on ${ovrt}
// with an empty value.
TEST(RecordFilters, UserQueries) {
  const TUserCase l_Cases[] = {
      {"nothing asked", UserQuery({}), QString(), false},
      {"a single quote goes in unchanged", UserQuery("O'Brien"), "${name}&C$'O'Brien'", false},
      {"every field in order", UserQuery("Kapu", "+3620", "M", "Reggel", true, "2"),
       "${name}&C$'Kapu'<AND>${phnr}&C$'+3620'<AND>${master}&C$'M'<AND>${schem}&C$';Reggel;'<AND>${ovrt}&C$'2'",
       false},
      {"users without a rule type", UserQuery({}, {}, {}, {}, true, {}), "${ovrt}&E$''", false},
      {"a name that would end the term", UserQuery("a>b"), QString(), true},
      {"a schema with a line break", UserQuery("Kapu", {}, {}, "x\ny"), QString(), true},
  };
  for (const TUserCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Name);
    // Both the expression and the refusal state are checked, and on failure the refusal text is
    // printed to show why.
    const TRecordFilter l_Filter = BuildUserFilter(l_Case.Query);
    EXPECT_EQ(l_Filter.m_Expression, l_Case.Expression);
    EXPECT_EQ(l_Filter.IsRefused(), l_Case.Refused) << l_Filter.m_Refusal.toStdString();
  }
}

// Unlike the user filter, an event query with nothing asked still yields a ${type} term with an
// empty value. The begin date uses &t and the end date uses &u, each written as year.month.day.
// hour:minute:second, with seconds added.
TEST(RecordFilters, EventLogQueries) {
  const QDateTime l_Begin(QDate(2024, 1, 1), QTime(6, 30));
  const QDateTime l_End(QDate(2024, 1, 31), QTime(23, 59));
  const TEventCase l_Cases[] = {
      {"nothing asked", EventQuery({}, {}, {}, {}, {}), "${type}&c$''", false},
      {"only an end date", EventQuery({}, {}, {}, {}, l_End), "${dtime}&u$'2024.01.31. 23:59:00'", false},
      {"user, type and period", EventQuery("Anna", "IN1", "ltType_in1", l_Begin, l_End),
       "${uname}&C$'Anna'<AND>${type}&E$'IN1'<AND>${dtime}&t$'2024.01.01. 06:30:00'<AND>"
       "${dtime}&u$'2024.01.31. 23:59:00'",
       false},
      {"refused calls are denied gate calls", EventQuery({}, "Elutasított", "ltType_gden", {}, {}),
       QString::fromUtf8("${type}&E$'Kapuhívás'<AND>${res}&C$'Elutasítva'"), false},
      {"a user with a line break", EventQuery("Anna\r", {}, {}, {}, {}), QString(), true},
  };
  for (const TEventCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Name);
    const TRecordFilter l_Filter = BuildEventLogFilter(l_Case.Query);
    EXPECT_EQ(l_Filter.m_Expression, l_Case.Expression);
    EXPECT_EQ(l_Filter.IsRefused(), l_Case.Refused) << l_Filter.m_Refusal.toStdString();
  }
}

// The owner name is matched exactly with &E. An empty name still gives a term with an empty value,
// not an empty expression.
TEST(RecordFilters, AppIdsOfOneUser) {
  const struct {
    const char* Name;
    QString User;
    QString Expression;
    bool Refused;
  } l_Cases[] = {
      {"the name exactly", QString::fromUtf8("Kovács Éva"), QString::fromUtf8("${uname}&E$'Kovács Éva'"), false},
      {"an empty name asks for the empty owner", QString(), "${uname}&E$''", false},
      {"a name that would end the command", "a<b", QString(), true},
  };
  for (const auto& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Name);
    const TRecordFilter l_Filter = BuildAppidFilter(l_Case.User);
    EXPECT_EQ(l_Filter.m_Expression, l_Case.Expression);
    EXPECT_EQ(l_Filter.IsRefused(), l_Case.Refused) << l_Filter.m_Refusal.toStdString();
  }
}
