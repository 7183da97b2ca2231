#pragma once
#include <QMap>
#include <QString>
#include <QStringList>

#include "module-sim/SimErrors.h"

// How the module checks a value written to one installer-setting key.
enum TSimValueKind {
  vkInteger,   // decimal integer in [Min, Max]
  vkText,      // at most Max characters
  vkPhone,     // empty, or "+"/digit followed by digits; at most 20 characters
  vkChoice,    // one of Choices ("|"-separated)
  vkDateTime,  // empty or "yyyy.MM.dd. HH:mm:ss"
  vkTime,      // "HH:MM"
  vkRule,      // empty or five integers separated by ";" (daylight-saving rule)
  vkLanguage,  // one of the signs of "LANG:CONF.LANGS"
};

enum TSimAccess { kaReadWrite, kaReadOnly, kaWriteOnly };

struct TSimKey {
  const char* Key;
  TSimValueKind Kind;
  int Min;
  int Max;
  const char* Choices;
  const char* Default;
  TSimAccess Access = kaReadWrite;
};

// The module's installer settings: every key with its default and its check.
class TSimSettings {
public:
  TSimSettings();

  static const TSimKey* Find(const QString& _Key);
  static const std::vector<TSimKey>& Keys();

  bool Has(const QString& _Key) const { return Find(_Key) != nullptr; }
  QString Value(const QString& _Key) const { return m_Values.value(_Key); }
  // Checks _Value against the key's rule; seNone when it fits.
  TSimError Check(const QString& _Key, const QString& _Value) const;
  // Stores without checking (seeding, or after Check).
  void Store(const QString& _Key, const QString& _Value) { m_Values[_Key] = _Value; }
  void Reset();
  const QMap<QString, QString>& Values() const { return m_Values; }

private:
  QMap<QString, QString> m_Values;
};

// Checks shared by settings and records.
bool SimIsPhoneNumber(const QString& _Text);
bool SimIsDateTime(const QString& _Text);  // "yyyy.MM.dd. HH:mm:ss"
bool SimIsInteger(const QString& _Text, int _Min, int _Max);
