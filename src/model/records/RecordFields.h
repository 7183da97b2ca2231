#pragma once
#include <QString>

#include "model/MemTableField.h"
#include "model/records/RecordText.h"

// Moving one part of a received record into a field, and one field into a record for
// the module. The setters return false with the reason in _Error (field and value) when
// the part does not convert or the field does not take it.

bool SetRecordText(TMemField _Field, const QString& _Part, QString* _Error);
// A decimal integer.
bool SetRecordInteger(TMemField _Field, const QString& _Part, QString* _Error);
// Year.month.day with "." separators and an optional time of day.
bool SetRecordMoment(TMemField _Field, const QString& _Part, QString* _Error);
// True exactly when the part is "1".
bool SetRecordFlag(TMemField _Field, const QString& _Part, QString* _Error);

// The field as a refusal names it: its label with its name.
QString RecordFieldName(TMemField _Field);
// The module takes numbers and flags always written out: an empty field is "0".
void AddNumberGroup(TRecordBuilder& _Record, const QString& _Key, TMemField _Field);
void AddFlagGroup(TRecordBuilder& _Record, const QString& _Key, TMemField _Field);
