/*
 * Converts user rows to and from the module's user records. ReadUserRecord maps the fixed part
 * positions of a split record onto the user fields through the RecordFields setters.
 * BuildUserRecord and BuildUserDeleteRecord return the TRecordBuilder itself, so the caller can
 * tell the text from a refusal. Schema lists change their separators in each direction.
 */
#include "model/records/UserRecord.h"

#include "model/records/RecordFields.h"

namespace {
const QChar c_ModuleSeparator = QLatin1Char(';');
const QChar c_TableSeparator = QLatin1Char(',');

// Positions of the fields in a received record.
enum TUserPart {
  // Part 0 is the module's record index, so the fields count from 1. upPushError is 17, the last
  // of the 18 parts c_UserRecordParts requires.
  upName = 1,
  upPhoneNumber,
  upRecorder,
  upShemas,
  upRole,
  upCallback,
  upSmsReply,
  upOut1,
  upOut2,
  upOvrId,
  upOvrType,
  upOvrBegin,
  upOvrEnd,
  upRing,
  upCam1,
  upCam2,
  upPushError
};
}  // namespace

QString ShemaCaptionFromModule(const QString& _List) {
  QString l_Caption = _List;
  // Example: ";A;B;" loses its first ";" and becomes "A,B,". A list without a leading ";" only has
  // its separators changed.
  if (l_Caption.startsWith(c_ModuleSeparator)) l_Caption.remove(0, 1);
  return l_Caption.replace(c_ModuleSeparator, c_TableSeparator);
}

QString ShemaListForModule(const QString& _Caption) {
  QString l_List = _Caption;
  l_List.replace(c_TableSeparator, c_ModuleSeparator);
  // An empty caption stays empty instead of becoming ";".
  if (l_List.isEmpty()) return l_List;
  l_List.prepend(c_ModuleSeparator);
  // Example: "A,B," becomes ";A;B;", and "A" becomes ";A" and then ";A;".
  if (!l_List.endsWith(c_ModuleSeparator)) l_List.append(c_ModuleSeparator);
  return l_List;
}

bool ReadUserRecord(const QStringList& _Parts, TUserFields& _User, QString* _Error) {
  if (_Parts.size() < c_UserRecordParts) {
    if (_Error) *_Error = QStringLiteral("User record of %1 parts, %2 needed").arg(_Parts.size()).arg(c_UserRecordParts);
    return false;
  }
  // The && chain stops at the first setter that fails. Its reason is left in _Error, and the
  // fields before it are already set.
  bool l_Ok = SetRecordText(_User.NAME, _Parts[upName], _Error) && SetRecordText(_User.PHONE_NUMBER, _Parts[upPhoneNumber], _Error) &&
              SetRecordText(_User.RECORDER_PHONENUMBER, _Parts[upRecorder], _Error) &&
              SetRecordText(_User.SHEMA_CAPTION, ShemaCaptionFromModule(_Parts[upShemas]), _Error) &&
              SetRecordText(_User.USER_ROLE, _Parts[upRole], _Error) && SetRecordInteger(_User.CALLBACK, _Parts[upCallback], _Error) &&
              SetRecordInteger(_User.CONTROL_SMS_REPLY, _Parts[upSmsReply], _Error) &&
              SetRecordInteger(_User.OUT1, _Parts[upOut1], _Error) && SetRecordInteger(_User.OUT2, _Parts[upOut2], _Error) &&
              // The rule type before who set it: a rule type given in the program names the
              // program as its setter, and the module's record says who really did.
              SetRecordText(_User.OVR_TYPE, _Parts[upOvrType], _Error) && SetRecordText(_User.OVR_ID, _Parts[upOvrId], _Error);
  if (!l_Ok) return false;
  // Cleared first so that a record without a period leaves no stale period in the row. If only one
  // date is present, both stay clear and the read goes on.
  _User.OVR_BEGIN.Clear();
  _User.OVR_END.Clear();
  if (!_Parts[upOvrBegin].isEmpty() && !_Parts[upOvrEnd].isEmpty())
    l_Ok = SetRecordMoment(_User.OVR_BEGIN, _Parts[upOvrBegin], _Error) && SetRecordMoment(_User.OVR_END, _Parts[upOvrEnd], _Error);
  // l_Ok is false here only when a period date failed to convert, and then the flags are skipped.
  return l_Ok && SetRecordFlag(_User.RING, _Parts[upRing], _Error) && SetRecordFlag(_User.CAM1, _Parts[upCam1], _Error) &&
         SetRecordFlag(_User.CAM2, _Parts[upCam2], _Error) && SetRecordFlag(_User.PUSH_ERROR, _Parts[upPushError], _Error);
}

TRecordBuilder BuildUserRecord(const TUserFields& _User, TEditState _EditState, bool _FastMethod) {
  const bool l_New = _EditState == StateInsert;
  TRecordBuilder l_Record(l_New ? (_FastMethod ? QStringLiteral("USR.ADDR:") : QStringLiteral("USR.ADD:")) : QStringLiteral("USR.MOD:"));
  // A modify record is keyed by the name followed by "*". An add record instead puts the name
  // after the two phone numbers.
  if (!l_New) l_Record.Group(QStringLiteral("name"), _User.NAME).KeyEnd();
  l_Record.Group(QStringLiteral("mphnr"), _User.RECORDER_PHONENUMBER).Group(QStringLiteral("phnr"), _User.PHONE_NUMBER);
  if (l_New) l_Record.Group(QStringLiteral("name"), _User.NAME);
  // This group carries the converted list rather than the field's own text, so the field's name is
  // passed explicitly for a refusal.
  l_Record.Group(QStringLiteral("schem"), ShemaListForModule(_User.SHEMA_CAPTION.AsString()), RecordFieldName(_User.SHEMA_CAPTION))
      .Group(QStringLiteral("master"), _User.USER_ROLE);
  // Numbers and flags go through RecordFields, which writes an empty field as "0".
  AddNumberGroup(l_Record, QStringLiteral("callb"), _User.CALLBACK);
  AddNumberGroup(l_Record, QStringLiteral("csmsr"), _User.CONTROL_SMS_REPLY);
  AddNumberGroup(l_Record, QStringLiteral("out1"), _User.OUT1);
  AddNumberGroup(l_Record, QStringLiteral("out2"), _User.OUT2);
  l_Record.Group(QStringLiteral("ovrm"), _User.OVR_ID)
      .Group(QStringLiteral("ovrt"), _User.OVR_TYPE)
      .Group(QStringLiteral("ovrs"), _User.OVR_BEGIN)
      .Group(QStringLiteral("ovre"), _User.OVR_END);
  AddFlagGroup(l_Record, QStringLiteral("ring"), _User.RING);
  AddFlagGroup(l_Record, QStringLiteral("cam1"), _User.CAM1);
  AddFlagGroup(l_Record, QStringLiteral("cam2"), _User.CAM2);
  AddFlagGroup(l_Record, QStringLiteral("pushe"), _User.PUSH_ERROR);
  return l_Record;
}

TRecordBuilder BuildUserDeleteRecord(const TUserFields& _User) {
  TRecordBuilder l_Record(QStringLiteral("USR.DEL:"));
  // A delete carries only the name.
  l_Record.Group(QStringLiteral("name"), _User.NAME);
  return l_Record;
}
