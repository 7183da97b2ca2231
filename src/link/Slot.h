#pragma once
#include <QString>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "link/HIDSlot.h"

// One USB slot: its frame codec, the queue of complete messages and the transfer thread
// that moves messages from the codec into the queue. The same slot serves every
// reconnection; it reports itself open only while the USB connection is open.
class TSlot {
public:
  TSlot(uint16_t _SlotNumber, TDataType2 _DataType);
  virtual ~TSlot();
  TSlot(const TSlot&) = delete;
  TSlot& operator=(const TSlot&) = delete;

  virtual void Open();
  // Ends the slot's threads and waits for them.
  virtual void Close();
  bool CheckIsOpened() const;
  // Takes the oldest message; false when there is none or the slot is terminating.
  bool GetDataFromBuffer(QString& _Data);
  void ClearBuffer();
  bool Write(const QString& _Data, uint32_t& _ErrorCode);
  void RerfreshOutBuffer();

  uint16_t SlotNumber() const { return m_SlotNumber; }

protected:
  // Waits until a message is queued, the slot terminates, *_Cancel is set or the TClock
  // deadline passes; true when a message is waiting.
  bool WaitForData(qint64 _Deadline, const std::atomic<bool>* _Cancel = nullptr);
  void WakeAll();

  const uint16_t m_SlotNumber;
  const QString m_SlotText;
  mutable std::mutex m_CriticalSection;
  std::condition_variable m_DataQueued;
  std::atomic<bool> m_OnTerminate{false};
  // Mirrors m_ReadThreadId for the threads that ask CheckIsOpened.
  std::atomic<bool> m_TransferStarted{false};
  std::thread m_ReadThreadId;
  std::thread m_WriteThreadId;
  std::unique_ptr<THIDSlot> m_HIDSlot;
  TMessageQueue m_OutBuffer;

private:
  void TransferProcedure();

  // Wakes the transfer thread as soon as the codec completes a message.
  std::mutex m_WakeLock;
  std::condition_variable m_Wake;
  bool m_WakePending = false;
};
