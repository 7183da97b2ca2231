#pragma once
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// One found HID device.
struct THIDDeviceInfo {
  QString SymLink;  // device path
  uint16_t VID = 0;
  uint16_t PID = 0;
  uint16_t VersionNumber = 0;
  QString ManufacturerString;
  QString ProductString;
  QString SerialNumberString;
  uint16_t OutputReportLength = 11;  // 11 when the capabilities cannot be read
};
using THIDDeviceList = std::vector<THIDDeviceInfo>;

// Size of every report on the wire: report ID 0 and 64 bytes.
inline constexpr int HIDReportSize = 65;
// System error code meaning "the device is no longer connected".
inline constexpr uint32_t HIDErrorDeviceNotConnected = 1167;

// An open device. Read and Write may be called from different threads at once.
class THIDHandle {
public:
  virtual ~THIDHandle() = default;
  // Reads one 65-byte report (byte 0 the report ID). Returns 1 when a report was read,
  // 0 when none came within _TimeoutMs, -1 on failure with _ErrorCode set
  // (HIDErrorDeviceNotConnected when the device went away).
  virtual int Read(uint8_t* _Report, int _TimeoutMs, uint32_t& _ErrorCode) = 0;
  // Writes one 65-byte report; true only when all of it was written.
  virtual bool Write(const uint8_t* _Report, uint32_t& _ErrorCode) = 0;
};

// Where devices come from: the operating system (hidapi) or the module emulator.
class THIDBackend {
public:
  virtual ~THIDBackend() = default;
  // Present devices with this vendor and product ID; 0/0 lists every HID device.
  virtual THIDDeviceList Enumerate(uint16_t _VID, uint16_t _PID) = 0;
  // Opens a device by path; null when it cannot be opened.
  virtual std::unique_ptr<THIDHandle> Open(const QString& _SymLink) = 0;
};

// The backend in use: hidapi unless a test or the emulator installed another (not owned).
THIDBackend& HIDBackend();
void SetHIDBackend(THIDBackend* _Backend);
