#pragma once
#include <QString>

#include "link/DeviceAccess.h"

// The plain-words message of a module that is plugged in but may not be opened, with the
// command that fixes it (the text "pnlUSBNoPermission").
QString DeviceAccessMessage(const TDeviceAccessDiagnosis& _Diagnosis);

// Tells the user once each time the module turns up without access, instead of leaving
// the USB connection looking as if no module were there. Checked by the connection
// controller while the USB connection is closed; lives on the user-interface thread.
class TDeviceAccessNotice {
public:
  void Check();

private:
  bool m_Told = false;
};
