#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "link/RequestLink.h"

// A module reached for the length of one command, over USB or through the relay server.
class TModuleSession {
public:
  virtual ~TModuleSession() = default;

  // Where the module was reached, for messages ("USB", "relay host:port").
  virtual QString Where() const = 0;
  virtual TRequestLink& Link() = 0;
  // Asks the module for a status report.
  virtual void RequestStatus() = 0;
  // Moves the status items ("key=value") that have arrived into _Items; false when none had.
  virtual bool TakeStatusItems(QStringList& _Items) = 0;
};

class TdmMain;
class TOperation;
struct TOperationResult;

// The module commands both links offer: get, set, count, read, rows, send, status, and
// those of the groups below.
int RunModuleCommand(TModuleSession& _Session, const QString& _Command, const QStringList& _Args);
bool IsModuleCommand(const QString& _Command);
// Everything a module command checks and asks before connecting, so that a refused command
// sends nothing at all: UnsafeModuleArgument, then the command's own checks and its
// question. A command that asks first takes "--yes" as its first or last argument (out of
// _Args) to go on without asking. ceSuccess to connect and run it, else the exit status.
int PrepareModuleCommand(const QString& _Command, QStringList& _Args);
// Why the arguments of a module command may not go to the module, naming the key, table or
// command; empty when they may: keys, values, names and table names may hold none of "<",
// ">", CR, LF (each would end its group or the command), a command text and a filter no
// line break.
QString UnsafeModuleArgument(const QString& _Command, const QStringList& _Args);
// "rows TABLE" (RowsCommand.cpp).
int RunRows(TModuleSession& _Session, const QStringList& _Args);
// Reads a whole module table (a name "rows" takes) into _Dm as the program does, _What
// naming the work in messages; ceSuccess or the exit status of the failure, told.
int ReadModuleTable(TdmMain& _Dm, const QString& _Table, const QString& _What);
// The commands with their arguments, for usage texts.
extern const char* const c_ModuleCommandsUsage;

// A module command of the groups below: its checks before connecting (null: none beyond
// the arguments' safety; _Confirmed: "--yes" was given) and its body.
struct TModuleCommandEntry {
  const char* Name;
  int (*Prepare)(const QStringList& _Args, bool _Confirmed);
  int (*Run)(TModuleSession& _Session, const QStringList& _Args);
  bool AsksFirst;  // takes "--yes"
};
// read-settings, write-settings (SettingsCommands.cpp).
std::vector<TModuleCommandEntry> SettingsModuleCommands();
// sync-clock, test-mail, delete, empty (ActionCommands.cpp).
std::vector<TModuleCommandEntry> ActionModuleCommands();
// report (ReportCommand.cpp).
std::vector<TModuleCommandEntry> ReportModuleCommands();
// export, import, export-holidays, import-holidays (FileCommands.cpp).
std::vector<TModuleCommandEntry> FileModuleCommands();
// backup, restore (BackupCommands.cpp).
std::vector<TModuleCommandEntry> BackupModuleCommands();

// Helpers of the command bodies (ModuleCommands.cpp).
// Runs _Operation with the bar on standard error when that is a terminal.
TOperationResult RunWithProgress(TOperation& _Operation);
// Tells why _What did not succeed: a module refusal or input refused before sending
// (ceRefused), or work that stopped (ceUsage).
int OperationFailed(const QString& _What, const TOperationResult& _Result);
// Asks _Question on the terminal unless _Confirmed; without a terminal to ask on, refuses.
// ceSuccess when the answer is "y" or "yes".
int ConfirmOrRefuse(const QString& _Command, const QString& _Question, bool _Confirmed);
