/*
 * Splits received module records into parts, converts values between fields and record text, and
 * builds outgoing records. TRecordBuilder keeps appending groups until a value holds an unsafe
 * character. From then on it keeps only that first refusal, which Message turns into text for the
 * user.
 */
#include "model/records/RecordText.h"

#include "model/DateTimeValue.h"
#include "model/TextBuffer.h"

QStringList SplitRecord(const QString& _Definition) {
  QString l_Text = _Definition;
  // Example: "<3><x><y>" becomes "3>x>y>", which splits into "3", "x", "y" and a trailing empty
  // part.
  l_Text.remove(QLatin1Char('<'));
  return l_Text.split(QLatin1Char('>'));
}

QStringList SplitRecordOrCommaList(const QString& _Definition) {
  QStringList l_Parts = SplitRecord(_Definition);
  // Example: "A,B" has no ">", so SplitRecord gives one part. ",A,B" then splits into "", "A",
  // "B", which puts A at part 1.
  if (l_Parts.size() < 2) l_Parts = (QLatin1Char(',') + _Definition).split(QLatin1Char(','));
  return l_Parts;
}

QString ModuleDateTimeText(double _Value) {
  // Date and time of day apart: a local QDateTime would consult the time-zone rules for
  // every value, and the module's text is wall-clock time without a zone anyway.
  const QDate l_Date = DateTimeValueToDate(_Value);
  if (!l_Date.isValid()) return {};
  return l_Date.toString(QStringLiteral("yyyy.MM.dd. ")) +
         DateTimeValueToTime(_Value).toString(QStringLiteral("HH:mm:ss"));
}

bool ParseModuleDateTime(const QString& _Text, double* _Value) { return TextToDateTimeValue(_Text, _Value); }

bool ParseRecordInteger(const QString& _Text, qint32* _Value) {
  bool l_Ok = false;
  // Blanks are trimmed first. toInt fails on any other character or on a value outside qint32, and
  // _Value is then left unchanged.
  const qint32 l_Value = _Text.trimmed().toInt(&l_Ok);
  if (l_Ok && _Value) *_Value = l_Value;
  return l_Ok;
}

QString RecordValueText(TMemField _Field) {
  if (!_Field.Exists() || _Field.IsNull()) return {};
  switch (_Field.Type()) {
    case ftBoolean: return _Field.AsBoolean() ? QStringLiteral("1") : QStringLiteral("0");
    case ftDateTime: return ModuleDateTimeText(_Field.AsDateTime());
    default: return _Field.AsString();
  }
}

QString TRecordRefusal::Message() const {
  return FillPlaceholders(TextBuffer().Text(QStringLiteral("pnlUnsafeValue")), {m_Field, UnsafeCharacterName(m_Character)});
}

TRecordBuilder::TRecordBuilder(const QString& _Head) : m_Text(_Head) {}

TRecordBuilder& TRecordBuilder::Group(const QString& _Key, const QString& _Value, const QString& _FieldName) {
  // Once a group is refused, later groups add nothing, so the refusal always names the first
  // unsafe field.
  if (IsRefused()) return *this;
  const TUnsafeCharacter l_Unsafe = FindUnsafeCharacter(_Value);
  if (l_Unsafe != TUnsafeCharacter::ucNone) {
    m_Refusal = {_FieldName, l_Unsafe};
    return *this;
  }
  m_Text += QLatin1Char('<') + _Key + QLatin1Char('=') + _Value + QLatin1Char('>');
  return *this;
}

TRecordBuilder& TRecordBuilder::Group(const QString& _Key, TMemField _Field) {
  // Labels are not unique (OVR_ID and OVR_TYPE share one), so the name goes with them.
  const QString l_Label = _Field.Label();
  // Example: label "Phone" with name PHONE_NUMBER gives "Phone (PHONE_NUMBER)". An empty label
  // gives the name alone.
  const QString l_Name = l_Label.isEmpty() ? _Field.Name() : l_Label + QStringLiteral(" (") + _Field.Name() + QLatin1Char(')');
  return Group(_Key, RecordValueText(_Field), l_Name);
}

TRecordBuilder& TRecordBuilder::KeyEnd() {
  m_Text += QLatin1Char('*');
  return *this;
}
