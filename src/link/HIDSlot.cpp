/*
 * Implements one slot's codec over the USB link. Write drops earlier replies, marks a reply as
 * owed and sends the encoded reports while holding m_WriteLock, so frame counters leave in order.
 * Incoming payload bytes pass one at a time through a 24-byte window in CheckIncomingData. A
 * window with the frame marks, this slot's ID and a matching CRC is judged by m_Sequence, its data
 * go into m_Buffer, and each whole message is queued in m_OutBuffer. m_CriticalSection guards the
 * sequence, the cutter, the awaiting flag and the queue shared between the reader thread and
 * callers.
 */
#include "link/HIDSlot.h"

#include <algorithm>
#include <cstring>

#include "base/Logger.h"
#include "link/CRC.h"
#include "link/HIDConnection.h"
#include "link/Redact.h"

namespace {
// Two uppercase hex digits, zero-padded: 0x0A gives "0A".
QString Hex2(uint8_t _Byte) { return QString::number(_Byte, 16).toUpper().rightJustified(2, '0'); }

// Log sender of the messages cut by each parsing kind.
QString CutSender(TDataType2 _Kind) {
  switch (_Kind) {
    case TDataType2::Line: return QStringLiteral("RefreshOutBufferTypeLine #");
    case TDataType2::KeyValuePair: return QStringLiteral("Ref.OutBuf.KeyVal.Pair #");
    case TDataType2::Parenthetical:
    case TDataType2::Custom: break;
  }
  // Reached for Parenthetical and Custom, which break out of the switch.
  return QStringLiteral("RefreshOutBufferParameter #");
}
}  // namespace

THIDSlot::THIDSlot(uint16_t _ID, TDataType2 _DataType, THIDConnection* _Connection)
    : m_ID(_ID),
      m_DataType(_DataType),
      m_Connection(_Connection),
      m_IDText(QString::number(_ID)),
      m_Buffer(_DataType) {
  // From here on the connection may hand this slot report payloads in its reader thread.
  if (m_Connection) m_Connection->AddEventHandler(this);
}

THIDSlot::~THIDSlot() {
  // Set first, so the reading and taking methods turn away work before the handler is removed.
  m_OnTerminate = true;
  if (m_Connection) m_Connection->RemoveEventHandler(this);
  // Taking the lock waits for a frame being handled in CheckIncomingData before the queue is
  // emptied.
  std::lock_guard l_Lock(m_CriticalSection);
  m_OutBuffer.clear();
}

// Returns the current counter and advances it: 254 returns 254 and leaves 1.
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
  // Checked before the lock; a refused text gives no reports and leaves the counter unchanged.
  if (l_Bytes.size() > HIDMaxTextBytes) return {};
  std::lock_guard l_Lock(m_WriteLock);
  return EncodeReports(m_ID, l_Bytes, m_WriteCounter);
}

bool THIDSlot::Write(const QString& _Data, uint32_t& _ErrorCode) {
  _ErrorCode = 0;
  // Queued replies to an earlier request go first, and the sequence learns whether a reply was cut
  // off or still owed, so its late frames cannot pass for this text's reply.
  ClearOutBuffer();
  const QString l_Sender = "Write (HIDSlot) #" + m_IDText;
  if (LogEnabled(ltDebug)) Log(ltDebug, l_Sender, "Data=" + RedactSecrets(_Data));
  const QByteArray l_Bytes = _Data.toUtf8();
  if (l_Bytes.size() > HIDMaxTextBytes) {
    _ErrorCode = LinkErrorTextTooLong;
    Log(ltError, l_Sender, QStringLiteral("refused: %1 bytes, at most %2").arg(l_Bytes.size()).arg(HIDMaxTextBytes));
    return false;
  }
  // An empty text sends nothing and counts as success, with no reply awaited.
  if (l_Bytes.isEmpty()) return true;
  if (!m_Connection) {
    _ErrorCode = HIDErrorDeviceNotConnected;
    return false;
  }
  SetAwaiting(true);
  bool l_Success = false;
  {
    // Held across the write so that frames leave in counter order.
    std::lock_guard l_Lock(m_WriteLock);
    l_Success = m_Connection->Write(EncodeReports(m_ID, l_Bytes, m_WriteCounter), _ErrorCode);
  }
  // A failed write owes no reply, so a later clear does not take the next missing frame as its
  // lost end.
  if (!l_Success) SetAwaiting(false);
  if (LogEnabled(ltDebug)) Log(ltDebug, l_Sender, "ready");
  return l_Success;
}

void THIDSlot::ReadDataFromConnection(const uint8_t* _Data, int _NumberOfData) {
  if (m_OnTerminate) return;
  // Only the payload area is scanned, whatever count the report claims.
  const int l_Count = std::min(_NumberOfData, HIDPayloadSize);
  bool l_Completed = false;
  // Every byte is fed even after one completes a message, so a frame straddling two reports keeps
  // its place in the window; the callback runs at most once per report, outside the lock.
  for (int i = 0; i < l_Count; ++i) l_Completed |= CheckIncomingData(_Data[i]);
  if (l_Completed && m_OnMessage) m_OnMessage();
}

