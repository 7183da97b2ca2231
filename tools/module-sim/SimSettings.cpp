/*
 * Keeps the catalogue of known setting keys, each with a value kind, bounds, choices, default and
 * access, built once and searched by name. TSimSettings holds one text value per key, starting
 * from the defaults, and Check judges a proposed value by its key's kind without storing it. The
 * language check reads the current LANG:CONF.LANGS value, so the list has to be stored before a
 * language is checked.
 */
#include "module-sim/SimSettings.h"

#include <QDateTime>

namespace {
// For vkText Max is a length limit and Min unused; vkChoice ignores both and lists its
// alternatives separated by '|'.
std::vector<TSimKey> MakeKeys() {
  std::vector<TSimKey> l_Keys = {
      {"GATE:EREP.SU", vkText, 0, 40, nullptr, ""},
      {"GATE:CMOD.MOD", vkInteger, 1, 5, nullptr, "1"},
      {"GATE:CMOD.A", vkInteger, 0, 65535, nullptr, "1"},
      {"GATE:CMOD.B", vkInteger, 0, 65535, nullptr, "1"},
      {"GATE:CMOD.IT", vkInteger, 0, 65535, nullptr, "1"},
      {"GATE:CMOD.X", vkInteger, 0, 65535, nullptr, "1"},
      {"GATE:CMOD.Y", vkInteger, 0, 65535, nullptr, "30"},
      {"GATE:CMOD.Z", vkInteger, 0, 65535, nullptr, "1"},
      {"GATE:CMOD.S", vkInteger, 0, 1, nullptr, "0"},
  };
  // The four input blocks share one layout; the key names stay literal for grep.
  static const char* const l_Inputs[4][7] = {
      {"GATE:IN1.POL", "GATE:IN1.SEN", "GATE:IN1.SMS", "GATE:INE1.AMOD", "GATE:INE1.CTIM", "GATE:INE1.MA", "GATE:ENR1.PN"},
      {"GATE:IN2.POL", "GATE:IN2.SEN", "GATE:IN2.SMS", "GATE:INE2.AMOD", "GATE:INE2.CTIM", "GATE:INE2.MA", "GATE:ENR2.PN"},
      {"GATE:IN3.POL", "GATE:IN3.SEN", "GATE:IN3.SMS", "GATE:INE3.AMOD", "GATE:INE3.CTIM", "GATE:INE3.MA", "GATE:ENR3.PN"},
      {"GATE:IN4.POL", "GATE:IN4.SEN", "GATE:IN4.SMS", "GATE:INE4.AMOD", "GATE:INE4.CTIM", "GATE:INE4.MA", "GATE:ENR4.PN"},
  };
  // Seven keys per input, of the same kind, bounds and default by position: index 0 a NO|NC
  // choice, index 6 a phone number.
  for (const auto& l_Input : l_Inputs) {
    l_Keys.push_back({l_Input[0], vkChoice, 0, 0, "NO|NC", "NO"});
    l_Keys.push_back({l_Input[1], vkInteger, 0, 65535, nullptr, "10"});
    l_Keys.push_back({l_Input[2], vkText, 0, 80, nullptr, ""});
    l_Keys.push_back({l_Input[3], vkInteger, 1, 3, nullptr, "1"});
    l_Keys.push_back({l_Input[4], vkInteger, 0, 65535, nullptr, "10"});
    l_Keys.push_back({l_Input[5], vkText, 0, 64, nullptr, ""});
    l_Keys.push_back({l_Input[6], vkPhone, 0, 20, nullptr, ""});
  }
  // An empty first alternative, as in "|A|B|C|D", makes the empty string a valid choice.
  const std::vector<TSimKey> l_Rest = {
      {"CALL:FWNR1.PN", vkPhone, 0, 20, nullptr, ""},
      {"GSM:CONF.SLM", vkInteger, 0, 65535, nullptr, "50"},
      {"GSM:CONF.SLMF", vkInteger, 0, 65535, nullptr, "50"},
      {"SYS:DATE.FMT", vkChoice, 0, 0, "YYYY.MM.DD. hh:mm:ss|DD/MM/YYYY hh:mm:ss", "YYYY.MM.DD. hh:mm:ss"},
      {"GATE:DATE.SD", vkChoice, 0, 0, "mon|sun", "mon"},
      {"GATE:TSMS.EN", vkInteger, 0, 1, nullptr, "0"},
      {"GATE:TSMS.FR", vkInteger, 0, 65535, nullptr, "30"},
      {"GATE:TSMS.ST", vkTime, 0, 0, nullptr, "12:00"},
      {"GATE:TSMS.PH", vkPhone, 0, 20, nullptr, ""},
      {"GATE:TSMS.MA", vkText, 0, 128, nullptr, ""},
      {"GATE:CTM.OC", vkInteger, 0, 65535, nullptr, "0"},
      {"GATE:CTM.IC", vkInteger, 0, 65535, nullptr, "0"},
      {"GPRS:APN1.APN", vkText, 0, 25, nullptr, ""},
      {"GPRS:APN1.UN", vkText, 0, 25, nullptr, ""},
      {"GPRS:APN1.PW", vkText, 0, 25, nullptr, ""},
      {"MAIL:SMTP.SEL", vkInteger, 0, 1, nullptr, "0"},
      {"MAIL:SMTP.UAC", vkText, 0, 25, nullptr, ""},
      {"MAIL:SMTP.UPW", vkText, 0, 64, nullptr, ""},  // 25 characters coded: two AES blocks in hex
      {"GATE:EREP.MA", vkText, 0, 128, nullptr, ""},
      {"GATE:EREP.TYPE", vkInteger, 0, 15, nullptr, "0"},
      {"GATE:EREP.FR", vkInteger, 0, 1, nullptr, "0"},
      {"GATE:EREP.WDAY", vkChoice, 0, 0, "mon|tue|wed|thu|fri|sat|sun", "mon"},
      {"GATE:EREP.ST", vkTime, 0, 0, nullptr, "00:00"},
      {"SYS:CONF.SMODE", vkChoice, 0, 0, "GSM|NET", "GSM"},
      {"SYS:CONF.SCID", vkPhone, 0, 20, nullptr, ""},
      {"GATE:SMAIL.VAL", vkText, 0, 64, nullptr, ""},
      {"GATE:CAM1.URL", vkText, 0, 2000, nullptr, ""},
      {"GATE:CAM1.TYPE", vkChoice, 0, 0, "S|P", "S"},
      {"GATE:CAM2.URL", vkText, 0, 2000, nullptr, ""},
      {"GATE:CAM2.TYPE", vkChoice, 0, 0, "S|P", "S"},
      {"REM:IPR1.IP", vkText, 0, 50, nullptr, "127.0.0.1"},
      {"REM:IPR1.PORT", vkInteger, 0, 65535, nullptr, "2016"},
      {"REM:IPR2.IP", vkText, 0, 50, nullptr, ""},
      {"REM:IPR2.PORT", vkInteger, 0, 65535, nullptr, "0"},
      {"SYS:DATE.TZI", vkInteger, 0, 101, nullptr, "20"},
      {"SYS:DATE.TZ", vkInteger, -720, 840, nullptr, "60"},
      {"SYS:DATE.DLEN", vkChoice, 0, 0, "0|1", "1"},
      {"SYS:DATE.DLSUM", vkRule, 0, 0, nullptr, "3;5;1;120;60"},
      {"SYS:DATE.DLWIN", vkRule, 0, 0, nullptr, "10;5;1;180;-60"},
      {"GPRS:APN1.PIN", vkText, 0, 32, nullptr, ""},
      {"LANG:CONF.LANG", vkLanguage, 0, 0, nullptr, "HU"},
      {"GATE:GPRM.TYPE", vkChoice, 0, 0, "|A|B|C|D", ""},
      {"GATE:GPRM.ON", vkDateTime, 0, 0, nullptr, ""},
      {"GATE:GPRM.OFF", vkDateTime, 0, 0, nullptr, ""},
      {"LANG:CONF.LANGS", vkText, 0, 250, nullptr, "HU,EN,DE", kaReadOnly},
      // Cloud-storage attachment: the device identifier can be read back, the tokens cannot.
      {"GDRV:DEVID.VAL", vkText, 0, 256, nullptr, ""},
      {"GDRV:RTOK.VAL", vkText, 0, 2048, nullptr, "", kaWriteOnly},
      {"GDRV:ATOK.VAL", vkText, 0, 2048, nullptr, "", kaWriteOnly},
  };
  // Appended after the input blocks, so Keys lists them in this order.
  l_Keys.insert(l_Keys.end(), l_Rest.begin(), l_Rest.end());
  return l_Keys;
}
}  // namespace

