#pragma once
#include <QString>

// The module's system-log lines as the system-log slot delivers them, and the line the
// system-log file gets for each.

// What the data model reads from one line.
struct TSystemLogLine {
  QString m_Tag;      // up to and including the first ">"
  QString m_Time;     // between the first "(" and the first ")"
  QString m_Message;  // everything after that ")"
};

// The characters that open every line (the slot's stamp); the model skips them.
inline constexpr int SystemLogSkippedCharacters = 26;
// Markers further into a line than this are not looked for: such a line is dropped.
inline constexpr int SystemLogMaxMarkerPosition = 255;
// The system-log table keeps this many of the newest rows.
inline constexpr int SystemLogRows = 200;

// False when the line is to be dropped: no time or no message, or a marker too far in.
bool ParseSystemLogLine(const QString& _Line, TSystemLogLine* _Parsed);
// "TIME | TAG | MESSAGE" with the time padded or cut to 10 characters and the tag to 25.
QString SystemLogFileLine(const QString& _Time, const QString& _Tag, const QString& _Message);
