#pragma once
#include <QByteArray>
#include <QFlags>
#include <QString>
#include <variant>

enum TFieldType {
  ftString,    // text of at most Size characters
  ftInteger,   // 32-bit signed
  ftSmallInt,  // 16-bit signed
  ftBoolean,
  ftDateTime,  // day count with the time of day as fraction (model/DateTimeValue.h)
  ftBlob,
  ftPicture    // image bytes; decoding them is the user interface's business
};

enum TTableState { tsInactive, tsBrowse, tsEdit, tsInsert };

// Why the last table operation was refused.
enum TMemTableError {
  teNone,
  teNotActive,        // the table is closed
  teNotEditing,       // post or assignment outside edit and insert state
  teEmpty,            // no current row
  teRefused,          // a before-post or before-delete handler said no (or failed)
  teReadOnly,         // the field or the table is read-only
  teBadValue,         // the value does not convert to the field's type or range
  teUnknownField,
  teActive            // the field list can only change while the table is closed
};

enum TLocateOption { loCaseInsensitive = 0x1, loPartialKey = 0x2 };
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLocateOptions)

// Result of a whole-table file operation.
enum TMemFileResult {
  mfOk,
  mfNotFound,     // no such file
  mfReadError,    // the file could not be read (or is implausibly large)
  mfWriteError,
  mfBadFormat,    // not a table file of ours, or its structure is damaged
  mfBadValue,     // a value does not fit its field
  mfNotActive
};

// One stored value. Booleans, 16- and 32-bit integers are held as qint32, date-times
// as double; an empty text or byte block is stored as null.
using TMemValue = std::variant<std::monostate, qint32, double, QString, QByteArray>;

inline bool IsNullValue(const TMemValue& _Value) { return std::holds_alternative<std::monostate>(_Value); }
