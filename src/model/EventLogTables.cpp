#include "base/Logger.h"
#include "model/MainDM.h"
#include "model/MemTableValue.h"
#include "model/SystemLog.h"

// The behaviour of the event-log and system-log tables.

// The event-type list follows the event under the cursor (its type as CODE holds it).
void TdmMain::mdEventLogAfterScroll(TMemTable&) {
  if (m_EventLogCanScroll)
    mdEventType.Locate(EventType.CODE.Name(), CutText(EventLog.TYPE.AsString(), EventType.CODE.Size()));
}

void TdmMain::mdSystemLogNewRecord(TMemTable&) { SystemLog.ID.SetAsInteger(++m_SystemLogId); }

void TdmMain::mdSystemLogAfterPost(TMemTable&) {
  if (m_SystemLogLogger && Settings.LOG_SYSTEM_EVENT.AsBoolean())
    m_SystemLogLogger->LogSimple(
        SystemLogFileLine(SystemLog.TIME.AsString(), SystemLog.TAG.AsString(), SystemLog.MESSAGE.AsString()));
}

void TdmMain::mdSettingsLOG_SYSTEM_EVENTChange(TMemField _Sender) { SetSystemLogLogger(_Sender.AsBoolean()); }
