/*
 * Scans texts bound for the module for characters that would change a command's structure. It
 * names the character found, for error messages, and cuts a short request name for logs. Classify
 * is the one table both scans share: FindUnsafeCharacter stops at the first character of any of
 * the four kinds, while FindLineBreak passes over angle brackets and stops only at CR or LF.
 */
#include "link/ModuleText.h"

namespace {
TUnsafeCharacter Classify(QChar _Character) {
  switch (_Character.unicode()) {
    case u'<': return TUnsafeCharacter::ucLess;
    case u'>': return TUnsafeCharacter::ucGreater;
    case u'\r': return TUnsafeCharacter::ucCarriageReturn;
    case u'\n': return TUnsafeCharacter::ucLineFeed;
    default: return TUnsafeCharacter::ucNone;
  }
}
}  // namespace

TUnsafeCharacter FindUnsafeCharacter(const QString& _Value) {
  for (QChar l_Character : _Value)
    if (const TUnsafeCharacter l_Kind = Classify(l_Character); l_Kind != TUnsafeCharacter::ucNone) return l_Kind;
  return TUnsafeCharacter::ucNone;
}

TUnsafeCharacter FindLineBreak(const QString& _Command) {
  for (QChar l_Character : _Command) {
    const TUnsafeCharacter l_Kind = Classify(l_Character);
    if (l_Kind == TUnsafeCharacter::ucCarriageReturn || l_Kind == TUnsafeCharacter::ucLineFeed) return l_Kind;
  }
  // A command with no CR or LF gives ucNone, even if it holds "<" or ">".
  return TUnsafeCharacter::ucNone;
}

QString UnsafeCharacterName(TUnsafeCharacter _Character) {
  switch (_Character) {
    case TUnsafeCharacter::ucLess: return QStringLiteral("<");
    case TUnsafeCharacter::ucGreater: return QStringLiteral(">");
    case TUnsafeCharacter::ucCarriageReturn: return QStringLiteral("CR");
    case TUnsafeCharacter::ucLineFeed: return QStringLiteral("LF");
    case TUnsafeCharacter::ucNone: break;
  }
  return {};
}

QString RequestNameOf(const QString& _Text, const QString& _Stops) {
  qsizetype l_End = 0;
  // Either the length cap or a stop character ends the scan. With stops "=", "WIFI:SSID=home"
  // gives "WIFI:SSID"; a 100-character key with no stop gives its first 64 characters.
  while (l_End < _Text.size() && l_End < RequestNameLength) {
    const QChar l_Character = _Text[l_End];
    if (_Stops.contains(l_Character) || l_Character == u'\r' || l_Character == u'\n') break;
    ++l_End;
  }
  return _Text.left(l_End);
}
