#include "link/HIDSlot.h"

#include <algorithm>
#include <cstring>

#include "files/Logger.h"
#include "link/CRC.h"
#include "link/HIDConnection.h"
#include "link/MessageQueue.h"
#include "link/Redact.h"

namespace {
const QByteArray g_ErrorMarker = QByteArrayLiteral("\r\nERROR");
const QByteArray g_OkMarker = QByteArrayLiteral("\r\nOK\r\n");

QString Hex2(uint8_t _Byte) { return QString::number(_Byte, 16).toUpper().rightJustified(2, '0'); }
}  // namespace

THIDSlot::THIDSlot(uint16_t _ID, TDataType2 _DataType, THIDConnection* _Connection)
    : m_ID(_ID), m_DataType(_DataType), m_Connection(_Connection), m_IDText(QString::number(_ID)) {
  if (m_Connection) m_Connection->AddEventHandler(this);
}

THIDSlot::~THIDSlot() {
  m_OnTerminate = true;
  if (m_Connection) m_Connection->RemoveEventHandler(this);
  std::lock_guard l_Lock(m_CriticalSection);
  m_OutBuffer.clear();
}

uint8_t THIDSlot::GetWriteCounter() {
  std::lock_guard l_Lock(m_WriteLock);
  return NextFrameCounter(m_WriteCounter);
}

void THIDSlot::SetWriteCounter(uint8_t _Counter) {
  std::lock_guard l_Lock(m_WriteLock);
  m_WriteCounter = _Counter;
}

std::vector<THIDReport> THIDSlot::Encode(const QString& _Data) {
  const QByteArray l_Bytes = _Data.toUtf8();
  if (l_Bytes.size() > HIDMaxTextBytes) return {};
  std::lock_guard l_Lock(m_WriteLock);
  return EncodeReports(m_ID, l_Bytes, m_WriteCounter);
}

bool THIDSlot::Write(const QString& _Data, uint32_t& _ErrorCode) {
  _ErrorCode = 0;
  ClearOutBuffer();
  const QString l_Sender = "Write (HIDSlot) #" + m_IDText;
  if (LogEnabled(ltDebug)) Log(ltDebug, l_Sender, "Data=" + RedactSecrets(_Data));
  const QByteArray l_Bytes = _Data.toUtf8();
  if (l_Bytes.size() > HIDMaxTextBytes) {
    _ErrorCode = LinkErrorTextTooLong;
    Log(ltError, l_Sender, QStringLiteral("refused: %1 bytes, at most %2").arg(l_Bytes.size()).arg(HIDMaxTextBytes));
    return false;
  }
  if (l_Bytes.isEmpty()) return true;
  if (!m_Connection) {
    _ErrorCode = HIDErrorDeviceNotConnected;
    return false;
  }
  bool l_Success = false;
  {
    // Held across the write so that frames leave in counter order.
    std::lock_guard l_Lock(m_WriteLock);
    l_Success = m_Connection->Write(EncodeReports(m_ID, l_Bytes, m_WriteCounter), _ErrorCode);
  }
  if (LogEnabled(ltDebug)) Log(ltDebug, l_Sender, "ready");
  return l_Success;
}

void THIDSlot::ReadDataFromConnection(const uint8_t* _Data, int _NumberOfData) {
  if (m_OnTerminate) return;
  const int l_Count = std::min(_NumberOfData, HIDPayloadSize);
  bool l_Completed = false;
  for (int i = 0; i < l_Count; ++i) l_Completed |= CheckIncomingData(_Data[i]);
  if (l_Completed && m_OnMessage) m_OnMessage();
}

