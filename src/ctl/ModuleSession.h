#pragma once
#include <QString>
#include <QStringList>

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

// The module commands both links offer: get, set, count, read, rows, send, status.
int RunModuleCommand(TModuleSession& _Session, const QString& _Command, const QStringList& _Args);
bool IsModuleCommand(const QString& _Command);
// Why the arguments of a module command may not go to the module, naming the key, table or
// command; empty when they may. Checked before connecting, so a refused command sends
// nothing at all: keys, values and table names may hold none of "<", ">", CR, LF (each
// would end its group or the command), a command text and a filter no line break.
QString UnsafeModuleArgument(const QString& _Command, const QStringList& _Args);
// "rows TABLE" (RowsCommand.cpp).
int RunRows(TModuleSession& _Session, const QStringList& _Args);
// The commands with their arguments, for usage texts.
extern const char* const c_ModuleCommandsUsage;
