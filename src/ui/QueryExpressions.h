#pragma once
#include <QDateTime>
#include <QString>
#include <optional>

// Filter expressions of the module's record reads, built from what the query dialogs
// were given. A term is "${field}&op$'value'"; terms are joined by "<AND>". Values go
// between the quotes as typed: the module's language has no escape.

// What the user query was given; an empty text or an unset choice adds no term.
struct TUserQuery {
  QString Name;
  QString PhoneNumber;
  std::optional<QString> RoleCode;
  std::optional<QString> ShemaName;
  // The "none" rule has the empty code and asks for users without a rule.
  std::optional<QString> RuleTypeCode;
};

// Empty when nothing was given (the read then asks for every user).
QString UserQueryExpression(const TUserQuery& _Query);

// What the event-log query was given. Type and Result are the module's texts of the event
// type and of the call's outcome (only refused calls ask for an outcome).
struct TEventLogQuery {
  QString UserName;
  std::optional<QString> Type;
  std::optional<QString> Result;
  std::optional<QDateTime> Begin;
  std::optional<QDateTime> End;
};

// "${type}&c$''" (every event) when nothing was given.
QString EventLogQueryExpression(const TEventLogQuery& _Query);