bool THIDSlot::CheckIncomingData(uint8_t _Byte) {
  std::memmove(m_InBuffer.data(), m_InBuffer.data() + 1, HIDFrameSize - 1);
  m_InBuffer[HIDFrameSize - 1] = _Byte;
  if (m_InBuffer[0] != HIDFrameMark0 || m_InBuffer[1] != HIDFrameMark1 || m_InBuffer[3] > HIDFrameDataSize ||
      (m_InBuffer[4] | (m_InBuffer[5] << 8)) != m_ID)
    return false;
  const uint16_t l_Crc = GetCRC16(m_InBuffer.data(), HIDFrameCRCOffset, 0);
  if ((m_InBuffer[22] | (m_InBuffer[23] << 8)) != l_Crc) {
    LogCRCError(l_Crc);
    // Its text cannot be trusted; the counter of the next good frame shows the gap.
    return false;
  }
  const uint8_t l_Counter = m_InBuffer[2];
  const int l_Length = m_InBuffer[3];
  std::lock_guard l_Lock(m_CriticalSection);
  if (m_OnTerminate) return false;
  // A module that numbers every text from 1 starts a new text with 1.
  const bool l_InSequence =
      m_ExpectedCounter == 0 || l_Counter == m_ExpectedCounter || (l_Counter == 1 && m_Buffer.isEmpty());
  uint8_t l_Next = l_Counter;
  NextFrameCounter(l_Next);
  m_ExpectedCounter = l_Next;
  if (!l_InSequence) {
    m_Buffer.clear();
    m_Searched = 0;
    m_Broken = true;
    Log(ltWarning, "CheckIncomingData #" + m_IDText, "frame lost before counter " + QString::number(l_Counter));
  }
  if (l_Length == 0) return false;
  m_Buffer.append(reinterpret_cast<const char*>(m_InBuffer.data() + 6), l_Length);
  return CutMessages() > 0;
}

void THIDSlot::LogCRCError(uint16_t _Calculated) const {
  if (!LogEnabled(ltError)) return;
  // The data bytes may belong to a secret, so only the header is shown.
  QString l_Bytes;
  for (int i = 0; i < HIDFrameCRCOffset; ++i) l_Bytes += (i < 6 ? Hex2(m_InBuffer[i]) : QStringLiteral("**")) + ' ';
  Log(ltError, "CheckIncomingData #" + m_IDText,
      "CRC error | calced CRC = " + QString::number(_Calculated, 16).toUpper() + " | " + l_Bytes);
}

void THIDSlot::Deliver(const QString& _Message, const QString& _Sender, const QString& _LogText) {
  if (m_Broken) {
    m_Broken = false;
    Log(ltWarning, _Sender, QStringLiteral("incomplete text dropped"));
    return;
  }
  m_OutBuffer.push_back(_Message);
  if (LogEnabled(ltDebug)) Log(ltDebug, _Sender, _LogText);
}

int THIDSlot::CutMessages() {
  int l_Count = 0;
  switch (m_DataType) {
    case TDataType2::Line: CutLines(l_Count); break;
    case TDataType2::KeyValuePair: CutKeyValuePairs(l_Count); break;
    case TDataType2::Parenthetical: CutParenthetical(l_Count); break;
    case TDataType2::Custom: break;
  }
  return l_Count;
}

void THIDSlot::CutLines(int& _Count) {
  qsizetype l_End;
  while (!m_Buffer.isEmpty() && (l_End = m_Buffer.indexOf('\r')) >= 0) {
    const QString l_Message = QString::fromUtf8(m_Buffer.constData(), l_End);
    m_Buffer.remove(0, l_End + 1);
    Deliver(l_Message, "RefreshOutBufferTypeLine #" + m_IDText, "Data=" + RedactSecrets(l_Message));
    ++_Count;
  }
}

void THIDSlot::CutKeyValuePairs(int& _Count) {
  while (!m_Buffer.isEmpty()) {
    const qsizetype l_Open = m_Buffer.indexOf('{');
    const qsizetype l_Close = m_Buffer.indexOf('}');
    if (l_Open < 0 || l_Close < 0) break;
    const QString l_Message =
        l_Close < l_Open ? QString() : QString::fromUtf8(m_Buffer.constData() + l_Open + 1, l_Close - l_Open - 1);
    m_Buffer.remove(0, l_Close + 1);
    Deliver(l_Message, "Ref.OutBuf.KeyVal.Pair #" + m_IDText, "Data=" + RedactSecrets(l_Message));
    ++_Count;
  }
}

