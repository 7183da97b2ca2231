#pragma once
#include <QString>

#include "model/MainDMFields.h"

// The event-log record the module sends: "<index><type><user><identifier><time><description>".
// The event log is only ever read; the program sends no event records.

// Where each value stands in the split record.
enum TEventLogPart { elpRecordId, elpType, elpUserName, elpId, elpTime, elpDescription, elpCount };

// One event as read from the module.
struct TEventLogEntry {
  qint32 m_RecordId = 0;
  QString m_Type;  // the module's (localised) name of the event type
  QString m_UserName;
  QString m_Id;    // e.g. the caller's number
  double m_Time = 0;
  QString m_Description;
};

enum TEventLogParse {
  eprIgnored,  // fewer than three parts: not an event at all
  eprParsed,
  eprFailed,   // a missing part, a record number or a time that cannot be read
};

// Reads one record line; on eprFailed _Error says why.
TEventLogParse ParseEventLogRecord(const QString& _Definition, TEventLogEntry* _Entry, QString* _Error);
// Fills the row being edited.
void SetEventLogFields(TEventLogFields& _Fields, const TEventLogEntry& _Entry);
