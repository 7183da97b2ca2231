#pragma once
#include <QString>
#include <cstdint>

#include "base/CommonTypes.h"
#include "transfer/RecordTables.h"

class TMemTable;

// The record transfers as the windows call them, each run through OperationRunner() on
// the user-interface thread with the data model dmMain(). Read, write, delete and empty
// do nothing and return true while the program is not connected (CONNECTED).

// The valid records of the table read as _TableName; 0 when no link is open or the
// request fails.
uint16_t GetCountOfRecords(const QString& _TableName);
// Replaces the data model's copy of the table (localisation texts and app IDs: adds to
// it) by the module's records that match _Filter (empty: every record). A cancelled read
// keeps the rows read and returns false.
bool ReadRecords(const QString& _TableName, const QString& _Filter, TTransferMode _TransferMode);
// Writes the current row of the table to the module; _UseProgressbar shows the progress
// dialog, _ShowError the failure.
bool AppendOrChangeRecord(const QString& _TableName, TEditState _EditState, bool _UseProgressbar, bool _ShowError,
                          bool _FastMethod);
// Deletes the current row of the table in the module; the caller removes the row.
bool DeleteRecord(const QString& _TableName, bool _UseProgressbar);
// Deletes every record of the kind _TableCode ("USR", ...) in the module and then empties
// _MemData (may be null); _ErrorCode gets the module's error number. Shows no message.
bool EmptyTable(const QString& _TableCode, bool _ShowTranferDlg, TMemTable* _MemData, uint32_t& _ErrorCode);
// Sends every pending holiday change; false at the first that failed. Not connected, the
// changes stay pending and it returns true.
bool ApppendHolidays(bool _SilentMode);
