// Event-log records read from the module.
//
// Properties: an event taken in has a set time that its module text gives back to the
// second, and storing it adds exactly one row.
#include <cmath>

#include "FuzzCheck.h"
#include "ScratchModel.h"
#include "model/records/EventLogRecord.h"

namespace {
constexpr double c_Second = 1.0 / 86400.0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _Data, size_t _Size) {
  const QString l_Text = QString::fromUtf8(reinterpret_cast<const char*>(_Data), static_cast<qsizetype>(_Size));
  TEventLogEntry l_Entry;
  QString l_Error;
  const TEventLogParse l_Parse = ParseEventLogRecord(l_Text, &l_Entry, &l_Error);
  if (l_Parse == eprFailed) FUZZ_CHECK(!l_Error.isEmpty());
  if (l_Parse == eprParsed && l_Entry.m_Time > 0) {
    double l_Back = 0;
    FUZZ_CHECK(ParseModuleDateTime(ModuleDateTimeText(l_Entry.m_Time), &l_Back));
    FUZZ_CHECK(std::fabs(l_Back - l_Entry.m_Time) < c_Second);
  }
  TdmMain& l_Model = fuzzmodel::Model();
  fuzzmodel::KeepSmall(l_Model.mdEventLog);
  // Every new type name joins the type list; random names would grow it without end.
  fuzzmodel::KeepSmall(l_Model.mdEventType);
  const int l_Before = l_Model.mdEventLog.RecordCount();
  const bool l_Taken = l_Model.AppendEventLog(l_Text);
  FUZZ_CHECK(l_Taken == (l_Parse != eprFailed));
  FUZZ_CHECK(l_Model.mdEventLog.RecordCount() - l_Before == (l_Parse == eprParsed ? 1 : 0));
  return 0;
}
