/*
 * Implements the gate shared by both links. Each public operation finds the first unsafe character
 * of its text, and AdmitRequest either lets the request through to the link's Do... operation or
 * refuses it. A refusal logs an error, notes the failure on the calling worker's request and
 * returns LinkErrorUnsafeText. The logged name comes from RequestNameOf, given the text and a stop
 * set chosen for each kind of request. The value of a write is checked but never logged.
 */
#include "link/RequestLink.h"

#include "base/Logger.h"
#include "link/RequestContext.h"

namespace {
const QString c_KeyStops = QStringLiteral("=");
const QString c_RecordStops = QStringLiteral(":<");
const QString c_QueryStops = QStringLiteral(":");

// A key, and both key and value of a write, may hold none of the four; the value is
// looked at only when the key passed.
TUnsafeCharacter FindUnsafeInPair(const QString& _Key, const QString& _Value) {
  const TUnsafeCharacter l_InKey = FindUnsafeCharacter(_Key);
  // The key decides first; only a clean key lets the value's first unsafe character decide, so a
  // refusal names the key's problem before the value's.
  return l_InKey != TUnsafeCharacter::ucNone ? l_InKey : FindUnsafeCharacter(_Value);
}
}  // namespace

bool AdmitRequest(const QString& _Operation, const QString& _Name, TUnsafeCharacter _Found, uint32_t& _ErrorCode) {
  // On this common path nothing is logged and _ErrorCode is left as the caller set it.
  if (_Found == TUnsafeCharacter::ucNone) return true;
  Log(ltError, _Operation + QStringLiteral(" # Refused"),
      QStringLiteral("Key=%1 Character=%2 Error=%3")
          .arg(_Name, UnsafeCharacterName(_Found))
          .arg(LinkErrorUnsafeText));
  // Outside a worker this note does nothing; the error code set below still reports the refusal.
  NoteRequestFailure(TRequestFailure::rfUnsafeText);
  _ErrorCode = LinkErrorUnsafeText;
  return false;
}

bool TRequestLink::ReadValue(const QString& _Key, bool _IsRecursion, uint32_t& _ErrorCode, QString& _Value) {
  if (!AdmitRequest(QStringLiteral("ReadValue"), RequestNameOf(_Key, c_KeyStops), FindUnsafeCharacter(_Key),
                    _ErrorCode)) {
    // Cleared so that a refused read never hands back whatever _Value held before the call.
    _Value.clear();
    return false;
  }
  return DoReadValue(_Key, _IsRecursion, _ErrorCode, _Value);
}

bool TRequestLink::WriteValue(const QString& _Key, const QString& _Value, uint32_t& _ErrorCode, bool _IsRecursion) {
  if (!AdmitRequest(QStringLiteral("WriteValue"), RequestNameOf(_Key, c_KeyStops), FindUnsafeInPair(_Key, _Value),
                    _ErrorCode))
    return false;
  return DoWriteValue(_Key, _Value, _ErrorCode, _IsRecursion);
}

bool TRequestLink::WriteRecord(const QString& _Record, const QString& _Table, const QString& _Field,
                               bool _IsRecursion, bool _HasTimeOut, uint32_t& _ErrorCode) {
  // A record's groups carry "<" and ">", so only CR and LF are checked here, with ":" and "<" as
  // the stop characters for the logged name.
  if (!AdmitRequest(QStringLiteral("WriteRecord"), RequestNameOf(_Record, c_RecordStops), FindLineBreak(_Record),
                    _ErrorCode))
    return false;
  return DoWriteRecord(_Record, _Table, _Field, _IsRecursion, _HasTimeOut, _ErrorCode);
}

bool TRequestLink::GetRecordCount(const QString& _Table, bool _IsRecursion, uint16_t& _RecordCount) {
  // The count has no error code of its own; the failure noted on the request tells why.
  uint32_t l_Ignored = 0;
  // A table is passed with an empty stop set, and its refusal is reported only through the noted
  // failure.
  if (!AdmitRequest(QStringLiteral("GetRecordCount"), RequestNameOf(_Table, QString()), FindUnsafeCharacter(_Table),
                    l_Ignored)) {
    // Zeroed so that a refusal reads as no records.
    _RecordCount = 0;
    return false;
  }
  return DoGetRecordCount(_Table, _IsRecursion, _RecordCount);
}

bool TRequestLink::ReadRecordWindow(const QString& _Key, bool _IsRecursion, uint32_t& _ErrorCode,
                                    QStringList& _Values) {
  // A record query is checked for line breaks only, like a record text.
  if (!AdmitRequest(QStringLiteral("ReadRecordWindow"), RequestNameOf(_Key, c_QueryStops), FindLineBreak(_Key),
                    _ErrorCode)) {
    _Values.clear();
    return false;
  }
  return DoReadRecordWindow(_Key, _IsRecursion, _ErrorCode, _Values);
}
