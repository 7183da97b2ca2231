/*
 * Reads one event-log line from the module into a TEventLogEntry, and copies such an entry into
 * the event-log row. Short lines are sorted into ignored (not an event) or failed (an event
 * missing values). The record number and time are converted, and the other four values are taken
 * as text.
 */
#include "model/records/EventLogRecord.h"

#include <utility>

#include "model/records/RecordText.h"

namespace {
// A record of fewer parts carries no event (e.g. the module's empty table answer).
constexpr int c_MinEventParts = 3;
}  // namespace

TEventLogParse ParseEventLogRecord(const QString& _Definition, TEventLogEntry* _Entry, QString* _Error) {
  const QStringList l_Parts = SplitRecord(_Definition);
  // 0 to 2 parts are ignored, and _Error is left untouched.
  if (l_Parts.size() < c_MinEventParts) return eprIgnored;
  const auto l_Fail = [_Error](const QString& _Reason) {
    if (_Error) *_Error = _Reason;
    return eprFailed;
  };
  // 3 to 5 parts fail, because elpCount is 6. Extra parts beyond six are ignored.
  if (l_Parts.size() < elpCount)
    return l_Fail(QStringLiteral("The event record has %1 of its %2 values: %3")
                      .arg(l_Parts.size())
                      .arg(static_cast<int>(elpCount))
                      .arg(_Definition));
  TEventLogEntry l_Entry;
  if (!ParseRecordInteger(l_Parts[elpRecordId], &l_Entry.m_RecordId))
    return l_Fail(QStringLiteral("The event's record number is not a number: ") + l_Parts[elpRecordId]);
  if (!ParseModuleDateTime(l_Parts[elpTime], &l_Entry.m_Time))
    return l_Fail(QStringLiteral("The event's time cannot be read: ") + l_Parts[elpTime]);
  l_Entry.m_Type = l_Parts[elpType];
  l_Entry.m_UserName = l_Parts[elpUserName];
  l_Entry.m_Id = l_Parts[elpId];
  l_Entry.m_Description = l_Parts[elpDescription];
  // _Entry is written only on success, and it may be null when the caller only checks the line.
  if (_Entry) *_Entry = std::move(l_Entry);
  return eprParsed;
}

// The setters' results are not checked; a value the field refuses is dropped without a report.
void SetEventLogFields(TEventLogFields& _Fields, const TEventLogEntry& _Entry) {
  _Fields.RECORD_ID.SetAsInteger(_Entry.m_RecordId);
  _Fields.TYPE.SetAsString(_Entry.m_Type);
  _Fields.UNAME.SetAsString(_Entry.m_UserName);
  _Fields.EID.SetAsString(_Entry.m_Id);
  _Fields.TIME.SetAsDateTime(_Entry.m_Time);
  _Fields.DESCRIPTION.SetAsString(_Entry.m_Description);
}
