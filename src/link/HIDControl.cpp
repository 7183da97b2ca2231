/*
 * Thin layer over the current HIDBackend holding at most one open handle. Read and write report
 * HIDErrorDeviceNotConnected when no handle is open, and ScanForHIDdevices and GetHIDDeviceInfo
 * enumerate afresh on each call.
 */
#include "link/HIDControl.h"

bool THIDControl::ScanForHIDdevices(THIDDeviceList& _DeviceList, uint16_t _VID, uint16_t _PID) {
  _DeviceList = HIDBackend().Enumerate(_VID, _PID);
  return !_DeviceList.empty();
}

bool THIDControl::GetHIDDeviceInfo(uint16_t _VID, uint16_t _PID, THIDDeviceInfo& _Info, const QString& _DevicePath) {
  _Info = THIDDeviceInfo();
  for (const THIDDeviceInfo& l_Device : HIDBackend().Enumerate(_VID, _PID)) {
    if (l_Device.SymLink != _DevicePath) continue;
    _Info = l_Device;
    return true;
  }
  return false;
}

bool THIDControl::OpendHID(const THIDDeviceInfo& _Info) {
  // Any previous handle is released first; a failed open leaves none, so IsOpened is then false.
  CloseHID();
  m_Handle = HIDBackend().Open(_Info.SymLink);
  return m_Handle != nullptr;
}

void THIDControl::CloseHID() { m_Handle.reset(); }

int THIDControl::ReadHID(uint8_t* _Buffer, int _TimeoutMs, uint32_t& _ErrorCode) {
  _ErrorCode = 0;
  if (!m_Handle) {
    _ErrorCode = HIDErrorDeviceNotConnected;
    return -1;
  }
  return m_Handle->Read(_Buffer, _TimeoutMs, _ErrorCode);
}

bool THIDControl::WriteHID(const THIDReport& _Report, uint32_t& _ErrorCode) {
  _ErrorCode = 0;
  if (!m_Handle) {
    _ErrorCode = HIDErrorDeviceNotConnected;
    return false;
  }
  THIDReport l_Report = _Report;
  // Byte 0 of a copy is forced to report ID 0; the caller's report stays unchanged.
  l_Report[0] = 0;
  return m_Handle->Write(l_Report.data(), _ErrorCode);
}
