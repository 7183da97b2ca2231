#pragma once
#include <QString>

#include "transfer/Operation.h"

class TdmMain;
class TProgressSink;

// The backup of a whole module into one archive: the installer settings, texts, event
// log, timed-control and access schemas, users, holidays and app IDs are read and written
// as table files in stages, then packed (CreateBackupArchive). Each stage runs its reads
// and exports as parts of this operation, which report to the backup bar; this one's
// position counts the stages and its description is the text of the stage that runs. A
// cancel ends the stage that runs and no later one starts. The table files hold the
// module's secrets: they are written in a private temporary folder (owner only), removed
// however the backup ends, never beside the archive.
class TBackupOperation : public TOperation {
public:
  // _TemporaryParent: where the private folder is made (the system's when empty).
  TBackupOperation(TdmMain& _Model, const QString& _ZipFileName, const QString& _TemporaryParent = {});

  static constexpr int c_ProcessMaximum = 13;

protected:
  TOperationResult Execute() override;

private:
  TOperationResult Stages(const QString& _Folder);

  TdmMain& m_Model;
  const QString m_ZipFileName;
  const QString m_TemporaryParent;
};

// Runs a backup with _View as the view of the whole process; the stages report to the
// backup bar (TransferViews().BackupProgress()). A failure shows pnlBackupFailed, a
// cancel nothing; a completed backup allows writing the installer settings back
// (CAN_WRITE_DEVICE_SETTINGS).
TOperationResult RunBackup(TdmMain& _Model, const QString& _ZipFileName, TProgressSink& _View,
                           const QString& _TemporaryParent = {});
