/*
 * Backs THIDBackend with hidapi. The constructor initialises the library, Enumerate copies its
 * device list into THIDDeviceInfo records, and Open wraps an opened path in a handle. That handle
 * reads and writes 65-byte reports with report ID 0 in byte 0 and turns hidapi failures into the
 * link's error codes.
 */
#include "link/HIDApiBackend.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <hidapi.h>

namespace {
QString FromWide(const wchar_t* _Text) { return _Text ? QString::fromWCharArray(_Text) : QString(); }

// hidapi reports no error numbers; a device whose node has gone is reported the way
// the rest of the link expects an unplugged module.
uint32_t ReadErrorCode(const QString& _Path) {
  // A vanished node is checked first, so an unplug is reported as HIDErrorDeviceNotConnected
  // whatever errno holds.
  if (!QFileInfo::exists(_Path)) return HIDErrorDeviceNotConnected;
  const int l_Errno = errno;
  if (l_Errno == ENODEV || l_Errno == EIO || l_Errno == ENXIO) return HIDErrorDeviceNotConnected;
  // When errno is zero a fixed fallback code is returned, so a failure never reports code 0.
  return l_Errno ? static_cast<uint32_t>(l_Errno) : 31u;
}

class THIDApiHandle : public THIDHandle {
public:
  THIDApiHandle(hid_device* _Device, const QString& _Path) : m_Device(_Device), m_Path(_Path) {}
  ~THIDApiHandle() override { hid_close(m_Device); }

  int Read(uint8_t* _Report, int _TimeoutMs, uint32_t& _ErrorCode) override {
    // Devices without numbered reports deliver the 64 bytes after the report ID.
    _Report[0] = 0;
    // errno is cleared first so a value left by an earlier call is not taken as this read's cause.
    errno = 0;
    const int l_Read = hid_read_timeout(m_Device, _Report + 1, HIDReportSize - 1, _TimeoutMs);
    if (l_Read < 0) {
      _ErrorCode = ReadErrorCode(m_Path);
      return -1;
    }
    if (l_Read == 0) return 0;
    // A short report is zero-padded so bytes of the previous report left in the buffer do not pass
    // as payload.
    if (l_Read < HIDReportSize - 1) std::memset(_Report + 1 + l_Read, 0, HIDReportSize - 1 - l_Read);
    return 1;
  }

  bool Write(const uint8_t* _Report, uint32_t& _ErrorCode) override {
    uint8_t l_Report[HIDReportSize];
    // The caller's buffer is copied so setting byte 0 does not change it.
    std::memcpy(l_Report, _Report, HIDReportSize);
    l_Report[0] = 0;
    errno = 0;
    const int l_Written = hid_write(m_Device, l_Report, HIDReportSize);
    if (l_Written == HIDReportSize) return true;
    // A short but non-negative write also fails, with the fallback code.
    _ErrorCode = l_Written < 0 ? ReadErrorCode(m_Path) : 31u;
    return false;
  }

private:
  hid_device* m_Device;
  QString m_Path;
};
}  // namespace

THIDApiBackend::THIDApiBackend() { m_Initialised = hid_init() == 0; }

THIDApiBackend::~THIDApiBackend() {
  if (m_Initialised) hid_exit();
}

THIDDeviceList THIDApiBackend::Enumerate(uint16_t _VID, uint16_t _PID) {
  THIDDeviceList l_List;
  // Without a working hid_init the list stays empty and Open returns null.
  if (!m_Initialised) return l_List;
  hid_device_info* l_All = hid_enumerate(_VID, _PID);
  for (hid_device_info* l_Item = l_All; l_Item; l_Item = l_Item->next) {
    THIDDeviceInfo l_Info;
    l_Info.SymLink = QString::fromLocal8Bit(l_Item->path);
    l_Info.VID = l_Item->vendor_id;
    l_Info.PID = l_Item->product_id;
    l_Info.VersionNumber = l_Item->release_number;
    l_Info.ManufacturerString = FromWide(l_Item->manufacturer_string);
    l_Info.ProductString = FromWide(l_Item->product_string);
    l_Info.SerialNumberString = FromWide(l_Item->serial_number);
    // hidapi does not expose the capabilities, so OutputReportLength keeps its fallback.
    l_List.push_back(l_Info);
  }
  // The hidapi list is freed only after every field has been copied out.
  hid_free_enumeration(l_All);
  return l_List;
}

std::unique_ptr<THIDHandle> THIDApiBackend::Open(const QString& _SymLink) {
  if (!m_Initialised) return nullptr;
  hid_device* l_Device = hid_open_path(_SymLink.toLocal8Bit().constData());
  if (!l_Device) return nullptr;
  return std::make_unique<THIDApiHandle>(l_Device, _SymLink);
}
