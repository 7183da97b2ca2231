/*
 * Runs slot 4, whose own thread, started by Open, writes "get status" when the connection comes up
 * and then every StatusPeriodSeconds while it stays open.
 */
#include "link/DeviceStatusSlot.h"

#include "base/Clock.h"
#include "link/HIDConnection.h"

TDeviceStatusSlot::TDeviceStatusSlot() : TSlot(SlotNumber, TDataType2::KeyValuePair) {}

TDeviceStatusSlot::~TDeviceStatusSlot() { Close(); }

void TDeviceStatusSlot::Open() {
  TSlot::Open();
  // The joinable check keeps a second Open from starting a second status thread.
  if (!m_WriteThreadId.joinable()) m_WriteThreadId = std::thread([this] { ForcedGetDeviceStatus(); });
}

void TDeviceStatusSlot::GetDeviceStatus() {
  uint32_t l_ErrorCode = 0;
  Write(QStringLiteral("get status"), l_ErrorCode);
}

void TDeviceStatusSlot::ForcedGetDeviceStatus() {
  qint64 l_LastWrite = TClock::Elapsed();
  bool l_WasOpen = false;
  while (!m_OnTerminate && g_HIDConnection) {
    const bool l_IsOpen = g_HIDConnection->IsOpened();
    const qint64 l_Seconds = (TClock::Elapsed() - l_LastWrite) / 1000;
    // l_WasOpen makes the request fire on the closed-to-open edge; e.g. connected at 0 s, it asks
    // then and again on the first cycle at or after 10 s.
    if (l_IsOpen && (!l_WasOpen || l_Seconds >= StatusPeriodSeconds)) {
      GetDeviceStatus();
      l_LastWrite = TClock::Elapsed();
    }
    l_WasOpen = l_IsOpen;
    std::unique_lock l_Lock(m_CriticalSection);
    // Sleeps up to CycleMs but wakes at once when m_OnTerminate is set.
    TClock::WaitUntil(m_DataQueued, l_Lock, TClock::Elapsed() + CycleMs, [this] { return m_OnTerminate.load(); });
  }
}