bool THIDSlot::CheckIncomingData(uint8_t _Byte) {
  // Sliding by one byte per call finds a frame wherever it starts in the stream.
  std::memmove(m_InBuffer.data(), m_InBuffer.data() + 1, HIDFrameSize - 1);
  m_InBuffer[HIDFrameSize - 1] = _Byte;
  // A candidate needs both marks, a length of at most 16 in byte 3 and this slot's ID
  // little-endian in bytes 4 and 5: ID 3 needs 03 00.
  if (m_InBuffer[0] != HIDFrameMark0 || m_InBuffer[1] != HIDFrameMark1 || m_InBuffer[3] > HIDFrameDataSize ||
      (m_InBuffer[4] | (m_InBuffer[5] << 8)) != m_ID)
    return false;
  // The CRC covers bytes 0 to 21 and is stored little-endian in bytes 22 and 23.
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
  // The counter is judged before the data are appended, so a text broken by a loss is marked
  // before later bytes join it.
  switch (m_Sequence.Next(l_Counter)) {
    case TFrameOrder::Continues: break;
    case TFrameOrder::Starts:
      // Clear is true only when it cut off an unfinished text, so leftover line ends raise no
      // warning.
      if (m_Buffer.Clear()) Log(ltWarning, "CheckIncomingData #" + m_IDText, QStringLiteral("incomplete text dropped"));
      break;
    case TFrameOrder::AfterLoss:
      Log(ltWarning, "CheckIncomingData #" + m_IDText, "frame lost before counter " + QString::number(l_Counter));
      m_Buffer.Break();
      break;
    // No warning: the clear already threw this text's start away, and its rest must not begin the
    // next reply.
    case TFrameOrder::RestOfCleared: m_Buffer.Break(); break;
  }
  // A frame without data still moved the counter on above.
  if (l_Length == 0) return false;
  m_Cut.clear();
  // Data begin at byte 6, after marks, counter, length and ID.
  if (m_Buffer.Append(reinterpret_cast<const char*>(m_InBuffer.data() + 6), l_Length, m_Cut))
    Log(ltWarning, "CheckIncomingData #" + m_IDText,
        QStringLiteral("text over %1 bytes without an end dropped").arg(HIDSlotTextLimit));
  bool l_Delivered = false;
  // Any cut message, even a broken one, ends the wait for a reply.
  if (!m_Cut.empty()) m_Awaiting = false;
  for (TCutMessage& l_Message : m_Cut) l_Delivered |= Deliver(l_Message);
  m_Cut.clear();
  return l_Delivered;
}

void THIDSlot::LogCRCError(uint16_t _Calculated) const {
  if (!LogEnabled(ltError)) return;
  // The data bytes may belong to a secret, so only the header is shown.
  QString l_Bytes;
  // Bytes 0 to 5 show marks, counter, length and ID; bytes 6 to 21 print as **.
  for (int i = 0; i < HIDFrameCRCOffset; ++i) l_Bytes += (i < 6 ? Hex2(m_InBuffer[i]) : QStringLiteral("**")) + ' ';
  Log(ltError, "CheckIncomingData #" + m_IDText,
      "CRC error | calced CRC = " + QString::number(_Calculated, 16).toUpper() + " | " + l_Bytes);
}

bool THIDSlot::Deliver(TCutMessage& _Message) {
  const QString l_Sender = CutSender(m_DataType) + m_IDText;
  // A message that lost part of its text is logged and not queued.
  if (_Message.Broken) {
    Log(ltWarning, l_Sender, QStringLiteral("incomplete text dropped"));
    return false;
  }
  if (LogEnabled(ltDebug)) {
    QString l_Text = "Data=" + RedactSecrets(_Message.Text);
    if (_Message.HasRest) l_Text += ", Buffer=" + RedactSecrets(QString::fromUtf8(_Message.Rest));
    Log(ltDebug, l_Sender, l_Text);
  }
  // Add gives how many messages the queue dropped to stay within its bounds.
  if (const size_t l_Dropped = m_OutBuffer.Add(std::move(_Message.Text)))
    Log(ltWarning, l_Sender, QStringLiteral("unread messages dropped: %1").arg(l_Dropped));
  return true;
}

bool THIDSlot::GetDataFromBuffer(QString& _Data) {
  // Refused once the destructor has begun; otherwise the oldest queued message is taken under
  // m_CriticalSection.
  return !m_OnTerminate && TakeOldestMessage(m_CriticalSection, m_OutBuffer, "GetDataFromBuffer (HIDSlot) #", m_IDText, _Data);
}

size_t THIDSlot::TakeMessages(TMessageQueue& _Target) {
  if (m_OnTerminate) return 0;
  std::lock_guard l_Lock(m_CriticalSection);
  size_t l_Dropped = 0;
  while (!m_OutBuffer.empty()) l_Dropped += _Target.Add(m_OutBuffer.TakeFront());
  return l_Dropped;
}

// A new stream: the zeroed window keeps old bytes from completing a frame with new ones, and the
// sequence has nothing to check the first counter against.
void THIDSlot::ResetStream() {
  std::lock_guard l_Lock(m_CriticalSection);
  m_InBuffer.fill(0);
  m_Sequence.Reset();
  m_Buffer.Clear();
  m_Awaiting = false;
}

void THIDSlot::SetAwaiting(bool _Awaiting) {
  std::lock_guard l_Lock(m_CriticalSection);
  m_Awaiting = _Awaiting;
}

void THIDSlot::ClearOutBuffer() {
  if (m_OnTerminate) return;
  size_t l_Count;
  {
    std::lock_guard l_Lock(m_CriticalSection);
    l_Count = m_OutBuffer.size();
    // The rest of a text cut off here may still be on its way; it must not pass for the next reply.
    m_Sequence.Cleared(m_Buffer.Clear(), m_Awaiting);
    // The owed reply now lives in m_Sequence as its unanswered flag.
    m_Awaiting = false;
    m_OutBuffer.clear();
  }
  // The count is taken inside the lock but logged after it.
  if (LogEnabled(ltDebug)) Log(ltDebug, "ClearOutBuffer #" + m_IDText, "Clear=" + QString::number(l_Count));
}
