#include "model/MainDM.h"

// The event log and the system-log stream.

void TdmMain::mdEventLogAfterScroll(TMemTable&) {}            // event-type sync: with the event-log records
void TdmMain::mdSystemLogNewRecord(TMemTable&) {}             // running number: with the system-log stream
void TdmMain::mdSystemLogAfterPost(TMemTable&) {}             // system-log file: with the system-log stream
void TdmMain::mdSettingsLOG_SYSTEM_EVENTChange(TMemField) {}  // system-log file: with the system-log stream
