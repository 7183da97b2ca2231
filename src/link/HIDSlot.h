#pragma once
#include <QByteArray>
#include <QString>
#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

#include "link/DataType2.h"
#include "link/HIDFrame.h"
#include "link/HIDReceiver.h"

class THIDConnection;

// The frame codec of one USB slot: turns outgoing texts into numbered, checksummed frames
// packed into reports, and picks this slot's frames out of the incoming payload stream,
// reassembles the text and cuts it into messages by the slot's parsing kind.
class THIDSlot : public THIDReceiver {
public:
  // Registers with _Connection when one is given; without one the codec encodes and
  // decodes on its own (varnokctl, tests).
  THIDSlot(uint16_t _ID, TDataType2 _DataType, THIDConnection* _Connection);
  ~THIDSlot() override;
  THIDSlot(const THIDSlot&) = delete;
  THIDSlot& operator=(const THIDSlot&) = delete;

  // Sends one text through the connection; false with _ErrorCode when it is too long
  // (LinkErrorTextTooLong), there is no connection or the write failed.
  bool Write(const QString& _Data, uint32_t& _ErrorCode);
  // The reports Write would send, advancing the frame counter; empty for an empty text
  // or one over HIDMaxTextBytes.
  std::vector<THIDReport> Encode(const QString& _Data);

  void ReadDataFromConnection(const uint8_t* _Data, int _NumberOfData) override;
  void ResetStream() override;
  bool GetDataFromBuffer(QString& _Data);
  // Moves every complete message out; the slot calls it under its own lock.
  void TakeMessages(std::deque<QString>& _Target);
  void ClearOutBuffer();
  uint8_t GetWriteCounter();
  void SetWriteCounter(uint8_t _Counter);

  // Called (without the codec's lock) each time a message is complete.
  void SetOnMessage(std::function<void()> _OnMessage) { m_OnMessage = std::move(_OnMessage); }

  uint16_t ID() const { return m_ID; }
  TDataType2 DataType() const { return m_DataType; }

private:
  bool CheckIncomingData(uint8_t _Byte);
  int CutMessages();
  // Adds a cut message, or drops it when part of its text was lost.
  void Deliver(const QString& _Message, const QString& _Sender, const QString& _LogText);
  void CutLines(int& _Count);
  void CutKeyValuePairs(int& _Count);
  void CutParenthetical(int& _Count);
  void LogCRCError(uint16_t _Calculated) const;

  const uint16_t m_ID;
  const TDataType2 m_DataType;
  THIDConnection* const m_Connection;
  const QString m_IDText;
  std::mutex m_CriticalSection;
  std::mutex m_WriteLock;
  uint8_t m_WriteCounter = 1;
  std::array<uint8_t, HIDFrameSize> m_InBuffer{};
  // Counter the next frame of this slot must carry; 0 until the first frame.
  uint8_t m_ExpectedCounter = 0;
  // A frame of the text in m_Buffer was lost (a gap in the counters, a checksum error, or
  // a partial text thrown away by a clear): the next message cut is incomplete and dropped.
  bool m_Broken = false;
  QByteArray m_Buffer;
  // Bytes of m_Buffer already searched for the reply's end markers (Parenthetical).
  qsizetype m_Searched = 0;
  std::deque<QString> m_OutBuffer;
  std::atomic<bool> m_OnTerminate{false};
  std::function<void()> m_OnMessage;
};
