#pragma once
#include <QString>
#include <QStringList>

#include "link/ModuleText.h"
#include "model/MemTableField.h"

// The record texts the module sends and the record texts the program sends it, common to
// every table's codec.

// A received record "<index><field1><field2>...": every "<" removed, split at every ">".
// The piece at 0 is the module's record index, the one at 1 the first field; a trailing empty piece
// follows the last ">".
QStringList SplitRecord(const QString& _Definition);
// As SplitRecord; a text that gives fewer than two parts is read as a comma-separated
// list instead, prefixed with "," so that the fields keep their positions (part 1 first).
QStringList SplitRecordOrCommaList(const QString& _Definition);

// A moment as module records carry it: "yyyy.MM.dd. HH:mm:ss"; empty when unset.
QString ModuleDateTimeText(double _Value);
// Year.month.day with "." separators and an optional time of day; false on anything else.
bool ParseModuleDateTime(const QString& _Text, double* _Value);
// A part read as a decimal integer (blanks around it allowed); false when it is not one.
bool ParseRecordInteger(const QString& _Text, qint32* _Value);

// The text a field's value travels as: booleans "1"/"0", moments as ModuleDateTimeText,
// integers in decimal, texts unchanged, an empty field as the empty text.
QString RecordValueText(TMemField _Field);

// Why a record was not built: the field whose value may not be sent and the character.
struct TRecordRefusal {
  QString m_Field;  // the field as the user knows it: its label, with its name
  TUnsafeCharacter m_Character = TUnsafeCharacter::ucNone;
  bool IsRefused() const { return m_Character != TUnsafeCharacter::ucNone; }
  // The message shown to the user, naming the field and the character.
  QString Message() const;
};

// Builds a record for the module: a head such as "USR.ADD:", then groups "<key=value>",
// with "*" between the key groups and the changed values of a modify record. A value
// that holds "<", ">", CR or LF refuses the whole record: Text() is then empty and
// Refusal() names the first such field.
class TRecordBuilder {
public:
  explicit TRecordBuilder(const QString& _Head);

  TRecordBuilder& Group(const QString& _Key, const QString& _Value, const QString& _FieldName);
  // The field's value as RecordValueText gives it, named by its label and name.
  TRecordBuilder& Group(const QString& _Key, TMemField _Field);
  TRecordBuilder& KeyEnd();

  bool IsRefused() const { return m_Refusal.IsRefused(); }
  const TRecordRefusal& Refusal() const { return m_Refusal; }
  QString Text() const { return IsRefused() ? QString() : m_Text; }

private:
  QString m_Text;
  TRecordRefusal m_Refusal;
};
