#pragma once
#include <QVariant>

#include "model/MemTableTypes.h"

// Conversions between outside values and the stored form of a field's type. They
// are shared by the field accessor, locate and the table file loader so that every
// path accepts and rejects the same values.

// Converts _Value for a field of _Type (texts cut to _Size characters when _Size > 0).
// An invalid QVariant, an empty text and an empty byte block give null. Returns false
// when the value does not fit the type or its range.
bool MemValueFromVariant(TFieldType _Type, int _Size, const QVariant& _Value, TMemValue* _Result);

// The stored value as a plain QVariant: QString, int, bool, double (date-time) or
// QByteArray; an invalid QVariant for null.
QVariant MemValueToVariant(TFieldType _Type, const TMemValue& _Value);

// Plain text form: texts as stored, numbers in decimal, booleans "True"/"False",
// date-times as DateTimeValueToText, byte blocks read as UTF-8; empty for null.
QString MemValueToString(TFieldType _Type, const TMemValue& _Value);

qint32 MemValueToInteger(TFieldType _Type, const TMemValue& _Value);
bool MemValueToBoolean(TFieldType _Type, const TMemValue& _Value);
double MemValueToFloat(TFieldType _Type, const TMemValue& _Value);
QByteArray MemValueToBytes(TFieldType _Type, const TMemValue& _Value);

// Order used by sorted tables and locate: null first; texts case-insensitively, ties
// broken case-sensitively; everything else by number.
int CompareMemValues(const TMemValue& _Left, const TMemValue& _Right);

// Cuts a text to _Size UTF-16 units without splitting a surrogate pair.
QString CutText(const QString& _Text, int _Size);
