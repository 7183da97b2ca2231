/*
 * Gives a field handle its table field's definition and value. Getters and setters go straight to
 * the table's m_Fields entry, reads go through ReadValue and the MemValueTo conversions, and
 * writes convert a QVariant with the field's type and size before WriteValue stores it. When the
 * handle does not exist, each getter returns a fixed default and each setter does nothing.
 */
#include "model/MemTableField.h"

#include "model/DateTimeValue.h"
#include "model/MemTable.h"
#include "model/MemTableValue.h"

QString TMemField::Name() const { return Exists() ? m_Table->m_Fields[m_Index].m_Name : QString(); }
TFieldType TMemField::Type() const { return Exists() ? m_Table->m_Fields[m_Index].m_Type : ftString; }
int TMemField::Size() const { return Exists() ? m_Table->m_Fields[m_Index].m_Size : 0; }
QString TMemField::Label() const { return Exists() ? m_Table->m_Fields[m_Index].m_Label : QString(); }
int TMemField::Tag() const { return Exists() ? m_Table->m_Fields[m_Index].m_Tag : 0; }
bool TMemField::Visible() const { return Exists() && m_Table->m_Fields[m_Index].m_Visible; }
bool TMemField::ReadOnly() const { return Exists() && m_Table->m_Fields[m_Index].m_ReadOnly; }
bool TMemField::Calculated() const { return Exists() && m_Table->m_Fields[m_Index].m_Calculated; }
QString TMemField::DisplayFormat() const { return Exists() ? m_Table->m_Fields[m_Index].m_DisplayFormat : QString(); }

// Example: an empty label on a field named Price shows Price.
QString TMemField::DisplayLabel() const {
  const QString l_Label = Label();
  return l_Label.isEmpty() ? Name() : l_Label;
}

// These setters change the definition in place, with no check and no change event.
void TMemField::SetLabel(const QString& _Label) {
  if (Exists()) m_Table->m_Fields[m_Index].m_Label = _Label;
}
void TMemField::SetTag(int _Tag) {
  if (Exists()) m_Table->m_Fields[m_Index].m_Tag = _Tag;
}
void TMemField::SetVisible(bool _Visible) {
  if (Exists()) m_Table->m_Fields[m_Index].m_Visible = _Visible;
}
void TMemField::SetReadOnly(bool _ReadOnly) {
  if (Exists()) m_Table->m_Fields[m_Index].m_ReadOnly = _ReadOnly;
}
void TMemField::SetDisplayFormat(const QString& _Format) {
  if (Exists()) m_Table->m_Fields[m_Index].m_DisplayFormat = _Format;
}
void TMemField::SetOnChange(TFieldEvent _Handler) {
  if (Exists()) m_Table->m_Fields[m_Index].m_OnChange = std::move(_Handler);
}

TMemValue TMemField::Read() const { return Exists() ? m_Table->ReadValue(m_Index) : TMemValue(std::monostate{}); }

// A value that cannot be converted to the field's type and size sets teBadValue and returns false;
// otherwise the table's WriteValue decides.
bool TMemField::Write(const QVariant& _Value) {
  if (!Exists()) return false;
  TMemValue l_Value;
  if (!MemValueFromVariant(Type(), Size(), _Value, &l_Value)) return m_Table->Fail(teBadValue);
  return m_Table->WriteValue(m_Index, std::move(l_Value));
}

bool TMemField::IsNull() const { return IsNullValue(Read()); }
QString TMemField::AsString() const { return MemValueToString(Type(), Read()); }
qint32 TMemField::AsInteger() const { return MemValueToInteger(Type(), Read()); }
bool TMemField::AsBoolean() const { return MemValueToBoolean(Type(), Read()); }
// Date-times are held as day-count doubles, so this reads the same number as AsFloat.
double TMemField::AsDateTime() const { return MemValueToFloat(Type(), Read()); }
double TMemField::AsFloat() const { return MemValueToFloat(Type(), Read()); }
QByteArray TMemField::AsBytes() const { return MemValueToBytes(Type(), Read()); }
QDateTime TMemField::AsQDateTime() const { return DateTimeValueToQDateTime(AsDateTime()); }
QVariant TMemField::AsVariant() const { return MemValueToVariant(Type(), Read()); }

QString TMemField::DisplayText() const {
  const QString l_Format = DisplayFormat();
  // Only date-time fields with a display format take this path; an empty or unset value shows as
  // empty text.
  if (Type() == ftDateTime && !l_Format.isEmpty()) {
    const QDateTime l_Moment = AsQDateTime();
    return l_Moment.isValid() ? l_Moment.toString(l_Format) : QString();
  }
  return AsString();
}

bool TMemField::SetAsString(const QString& _Value) { return Write(QVariant(_Value)); }
bool TMemField::SetAsInteger(qint32 _Value) { return Write(QVariant(static_cast<int>(_Value))); }
bool TMemField::SetAsBoolean(bool _Value) { return Write(QVariant(_Value)); }
// Text fields receive the text form from DateTimeValueToText; every other type gets the raw double
// to convert.
bool TMemField::SetAsDateTime(double _Value) {
  if (Type() == ftString) return Write(QVariant(DateTimeValueToText(_Value)));
  return Write(QVariant(_Value));
}
bool TMemField::SetAsQDateTime(const QDateTime& _Value) { return Write(QVariant(_Value)); }
bool TMemField::SetAsBytes(const QByteArray& _Value) { return Write(QVariant(_Value)); }
bool TMemField::SetAsVariant(const QVariant& _Value) { return Write(_Value); }
// Clearing is a write of an invalid QVariant, so it goes through the same checks as any other
// assignment.
bool TMemField::Clear() { return Write(QVariant()); }