// At most 20 characters, digits only apart from one leading '+'; the empty text passes.
bool SimIsPhoneNumber(const QString& _Text) {
  if (_Text.size() > 20) return false;
  for (int i = 0; i < _Text.size(); ++i) {
    const QChar l_Char = _Text[i];
    const bool l_Digit = l_Char >= QLatin1Char('0') && l_Char <= QLatin1Char('9');
    if (!l_Digit && !(i == 0 && l_Char == QLatin1Char('+'))) return false;
  }
  return true;
}

// Length 20 is exactly the format's, so only the full date-time form passes.
bool SimIsDateTime(const QString& _Text) {
  return _Text.size() == 20 && QDateTime::fromString(_Text, QStringLiteral("yyyy.MM.dd. HH:mm:ss")).isValid();
}

// On top of toInt, a '+' or space anywhere is refused, and the value must lie in _Min.._Max: with
// 0..65535, "65536" and "-1" both fail.
bool SimIsInteger(const QString& _Text, int _Min, int _Max) {
  bool l_Ok = false;
  const int l_Value = _Text.toInt(&l_Ok);
  return l_Ok && !_Text.contains(QLatin1Char('+')) && !_Text.contains(QLatin1Char(' ')) && l_Value >= _Min &&
         l_Value <= _Max;
}

