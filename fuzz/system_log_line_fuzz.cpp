// The module's system-log lines.
//
// Properties: a line taken in has a tag that ends at its first ">", a time and a message,
// all taken from the line; its file line keeps the time and tag columns at their widths.
#include "FuzzCheck.h"
#include "model/SystemLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _Data, size_t _Size) {
  const QString l_Line = QString::fromUtf8(reinterpret_cast<const char*>(_Data), static_cast<qsizetype>(_Size));
  TSystemLogLine l_Parsed;
  if (!ParseSystemLogLine(l_Line, &l_Parsed)) return 0;
  const QString l_Rest = l_Line.mid(SystemLogSkippedCharacters);
  FUZZ_CHECK(!l_Parsed.m_Time.isEmpty() && !l_Parsed.m_Message.isEmpty());
  FUZZ_CHECK(l_Rest.endsWith(l_Parsed.m_Message));
  FUZZ_CHECK(l_Rest.contains(QLatin1Char('(') + l_Parsed.m_Time + QLatin1Char(')')));
  FUZZ_CHECK(!l_Parsed.m_Time.contains(QLatin1Char(')')));
  FUZZ_CHECK(l_Rest.startsWith(l_Parsed.m_Tag));
  FUZZ_CHECK(l_Parsed.m_Tag.count(QLatin1Char('>')) == (l_Parsed.m_Tag.isEmpty() ? 0 : 1));
  FUZZ_CHECK(l_Parsed.m_Tag.isEmpty() || l_Parsed.m_Tag.endsWith(QLatin1Char('>')));
  FUZZ_CHECK(l_Parsed.m_Tag.size() + l_Parsed.m_Time.size() + l_Parsed.m_Message.size() + 2 <= l_Rest.size() + l_Parsed.m_Tag.size());
  const QString l_FileLine = SystemLogFileLine(l_Parsed.m_Time, l_Parsed.m_Tag, l_Parsed.m_Message);
  FUZZ_CHECK(l_FileLine.mid(10, 3) == QLatin1String(" | ") && l_FileLine.mid(38, 3) == QLatin1String(" | "));
  FUZZ_CHECK(l_FileLine.mid(41) == l_Parsed.m_Message);
  return 0;
}
