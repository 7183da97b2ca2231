/*
 * Both checks hand the value being chosen and the other one, read from the device settings, to one
 * shared test, so the pair is judged the same way whichever side changes.
 */
#include "ui/GlobalRuleCheck.h"

#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "transfer/TransferViews.h"
#include "ui/MessageDlg.h"

namespace {

bool Fits(int _Mode, const QString& _Rule, QWidget* _Parent) {
  // Any other mode or rule, and everything while a transfer runs, passes without a message.
  if (TransferState().InProgress() || _Mode != ControlModeSeparateCalls || _Rule != GlobalRuleAnyone) return true;
  ShowError(_Parent, TextBuffer().Text(QStringLiteral("pnlInvalidOVRT")));
  return false;
}

}  // namespace

bool ControlModeFitsGlobalRule(TdmMain& _DataModule, int _Mode, QWidget* _Parent) {
  return Fits(_Mode, _DataModule.DeviceSettings.OVR_TYPE.AsString(), _Parent);
}

bool GlobalRuleFitsControlMode(TdmMain& _DataModule, const QString& _Rule, QWidget* _Parent) {
  return Fits(_DataModule.DeviceSettings.CONTROL_MODE.AsInteger(), _Rule, _Parent);
}