const std::vector<TSimKey>& TSimSettings::Keys() {
  // Built on first use; the static keeps each TSimKey at a fixed address, so pointers from Find
  // stay valid.
  static const std::vector<TSimKey> l_Keys = MakeKeys();
  return l_Keys;
}

// Linear search by exact name; nullptr for an unknown key.
const TSimKey* TSimSettings::Find(const QString& _Key) {
  for (const TSimKey& l_Key : Keys())
    if (_Key == QLatin1String(l_Key.Key)) return &l_Key;
  return nullptr;
}

TSimSettings::TSimSettings() { Reset(); }

void TSimSettings::Reset() {
  m_Values.clear();
  // Every known key gets its default, so m_Values holds each of them from construction on.
  for (const TSimKey& l_Key : Keys()) m_Values.insert(QString::fromLatin1(l_Key.Key), QString::fromUtf8(l_Key.Default));
}

TSimError TSimSettings::Check(const QString& _Key, const QString& _Value) const {
  const TSimKey* l_Key = Find(_Key);
  if (!l_Key) return seUnknownKey;
  // Read-only keys are refused before their kind is looked at.
  if (l_Key->Access == kaReadOnly) return seAccess;
  switch (l_Key->Kind) {
    case vkInteger:
      return SimIsInteger(_Value, l_Key->Min, l_Key->Max) ? seNone : seBadValue;
    case vkText:
      // Length in UTF-16 code units; Min is not used.
      return _Value.size() <= l_Key->Max ? seNone : seBadValue;
    case vkPhone:
      return SimIsPhoneNumber(_Value) ? seNone : seBadValue;
    case vkChoice:
      // Exact, case-sensitive membership: "nc" fails against "NO|NC".
      return QString::fromUtf8(l_Key->Choices).split(QLatin1Char('|')).contains(_Value) ? seNone : seBadValue;
    case vkDateTime:
      // The empty text is accepted as clearing the value.
      return _Value.isEmpty() || SimIsDateTime(_Value) ? seNone : seBadValue;
    case vkTime:
      // Exactly five characters, so "9:30" fails where "09:30" passes.
      return _Value.size() == 5 && QTime::fromString(_Value, QStringLiteral("HH:mm")).isValid() ? seNone : seBadValue;
    case vkRule: {
      // Empty, or five ';'-separated integers, each with an optional leading '-' and magnitude up
      // to 100000: "10;5;1;180;-60" passes, "3;5;1;120" (four parts) fails.
      if (_Value.isEmpty()) return seNone;
      const QStringList l_Parts = _Value.split(QLatin1Char(';'));
      if (l_Parts.size() != 5) return seBadValue;
      for (const QString& l_Part : l_Parts)
        if (!SimIsInteger(l_Part.startsWith(QLatin1Char('-')) ? l_Part.mid(1) : l_Part, 0, 100000)) return seBadValue;
      return seNone;
    }
    case vkLanguage:
      // Non-empty and one of the comma-separated items of the current list: with "HU,EN,DE", "EN"
      // passes and "en" fails.
      return !_Value.isEmpty() && Value(QStringLiteral("LANG:CONF.LANGS")).split(QLatin1Char(',')).contains(_Value)
                 ? seNone
                 : seBadValue;
  }
  // Reached only for a kind outside the cases above.
  return seBadValue;
}
