#pragma once
#include <QString>

#include "link/DataTransferSlot.h"
#include "link/DeviceStatusSlot.h"
#include "link/Slot.h"
#include "link/ThreadParameters.h"

// The transfer facade: the slot registry, the choice of link and the worker bodies. The
// rest of the program reaches the module only through these.

// Slot registry, created by CreateAllSlots once the data model exists.
extern TDataTransferSlot* g_DataTransfer;  // slot 6, requests and replies
extern TSlot* g_SystemLog;                 // slot 3, the module's system-log lines
extern TDeviceStatusSlot* g_DeviceStatus;  // slot 4, the status stream
// The Internet slot, set by the relay side when it exists; not owned here.
extern TRequestLink* g_InternetLink;

inline constexpr int SystemLogSlotNumber = 3;

void CreateAllSlots();
void OpenAllSlots();
// Stops the relay supervisor first: its thread must not outlive the Internet slot.
void DestroyAllSlots();

// The USB slot when it is open, else the Internet slot when it is connected, else null.
TRequestLink* ChooseLink();

// The identifier of the USB-connected module; empty when none. On a failed read it shows
// the read error and closes the USB connection.
QString GetUID();
// Lock and unlock the module around a bulk write; failures are only logged.
bool SendLock();
bool SendUnLock();
// Asks the module for a status report on whichever link is open.
void GetDeviceStatus();
// Cancels everything that waits for the module. From another thread it is queued to the
// user-interface thread.
void AbortAll();

// Worker bodies (TThreadParameters in, results out; each sets no Ready itself).
void ReadDeviceParametersFromSlot(TThreadParameters& _Parameters);
void ReadRecordsFromSlot(TThreadParameters& _Parameters);
void WriteRecordToSlot(TThreadParameters& _Parameters);
void WriteDeviceParametersToSlot(TThreadParameters& _Parameters);
// The number of valid records of the table named in Key, into Value (decimal).
void CountRecordsFromSlot(TThreadParameters& _Parameters);
