/*
 * Owns the single USB connection behind g_HIDConnection. Open scans for the module, replaces the
 * device handle, starts the reader thread and reads the identifier, reopening all slots when it
 * changed; Close tears this down again. The reader pulls reports in ReadSliceMs slices and hands
 * their payload to every registered THIDReceiver, while Write sends one text's reports under
 * m_WriteLock. m_IsOpened and m_Closing are the flags the reader and writers watch, so they are
 * lowered before the handle is touched.
 */
#include "link/HIDConnection.h"

#include <algorithm>

#include "base/Clock.h"
#include "base/Logger.h"
#include "base/MainWindowInterface.h"
#include "link/DataTransfer.h"
#include "link/LinkSettings.h"

THIDConnection* g_HIDConnection = nullptr;

void CreateHIDConnection() {
  if (!g_HIDConnection) g_HIDConnection = new THIDConnection();
}

void DestroyHIDConnection() {
  THIDConnection* l_Connection = g_HIDConnection;
  // The global is nulled before deletion so loops that test it, such as the status slot's thread,
  // stop using the connection.
  g_HIDConnection = nullptr;
  delete l_Connection;
}

THIDConnection::THIDConnection() = default;

THIDConnection::~THIDConnection() {
  // StopReader and CloseHID follow because Close returns early when the connection was not open or
  // already closing, and no reader or handle may outlive the object.
  Close();
  StopReader();
  std::lock_guard l_Lock(m_WriteLock);
  m_HIDControl.CloseHID();
}

QString THIDConnection::UID() const {
  std::lock_guard l_Lock(m_UIDLock);
  return m_UID;
}

THIDDeviceInfo THIDConnection::DeviceInfo() const {
  std::lock_guard l_Lock(m_UIDLock);
  return m_HIDdeviceInfo;
}

bool THIDConnection::Open(bool _Forced) {
  std::unique_lock l_OpenCloseLock(m_OpenCloseLock);
  m_Closing = false;
  // m_Closing is cleared here so a later Close can run again; an Open while another is in
  // progress, or one without _Forced on an open connection, just returns the current state.
  if (!LinkSettings().IsUSBMode() || m_InOpening || (!_Forced && m_IsOpened)) return m_IsOpened;
  if (!MainWindow().IsOnScreen()) return m_IsOpened;
  m_InOpening = true;
  QString l_PreviousUID = UID();

  THIDDeviceList l_Devices;
  if (!m_HIDControl.ScanForHIDdevices(l_Devices, VarnokVID, VarnokPID)) {
    m_IsOpened = false;
    std::lock_guard l_Lock(m_UIDLock);
    m_UID.clear();
  } else {
    // The reader must not be inside the device while its handle is replaced.
    m_IsOpened = false;
    // The reader is joined and the old handle closed under m_WriteLock, so neither a read nor a
    // write uses the handle while it is replaced.
    StopReader();
    {
      std::lock_guard l_Lock(m_WriteLock);
      m_HIDControl.CloseHID();
      {
        std::lock_guard l_InfoLock(m_UIDLock);
        m_HIDdeviceInfo = l_Devices.front();
      }
      m_IsOpened = m_HIDControl.OpendHID(l_Devices.front());
    }
  }

  if (m_IsOpened) {
    {
      std::lock_guard l_Lock(m_ReceiversLock);
      // Each receiver's stream is reset before the new reader thread can deliver data.
      for (THIDReceiver* l_Receiver : m_OnReceiveEvents) l_Receiver->ResetStream();
    }
    m_ReadThread = std::thread([this] { ReadDataFromHID(); });
    // Reading the identifier runs a worker whose failed write closes the connection.
    l_OpenCloseLock.unlock();
    SetUID();
    const QString l_UID = UID();
    // Since Close clears the UID, reconnecting even the same module counts as a new device here,
    // aborting pending work and reopening every slot.
    m_NewDevice = l_UID != l_PreviousUID;
    if (m_NewDevice) {
      l_PreviousUID = l_UID;
      AbortAll();
      OpenAllSlots();
    }
  } else {
    std::lock_guard l_Lock(m_UIDLock);
    m_UID.clear();
  }
  // A differing UID is reached mainly when opening failed and the identifier was cleared; pending
  // work of the lost device is then aborted.
  if (UID() != l_PreviousUID) AbortAll();
  if (m_IsOpened) {
    SetHasError(false);
    Log(ltInfo, "Open (HIDConnection)", "connection opened");
  }
  m_InOpening = false;
  return m_IsOpened;
}

