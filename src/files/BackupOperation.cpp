/*
 * Backs up a module as an operation that can be cancelled. Execute makes sure the archive's folder
 * exists and makes a private temporary folder. Stages then runs an ordered list of text and action
 * pairs in that folder: device reads, table exports, and finally packing every member file into
 * the archive. The loop shows each stage's text, stops at the first stage that fails or is
 * cancelled, and moves the position on by stage count. RunBackup runs the operation through the
 * runner and passes the result to FinishBackupRun.
 */
#include "files/BackupOperation.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "base/Logger.h"
#include "base/UserInterface.h"
#include "files/BackupArchive.h"
#include "files/BackupCompletion.h"
#include "files/ExportImport.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "transfer/DataTransferDlg.h"
#include "transfer/DeviceParameters.h"
#include "transfer/OperationRunner.h"

namespace {
const QString c_Sender = QStringLiteral("Backup");

struct TBackupStage {
  const char* Text;  // the message-text entry shown while it runs
  std::function<bool()> Action;
};
}  // namespace

TBackupOperation::TBackupOperation(TdmMain& _Model, const QString& _ZipFileName, const QString& _TemporaryParent)
    : TOperation(TextBuffer().Text(QStringLiteral("pnlBackup")), TTRead),
      m_Model(_Model), m_ZipFileName(_ZipFileName), m_TemporaryParent(_TemporaryParent) {}

TOperationResult TBackupOperation::Execute() {
  SetMaximum(c_ProcessMaximum);
  const QString l_ArchiveFolder = QFileInfo(m_ZipFileName).absolutePath();
  // mkpath also succeeds when the folder already exists; only a folder that cannot be made ends
  // the backup here.
  if (!QDir().mkpath(l_ArchiveFolder)) return TOperationResult::BadInput(QStringLiteral("cannot create ") + l_ArchiveFolder);
  // QTemporaryDir is made readable by its owner only and removed with its files on every way out.
  const QString l_Parent = m_TemporaryParent.isEmpty() ? QDir::tempPath() : m_TemporaryParent;
  // The XXXXXX becomes a unique suffix. The folder lasts until Execute returns, so every file
  // step, packing included, must finish inside Stages.
  QTemporaryDir l_Folder(l_Parent + QStringLiteral("/varnok-backup-XXXXXX"));
  if (!l_Folder.isValid()) return TOperationResult::BadInput(QStringLiteral("no temporary folder: ") + l_Folder.errorString());
  return Stages(l_Folder.path());
}

