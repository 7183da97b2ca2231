#pragma once
#include "link/HIDDevice.h"

// The operating system's HID devices through hidapi (hidraw on Linux).
class THIDApiBackend : public THIDBackend {
public:
  THIDApiBackend();
  ~THIDApiBackend() override;
  THIDDeviceList Enumerate(uint16_t _VID, uint16_t _PID) override;
  std::unique_ptr<THIDHandle> Open(const QString& _SymLink) override;

private:
  bool m_Initialised = false;
};
