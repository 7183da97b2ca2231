/*
 * Moves one group of device settings between the mdDeviceSettings row and the module, one request
 * per key. Execute checks the connection and sizes the progress to the group's key list. A write
 * is validated by CheckWrite first; Transfer then walks the list through TransferKey. Refuse
 * stores a user-facing reason that RunDeviceParameters shows as a warning. Any other failure gets
 * an error text chosen from the module's error number. TranferDeviceParameters runs it all on the
 * global data module.
 */
#include "transfer/DeviceParameters.h"

#include <memory>

#include "base/Logger.h"
#include "base/UserInterface.h"
#include "link/DataTransfer.h"
#include "link/ModuleText.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "model/records/DeviceSettingsLists.h"
#include "model/records/RecordText.h"
#include "transfer/OperationRunner.h"
#include "transfer/TransferViews.h"

namespace {
// RunDeviceParameters adds " # Read" or " # Write" to this log sender.
const QString c_Sender = QStringLiteral("TranferDeviceParameters");

// The field as the user knows it: its label with its name (labels are not unique).
QString FieldTitle(TMemField _Field) {
  const QString l_Label = _Field.Label();
  // For example, a label "Port" on a field named PORT gives "Port (PORT)", and an empty label
  // gives just "PORT".
  return l_Label.isEmpty() ? _Field.Name() : l_Label + QStringLiteral(" (") + _Field.Name() + QLatin1Char(')');
}
}  // namespace

TDeviceParametersOperation::TDeviceParametersOperation(TdmMain& _Model, TTransferType _Type,
                                                       TDeviceParametersTransferMode _Mode)
    : TOperation(TextBuffer().Text(_Type == TTRead ? QStringLiteral("pnlReadDeviceParameters")
                                                   : QStringLiteral("pnlWriteDeviceParameters")),
                 _Type),
      m_Model(_Model),
      m_Mode(_Mode) {}

TOperationResult TDeviceParametersOperation::Refuse(const QString& _Message) {
  // Only refusals set m_Refusal. Other BadInput results, such as the schema-mode write or a value
  // that does not fit, leave it empty, so RunDeviceParameters shows the generic error for them
  // instead.
  m_Refusal = _Message;
  return TOperationResult::BadInput(_Message);
}

TOperationResult TDeviceParametersOperation::Execute() {
  const TTransferState::TInProgress l_InProgress(TransferState());
  m_Refusal.clear();
  m_ErrorCode = 0;
  // Not connected: the table is not touched, nothing is sent, and the result is success.
  if (!m_Model.IsConnected()) return TOperationResult::Success();
  // The key count of the mode's list is the maximum, and Transfer loops up to it, so the bar and
  // the keys walked stay in step.
  SetMaximum(static_cast<int>(DeviceSettingsList(m_Mode).size()));
  if (TransferType() == TTWrite) {
    const TOperationResult l_Checked = CheckWrite();
    if (!l_Checked.Succeeded()) return l_Checked;
  }

  TMemTable& l_Table = m_Model.mdDeviceSettings;
  l_Table.DisableControls();
  // A read opens the row so that SetFieldValue can fill it key by key; a write only reads the
  // fields.
  if (TransferType() == TTRead && !l_Table.IsEditing()) l_Table.Edit();
  const TOperationResult l_Result = Transfer();
  // What arrived before a failure stays.
  if (TransferType() == TTRead && l_Table.IsEditing()) l_Table.Post();
  // Re-enabled on every path, since no return lies between DisableControls and here.
  l_Table.EnableControls();

  // Only a complete read of tmDeviceParams sets the write permission. A partial read leaves the
  // flag as it was.
  if (l_Result.Succeeded() && TransferType() == TTRead && m_Mode == tmDeviceParams) {
    TMemTable& l_Settings = m_Model.mdSettings;
    if (!l_Settings.IsEditing()) l_Settings.Edit();
    m_Model.Settings.CAN_WRITE_DEVICE_SETTINGS.SetAsBoolean(true);
  }
  return l_Result;
}

