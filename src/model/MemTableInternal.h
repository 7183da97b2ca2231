#pragma once
// Helpers shared by the in-memory table's source files; not for other code.
#include <QStringList>
#include <exception>

#include "base/Logger.h"
#include "model/MemTable.h"

// Sets a member for the length of a scope and restores it, also on the way out of an
// exception.
template <class T>
class TRestore {
public:
  TRestore(T& _Ref, T _Value) : m_Ref(_Ref), m_Old(_Ref) { _Ref = _Value; }
  ~TRestore() { m_Ref = m_Old; }
  TRestore(const TRestore&) = delete;
  TRestore& operator=(const TRestore&) = delete;

private:
  T& m_Ref;
  T m_Old;
};

// "A; B" → {"A", "B"}; blanks and empty names are dropped.
inline QStringList SplitFieldNames(const QString& _Fields) {
  QStringList l_Names;
  for (const QString& l_Part : _Fields.split(QLatin1Char(';'))) {
    const QString l_Name = l_Part.trimmed();
    if (!l_Name.isEmpty()) l_Names.append(l_Name);
  }
  return l_Names;
}

// Runs an event handler; an exception is logged and reported as false.
template <class TCall>
bool TMemTable::Guarded(const char* _Event, TCall&& _Call) {
  try {
    _Call();
    return true;
  } catch (const std::exception& l_Error) {
    Log(ltError, m_Name + QLatin1Char('.') + QLatin1String(_Event) + QStringLiteral(" # Failed"),
        QString::fromLocal8Bit(l_Error.what()));
  } catch (...) {
    Log(ltError, m_Name + QLatin1Char('.') + QLatin1String(_Event) + QStringLiteral(" # Failed"),
        QStringLiteral("unknown exception"));
  }
  return false;
}
