#pragma once
#include <QString>

#include "model/MemTableField.h"

// The texts installer settings travel as, both ways, and the checks of values that come
// from files.

// The text to send for a field: booleans "1"/"0", set moments "yyyy.MM.dd. HH:mm:ss",
// numbers in decimal, texts unchanged; an empty field or an unset moment is the empty text.
QString GetFieldValue(TMemField _Field);

// Stores a received text into a field, putting its table into edit state first when it
// is browsing. Booleans are true exactly for "1"; texts are stored as they are (cut to
// the field's size); the empty text clears a moment or a number. A moment that does not
// parse is logged and leaves the field as it was, without failing: the rest of a transfer
// still counts. False when a number does not convert (or does not fit the field) and
// when the table refuses the value; the field then keeps its value.
bool SetFieldValue(TMemField _Field, const QString& _Value);

// How a value read from a file is to be taken, by the field's type and validation tag.
enum TImportedValueCheck {
  ivAssign,  // passes its check: assign it
  ivReject,  // fails the check of its tag
  ivSkip     // a field of a type files do not set
};
// Texts: tag 0 accepts, 2 needs a valid name, 3 a valid phone number. Integers and small
// integers: tag 0 accepts, 1 needs an integer of 0 or more. Any other tag rejects.
TImportedValueCheck CheckImportedValue(TMemField _Field, const QString& _Value);
