#pragma once
#include <QString>

#include "transfer/Operation.h"

class TdmMain;
class TProgressSink;
class TExtractedFiles;

// The restore of a whole module from a backup archive. The archive is outside input: it is
// extracted into a private folder and every member the restore imports is checked, line
// by line and in the order it is loaded, before the module is locked or any of its tables
// emptied; a bad line refuses the restore naming member and line. Then the module's app
// IDs, users, schemas, timed-control schemas and holidays are emptied and the installer
// settings, texts, timed-control and access schemas, users and holidays written in
// stages, each as parts of this operation reporting to the backup bar. The event log
// and app-ID members are not restored (the log is the module's own; the app IDs come
// with the users). The module is unlocked however it ends, once it was locked.
class TRestoreOperation : public TOperation {
public:
  TRestoreOperation(TdmMain& _Model, const QString& _ZipFileName, const QString& _TemporaryParent = {});

  static constexpr int c_ProcessMaximum = 8;

protected:
  TOperationResult Execute() override;

private:
  TOperationResult CheckMembers(const TExtractedFiles& _Files);
  TOperationResult ResetModule();
  TOperationResult Stages(const TExtractedFiles& _Files);

  TdmMain& m_Model;
  const QString m_ZipFileName;
  const QString m_TemporaryParent;
};

// Runs a restore with _View as the view of the whole process; the stages report to the
// backup bar. A failure (also a refused archive) shows pnlRestoreFailed, a cancel nothing;
// a completed restore allows writing the installer settings back.
TOperationResult RunRestore(TdmMain& _Model, const QString& _ZipFileName, TProgressSink& _View,
                            const QString& _TemporaryParent = {});