void THIDConnection::Close() {
  std::lock_guard l_OpenCloseLock(m_OpenCloseLock);
  // Both flags are swapped atomically, so only the first of concurrent or repeated Close calls
  // tears down; m_Closing stays set until the next Open.
  const bool l_WasClosing = m_Closing.exchange(true);
  const bool l_WasOpen = m_IsOpened.exchange(false);
  if (!l_WasOpen || l_WasClosing) return;
  const QString l_Sender = QStringLiteral("Close (HIDConnection)");
  Log(ltInfo, l_Sender, "connection close");
  { std::lock_guard l_Lock(m_CriticalSection); }
  Log(ltInfo, l_Sender, "m_IsOpened := false");
  TClock::Sleep(200);
  // With m_IsOpened down the reader leaves after its current slice, dispatch or error pause, so
  // the join is bounded.
  StopReader();
  TClock::Sleep(100);
  {
    std::lock_guard l_Lock(m_UIDLock);
    m_UID.clear();
  }
  m_NewDevice = true;
  Log(ltInfo, l_Sender, "close HID");
  {
    std::lock_guard l_Lock(m_WriteLock);
    m_HIDControl.CloseHID();
  }
  Log(ltInfo, l_Sender, "abort all");
  AbortAll();
  Log(ltInfo, l_Sender, "connection closed");
}

void THIDConnection::StopReader() {
  // The reader leaves within one read slice once the open flag is down; it is never killed,
  // so it cannot die holding a codec's lock.
  if (!m_ReadThread.joinable()) return;
  // When called on the reader thread itself the thread is detached, because a thread joining
  // itself throws.
  if (m_ReadThread.get_id() == std::this_thread::get_id()) {
    m_ReadThread.detach();
    return;
  }
  m_ReadThread.join();
}

bool THIDConnection::Write(const std::vector<THIDReport>& _Reports, uint32_t& _ErrorCode) {
  _ErrorCode = 0;
  bool l_Success = true;
  {
    std::lock_guard l_Lock(m_WriteLock);
    if (!m_IsOpened) {
      _ErrorCode = HIDErrorDeviceNotConnected;
      l_Success = false;
    } else {
      // Reports go out in order and the loop stops at the first failure, leaving the rest unsent.
      for (const THIDReport& l_Report : _Reports) {
        if (!m_HIDControl.WriteHID(l_Report, _ErrorCode)) {
          l_Success = false;
          break;
        }
      }
    }
  }
  if (!l_Success) {
    Log(ltError, "Write (HIDConnection)", "ErrorCode=" + QString::number(_ErrorCode));
    // Close runs only after m_WriteLock is released, because Close takes that lock to close the
    // handle.
    Close();
  }
  return l_Success;
}

void THIDConnection::AddEventHandler(THIDReceiver* _Receiver) {
  std::lock_guard l_Lock(m_ReceiversLock);
  // A receiver already registered is not added twice, so it never gets a payload twice.
  if (std::find(m_OnReceiveEvents.begin(), m_OnReceiveEvents.end(), _Receiver) == m_OnReceiveEvents.end())
    m_OnReceiveEvents.push_back(_Receiver);
}

void THIDConnection::RemoveEventHandler(THIDReceiver* _Receiver) {
  std::lock_guard l_Lock(m_ReceiversLock);
  m_OnReceiveEvents.erase(std::remove(m_OnReceiveEvents.begin(), m_OnReceiveEvents.end(), _Receiver),
                          m_OnReceiveEvents.end());
}

void THIDConnection::DispatcheOnReceiveEvent(const uint8_t* _Data, int _NumberOfData) {
  // Data arriving after Close lowered the flag is dropped.
  if (!m_IsOpened) return;
  // Held during the calls so that a receiver cannot be removed and destroyed under them.
  std::lock_guard l_Lock(m_ReceiversLock);
  for (THIDReceiver* l_Receiver : m_OnReceiveEvents) l_Receiver->ReadDataFromConnection(_Data, _NumberOfData);
}

bool THIDConnection::GetHasError() {
  std::lock_guard l_Lock(m_CriticalSection);
  return m_HasError;
}

void THIDConnection::SetHasError(bool _Value) {
  std::lock_guard l_Lock(m_CriticalSection);
  m_HasError = _Value;
}

void THIDConnection::SetUID() {
  const QString l_UID = GetUID();
  std::lock_guard l_Lock(m_UIDLock);
  m_UID = l_UID;
}

void THIDConnection::ReadDataFromHID() {
  THIDReport l_Buffer{};
  while (m_IsOpened && !m_Closing) {
    uint32_t l_ErrorCode = 0;
    const int l_Read = m_HIDControl.ReadHID(l_Buffer.data(), ReadSliceMs, l_ErrorCode);
    if (l_Read > 0) {
      const uint8_t* l_Payload = nullptr;
      int l_Count = 0;
      if (ReportPayload(l_Buffer.data(), l_Payload, l_Count)) DispatcheOnReceiveEvent(l_Payload, l_Count);
    } else if (l_Read < 0 && l_ErrorCode != 0) {
      Log(ltError, "Read (HIDConnection)", "ErrorCode=" + QString::number(l_ErrorCode));
      // Only an unplug sets the error flag; any other failure is logged, clears it, and the read
      // is retried.
      SetHasError(l_ErrorCode == HIDErrorDeviceNotConnected);
      // The pause of up to 100 ms in 10 ms steps limits a failing read to about ten tries a second
      // and ends early once the connection is closing.
      for (int i = 0; i < 10 && m_IsOpened && !m_Closing; ++i) TClock::Sleep(10);
    }
  }
}
