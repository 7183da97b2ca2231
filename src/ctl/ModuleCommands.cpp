/*
 * Gathers the module commands into one table by name and puts every check before any connection.
 * PrepareModuleCommand takes "--yes" out of the arguments, runs UnsafeModuleArgument and then the
 * entry's own Prepare; only after ceSuccess should a caller connect and call RunModuleCommand with
 * the session. The commands get, set, count, send and status live here; the others come from group
 * tables merged into Entries(). The helpers RunWithProgress, OperationFailed and ConfirmOrRefuse
 * turn operation results and terminal answers into exit statuses.
 */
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

// Both Usage() here and the relay usage show this text.
const char* const c_ModuleCommandsUsage =
    "get KEY | set KEY VALUE | count TABLE | read TABLE [FILTER] | rows TABLE | send COMMAND | status |\n"
    "  read-settings [--show-secrets] | write-settings FILE | sync-clock | test-mail ADDRESS |\n"
    "  delete [--yes] TABLE NAME | empty [--yes] TABLE | report KIND FILE.pdf [--lang hu|en] |\n"
    "  export TABLE FILE.csv |\n"
    "  import [--yes] [--migration --general-schema NAME --nonstop-schema NAME] TABLE FILE.csv |\n"
    "  export-holidays FILE | import-holidays [--yes] FILE | backup [FILE.zip] | restore [--yes] FILE.zip";

