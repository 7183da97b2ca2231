#pragma once
#include <QString>

#include "base/CommonTypes.h"
#include "transfer/Operation.h"

class TdmMain;

// Moves one group of installer settings (TDeviceParametersTransferMode) between
// mdDeviceSettings and the module, one key per request in the group's order. The first
// key that fails stops it: the keys after it are not sent. A read fills the fields as
// the values arrive and posts the row at the end, also after a failure (what arrived
// stays); a successful read of the settings page allows writing it back
// (CAN_WRITE_DEVICE_SETTINGS). A write checks every value first: one that may not go to
// the module refuses the whole write before anything is sent. Not connected, it does
// nothing and succeeds.
class TDeviceParametersOperation : public TOperation {
public:
  TDeviceParametersOperation(TdmMain& _Model, TTransferType _Type, TDeviceParametersTransferMode _Mode);

  TDeviceParametersTransferMode Mode() const { return m_Mode; }
  // Why the operation refused before sending anything; empty when it did not.
  const QString& Refusal() const { return m_Refusal; }
  // The module's error number of the key that failed (0 when none).
  uint32_t ErrorCode() const { return m_ErrorCode; }

protected:
  TOperationResult Execute() override;

private:
  TOperationResult Refuse(const QString& _Message);
  TOperationResult CheckWrite();
  TOperationResult Transfer();
  TOperationResult TransferKey(int _Index);

  TdmMain& m_Model;
  const TDeviceParametersTransferMode m_Mode;
  QString m_Refusal;
  uint32_t m_ErrorCode = 0;
};

// Runs the group transfer with the view its mode asks for (the backup dialog's bar for
// tmAll, else the transfer dialog), shows its error unless the user cancelled, and logs
// a failure with sender "TranferDeviceParameters # Read" or "# Write".
TOperationResult RunDeviceParameters(TdmMain& _Model, TTransferType _TransferType, TDeviceParametersTransferMode _Mode);
// The same on the program's data module; true on success and when not connected.
bool TranferDeviceParameters(TTransferType _TransferType, TDeviceParametersTransferMode _Mode);