void THIDSlot::CutParenthetical(int& _Count) {
  const QString l_Sender = "RefreshOutBufferParameter #" + m_IDText;
  // Markers can only start in the bytes not searched yet (less a marker's length), so a
  // long reply is not searched again from its start for every frame.
  const qsizetype l_From = std::max<qsizetype>(0, m_Searched - (g_ErrorMarker.size() - 1));
  const qsizetype l_Error = m_Buffer.indexOf(g_ErrorMarker, l_From);
  if (l_Error >= 0) {
    m_Searched = l_Error;
    // The error line is cut only once it is complete, so that a code arriving in the next
    // frame is not lost: "(n)" must be closed, or something other than "(" must follow.
    const qsizetype l_After = l_Error + g_ErrorMarker.size();
    if (l_After >= m_Buffer.size()) return;
    uint32_t l_Code = 0;
    qsizetype l_LineEnd = l_After;
    if (m_Buffer[l_After] == '(') {
      const qsizetype l_Close = m_Buffer.indexOf(')', l_After);
      if (l_Close < 0) return;
      bool l_Ok = false;
      l_Code = m_Buffer.mid(l_After + 1, l_Close - l_After - 1).toUInt(&l_Ok);
      if (!l_Ok) l_Code = 0;
      l_LineEnd = l_Close + 1;
    }
    const QString l_Message = "#ERROR#" + QString::number(l_Code) + "#";
    // The rest of the error line is no message of its own.
    m_Buffer.remove(0, l_LineEnd);
    m_Searched = 0;
    Deliver(l_Message, l_Sender, "Data=" + l_Message);
    ++_Count;
    return;
  }
  const qsizetype l_Ok = m_Buffer.indexOf(g_OkMarker, l_From);
  if (l_Ok < 0) {
    m_Searched = m_Buffer.size();
    return;
  }
  const QString l_Message = QString::fromUtf8(m_Buffer.constData(), l_Ok);
  m_Buffer.remove(0, l_Ok + g_OkMarker.size());
  m_Searched = 0;
  Deliver(l_Message, l_Sender,
          LogEnabled(ltDebug) ? "Data=" + RedactSecrets(l_Message) + ", Buffer=" + RedactSecrets(QString::fromUtf8(m_Buffer))
                              : QString());
  ++_Count;
}

bool THIDSlot::GetDataFromBuffer(QString& _Data) {
  return !m_OnTerminate && TakeOldestMessage(m_CriticalSection, m_OutBuffer, "GetDataFromBuffer (HIDSlot) #", m_IDText, _Data);
}

void THIDSlot::TakeMessages(std::deque<QString>& _Target) {
  if (m_OnTerminate) return;
  std::lock_guard l_Lock(m_CriticalSection);
  while (!m_OutBuffer.empty()) {
    _Target.push_back(std::move(m_OutBuffer.front()));
    m_OutBuffer.pop_front();
  }
}

void THIDSlot::ResetStream() {
  std::lock_guard l_Lock(m_CriticalSection);
  m_InBuffer.fill(0);
  m_ExpectedCounter = 0;
  m_Broken = false;
  m_Buffer.clear();
  m_Searched = 0;
}

void THIDSlot::ClearOutBuffer() {
  if (m_OnTerminate) return;
  size_t l_Count;
  {
    std::lock_guard l_Lock(m_CriticalSection);
    l_Count = m_OutBuffer.size();
    // The rest of a text cut off here is still on its way; it must not pass for the next reply.
    for (char l_Byte : m_Buffer)
      if (l_Byte != '\r' && l_Byte != '\n') {
        m_Broken = true;
        break;
      }
    m_Buffer.clear();
    m_Searched = 0;
    m_OutBuffer.clear();
  }
  if (LogEnabled(ltDebug)) Log(ltDebug, "ClearOutBuffer #" + m_IDText, "Clear=" + QString::number(l_Count));
}