namespace {
// "status" waits at most 5000 ms in total and stops once 300 ms pass without new items after the
// first, checking every 10 ms.
constexpr int c_StatusWaitMs = 5000;
constexpr int c_StatusQuietMs = 300;
constexpr int c_StatusPollMs = 10;
// A confirmation is a word; a longer line is no "yes".
constexpr int c_AnswerLength = 16;
const QString c_Yes = QStringLiteral("--yes");

int Usage() { return PrintError(QStringLiteral("usage: ") + c_ModuleCommandsUsage); }

// A failed request: a module or server refusal (an error code came back) or a lost link.
int RequestFailed(const QString& _What, uint32_t _ErrorCode) {
  // A non-zero code means the module answered with a refusal (ceRefused); zero means no answer,
  // reported with the status that PrintError returns.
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
  // The count call returns no error code, so a refusal and an unreadable reply give the same
  // message.
  if (!_Session.Link().GetRecordCount(_Args[0], false, l_Count)) {
    PrintError("count " + _Args[0] + " refused or unreadable");
    return ceRefused;
  }
  PrintLine(QString::number(l_Count));
  return ceSuccess;
}

// The session is not used: the operation runs through OperationRunner, and each record is printed
// as it arrives; without a FILTER, value(1) passes an empty string.
int RunRead(TModuleSession&, const QStringList& _Args) {
  if (_Args.isEmpty() || _Args.size() > 2) return Usage();
  TRecordReadOperation l_Read(QStringLiteral("read ") + _Args[0], _Args[0], _Args.value(1),
                              [](const QString& _Record) { PrintLine(_Record); });
  TTerminalProgress l_Progress(stderr, isatty(STDERR_FILENO) != 0);
  const TOperationResult l_Result = OperationRunner().Run(l_Read, l_Progress);
  if (l_Result.Succeeded()) return ceSuccess;
  // Only a module refusal goes through RequestFailed; any other stop prints the result's text.
  if (l_Result.Status == TOperationStatus::osModuleError) return RequestFailed("read " + _Args[0], l_Result.ModuleError);
  return PrintError("read " + _Args[0] + " stopped: " + l_Result.Text());
}

int RunSend(TModuleSession& _Session, const QStringList& _Args) {
  if (_Args.size() != 1) return Usage();
  uint32_t l_Error = 0;
  // "OK" is printed only after WriteRecord reports success.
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

// The table is built once; QMap::insert replaces an entry of the same name, so a later group's
// entry wins over an earlier one.
const QMap<QString, TModuleCommandEntry>& Entries() {
  static const QMap<QString, TModuleCommandEntry> s_Entries = [] {
    QMap<QString, TModuleCommandEntry> l_Entries;
    const TModuleCommandEntry l_Own[] = {
        {"get", nullptr, RunGet, false},   {"set", nullptr, RunSet, false},   {"count", nullptr, RunCount, false},
        {"read", nullptr, RunRead, false}, {"rows", nullptr, RunRows, false}, {"send", nullptr, RunSend, false},
        {"status", nullptr, RunStatus, false}};
    for (const TModuleCommandEntry& l_Entry : l_Own) l_Entries.insert(QString::fromLatin1(l_Entry.Name), l_Entry);
    for (const auto& l_Group :
         {SettingsModuleCommands(), ActionModuleCommands(), ReportModuleCommands(), FileModuleCommands(),
          BackupModuleCommands()})
      for (const TModuleCommandEntry& l_Entry : l_Group) l_Entries.insert(QString::fromLatin1(l_Entry.Name), l_Entry);
    return l_Entries;
  }();
  return s_Entries;
}
}  // namespace

bool IsModuleCommand(const QString& _Command) { return Entries().contains(_Command); }

int PrepareModuleCommand(const QString& _Command, QStringList& _Args) {
  const auto l_Found = Entries().constFind(_Command);
  // An unknown command still goes through the argument safety check below.
  const TModuleCommandEntry* l_Entry = l_Found == Entries().constEnd() ? nullptr : &*l_Found;
  bool l_Confirmed = false;
  // "--yes" is taken only for entries that ask first, and only as the first or last argument; if
  // both are "--yes", only the first is removed. For example, "delete --yes T N" leaves T N,
  // confirmed.
  if (l_Entry && l_Entry->AsksFirst && !_Args.isEmpty()) {
    if (_Args.first() == c_Yes) {
      _Args.removeFirst();
      l_Confirmed = true;
    } else if (_Args.last() == c_Yes) {
      _Args.removeLast();
      l_Confirmed = true;
    }
  }
  // The safety check comes after "--yes" is removed, so indexes line up, and before Prepare, so
  // nothing is asked or sent for unsafe arguments.
  if (const QString l_Unsafe = UnsafeModuleArgument(_Command, _Args); !l_Unsafe.isEmpty()) {
    PrintError(l_Unsafe);
    return ceRefused;
  }
  // An entry without Prepare needs nothing more than the safety check.
  return l_Entry && l_Entry->Prepare ? l_Entry->Prepare(_Args, l_Confirmed) : ceSuccess;
}

TOperationResult RunWithProgress(TOperation& _Operation) {
  // The progress goes to standard error and is told whether that stream is a terminal.
  TTerminalProgress l_Progress(stderr, isatty(STDERR_FILENO) != 0);
  return OperationRunner().Run(_Operation, l_Progress);
}

int OperationFailed(const QString& _What, const TOperationResult& _Result) {
  // Bad input counts as a refusal, with its reason; every other status prints the result's text.
  switch (_Result.Status) {
    case TOperationStatus::osModuleError: return RequestFailed(_What, _Result.ModuleError);
    case TOperationStatus::osBadInput:
      PrintError(_What + ": " + _Result.Reason);
      return ceRefused;
    default: return PrintError(_What + " stopped: " + _Result.Text());
  }
}

int ConfirmOrRefuse(const QString& _Command, const QString& _Question, bool _Confirmed) {
  if (_Confirmed) return ceSuccess;
  // When standard input is not a terminal, the command is refused without any prompt.
  if (isatty(STDIN_FILENO) == 0)
    return PrintError(_Command + ": not confirmed; give --yes where no terminal can ask; nothing was sent to the module");
  const QByteArray l_Question = (_Question + QStringLiteral(" [y/N] ")).toUtf8();
  // The question goes to standard error, so standard output holds only results.
  std::fwrite(l_Question.constData(), 1, l_Question.size(), stderr);
  std::fflush(stderr);
  // fgets reads at most 15 characters, so a long answer is cut short and is no "yes"; end of input
  // gives an empty answer, which cancels.
  char l_Line[c_AnswerLength] = {};
  const QString l_Answer =
      std::fgets(l_Line, sizeof(l_Line), stdin) ? QString::fromLocal8Bit(l_Line).trimmed().toLower() : QString();
  // The answer is trimmed and lowercased first, so " YES" counts as yes.
  if (l_Answer == QLatin1String("y") || l_Answer == QLatin1String("yes")) return ceSuccess;
  PrintError(_Command + ": cancelled; nothing was sent to the module");
  return ceRefused;
}

QString UnsafeModuleArgument(const QString& _Command, const QStringList& _Args) {
  struct TCheck {
    qsizetype Index;
    bool LineBreaksOnly;
    const char* What;
  };
  // A command not named below has no checks; an index beyond the arguments reads an empty string,
  // which never fails.
  QList<TCheck> l_Checks;
  if (_Command == "get") l_Checks = {{0, false, "the key"}};
  if (_Command == "set") l_Checks = {{0, false, "the key"}, {1, false, "the value"}};
  if (_Command == "count") l_Checks = {{0, false, "the table name"}};
  if (_Command == "read") l_Checks = {{0, false, "the table name"}, {1, true, "the filter"}};
  if (_Command == "send") l_Checks = {{0, true, "the command"}};
  if (_Command == "test-mail") l_Checks = {{0, false, "the address"}};
  if (_Command == "delete") l_Checks = {{0, false, "the table name"}, {1, false, "the name"}, {2, false, "the app ID"}};
  if (_Command == "empty") l_Checks = {{0, false, "the table name"}};
  for (const TCheck& l_Check : l_Checks) {
    const QString l_Text = _Args.value(l_Check.Index);
    // The filter of "read" and the text of "send" are checked only for line breaks; every other
    // checked argument uses the full unsafe-character check.
    const TUnsafeCharacter l_Found = l_Check.LineBreaksOnly ? FindLineBreak(l_Text) : FindUnsafeCharacter(l_Text);
    if (l_Found == TUnsafeCharacter::ucNone) continue;
    // The message names the request by the first argument, joined with ":<" for send and "="
    // otherwise.
    const QString l_Name = RequestNameOf(_Args.value(0), _Command == "send" ? QStringLiteral(":<") : QStringLiteral("="));
    // Only the first failing check is reported.
    return QStringLiteral("%1 %2: %3 may not contain \"%4\"; nothing was sent to the module")
        .arg(_Command, l_Name, QString::fromLatin1(l_Check.What), UnsafeCharacterName(l_Found));
  }
  return {};
}

int RunModuleCommand(TModuleSession& _Session, const QString& _Command, const QStringList& _Args) {
  // An unknown command prints the usage.
  if (!IsModuleCommand(_Command)) return Usage();
  return Entries().value(_Command).Run(_Session, _Args);
}
