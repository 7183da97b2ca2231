/*
 * Stores one received record part into a field by type, and reports a refusal as "Field=NAME
 * Value=PART: reason". Each setter returns false when the part does not convert or the field
 * refuses it, and writes _Error only then. The group helpers write numbers and flags into a record
 * builder in the same forms the setters read.
 */
#include "model/records/RecordFields.h"

namespace {
bool Refuse(TMemField _Field, const QString& _Part, const char* _Why, QString* _Error) {
  if (_Error) *_Error = QStringLiteral("Field=%1 Value=%2: %3").arg(_Field.Name(), _Part, QString::fromLatin1(_Why));
  return false;
}

bool Stored(bool _Ok, TMemField _Field, const QString& _Part, QString* _Error) {
  // _Error is written only when the field refuses the value.
  return _Ok || Refuse(_Field, _Part, "not taken by the field", _Error);
}
}  // namespace

bool SetRecordText(TMemField _Field, const QString& _Part, QString* _Error) {
  return Stored(_Field.SetAsString(_Part), _Field, _Part, _Error);
}

bool SetRecordInteger(TMemField _Field, const QString& _Part, QString* _Error) {
  qint32 l_Value = 0;
  // A part that does not parse never reaches the field, and its reason differs from a field
  // refusal.
  if (!ParseRecordInteger(_Part, &l_Value)) return Refuse(_Field, _Part, "not an integer", _Error);
  return Stored(_Field.SetAsInteger(l_Value), _Field, _Part, _Error);
}

bool SetRecordMoment(TMemField _Field, const QString& _Part, QString* _Error) {
  double l_Value = 0;
  if (!ParseModuleDateTime(_Part, &l_Value)) return Refuse(_Field, _Part, "not a date and time", _Error);
  return Stored(_Field.SetAsDateTime(l_Value), _Field, _Part, _Error);
}

bool SetRecordFlag(TMemField _Field, const QString& _Part, QString* _Error) {
  // Only "1" stores true; "0", "" and any other text store false.
  return Stored(_Field.SetAsBoolean(_Part == QLatin1String("1")), _Field, _Part, _Error);
}

QString RecordFieldName(TMemField _Field) {
  const QString l_Label = _Field.Label();
  // Example: label "Ring" and name RING give "Ring (RING)"; with no label, just "RING".
  return l_Label.isEmpty() ? _Field.Name() : l_Label + QStringLiteral(" (") + _Field.Name() + QLatin1Char(')');
}

// Digits and flags are never refused, so the field's name alone is enough to name it.
void AddNumberGroup(TRecordBuilder& _Record, const QString& _Key, TMemField _Field) {
  _Record.Group(_Key, QString::number(_Field.AsInteger()), _Field.Name());
}

void AddFlagGroup(TRecordBuilder& _Record, const QString& _Key, TMemField _Field) {
  // Writes "1"/"0", the forms SetRecordFlag reads back.
  _Record.Group(_Key, _Field.AsBoolean() ? QStringLiteral("1") : QStringLiteral("0"), _Field.Name());
}
