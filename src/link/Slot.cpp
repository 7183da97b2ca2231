/*
 * Runs one USB slot. A transfer thread moves completed messages from the THIDSlot codec into
 * m_OutBuffer, and readers take them with GetDataFromBuffer or wait for them with WaitForData. The
 * codec's callback sets m_WakePending to cut the thread's 10 ms wait short. m_CriticalSection
 * guards the queue and m_DataQueued wakes its waiters. Open starts the thread, Close stops it, and
 * the destructor closes the slot before the codec is released.
 */
#include "link/Slot.h"

#include <algorithm>

#include "base/Clock.h"
#include "base/Logger.h"
#include "link/HIDConnection.h"
#include "link/MessageQueue.h"
#include "link/Redact.h"

TSlot::TSlot(uint16_t _SlotNumber, TDataType2 _DataType)
    : m_SlotNumber(_SlotNumber),
      m_SlotText(QString::number(_SlotNumber)),
      m_HIDSlot(std::make_unique<THIDSlot>(_SlotNumber, _DataType, g_HIDConnection)) {
  // This can run on the codec's thread. Setting the flag under the lock keeps a wake that falls
  // between the transfer thread's check and its wait from being lost.
  m_HIDSlot->SetOnMessage([this] {
    {
      std::lock_guard l_Lock(m_WakeLock);
      m_WakePending = true;
    }
    m_Wake.notify_one();
  });
}

TSlot::~TSlot() {
  m_OnTerminate = true;
  Close();
  // The codec is released only after Close has joined the threads, since the transfer thread
  // reaches it through m_HIDSlot until it stops.
  m_HIDSlot.reset();
  std::lock_guard l_Lock(m_CriticalSection);
  m_OutBuffer.clear();
}

void TSlot::Open() {
  m_OnTerminate = false;
  if (m_ReadThreadId.joinable()) return;
  m_ReadThreadId = std::thread([this] { TransferProcedure(); });
  m_TransferStarted = true;
}

void TSlot::Close() {
  m_OnTerminate = true;
  WakeAll();
  { std::lock_guard l_Lock(m_CriticalSection); }
  m_TransferStarted = false;
  // The join comes after m_OnTerminate is set and every waiter is woken; otherwise
  // TransferProcedure's loop might not end and the join would hang.
  if (m_ReadThreadId.joinable()) m_ReadThreadId.join();
  if (m_WriteThreadId.joinable()) m_WriteThreadId.join();
}

void TSlot::WakeAll() {
  {
    std::lock_guard l_Lock(m_WakeLock);
    m_WakePending = true;
  }
  m_Wake.notify_all();
  {
    std::lock_guard l_Lock(m_CriticalSection);
  }
  m_DataQueued.notify_all();
}

bool TSlot::CheckIsOpened() const {
  return m_HIDSlot && g_HIDConnection && g_HIDConnection->IsOpened() && m_TransferStarted;
}

bool TSlot::GetDataFromBuffer(QString& _Data) {
  // A terminating slot hands out nothing, even while messages remain queued.
  return !m_OnTerminate && TakeOldestMessage(m_CriticalSection, m_OutBuffer, "GetDataFromBuf. #", m_SlotText, _Data);
}

void TSlot::ClearBuffer() {
  std::lock_guard l_Lock(m_CriticalSection);
  Log(ltDebug, "ClearBuffer. #" + m_SlotText, QString());
  if (m_HIDSlot) m_HIDSlot->ClearOutBuffer();
  m_OutBuffer.clear();
}

bool TSlot::Write(const QString& _Data, uint32_t& _ErrorCode) {
  _ErrorCode = 0;
  return m_HIDSlot && m_HIDSlot->Write(_Data, _ErrorCode);
}

void TSlot::RerfreshOutBuffer() {
  if (m_OnTerminate || !m_HIDSlot) return;
  size_t l_Moved = 0;
  {
    std::lock_guard l_Lock(m_CriticalSection);
    const size_t l_Before = m_OutBuffer.size();
    const size_t l_Dropped = m_HIDSlot->TakeMessages(m_OutBuffer);
    // The newest l_Moved messages are the ones that came now (drops take the oldest first).
    l_Moved = std::min(m_OutBuffer.size() + l_Dropped - l_Before, m_OutBuffer.size());
    if (l_Dropped > 0)
      Log(ltWarning, "RerfreshOutBuf. #" + m_SlotText, QStringLiteral("unread messages dropped: %1").arg(l_Dropped));
    if (l_Moved > 0 && LogEnabled(ltDebug))
      for (size_t i = m_OutBuffer.size() - l_Moved; i < m_OutBuffer.size(); ++i)
        Log(ltDebug, "RerfreshOutBuf. #" + m_SlotText, "Data=" + RedactSecrets(m_OutBuffer[i]));
  }
  if (l_Moved > 0) m_DataQueued.notify_all();
}

bool TSlot::WaitForData(qint64 _Deadline, const std::atomic<bool>* _Cancel) {
  std::unique_lock l_Lock(m_CriticalSection);
  // The result is true only when a message is actually queued; a wake by termination, cancel or
  // the deadline gives false.
  return TClock::WaitUntil(m_DataQueued, l_Lock, _Deadline,
                           [&] { return !m_OutBuffer.empty() || m_OnTerminate || (_Cancel && *_Cancel); }) &&
         !m_OutBuffer.empty();
}

void TSlot::TransferProcedure() {
  // A 10 ms cycle, cut short whenever the codec completes a message.
  while (!m_OnTerminate) {
    RerfreshOutBuffer();
    std::unique_lock l_Lock(m_WakeLock);
    m_Wake.wait_for(l_Lock, std::chrono::milliseconds(10), [this] { return m_WakePending; });
    // Cleared under the lock after every wait, whether it was woken or timed out, so each pending
    // wake is used once.
    m_WakePending = false;
  }
}
