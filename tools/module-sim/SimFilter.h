#pragma once
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "module-sim/SimErrors.h"

using TSimRecord = QMap<QString, QString>;

// One condition of a record query: "${" field "}&" operator "$'" value "'".
struct TSimTerm {
  QString Field;
  QChar Operator;
  QString Value;
};

// A record query's condition list, terms joined by "<AND>".
class TSimFilter {
public:
  // Parses _Text for a table with _Fields; "res" is read as the field _ResultField when
  // given (the event log keeps a call's result in its description). seNone on success.
  TSimError Parse(const QString& _Text, const QStringList& _Fields, const QString& _ResultField = {});
  bool Matches(const TSimRecord& _Record) const;
  const QList<TSimTerm>& Terms() const { return m_Terms; }

private:
  QList<TSimTerm> m_Terms;
};
