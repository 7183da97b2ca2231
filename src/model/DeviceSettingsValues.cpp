/*
 * Reads and writes data-module fields as text, and applies a list of imported name/value pairs to
 * the device settings row. Each write resets m_TwinConversionFailed first, because assigning a
 * field can run a change handler that converts a coded twin, and a failure there shows only
 * through that flag afterwards. A write counts as done only when the field took the value and the
 * flag stayed clear.
 */
#include "base/Logger.h"
#include "model/MainDM.h"
#include "model/records/DeviceSettingsValues.h"

namespace {

const QString g_UpdateFailed = QStringLiteral("UpdateDeviceSettings # Failed");
const QString g_Redacted = QStringLiteral("***");

}  // namespace

QString TdmMain::GetFieldValue(TMemField _Field) { return ::GetFieldValue(_Field); }

QString TdmMain::GetFieldValue(TMemTable& _MemData, const QString& _FieldName) {
  return ::GetFieldValue(_MemData.FindField(_FieldName));
}

bool TdmMain::SetFieldValue(TMemField _Field, const QString& _Value) {
  m_TwinConversionFailed = false;
  const bool l_Stored = ::SetFieldValue(_Field, _Value);
  return l_Stored && !m_TwinConversionFailed;
}

// A name that matches no field still puts a browsing table into edit mode and reports success.
bool TdmMain::SetFieldValue(TMemTable& _MemData, const QString& _FieldName, const QString& _Value) {
  const TMemField l_Field = _MemData.FindField(_FieldName);
  if (l_Field.Exists()) return SetFieldValue(l_Field, _Value);
  if (_MemData.State() == tsBrowse) _MemData.Edit();
  return true;
}

// APN_PASSWORD is listed though it has no coded twin; the values of these five fields appear in
// the failure log only as the redaction mark.
bool TdmMain::IsSecretSetting(TMemField _Field) const {
  for (TMemField l_Secret : {DeviceSettings.SMTP_PASSWORD, DeviceSettings.SMTP_PASSWORD_ENCRIPTED,
                             DeviceSettings.SIM_PIN, DeviceSettings.SIM_PIN_CODED, DeviceSettings.APN_PASSWORD})
    if (_Field.Table() == l_Secret.Table() && _Field.Index() == l_Secret.Index()) return true;
  return false;
}

// Stops at the first pair that the check rejects, that is not an integer for a non-string field,
// or whose twin conversion fails; pairs before it keep their new values, since nothing here
// cancels the edit. Unknown names and pairs the check marks ivSkip are passed over, and any check
// result other than ivSkip or ivAssign rejects the pair.
bool TdmMain::UpdateDeviceSettings(const QStringList& _FieldList, const QStringList& _ValueList) {
  if (_FieldList.size() > MaxDeviceSettingsPairs || _FieldList.size() != _ValueList.size()) {
    Log(ltError, g_UpdateFailed,
        QStringLiteral("%1 names and %2 values; at most %3 pairs")
            .arg(_FieldList.size())
            .arg(_ValueList.size())
            .arg(MaxDeviceSettingsPairs));
    return false;
  }
  if (mdDeviceSettings.State() == tsBrowse) mdDeviceSettings.Edit();
  for (qsizetype l_Index = 0; l_Index < _FieldList.size(); ++l_Index) {
    TMemField l_Field = mdDeviceSettings.FindField(_FieldList[l_Index]);
    if (!l_Field.Exists()) continue;
    const QString& l_Value = _ValueList[l_Index];
    const TImportedValueCheck l_Check = CheckImportedValue(l_Field, l_Value);
    if (l_Check == ivSkip) continue;
    m_TwinConversionFailed = false;
    bool l_Accepted = l_Check == ivAssign;
    if (l_Accepted && l_Field.Type() == ftString) {
      l_Accepted = l_Field.SetAsString(l_Value);
    } else if (l_Accepted) {
      qint32 l_Number = 0;
      l_Accepted = ParseRecordInteger(l_Value, &l_Number) && l_Field.SetAsInteger(l_Number);
    }
    if (l_Accepted && !m_TwinConversionFailed) continue;
    Log(ltError, g_UpdateFailed,
        QStringLiteral("Field=") + l_Field.Name() + QStringLiteral(" Value=") +
            (IsSecretSetting(l_Field) ? g_Redacted : l_Value));
    return false;
  }
  return true;
}