// Everything a write would send is checked before the first key goes out, so a refused
// write leaves the module as it was.
TOperationResult TDeviceParametersOperation::CheckWrite() {
  // tmHasGlobalShema fails as BadInput without Refuse, so the user gets the generic write error,
  // not a warning.
  if (m_Mode == tmHasGlobalShema)
    return TOperationResult::BadInput(QStringLiteral("the settings read on connecting are never written"));
  if (m_Mode == tmDeviceParams && !m_Model.Settings.CAN_WRITE_DEVICE_SETTINGS.AsBoolean())
    return Refuse(TextBuffer().Text(QStringLiteral("pnlCanNotWriteDeviceSettings")));
  // Values are checked in list order, and the first unsafe character found names its field in the
  // refusal.
  for (const TDeviceSettingsKey& l_Entry : DeviceSettingsList(m_Mode)) {
    const TMemField l_Field = m_Model.DeviceSettings.*(l_Entry.m_Field);
    const TUnsafeCharacter l_Unsafe = FindUnsafeCharacter(TdmMain::GetFieldValue(l_Field));
    if (l_Unsafe != TUnsafeCharacter::ucNone) return Refuse(TRecordRefusal{FieldTitle(l_Field), l_Unsafe}.Message());
  }
  return TOperationResult::Success();
}

TOperationResult TDeviceParametersOperation::Transfer() {
  // Indexes run from 0 to Maximum()-1, matching positions in DeviceSettingsList(m_Mode). With 12
  // keys, there are 12 requests and the bar ends at 12 of 12.
  for (int l_Index = 0; l_Index < Maximum(); ++l_Index) {
    const TOperationResult l_Result = TransferKey(l_Index);
    if (!l_Result.Succeeded()) return l_Result;
    Advance();
  }
  return TOperationResult::Success();
}

TOperationResult TDeviceParametersOperation::TransferKey(int _Index) {
  // The index stays in range only while the mode's list keeps the size Maximum was set from.
  const TDeviceSettingsKey& l_Entry = DeviceSettingsList(m_Mode)[static_cast<size_t>(_Index)];
  const TMemField l_Field = m_Model.DeviceSettings.*(l_Entry.m_Field);
  const QString l_Key = QString::fromLatin1(l_Entry.m_Key);
  auto l_Request = std::make_shared<TThreadParameters>();
  l_Request->Key = l_Key;
  l_Request->HasTimeOut = true;
  const bool l_Reading = TransferType() == TTRead;
  // Only a write fills Value. A read's worker leaves the module's value in the same request block,
  // which is read back below.
  if (!l_Reading) l_Request->Value = TdmMain::GetFieldValue(l_Field);
  const TOperationResult l_Result =
      RunRequest(l_Reading ? ReadDeviceParametersFromSlot : WriteDeviceParametersToSlot, l_Request);
  if (!l_Result.Succeeded()) {
    // Keeps the failing key's module error number for the message; the keys after it are not
    // requested.
    m_ErrorCode = l_Result.ModuleError;
    return l_Result;
  }
  // A value that SetFieldValue rejects stops the read with BadInput and error number 0.
  if (l_Reading && !m_Model.SetFieldValue(l_Field, l_Request->Value))
    return TOperationResult::BadInput(QStringLiteral("the module's value of %1 does not fit %2").arg(l_Key, l_Field.Name()));
  return l_Result;
}

TOperationResult RunDeviceParameters(TdmMain& _Model, TTransferType _TransferType, TDeviceParametersTransferMode _Mode) {
  TDeviceParametersOperation l_Operation(_Model, _TransferType, _Mode);
  // tmAll uses the backup progress view; every other mode uses the normal one.
  const TOperationResult l_Result = OperationRunner().Run(l_Operation, ProgressFor(_Mode == tmAll ? tmBackup : tmNormal));
  if (l_Result.Succeeded()) return l_Result;

  const bool l_Reading = _TransferType == TTRead;
  // Keys and error numbers only: a value may be a secret.
  Log(ltError, c_Sender + (l_Reading ? QStringLiteral(" # Read") : QStringLiteral(" # Write")),
      QStringLiteral("error=%1 %2").arg(l_Operation.ErrorCode()).arg(l_Result.Text()));
  // A cancel is logged but shows no message.
  if (l_Result.Status == TOperationStatus::osCancelled) return l_Result;
  if (!l_Operation.Refusal().isEmpty()) {
    UserInterface().ShowMessage(mtWarning, l_Operation.Refusal());
    return l_Result;
  }
  const QString l_Default = TextBuffer().Text(l_Reading ? QStringLiteral("pnlErrorOnRead") : QStringLiteral("pnlErrorOnWrite"));
  // The message text is looked up from the module's error number, with the read or write default
  // passed along.
  UserInterface().ShowMessage(mtError, TextBuffer().GetErrorMessage(l_Operation.ErrorCode(), l_Default));
  return l_Result;
}

bool TranferDeviceParameters(TTransferType _TransferType, TDeviceParametersTransferMode _Mode) {
  // Without a data module it returns false and tries nothing.
  TdmMain* l_Model = dmMain();
  return l_Model && RunDeviceParameters(*l_Model, _TransferType, _Mode).Succeeded();
}
