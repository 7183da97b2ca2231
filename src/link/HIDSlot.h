#pragma once
#include <QByteArray>
#include <QString>
#include <array>
#include <atomic>
#include <functional>
#include <mutex>

#include "link/DataType2.h"
#include "link/HIDFrame.h"
#include "link/HIDFrameSequence.h"
#include "link/HIDReceiver.h"
#include "link/HIDTextCutter.h"
#include "link/MessageQueue.h"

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
  // Moves every complete message into _Target (which keeps its bounds); the slot calls it
  // under its own lock. Returns how many messages _Target dropped.
  size_t TakeMessages(TMessageQueue& _Target);
  void ClearOutBuffer();
  uint8_t GetWriteCounter();
  void SetWriteCounter(uint8_t _Counter);

  // Called (without the codec's lock) each time a message is complete.
  void SetOnMessage(std::function<void()> _OnMessage) { m_OnMessage = std::move(_OnMessage); }

  uint16_t ID() const { return m_ID; }
  TDataType2 DataType() const { return m_DataType; }

private:
  bool CheckIncomingData(uint8_t _Byte);
  // Adds a cut message, or drops it when part of its text was lost.
  bool Deliver(TCutMessage& _Message);
  // Set before a text goes out, so that a reply cut meanwhile already counts as its answer.
  void SetAwaiting(bool _Awaiting);
  void LogCRCError(uint16_t _Calculated) const;

  const uint16_t m_ID;
  const TDataType2 m_DataType;
  THIDConnection* const m_Connection;
  const QString m_IDText;
  std::mutex m_CriticalSection;
  std::mutex m_WriteLock;
  uint8_t m_WriteCounter = 1;
  std::array<uint8_t, HIDFrameSize> m_InBuffer{};
  TFrameSequence m_Sequence;
  // A text went out and no message has been cut since: its reply is still owed.
  bool m_Awaiting = false;
  // The reassembled text not yet cut into messages.
  THIDTextCutter m_Buffer;
  // Reused for the messages one frame completes.
  std::vector<TCutMessage> m_Cut;
  TMessageQueue m_OutBuffer;
  std::atomic<bool> m_OnTerminate{false};
  std::function<void()> m_OnMessage;
};
