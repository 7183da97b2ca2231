#pragma once
#include <QByteArray>
#include <QString>
#include <vector>

#include "link/DataType2.h"

// Most bytes a slot keeps while it waits for the end of a message. The module's longest
// replies are record windows of 20 records, a few kilobytes, and no text on the link may
// exceed 65535 bytes; anything longer is garbage or hostile and must not grow without end.
inline constexpr qsizetype HIDSlotTextLimit = 1024 * 1024;

// One message cut from a slot's text.
struct TCutMessage {
  QString Text;
  // Part of its text was lost: it must not be passed on.
  bool Broken = false;
  // What is left after an "OK" reply, for its debug log entry.
  bool HasRest = false;
  QByteArray Rest;
};

// The reassembled text of one USB slot, cut into messages by the slot's parsing kind.
// Each byte is searched a fixed number of times however long the text waiting for its
// end grows, and that text is bounded by HIDSlotTextLimit. Not thread-safe: the slot locks.
class THIDTextCutter {
public:
  explicit THIDTextCutter(TDataType2 _Kind) : m_Kind(_Kind) {}

  // Adds one frame's data and cuts every message now complete into _Messages. True when
  // the waiting text grew over the limit and began to be dropped (once per such text).
  bool Append(const char* _Data, int _Length, std::vector<TCutMessage>& _Messages);
  // The text being assembled lost a frame: it goes, and so does what follows up to the
  // point where a message can begin again (after the next line end, "OK" or error line;
  // at the next "{").
  void Break();
  // Throws every waiting byte away; true when that cut off an unfinished text: more than
  // line ends, or a broken one that may still go on.
  bool Clear();

private:
  qsizetype Waiting() const { return m_Buffer.size() - m_Start; }
  void CutLines(std::vector<TCutMessage>& _Messages);
  void CutKeyValuePairs(std::vector<TCutMessage>& _Messages);
  void CutParenthetical(std::vector<TCutMessage>& _Messages);
  void Emit(QString _Text, std::vector<TCutMessage>& _Messages);
  // The bytes before _End are used up.
  void Consume(qsizetype _End);
  void Compact();
  void ResetSearch();

  const TDataType2 m_Kind;
  QByteArray m_Buffer;
  // Bytes before m_Start are used up; they are removed in bulk, not per message.
  qsizetype m_Start = 0;
  bool m_Broken = false;
  bool m_Dropping = false;
  // Search state: where each search goes on, and what it has found (-1: nothing yet).
  // Line: m_Scan for CR. KeyValuePair: "{" in m_Open / m_OpenScan, "}" in m_Close /
  // m_Scan. Parenthetical: the error marker in m_Error / m_ErrorScan, "\r\nOK\r\n" from
  // m_Scan, the ")" of an error code from m_CloseScan.
  qsizetype m_Scan = 0;
  qsizetype m_Open = -1;
  qsizetype m_OpenScan = 0;
  qsizetype m_Close = -1;
  qsizetype m_Error = -1;
  qsizetype m_ErrorScan = 0;
  qsizetype m_CloseScan = 0;
};
