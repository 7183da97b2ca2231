#include "link/HIDTextCutter.h"

#include <algorithm>

namespace {
const QByteArray c_ErrorMarker = QByteArrayLiteral("\r\nERROR");
const QByteArray c_OkMarker = QByteArrayLiteral("\r\nOK\r\n");
// Bytes kept when an over-long text is dropped, so that an end marker split by the cut is
// still found: one less than the longest marker.
const qsizetype c_KeptTail = c_ErrorMarker.size() - 1;

bool IsLineEnd(char _Byte) { return _Byte == '\r' || _Byte == '\n'; }
}  // namespace

bool THIDTextCutter::Append(const char* _Data, int _Length, std::vector<TCutMessage>& _Messages) {
  m_Buffer.append(_Data, _Length);
  switch (m_Kind) {
    case TDataType2::Line: CutLines(_Messages); break;
    case TDataType2::KeyValuePair: CutKeyValuePairs(_Messages); break;
    case TDataType2::Parenthetical: CutParenthetical(_Messages); break;
    case TDataType2::Custom: break;
  }
  bool l_Began = false;
  if (Waiting() > HIDSlotTextLimit) {
    l_Began = !m_Dropping;
    m_Dropping = true;
    // Whatever finally ends this text is no message of its own.
    m_Broken = true;
    if (m_Error >= 0) {
      // Inside an error line whose code never closes: its start stays, so that the ")"
      // still ends it rather than the next message.
      Consume(m_Error);
      m_Buffer.truncate(m_Error + c_ErrorMarker.size() + 1);
      m_Scan = m_OpenScan = m_ErrorScan = m_CloseScan = m_Buffer.size();
    } else {
      Consume(m_Buffer.size() - c_KeptTail);
    }
  }
  Compact();
  return l_Began;
}

void THIDTextCutter::Break() {
  m_Broken = true;
  Consume(m_Buffer.size());
  Compact();
}

bool THIDTextCutter::Clear() {
  bool l_CutOff = false;
  if (m_Broken) {
    // A reply that lost a frame may have lost part of its end marker with it; when what
    // came after the loss ends a line, the reply is taken as over.
    l_CutOff = m_Kind != TDataType2::Parenthetical || Waiting() == 0 || m_Buffer.back() != '\n';
  } else {
    for (qsizetype i = m_Start; i < m_Buffer.size() && !l_CutOff; ++i) l_CutOff = !IsLineEnd(m_Buffer[i]);
  }
  m_Buffer.clear();
  m_Start = 0;
  m_Broken = false;
  m_Dropping = false;
  ResetSearch();
  return l_CutOff;
}

void THIDTextCutter::Emit(QString _Text, std::vector<TCutMessage>& _Messages) {
  TCutMessage l_Message;
  l_Message.Text = std::move(_Text);
  l_Message.Broken = m_Broken;
  m_Broken = false;
  m_Dropping = false;
  _Messages.push_back(std::move(l_Message));
}

void THIDTextCutter::CutLines(std::vector<TCutMessage>& _Messages) {
  for (;;) {
    const qsizetype l_End = m_Buffer.indexOf('\r', m_Scan);
    if (l_End < 0) {
      m_Scan = m_Buffer.size();
      return;
    }
    QString l_Text = QString::fromUtf8(m_Buffer.constData() + m_Start, l_End - m_Start);
    Consume(l_End + 1);
    Emit(std::move(l_Text), _Messages);
  }
}

void THIDTextCutter::CutKeyValuePairs(std::vector<TCutMessage>& _Messages) {
  for (;;) {
    if (m_Open < 0) {
      m_Open = m_Buffer.indexOf('{', m_OpenScan);
      m_OpenScan = m_Open < 0 ? m_Buffer.size() : m_Open + 1;
    }
    if (m_Broken) {
      // Every group begins with "{": what comes before the next one is the rest of a
      // group that lost a frame, and the groups after it are whole.
      if (m_Open < 0) {
        Consume(m_Buffer.size());
        return;
      }
      m_Broken = false;
      m_Dropping = false;
      Consume(m_Open);
      continue;
    }
    if (m_Close < 0) {
      m_Close = m_Buffer.indexOf('}', m_Scan);
      m_Scan = m_Close < 0 ? m_Buffer.size() : m_Close + 1;
    }
    if (m_Open < 0 || m_Close < 0) return;
    const qsizetype l_Close = m_Close;
    QString l_Text = l_Close < m_Open ? QString()
                                      : QString::fromUtf8(m_Buffer.constData() + m_Open + 1, l_Close - m_Open - 1);
    Consume(l_Close + 1);
    Emit(std::move(l_Text), _Messages);
  }
}

