/*
 * Turns a diagnosis of the hidraw device nodes into a warning text, and shows that warning once
 * for each stretch without permission. Check clears the flag whenever the state is anything but no
 * permission, so the next loss of access warns again.
 */
#include "transfer/DeviceAccessNotice.h"

#include "base/UserInterface.h"
#include "model/TextBuffer.h"

QString DeviceAccessMessage(const TDeviceAccessDiagnosis& _Diagnosis) {
  QStringList l_Nodes;
  // Each node shows as its path, with ": " and its permissions added only when the permissions are
  // known.
  for (const THidrawNode& l_Node : _Diagnosis.Nodes)
    l_Nodes << (l_Node.Permissions.isEmpty() ? l_Node.DevicePath : l_Node.DevicePath + QStringLiteral(": ") + l_Node.Permissions);
  return FillPlaceholders(TextBuffer().Text(QStringLiteral("pnlUSBNoPermission")),
                          {l_Nodes.join(QStringLiteral(", ")), _Diagnosis.Remedy});
}

void TDeviceAccessNotice::Check() {
  const TDeviceAccessDiagnosis l_Diagnosis = DiagnoseDeviceAccess(HidrawNodes());
  if (l_Diagnosis.State != dasNoPermission) {
    m_Told = false;
    return;
  }
  if (m_Told) return;
  m_Told = true;
  UserInterface().ShowMessage(mtWarning, DeviceAccessMessage(l_Diagnosis));
}
