/*
 * Runs a whole restore as one locked operation. The archive is extracted into a temporary folder
 * and its members are checked. Then the module's tables are emptied and each backup member is
 * imported in a fixed stage order, with the process bar moved to each stage's position. Execute
 * fixes the order: checking comes before SendLock, ResetModule before Stages, and SendUnLock after
 * either result. The extracted files belong to the TExtractedFiles that Execute holds, so the
 * member paths the stage lambdas capture stay valid until the stages have run. RunRestore drives
 * the operation through an OperationRunner and passes the outcome to FinishBackupRun.
 */
#include "files/RestoreOperation.h"

#include <QList>
#include <functional>

#include "base/Logger.h"
#include "files/BackupArchive.h"
#include "files/BackupCheck.h"
#include "files/BackupCompletion.h"
#include "files/ExportImport.h"
#include "files/Zip.h"
#include "link/DataTransfer.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "transfer/DataTransferDlg.h"
#include "transfer/DeviceParameters.h"
#include "transfer/OperationRunner.h"

namespace {
const QString c_Sender = QStringLiteral("Restore");

TOperationResult Refused(const QString& _Member, int _Line, const QString& _Reason) {
  const QString l_Text = QStringLiteral("%1 line %2: %3").arg(_Member).arg(_Line).arg(_Reason);
  Log(ltError, c_Sender + QStringLiteral(" # Failed"), l_Text);
  return TOperationResult::BadInput(l_Text);
}

// One restore step; Stages runs the steps in vector order.
struct TRestoreStage {
  int Position;      // of the whole-process bar when the stage begins
  const char* Text;  // the message-text entry shown while it runs
  std::function<bool()> Action;
};
}  // namespace

TRestoreOperation::TRestoreOperation(TdmMain& _Model, const QString& _ZipFileName, const QString& _TemporaryParent)
    : TOperation(TextBuffer().Text(QStringLiteral("pnlRestore")), TTWrite),
      m_Model(_Model), m_ZipFileName(_ZipFileName), m_TemporaryParent(_TemporaryParent) {}

TOperationResult TRestoreOperation::Execute() {
  SetMaximum(c_ProcessMaximum);
  TExtractedFiles l_Files;
  QString l_Error;
  if (!ExtractZipFile(m_ZipFileName, l_Files, &l_Error, m_TemporaryParent)) {
    Log(ltError, c_Sender + QStringLiteral(" # Failed"), l_Error);
    return TOperationResult::BadInput(l_Error);
  }
  // Checked before the lock, so a bad archive leaves the module untouched; a cancel here also
  // comes before any write.
  if (const TOperationResult l_Checked = CheckMembers(l_Files); !l_Checked.Succeeded()) return l_Checked;
  if (IsCancelled()) return TOperationResult::Cancelled();

  // Lives until Execute returns, spanning both the reset and the stages.
  const TPartsScope l_Parts(*this);
  SendLock();  // a module that refuses the lock refuses the writes that follow
  // The stages run only after a successful reset, and the unlock follows in either case.
  TOperationResult l_Result = ResetModule();
  if (l_Result.Succeeded()) l_Result = Stages(l_Files);
  SendUnLock();
  return l_Result;
}

TOperationResult TRestoreOperation::CheckMembers(const TExtractedFiles& _Files) {
  const QList<TBackupLineError> l_Errors = CheckBackupMembers(m_Model, _Files);
  if (l_Errors.isEmpty()) return TOperationResult::Success();
  return Refused(l_Errors.first().Member, l_Errors.first().Line, l_Errors.first().Reason);
}

TOperationResult TRestoreOperation::ResetModule() {
  SetPosition(0);
  SetDescription(TextBuffer().Text(QStringLiteral("pnlResetAll")));
  struct TReset {
    const char* Code;
    TMemTable* Table;
  };
  // Emptied in this order. The loop stops at the first refusal or cancel, so the later tables keep
  // their rows. THL has no model table; the local holidays are cleared through ClearHolidays, and
  // only when all five succeeded.
  const TReset l_Resets[] = {{"APP", &m_Model.mdAppids},
                             {"USR", &m_Model.mdUser},
                             {"SCH", &m_Model.mdShemas},
                             {"TCN", &m_Model.mdGlobalShemas},
                             {"THL", nullptr}};
  // Filled by EmptyTable; it is logged, and on a refusal it becomes the result's code.
  uint32_t l_ErrorCode = 0;
  bool l_Done = true;
  for (const TReset& l_Reset : l_Resets) {
    l_Done = !IsCancelled() && EmptyTable(QString::fromLatin1(l_Reset.Code), false, l_Reset.Table, l_ErrorCode);
    if (!l_Done) break;
  }
  if (l_Done) m_Model.ClearHolidays();
  Log(ltEvent, c_Sender, QStringLiteral("Reset error=") + QString::number(l_ErrorCode));
  // Checked after the loop, so a cancel during the last EmptyTable is reported as a cancel and not
  // as a refusal.
  if (IsCancelled()) return TOperationResult::Cancelled();
  return l_Done ? TOperationResult::Success() : TOperationResult::Refused(l_ErrorCode);
}

