/*
 * Text checks for module settings and imports, plus the version and delay helpers. Names and
 * messages share one scan that refuses the forbidden characters and any text over 255 characters.
 * Phone numbers are checked character by character. E-mail addresses run through a state machine
 * over TStates, one character per step.
 */
#include "model/CommonMethods.h"

#include "base/Clock.h"
#include "base/Version.h"

namespace {
constexpr qsizetype MaxCheckedLength = 255;

bool HasNoForbiddenCharacter(const QString& _Text) {
  static const QString l_Forbidden = QStringLiteral("$&<=>^|~");
  if (_Text.size() > MaxCheckedLength) return false;
  for (QChar l_Char : _Text)
    if (l_Forbidden.contains(l_Char)) return false;
  return true;
}

bool IsDigit(char16_t _Char) { return _Char >= '0' && _Char <= '9'; }
bool IsLetter(char16_t _Char) { return (_Char >= 'A' && _Char <= 'Z') || (_Char >= 'a' && _Char <= 'z'); }

// Characters of an unquoted local part: ASCII letters and digits, every code from 128 to 255, and
// the listed specials.
bool IsAtom(char16_t _Char) {
  static const QString l_Specials = QStringLiteral("!#$%&'*+-=?^_{|}~`");
  return IsLetter(_Char) || IsDigit(_Char) || (_Char >= 128 && _Char <= 255) || l_Specials.contains(QChar(_Char));
}

enum TStates { stBegin, stAtom, stQText, stQChar, stQuote, stLocalPeriod, stExcpectingSubdomain, stSubdomain, stHyphen };
}  // namespace

bool IsValidName(const QString& _Name) { return HasNoForbiddenCharacter(_Name); }

bool IsValidMessage(const QString& _Message) { return HasNoForbiddenCharacter(_Message); }

bool IsValidPhoneNumber(const QString& _PhoneNumber) {
  if (_PhoneNumber.size() > MaxCheckedLength) return false;
  for (qsizetype i = 0; i < _PhoneNumber.size(); ++i) {
    const char16_t l_Char = _PhoneNumber[i].unicode();
    if (!IsDigit(l_Char) && !(i == 0 && l_Char == '+')) return false;
  }
  return true;
}

bool IsValidEmailAddress(const QString& _EmailAddress) {
  TStates l_State = stBegin;
  int l_Subdomains = 1;
  for (QChar l_QChar : _EmailAddress) {
    const char16_t l_Char = l_QChar.unicode();
    switch (l_State) {
      case stBegin:
      case stLocalPeriod:
        if (IsAtom(l_Char)) l_State = stAtom;
        else if (l_Char == '"') l_State = stQText;
        else return false;
        break;
      case stAtom:
        if (l_Char == '@') l_State = stExcpectingSubdomain;
        else if (l_Char == '.') l_State = stLocalPeriod;
        else if (!IsAtom(l_Char)) return false;
        break;
      case stQText:
        // A backslash lets the next character through unchecked; outside an escape, CR and codes
        // above 255 end the check.
        if (l_Char == '\\') l_State = stQChar;
        else if (l_Char == '"') l_State = stQuote;
        else if (l_Char == '\r' || l_Char > 255) return false;
        break;
      case stQChar:
        l_State = stQText;
        break;
      case stQuote:
        // After a closing quote only "@" or "." may follow.
        if (l_Char == '@') l_State = stExcpectingSubdomain;
        else if (l_Char == '.') l_State = stLocalPeriod;
        else return false;
        break;
      case stExcpectingSubdomain:
        if (IsLetter(l_Char)) l_State = stSubdomain;
        else return false;
        break;
      case stSubdomain:
        if (l_Char == '.') {
          l_State = stExcpectingSubdomain;
          ++l_Subdomains;
        } else if (l_Char == '-') l_State = stHyphen;
        else if (!IsLetter(l_Char) && !IsDigit(l_Char)) return false;
        break;
      case stHyphen:
        if (IsLetter(l_Char) || IsDigit(l_Char)) l_State = stSubdomain;
        else if (l_Char != '-') return false;
        break;
    }
  }
  // The empty text stays in stBegin and is invalid, and so is a text ending right after "@", "."
  // or "-".
  return l_State == stSubdomain && l_Subdomains >= 2;
}

QString GetVersion(const QString& _FileName) {
  return _FileName.isEmpty() ? QStringLiteral(VARNOK_VERSION) : QString();
}

void Delay(int _DelayInMs) { TClock::Sleep(_DelayInMs); }
