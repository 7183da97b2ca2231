/*
 * Turns one imported text value into an assignment to its field, choosing the conversion by field
 * type. Text and integer values are first checked against the field's validation tag by the two
 * helpers below. Every outcome is reported as a TImportedValue. ImportedValueText builds the text
 * that is logged for a value.
 */
#include "model/ImportedValue.h"

#include "model/CommonMethods.h"
#include "model/records/RecordText.h"

namespace {
// Validation tags of the field definitions.
enum TValidationTag { vtgNone = 0, vtgNotNegative = 1, vtgName = 2, vtgPhoneNumber = 3 };

bool TextAccepted(int _Tag, const QString& _Value) {
  switch (_Tag) {
    case vtgNone: return true;
    case vtgName: return IsValidName(_Value);
    case vtgPhoneNumber: return IsValidPhoneNumber(_Value);
    // An unknown tag refuses the text rather than letting it through.
    default: return false;
  }
}

bool IntegerAccepted(int _Tag, const QString& _Value, qint32* _Number) {
  // Any tag other than none or not-negative refuses before parsing. For example, "-3" with tag 1
  // parses but fails the >= 0 check, while with tag 0 it is accepted.
  if (_Tag != vtgNone && _Tag != vtgNotNegative) return false;
  if (!ParseRecordInteger(_Value, _Number)) return false;
  return _Tag == vtgNone || *_Number >= 0;
}
}  // namespace

TImportedValue AssignImportedValue(TMemField _Field, const QString& _Value) {
  if (!_Field.Exists()) return ivNoField;
  switch (_Field.Type()) {
    case ftString:
      if (!TextAccepted(_Field.Tag(), _Value)) return ivRejected;
      return _Field.SetAsString(_Value) ? ivAssigned : ivRejected;
    // Only the exact text "1" gives true; "true", "01" or an empty value import as false.
    case ftBoolean: return _Field.SetAsBoolean(_Value == QLatin1String("1")) ? ivAssigned : ivRejected;
    case ftInteger:
    case ftSmallInt: {
      qint32 l_Number = 0;
      if (!IntegerAccepted(_Field.Tag(), _Value, &l_Number)) return ivRejected;
      return _Field.SetAsInteger(l_Number) ? ivAssigned : ivRejected;
    }
    case ftDateTime: {
      double l_Moment = 0;
      // A parse failure and a refused assignment both give ivUnreadableMoment.
      if (!ParseModuleDateTime(_Value, &l_Moment) || !_Field.SetAsDateTime(l_Moment)) return ivUnreadableMoment;
      return ivAssigned;
    }
    default: return ivUnsupportedType;
  }
}

QString ImportedValueText(const QString& _FieldName, const QString& _Value) {
  return QStringLiteral("Field=") + _FieldName + QStringLiteral(" Value=") + _Value;
}