TOperationResult TRestoreOperation::Stages(const TExtractedFiles& _Files) {
  // A local reference for the lambdas to capture, instead of this.
  TdmMain& l_Model = m_Model;
  // A kind the archive lacks imports nothing and succeeds.
  auto l_Import = [&](const char* _TableName, TMemTable& _Table, TBackupKind _Kind, bool _EventTypes) {
    // With _EventTypes set, the event types are rebuilt after the import whether or not it
    // succeeded.
    return [&l_Model, &_Table, _TableName, _EventTypes, l_Path = BackupMemberFile(_Files, _Kind)] {
      if (l_Path.isEmpty()) return true;
      const bool l_Done = ImportDataset(QString::fromLatin1(_TableName), _Table, {}, {}, l_Path, false, {}, true);
      if (_EventTypes) l_Model.InitEventType();
      return l_Done;
    };
  };
  // The archive leaves out the secrets and the zone's shift and daylight rules: they are
  // taken from the module first, or the settings write would blank the secrets and send
  // an empty shift, which the module refuses.
  auto l_ImportSettings = [l_ImportFile = l_Import("Prop", l_Model.mdDeviceSettings, bkSettings, false),
                           l_Path = BackupMemberFile(_Files, bkSettings)] {
    // With no settings member, nothing is read from the module either.
    if (l_Path.isEmpty()) return true;
    // The && short-circuits: a failed read from the module skips the import and fails the stage.
    return TranferDeviceParameters(TTRead, tmAll) && l_ImportFile();
  };
  // The positions are 1 to 6 and then 8, and c_ProcessMaximum (8) is set after the last stage. The
  // settings write comes only after the settings import has filled the table.
  const std::vector<TRestoreStage> l_Stages{
      {1, "pnlImportSettings", l_ImportSettings},
      {2, "pnlRestoreSettings", [] { return TranferDeviceParameters(TTWrite, tmAll); }},
      {3, "pnlRestoreCustomizations", l_Import("LOC", l_Model.mdLocalization, bkCustomization, true)},
      {4, "pnlRestoreGlobalShemas", l_Import("TCN", l_Model.mdGlobalShemas, bkTimings, true)},
      {5, "pnlRestoreShemas", l_Import("SCH", l_Model.mdShemas, bkShemas, true)},
      {6, "pnlRestoreUsers", l_Import("USR", l_Model.mdUser, bkUsers, true)},
      {8, "pnlRestoreHolidays",
       [l_Path = BackupMemberFile(_Files, bkHolidays)] {
         // Counts as done as the users are in; a failure is logged by the holiday import.
         if (!l_Path.isEmpty()) ImportSchedulerStorageFromCSV(l_Path, true);
         return true;
       }},
  };
  for (const TRestoreStage& l_Stage : l_Stages) {
    // Cancel is checked both before and after each action, so a cancel during an action wins over
    // that action's failure.
    if (IsCancelled()) return TOperationResult::Cancelled();
    SetPosition(l_Stage.Position);
    SetDescription(TextBuffer().Text(QString::fromLatin1(l_Stage.Text)));
    const bool l_Done = l_Stage.Action();
    if (IsCancelled()) return TOperationResult::Cancelled();
    if (!l_Done) {
      Log(ltError, c_Sender + QStringLiteral(" # Failed"), QString::fromLatin1(l_Stage.Text));
      // The message carries the text key, not the translated text.
      return TOperationResult::BadInput(QStringLiteral("stage %1 failed").arg(QString::fromLatin1(l_Stage.Text)));
    }
  }
  // The bar is filled only when every stage has succeeded.
  SetPosition(c_ProcessMaximum);
  return TOperationResult::Success();
}

TOperationResult RunRestore(TdmMain& _Model, const QString& _ZipFileName, TProgressSink& _View,
                            const QString& _TemporaryParent) {
  // Run drives the operation with _View; FinishBackupRun then gets the result and the failure text
  // key.
  TRestoreOperation l_Restore(_Model, _ZipFileName, _TemporaryParent);
  const TOperationResult l_Result = OperationRunner().Run(l_Restore, _View);
  FinishBackupRun(_Model, l_Result, "pnlRestoreFailed");
  return l_Result;
}
