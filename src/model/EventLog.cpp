// The event log read from the module.
#include "base/Logger.h"
#include "model/MainDM.h"
#include "model/MemTableValue.h"
#include "model/records/EventLogRecord.h"

namespace {

const QString c_AppendFailed = QStringLiteral("AppendEventLog # Failed");

// A type the list does not know yet is listed under its own name. The comparison is with
// the type as CODE holds it: a longer name would otherwise never be found and join the
// list again with every event.
void AddEventType(TMemTable& _Types, TEventTypeFields& _Fields, const QString& _Type) {
  const QString l_Code = CutText(_Type, _Fields.CODE.Size());
  if (_Types.Locate(_Fields.CODE.Name(), l_Code)) return;
  _Types.Append();
  _Fields.CODE.SetAsString(l_Code);
  _Fields.CAPTION.SetAsString(_Type);
  _Types.Post();
}

}  // namespace

bool TdmMain::AppendEventLog(const QString& _Definition) {
  TEventLogEntry l_Entry;
  QString l_Error;
  switch (ParseEventLogRecord(_Definition, &l_Entry, &l_Error)) {
    case eprIgnored: return true;
    case eprFailed: Log(ltError, c_AppendFailed, l_Error); return false;
    case eprParsed: break;
  }
  if (!mdEventLog.Append()) {
    Log(ltError, c_AppendFailed, QStringLiteral("The event log takes no new row"));
    return false;
  }
  SetEventLogFields(EventLog, l_Entry);
  // The type as the row keeps it, so that the list and the rows agree.
  const QString l_Type = EventLog.TYPE.AsString();
  if (!mdEventLog.Post()) {
    mdEventLog.Cancel();
    Log(ltError, c_AppendFailed, QStringLiteral("The event could not be stored: ") + _Definition);
    return false;
  }
  if (mdEventType.Active()) AddEventType(mdEventType, EventType, l_Type);
  return true;
}
