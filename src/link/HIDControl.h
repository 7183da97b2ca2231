#pragma once
#include <memory>

#include "link/HIDDevice.h"
#include "link/HIDFrame.h"

// The device functions the connection uses, over the backend in use (hidapi or the
// emulator). One handle serves reads and writes; Read and Write may run in different
// threads, but the handle is opened and closed only while neither runs.
class THIDControl {
public:
  // Present devices with this vendor and product ID (0/0: every HID device).
  bool ScanForHIDdevices(THIDDeviceList& _DeviceList, uint16_t _VID, uint16_t _PID);
  // Fills _Info for one device path; false (and _Info empty) when it is not present.
  bool GetHIDDeviceInfo(uint16_t _VID, uint16_t _PID, THIDDeviceInfo& _Info, const QString& _DevicePath);
  bool OpendHID(const THIDDeviceInfo& _Info);
  void CloseHID();
  bool IsOpened() const { return m_Handle != nullptr; }
  // One report into _Buffer (65 bytes): 1 read, 0 nothing within _TimeoutMs, -1 failed.
  int ReadHID(uint8_t* _Buffer, int _TimeoutMs, uint32_t& _ErrorCode);
  // One report; byte 0 is sent as report ID 0.
  bool WriteHID(const THIDReport& _Report, uint32_t& _ErrorCode);

private:
  std::unique_ptr<THIDHandle> m_Handle;
};
