#pragma once
#include <QString>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "link/HIDControl.h"
#include "link/HIDReceiver.h"

// The module's vendor and product ID.
inline constexpr uint16_t VarnokVID = 0x04D8;
inline constexpr uint16_t VarnokPID = 0x0054;
// System error code for a text too long for the link (refused before it is encoded).
inline constexpr uint32_t LinkErrorTextTooLong = 111;

// The program's one USB connection: finds and opens the module, runs the reader thread
// that hands every report to the registered slot codecs, writes reports and notices that
// the module went away. Open, Close and the error check run in the user-interface thread.
class THIDConnection {
public:
  // How long the reader waits for a report before it looks at the closing flag again.
  static constexpr int ReadSliceMs = 50;

  THIDConnection();
  ~THIDConnection();
  THIDConnection(const THIDConnection&) = delete;
  THIDConnection& operator=(const THIDConnection&) = delete;

  // Finds and opens the module; returns whether the connection is open.
  bool Open(bool _Forced);
  void Close();
  // Writes the reports of one text back to back, so texts of two slots never interleave.
  // A failed write is logged and closes the connection.
  bool Write(const std::vector<THIDReport>& _Reports, uint32_t& _ErrorCode);

  void AddEventHandler(THIDReceiver* _Receiver);
  // Returns once no dispatch is running into _Receiver.
  void RemoveEventHandler(THIDReceiver* _Receiver);
  void DispatcheOnReceiveEvent(const uint8_t* _Data, int _NumberOfData);

  bool GetHasError();
  void SetHasError(bool _Value);
  void SetUID();

  bool IsOpened() const { return m_IsOpened; }
  bool InOpening() const { return m_InOpening; }
  bool NewDevice() const { return m_NewDevice; }
  QString UID() const;
  THIDDeviceInfo DeviceInfo() const;

private:
  void ReadDataFromHID();
  void StopReader();

  THIDControl m_HIDControl;
  THIDDeviceInfo m_HIDdeviceInfo;
  std::atomic<bool> m_IsOpened{false};
  std::atomic<bool> m_InOpening{false};
  std::atomic<bool> m_Closing{false};
  std::atomic<bool> m_NewDevice{true};
  bool m_HasError = false;
  std::mutex m_CriticalSection;
  std::thread m_ReadThread;
  // Open runs on the user-interface thread, Close also on workers whose write failed:
  // the two never change the open state or the reader thread at the same time.
  std::mutex m_OpenCloseLock;
  std::mutex m_ReceiversLock;
  std::vector<THIDReceiver*> m_OnReceiveEvents;
  // Held for all reports of one text, and while the device handle is closed.
  std::mutex m_WriteLock;
  mutable std::mutex m_UIDLock;
  QString m_UID;
};

// Created by CreateHIDConnection at program start, destroyed at exit.
extern THIDConnection* g_HIDConnection;
void CreateHIDConnection();
void DestroyHIDConnection();
