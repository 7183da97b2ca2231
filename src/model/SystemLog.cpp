// The module's system-log stream: its lines into mdSystemLog and, when switched on, into
// one file a day.
#include "model/SystemLog.h"

#include <memory>
#include <utility>

#include "base/Logger.h"
#include "base/ProgramPaths.h"
#include "link/DataTransfer.h"
#include "model/MainDM.h"

namespace {
// Widths of the time and tag columns in a file line. Longer values are cut, because leftJustified
// is called with truncation on.
constexpr int c_FileTimeWidth = 10;
constexpr int c_FileTagWidth = 25;

// Where _Marker first stands in _Text; false when it stands beyond the supported positions.
bool FindMarker(const QString& _Text, QChar _Marker, qsizetype* _Position) {
  *_Position = _Text.indexOf(_Marker);
  // indexOf gives -1 for an absent marker, and -1 passes this test, so the caller has to test for
  // absence itself. A marker at position 255 or beyond drops the line.
  return *_Position < SystemLogMaxMarkerPosition;
}

// Deletes from the first row, the oldest of the appended rows, until SystemLogRows remain. A
// failed Delete ends the loop, so it cannot spin.
void DropOldestSystemLogRows(TMemTable& _Table) {
  _Table.First();
  while (_Table.RecordCount() > SystemLogRows)
    if (!_Table.Delete()) break;
}
}  // namespace

// Example: after the 26 skipped characters, "SYS>(12:00:05) started" gives the tag "SYS>", the
// time "12:00:05" and the message " started". A missing ">" gives an empty tag, which is allowed.
// A missing "(" or ")", or a ")" before the "(", drops the line.
bool ParseSystemLogLine(const QString& _Line, TSystemLogLine* _Parsed) {
  const QString l_Rest = _Line.mid(SystemLogSkippedCharacters);
  qsizetype l_TagEnd = -1, l_Open = -1, l_Close = -1;
  if (!FindMarker(l_Rest, QLatin1Char('>'), &l_TagEnd) || !FindMarker(l_Rest, QLatin1Char('('), &l_Open) ||
      !FindMarker(l_Rest, QLatin1Char(')'), &l_Close))
    return false;
  if (l_Open < 0 || l_Close < l_Open) return false;
  TSystemLogLine l_Line{l_Rest.left(l_TagEnd + 1), l_Rest.mid(l_Open + 1, l_Close - l_Open - 1),
                        l_Rest.mid(l_Close + 1)};
  if (l_Line.m_Time.isEmpty() || l_Line.m_Message.isEmpty()) return false;
  // _Parsed may be null, which lets a caller only test whether a line would be kept.
  if (_Parsed) *_Parsed = std::move(l_Line);
  return true;
}

QString SystemLogFileLine(const QString& _Time, const QString& _Tag, const QString& _Message) {
  return _Time.leftJustified(c_FileTimeWidth, QLatin1Char(' '), true) + QStringLiteral(" | ") +
         _Tag.leftJustified(c_FileTagWidth, QLatin1Char(' '), true) + QStringLiteral(" | ") + _Message;
}

// The flag flips on every call, and lines are only read when it was set, so the work runs on every
// other call. Lines are pulled while the slot is open and gives data. A line of one character or
// less ends the batch, and a line that does not parse is skipped.
void TdmMain::RefreshSystemLog() {
  const bool l_Run = m_OnRefreshSystemLogPeriod;
  m_OnRefreshSystemLogPeriod = !m_OnRefreshSystemLogPeriod;
  if (!l_Run || !mdSystemLog.Active()) return;
  mdSystemLog.DisableControls();
  QString l_Text;
  while (g_SystemLog && g_SystemLog->CheckIsOpened() && g_SystemLog->GetDataFromBuffer(l_Text) &&
         l_Text.length() > 1) {
    TSystemLogLine l_Line;
    if (!ParseSystemLogLine(l_Text, &l_Line)) continue;
    mdSystemLog.Append();
    SystemLog.TAG.SetAsString(l_Line.m_Tag);
    SystemLog.TIME.SetAsString(l_Line.m_Time);
    SystemLog.MESSAGE.SetAsString(l_Line.m_Message);
    mdSystemLog.Post();
    // A long backlog is trimmed on the way, so it costs neither memory nor time.
    if (mdSystemLog.RecordCount() >= 2 * SystemLogRows) DropOldestSystemLogRows(mdSystemLog);
  }
  // A final trim to the newest SystemLogRows. Moving to the last row puts the view on the newest
  // line.
  if (mdSystemLog.RecordCount() > SystemLogRows) {
    DropOldestSystemLogRows(mdSystemLog);
    mdSystemLog.Last();
  }
  mdSystemLog.EnableControls();
}

// Enabling keeps an existing logger rather than opening a new one. Disabling destroys it.
void TdmMain::SetSystemLogLogger(bool _Enabled) {
  if (!_Enabled)
    m_SystemLogLogger.reset();
  else if (!m_SystemLogLogger)
    m_SystemLogLogger = std::make_unique<TLogger>(TProgramPaths::LogsFolder());
}
