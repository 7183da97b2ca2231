#pragma once
#include <QDateTime>
#include <QString>

#include "base/CommonTypes.h"
#include "transfer/DeviceCommands.h"

// Setting the module's clock. The module keeps UTC: the moment sent is the local time
// less the zone's offset valid at that moment (summer time included).

// Asks the user how to set the clock (the windows install the clock dialog); without
// windows the question counts as cancelled.
class TSyncTimeChooser {
public:
  virtual ~TSyncTimeChooser() = default;
  // _SyncMode and _Manual come in as smAuto and now; true once the user confirmed them.
  virtual bool Choose(TSyncMode& _SyncMode, QDateTime& _Manual) = 0;
};
TSyncTimeChooser& SyncTimeChooser();
// Installs _Chooser (not owned; nullptr restores the headless one).
void SetSyncTimeChooser(TSyncTimeChooser* _Chooser);

// smAuto with now; outside debug mode that is the answer, in debug mode the user's
// choice (false: cancelled, nothing to send).
bool GetSyncTimeMode(TSyncMode& _SyncMode, QDateTime& _Manual);

// The value of "DateTime:NowStr" for the local moment _Local:
// "YYYY.MM.DD. hh:mm:ss|" and the moment in UTC as "yyyy.MM.dd. HH:mm:ss".
QString ModuleClockValue(const QDateTime& _Local);

// The request that sets the module's clock to the local moment _Local: "DateTime:NowStr"
// written once, since a repeated clock value would be late. SyncDateTime runs it
// silently; varnokctl with its own view.
class TModuleClockOperation : public TSingleRequestOperation {
public:
  explicit TModuleClockOperation(const QDateTime& _Local);
};

// Sets the module's clock to _Manual (smManual) or the PC's time (smAuto) when connected,
// shows the outcome, and always logs an event "SyncDateTime" with the value sent, the
// result and the module's error number. True once the module took it.
bool SyncDateTime(TSyncMode _SyncMode, const QDateTime& _Manual);
