#include <QElapsedTimer>
#include <QMap>
#include <thread>
#include <unistd.h>

#include "ctl/CtlCommand.h"
#include "ctl/ModuleSession.h"
#include "ctl/TerminalProgress.h"
#include "link/ModuleText.h"
#include "transfer/OperationRunner.h"
#include "transfer/RecordReadOperation.h"

const char* const c_ModuleCommandsUsage =
    "get KEY | set KEY VALUE | count TABLE | read TABLE [FILTER] | rows TABLE | send COMMAND | status";

namespace {
constexpr int c_StatusWaitMs = 5000;
constexpr int c_StatusQuietMs = 300;
constexpr int c_StatusPollMs = 10;

int Usage() { return PrintError(QStringLiteral("usage: ") + c_ModuleCommandsUsage); }

// A failed request: a module or server refusal (an error code came back) or a lost link.
int RequestFailed(const QString& _What, uint32_t _ErrorCode) {
  if (_ErrorCode != 0) {
    PrintError(QStringLiteral("%1 refused by the module (error %2)").arg(_What).arg(_ErrorCode));
    return ceRefused;
  }
  return PrintError(_What + " failed: no reply from the module");
}

int RunGet(TModuleSession& _Session, const QStringList& _Args) {
  if (_Args.size() != 1) return Usage();
  uint32_t l_Error = 0;
  QString l_Value;
  if (!_Session.Link().ReadValue(_Args[0], false, l_Error, l_Value)) return RequestFailed("get " + _Args[0], l_Error);
  PrintLine(l_Value);
  return ceSuccess;
}

int RunSet(TModuleSession& _Session, const QStringList& _Args) {
  if (_Args.size() != 2) return Usage();
  uint32_t l_Error = 0;
  if (!_Session.Link().WriteValue(_Args[0], _Args[1], l_Error, false)) return RequestFailed("set " + _Args[0], l_Error);
  PrintLine("OK");
  return ceSuccess;
}

int RunCount(TModuleSession& _Session, const QStringList& _Args) {
  if (_Args.size() != 1) return Usage();
  uint16_t l_Count = 0;
  if (!_Session.Link().GetRecordCount(_Args[0], false, l_Count)) {
    PrintError("count " + _Args[0] + " refused or unreadable");
    return ceRefused;
  }
  PrintLine(QString::number(l_Count));
  return ceSuccess;
}

int RunRead(TModuleSession&, const QStringList& _Args) {
  if (_Args.isEmpty() || _Args.size() > 2) return Usage();
  TRecordReadOperation l_Read(QStringLiteral("read ") + _Args[0], _Args[0], _Args.value(1),
                              [](const QString& _Record) { PrintLine(_Record); });
  TTerminalProgress l_Progress(stderr, isatty(STDERR_FILENO) != 0);
  const TOperationResult l_Result = OperationRunner().Run(l_Read, l_Progress);
  if (l_Result.Succeeded()) return ceSuccess;
  if (l_Result.Status == TOperationStatus::osModuleError) return RequestFailed("read " + _Args[0], l_Result.ModuleError);
  return PrintError("read " + _Args[0] + " stopped: " + l_Result.Text());
}

int RunSend(TModuleSession& _Session, const QStringList& _Args) {
  if (_Args.size() != 1) return Usage();
  uint32_t l_Error = 0;
  if (!_Session.Link().WriteRecord(_Args[0], QString(), QString(), false, true, l_Error))
    return RequestFailed("send", l_Error);
  PrintLine("OK");
  return ceSuccess;
}

int RunStatus(TModuleSession& _Session, const QStringList& _Args) {
  if (!_Args.isEmpty()) return Usage();
  _Session.RequestStatus();
  QElapsedTimer l_Timer;
  l_Timer.start();
  bool l_Any = false;
  qint64 l_LastAt = 0;
  // Status items come in a burst: stop a moment after the last one.
  while (l_Timer.elapsed() < c_StatusWaitMs && (!l_Any || l_Timer.elapsed() - l_LastAt < c_StatusQuietMs)) {
    QStringList l_Items;
    if (!_Session.TakeStatusItems(l_Items)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(c_StatusPollMs));
      continue;
    }
    l_Any = true;
    l_LastAt = l_Timer.elapsed();
    for (const QString& l_Item : l_Items) PrintLine(l_Item);
  }
  return l_Any ? ceSuccess : PrintError("no status report from the module");
}

using TBody = int (*)(TModuleSession&, const QStringList&);
const QMap<QString, TBody>& Bodies() {
  static const QMap<QString, TBody> s_Bodies{{"get", RunGet},   {"set", RunSet},   {"count", RunCount},
                                             {"read", RunRead}, {"rows", RunRows}, {"send", RunSend},
                                             {"status", RunStatus}};
  return s_Bodies;
}
}  // namespace

bool IsModuleCommand(const QString& _Command) { return Bodies().contains(_Command); }

QString UnsafeModuleArgument(const QString& _Command, const QStringList& _Args) {
  struct TCheck {
    qsizetype Index;
    bool LineBreaksOnly;
    const char* What;
  };
  QList<TCheck> l_Checks;
  if (_Command == "get") l_Checks = {{0, false, "the key"}};
  if (_Command == "set") l_Checks = {{0, false, "the key"}, {1, false, "the value"}};
  if (_Command == "count") l_Checks = {{0, false, "the table name"}};
  if (_Command == "read") l_Checks = {{0, false, "the table name"}, {1, true, "the filter"}};
  if (_Command == "send") l_Checks = {{0, true, "the command"}};
  for (const TCheck& l_Check : l_Checks) {
    const QString l_Text = _Args.value(l_Check.Index);
    const TUnsafeCharacter l_Found = l_Check.LineBreaksOnly ? FindLineBreak(l_Text) : FindUnsafeCharacter(l_Text);
    if (l_Found == TUnsafeCharacter::ucNone) continue;
    const QString l_Name = RequestNameOf(_Args.value(0), _Command == "send" ? QStringLiteral(":<") : QStringLiteral("="));
    return QStringLiteral("%1 %2: %3 may not contain \"%4\"; nothing was sent to the module")
        .arg(_Command, l_Name, QString::fromLatin1(l_Check.What), UnsafeCharacterName(l_Found));
  }
  return {};
}

int RunModuleCommand(TModuleSession& _Session, const QString& _Command, const QStringList& _Args) {
  if (!IsModuleCommand(_Command)) return Usage();
  return Bodies().value(_Command)(_Session, _Args);
}
