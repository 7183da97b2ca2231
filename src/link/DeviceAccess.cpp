/*
 * Reports whether the current user can open any of the module's hidraw nodes. When the module is
 * present but no node opens, it also builds the shell command that grants access. The node list
 * and the rule check come from the THidrawNodeSource passed in.
 */
#include "link/DeviceAccess.h"

#include "link/HIDConnection.h"

TDeviceAccessDiagnosis DiagnoseDeviceAccess(THidrawNodeSource& _Source) {
  TDeviceAccessDiagnosis l_Diagnosis;
  l_Diagnosis.Nodes = _Source.ModuleNodes(VarnokVID, VarnokPID);
  l_Diagnosis.RuleInstalled = _Source.RuleInstalled(QString::fromLatin1(VarnokUdevRuleName));
  // With no node the state stays dasNoModule and Remedy stays empty.
  if (l_Diagnosis.Nodes.empty()) return l_Diagnosis;
  for (const THidrawNode& l_Node : l_Diagnosis.Nodes) {
    if (l_Node.CanOpen) {
      l_Diagnosis.State = dasAccessible;
      return l_Diagnosis;
    }
  }
  l_Diagnosis.State = dasNoPermission;
  l_Diagnosis.Remedy = DeviceAccessRemedy(l_Diagnosis.RuleInstalled);
  return l_Diagnosis;
}

QString DeviceAccessRemedy(bool _RuleInstalled) {
  const QString l_Reload = QStringLiteral("sudo udevadm control --reload && sudo udevadm trigger");
  // An installed rule only needs reloading and re-triggering; otherwise the rule line is first
  // written into rules.d through sudo tee.
  if (_RuleInstalled) return l_Reload;
  return QStringLiteral("echo '%1' | sudo tee /etc/udev/rules.d/%2 >/dev/null && %3")
      .arg(QString::fromLatin1(VarnokUdevRule), QString::fromLatin1(VarnokUdevRuleName), l_Reload);
}
