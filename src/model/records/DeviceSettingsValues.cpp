/*
 * Converts installer setting values between field contents and the texts exchanged with the
 * module, and judges values read from files. SetFieldValue chooses a conversion by field type.
 * CheckImportedValue chooses a check by field type and the field's validation tag; it only
 * inspects the text and never stores it.
 */
#include "model/records/DeviceSettingsValues.h"

#include "base/Logger.h"
#include "model/CommonMethods.h"
#include "model/MemTable.h"
#include "model/records/RecordText.h"

namespace {

// Validation tags of the field definitions.
enum TValidationTag { vgNone = 0, vgNotNegative = 1, vgName = 2, vgPhoneNumber = 3 };

const QString g_SetFailed = QStringLiteral("SetFieldValue # Failed");

bool IsInteger(TFieldType _Type) { return _Type == ftInteger || _Type == ftSmallInt; }

}  // namespace

QString GetFieldValue(TMemField _Field) { return RecordValueText(_Field); }

bool SetFieldValue(TMemField _Field, const QString& _Value) {
  if (!_Field.Exists()) return false;
  TMemTable& l_Table = *_Field.Table();
  // The table only leaves browse state here, so a table already editing or inserting keeps its
  // pending row.
  if (l_Table.State() == tsBrowse) l_Table.Edit();
  switch (_Field.Type()) {
    // Any text other than "1", including "true" and the empty text, stores false.
    case ftBoolean: return _Field.SetAsBoolean(_Value == QLatin1String("1"));
    case ftDateTime: {
      if (_Value.isEmpty()) return _Field.Clear();
      double l_Moment = 0;
      if (!ParseModuleDateTime(_Value, &l_Moment)) {
        Log(ltError, g_SetFailed, _Field.Name() + QStringLiteral(": not a date and time Value = ") + _Value);
        return true;
      }
      return _Field.SetAsDateTime(l_Moment);
    }
    case ftInteger:
    case ftSmallInt: {
      // An empty text clears the number before parsing is tried, so it is not an error.
      if (_Value.isEmpty()) return _Field.Clear();
      qint32 l_Number = 0;
      // Both the parse and the field must accept. Either failing logs the text and returns false
      // with the field unchanged.
      if (ParseRecordInteger(_Value, &l_Number) && _Field.SetAsInteger(l_Number)) return true;
      Log(ltError, g_SetFailed, _Field.Name() + QStringLiteral(": not a number of the field Value = ") + _Value);
      return false;
    }
    // Strings and every other type are stored as text.
    default: return _Field.SetAsString(_Value);
  }
}

TImportedValueCheck CheckImportedValue(TMemField _Field, const QString& _Value) {
  const int l_Tag = _Field.Tag();
  if (_Field.Type() == ftString) {
    switch (l_Tag) {
      case vgNone: return ivAssign;
      case vgName: return IsValidName(_Value) ? ivAssign : ivReject;
      case vgPhoneNumber: return IsValidPhoneNumber(_Value) ? ivAssign : ivReject;
      // A string tag other than 0, 2 or 3 rejects every value.
      default: return ivReject;
    }
  }
  if (IsInteger(_Field.Type())) {
    qint32 l_Number = 0;
    switch (l_Tag) {
      case vgNone: return ivAssign;
      // Example: "12" assigns, while "-3" and "abc" reject. With tag 0 the text is assigned
      // without being parsed at all.
      case vgNotNegative: return ParseRecordInteger(_Value, &l_Number) && l_Number >= 0 ? ivAssign : ivReject;
      default: return ivReject;
    }
  }
  // Booleans, moments and any other type are skipped.
  return ivSkip;
}
