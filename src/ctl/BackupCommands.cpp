// "backup [FILE.zip]" and "restore FILE.zip": a whole module to and from a backup archive
// through the program's own backup and restore, so an archive moves between the program
// and varnokctl either way.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <functional>
#include <unistd.h>

#include "ctl/CtlCommand.h"
#include "ctl/FileSession.h"
#include "ctl/ModuleSession.h"
#include "ctl/TerminalProgress.h"
#include "files/BackupArchive.h"
#include "files/BackupOperation.h"
#include "files/RestoreOperation.h"
#include "model/MainDM.h"
#include "transfer/DeviceParameters.h"
#include "transfer/OperationResult.h"

namespace {
const QString c_ModuleIdKey = QStringLiteral("GATE:UID");

bool IsOption(const QString& _Arg) { return _Arg.startsWith(QLatin1Char('-')); }

// The module's identifier for the proposed archive name; empty when it cannot be read, and
// the name then carries the time alone.
QString ModuleId(TModuleSession& _Session) {
  uint32_t l_Error = 0;
  QString l_Id;
  return _Session.Link().ReadValue(c_ModuleIdKey, false, l_Error, l_Id) ? l_Id.trimmed() : QString();
}

TOperationResult RunWithTerminal(const std::function<TOperationResult(TProgressSink&)>& _Run) {
  TTerminalProgress l_Process(stderr, isatty(STDERR_FILENO) != 0);
  return _Run(l_Process);
}

// ---- backup [FILE.zip]

int PrepareBackup(const QStringList& _Args, bool) {
  if (_Args.size() > 1 || (_Args.size() == 1 && (_Args[0].isEmpty() || IsOption(_Args[0]))))
    return PrintError(QStringLiteral("usage: backup [FILE.zip]"));
  return ceSuccess;
}

int RunBackupCommand(TModuleSession& _Session, const QStringList& _Args) {
  const QString l_File = _Args.isEmpty()
                             ? ProposedBackupFileName(QDir::currentPath(), QDateTime::currentDateTime(), ModuleId(_Session))
                             : _Args[0];
  TFileSession l_Files;
  const TOperationResult l_Result =
      RunWithTerminal([&](TProgressSink& _View) { return RunBackup(l_Files.Model(), l_File, _View); });
  if (!l_Result.Succeeded()) return OperationFailed(QStringLiteral("backup"), l_Result);
  PrintLine(QFileInfo(l_File).absoluteFilePath());
  return ceSuccess;
}

// ---- restore [--yes] FILE.zip

int PrepareRestore(const QStringList& _Args, bool _Confirmed) {
  if (_Args.size() != 1 || _Args[0].isEmpty() || IsOption(_Args[0])) return PrintError(QStringLiteral("usage: restore [--yes] FILE.zip"));
  if (!QFileInfo(_Args[0]).isFile()) {
    PrintError(QStringLiteral("restore: no file %1; nothing was sent to the module").arg(_Args[0]));
    return ceRefused;
  }
  return ConfirmOrRefuse(QStringLiteral("restore"),
                         QStringLiteral("Delete the module's users, app IDs, schemas, timed-control schemas and holidays "
                                        "and restore the module from %1?")
                             .arg(_Args[0]),
                         _Confirmed);
}

int RunRestoreCommand(TModuleSession&, const QStringList& _Args) {
  TFileSession l_Files;
  TdmMain& l_Model = l_Files.Model();
  // The settings the program reads on connecting: the capacity the user lines are checked
  // against. (The restore itself takes the settings an archive leaves out from the module.)
  TDeviceParametersOperation l_Read(l_Model, TTRead, tmHasGlobalShema);
  if (const TOperationResult l_Result = RunWithProgress(l_Read); !l_Result.Succeeded())
    return OperationFailed(QStringLiteral("restore"), l_Result);
  l_Model.SetLevel();
  if (l_Model.mdSettings.IsEditing()) l_Model.mdSettings.Post();
  const TOperationResult l_Result =
      RunWithTerminal([&](TProgressSink& _View) { return RunRestore(l_Model, _Args[0], _View); });
  if (!l_Result.Succeeded()) return OperationFailed(QStringLiteral("restore"), l_Result);
  PrintLine(QStringLiteral("OK"));
  return ceSuccess;
}
}  // namespace

std::vector<TModuleCommandEntry> BackupModuleCommands() {
  return {{"backup", PrepareBackup, RunBackupCommand, false}, {"restore", PrepareRestore, RunRestoreCommand, true}};
}