void THIDTextCutter::CutParenthetical(std::vector<TCutMessage>& _Messages) {
  for (;;) {
    // An error line anywhere in the waiting text wins over an "OK" before it.
    if (m_Error < 0) {
      m_Error = m_Buffer.indexOf(c_ErrorMarker, m_ErrorScan);
      m_ErrorScan = m_Error < 0 ? std::max(m_Start, m_Buffer.size() - (c_ErrorMarker.size() - 1)) : m_Error + 1;
    }
    if (m_Error >= 0) {
      // Cut only once the line is complete, so that a code arriving in the next frame is
      // not lost: "(n)" must be closed, or something other than "(" must follow.
      const qsizetype l_After = m_Error + c_ErrorMarker.size();
      if (l_After >= m_Buffer.size()) return;
      uint32_t l_Code = 0;
      qsizetype l_LineEnd = l_After;
      if (m_Buffer[l_After] == '(') {
        const qsizetype l_Close = m_Buffer.indexOf(')', std::max(m_CloseScan, l_After + 1));
        if (l_Close < 0) {
          m_CloseScan = m_Buffer.size();
          return;
        }
        bool l_Ok = false;
        l_Code = m_Buffer.mid(l_After + 1, l_Close - l_After - 1).toUInt(&l_Ok);
        if (!l_Ok) l_Code = 0;
        l_LineEnd = l_Close + 1;
      }
      // The rest of the error line is no message of its own.
      Consume(l_LineEnd);
      Emit("#ERROR#" + QString::number(l_Code) + "#", _Messages);
      continue;
    }
    const qsizetype l_Ok = m_Buffer.indexOf(c_OkMarker, m_Scan);
    if (l_Ok < 0) {
      m_Scan = std::max(m_Start, m_Buffer.size() - (c_OkMarker.size() - 1));
      return;
    }
    QString l_Text = QString::fromUtf8(m_Buffer.constData() + m_Start, l_Ok - m_Start);
    Consume(l_Ok + c_OkMarker.size());
    Emit(std::move(l_Text), _Messages);
    _Messages.back().HasRest = true;
    _Messages.back().Rest = m_Buffer.mid(m_Start);
  }
}

void THIDTextCutter::Consume(qsizetype _End) {
  m_Start = _End;
  // What a search found before the new start is used up; where a search goes on never
  // lies before it.
  if (m_Open < m_Start) m_Open = -1;
  if (m_Close < m_Start) m_Close = -1;
  if (m_Error < m_Start) {
    m_Error = -1;
    m_CloseScan = m_Start;
  }
  m_Scan = std::max(m_Scan, m_Start);
  m_OpenScan = std::max(m_OpenScan, m_Start);
  m_ErrorScan = std::max(m_ErrorScan, m_Start);
  m_CloseScan = std::max(m_CloseScan, m_Start);
}

void THIDTextCutter::Compact() {
  if (m_Start == 0) return;
  if (m_Start == m_Buffer.size()) {
    m_Buffer.clear();
    m_Start = 0;
    ResetSearch();
    return;
  }
  // Removing only once half is used up keeps the moving of the rest linear overall.
  if (m_Start < m_Buffer.size() / 2) return;
  const qsizetype l_Shift = m_Start;
  m_Buffer.remove(0, l_Shift);
  m_Start = 0;
  for (qsizetype* l_Found : {&m_Open, &m_Close, &m_Error})
    if (*l_Found >= 0) *l_Found -= l_Shift;
  for (qsizetype* l_Scan : {&m_Scan, &m_OpenScan, &m_ErrorScan, &m_CloseScan}) *l_Scan -= l_Shift;
}

void THIDTextCutter::ResetSearch() {
  m_Scan = m_OpenScan = m_ErrorScan = m_CloseScan = m_Start;
  m_Open = m_Close = m_Error = -1;
}