TOperationResult TBackupOperation::Stages(const QString& _Folder) {
  const TPartsScope l_Parts(*this);
  // Each member's path is the temporary folder plus the member name that BackupMemberName derives
  // from the archive's name.
  auto l_File = [&](TBackupKind _Kind) { return _Folder + QLatin1Char('/') + BackupMemberName(m_ZipFileName, _Kind); };
  auto l_Export = [&](TMemTable& _Table, TBackupKind _Kind) {
    // A table without rows has no member.
    return [&_Table, l_Path = l_File(_Kind)] { return _Table.RecordCount() == 0 || ExportDataset(_Table, QString(), l_Path); };
  };
  TdmMain& l_Model = m_Model;
  const std::vector<TBackupStage> l_Stages{
      {"pnlDownloadSettings", [] { return TranferDeviceParameters(TTRead, tmAll); }},
      {"pnlSaveSettings", l_Export(l_Model.mdDeviceSettings, bkSettings)},
      // The texts are read afresh: a copy the program never filled would blank the module's texts on restore.
      {"pnlSaveCustomization",
       [l_Save = l_Export(l_Model.mdLocalization, bkCustomization)] {
         // The && stops at a failed read, so the texts are exported only after a read that
         // succeeded.
         return ReadRecords(g_Localization, QStringLiteral("${key}&c$''"), tmBackup) && l_Save();
       }},
      {"pnlDownloadEvents", [] { return ReadRecords(g_EventLog, QStringLiteral("${type}&c$''"), tmBackup); }},
      {"pnlSaveEvents", l_Export(l_Model.mdEventLog, bkEvents)},
      {"pnlDownloadTiming", [] { return ReadRecords(g_GlobalShema, QString(), tmBackup); }},
      {"pnlSaveTiming", l_Export(l_Model.mdGlobalShemas, bkTimings)},
      {"pnlDownloadShemas", [] { return ReadRecords(g_Shema, QString(), tmBackup); }},
      {"pnlSaveShemas", l_Export(l_Model.mdShemas, bkShemas)},
      {"pnlDownloadUSers", [] { return ReadRecords(g_User, QString(), tmBackup); }},
      {"pnlSaveUsers", l_Export(l_Model.mdUser, bkUsers)},
      {"pnlDownloadHolidays", [] { return ReadRecords(g_Holiday, QStringLiteral("${date}&c$''"), tmBackup); }},
      // The holidays member is always written; a failure to write it is logged and not fatal.
      {"pnlSaveHolidays",
       [l_Path = l_File(bkHolidays)] {
         ExportSchedulerStorageToCSV(l_Path, true);
         return true;
       }},
      {"pnlDownloadAppids", [] { return ReadRecords(g_Appids, QStringLiteral("${uname}&c$''"), tmBackup); }},
      {"pnlSaveAppids",
       [&l_Model, l_Path = l_File(bkAppids)] {
         // The app IDs table is closed and opened again after the export, whatever its result, and
         // the saved flag is returned afterwards.
         const bool l_Saved = l_Model.mdAppids.RecordCount() == 0 || ExportDataset(l_Model.mdAppids, QString(), l_Path);
         l_Model.mdAppids.Close();
         l_Model.mdAppids.Open();
         return l_Saved;
       }},
      {"pnlZip",
       [&] {
         QStringList l_Files;
         // The paths of all eight kinds are passed, including those of empty tables, for which no
         // stage wrote a file.
         for (TBackupKind l_Kind : c_BackupKinds) l_Files << l_File(l_Kind);
         QString l_Error;
         if (CreateBackupArchive(m_ZipFileName, l_Files, &l_Error)) return true;
         // The archive's own error text is logged here; the loop then logs the stage's name as
         // well.
         Log(ltError, c_Sender + QStringLiteral(" # Failed"), l_Error);
         return false;
       }},
  };
  const int l_Count = static_cast<int>(l_Stages.size());
  for (int i = 0; i < l_Count; ++i) {
    // Cancel is checked before and after each action, so a cancel during an action reports
    // Cancelled even if the action itself succeeded.
    if (IsCancelled()) return TOperationResult::Cancelled();
    const TBackupStage& l_Stage = l_Stages[i];
    SetDescription(TextBuffer().Text(QString::fromLatin1(l_Stage.Text)));
    const bool l_Done = l_Stage.Action();
    if (IsCancelled()) return TOperationResult::Cancelled();
    if (!l_Done) {
      Log(ltError, c_Sender + QStringLiteral(" # Failed"), QString::fromLatin1(l_Stage.Text));
      return TOperationResult::BadInput(QStringLiteral("stage %1 failed").arg(QString::fromLatin1(l_Stage.Text)));
    }
    // Integer division spreads the 16 stages over 13 steps: after stage 1 the position is 1*13/16
    // = 0, after stage 8 it is 6, and after stage 16 it is 13.
    SetPosition((i + 1) * c_ProcessMaximum / l_Count);
  }
  return TOperationResult::Success();
}

TOperationResult RunBackup(TdmMain& _Model, const QString& _ZipFileName, TProgressSink& _View,
                           const QString& _TemporaryParent) {
  TBackupOperation l_Backup(_Model, _ZipFileName, _TemporaryParent);
  const TOperationResult l_Result = OperationRunner().Run(l_Backup, _View);
  // Runs for every outcome, after Execute has returned and so after the temporary folder is gone.
  FinishBackupRun(_Model, l_Result, "pnlBackupFailed");
  return l_Result;
}
