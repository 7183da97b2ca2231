#pragma once
#include <QString>

#include "model/MemTableField.h"

// One value of an imported row (CSV import, restore) given to its field, checked by the
// field's validation tag: texts 0 = any, 2 = a name, 3 = a phone number; integers 0 = any
// integer, 1 = an integer of 0 or more; any other tag refuses. Booleans are true exactly
// for "1"; moments are year.month.day with "." separators.
enum TImportedValue {
  ivAssigned,
  ivNoField,           // the name is no field of the table: the value is passed over
  ivRejected,          // the tag refuses the value: the row is refused
  ivUnreadableMoment,  // an empty or unreadable moment: the field keeps its value
  ivUnsupportedType    // a field of a type files do not carry: left as it is
};

TImportedValue AssignImportedValue(TMemField _Field, const QString& _Value);

// The text a rejected or passed-over value is logged with: "Field=<name> Value=<value>".
QString ImportedValueText(const QString& _FieldName, const QString& _Value);
