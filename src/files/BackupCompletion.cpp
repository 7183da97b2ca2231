/*
 * Applies the outcome of a backup or restore run: a completed run sets the device-settings write
 * flag, a cancel does nothing, and any other failure shows a message.
 */
#include "files/BackupCompletion.h"

#include "base/UserInterface.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "transfer/OperationResult.h"

void FinishBackupRun(TdmMain& _Model, const TOperationResult& _Result, const char* _FailedText) {
  if (_Result.Succeeded()) {
    TMemTable& l_Settings = _Model.mdSettings;
    // Edit is called only when no edit is open, so an edit already open is posted together with
    // the flag.
    if (!l_Settings.IsEditing()) l_Settings.Edit();
    _Model.Settings.CAN_WRITE_DEVICE_SETTINGS.SetAsBoolean(true);
    l_Settings.Post();
    return;
  }
  if (_Result.Status == TOperationStatus::osCancelled) return;
  UserInterface().ShowMessage(mtInfo, TextBuffer().Text(QString::fromLatin1(_FailedText)));
}
