#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTcpSocket>

#include "base/IniFile.h"
#include "base/ProgramPaths.h"
#include "ctl/CtlCommand.h"
#include "link/DeviceAccess.h"

namespace {

// The desktop program whose folders and settings are looked at.
constexpr const char* c_ProgramName = "VarnokPro";
// Long enough for a relay on the Internet, short enough for a prompt answer.
constexpr int c_RelayTimeoutMs = 3000;
constexpr int c_MaxPort = 65535;

QString Presence(const QString& _Path) {
  return _Path + (QFileInfo::exists(_Path) ? QString() : QStringLiteral(" (not there yet)"));
}

// Prints the module's USB device nodes; returns the remedy when access is missing.
QString CheckUsb() {
  const TDeviceAccessDiagnosis l_Diagnosis = DiagnoseDeviceAccess(HidrawNodes());
  if (l_Diagnosis.Nodes.empty()) PrintLine(QStringLiteral("usb: no module plugged in (vendor 04d8, product 0054)"));
  for (const THidrawNode& l_Node : l_Diagnosis.Nodes)
    PrintLine(QStringLiteral("usb: %1 %2 %3")
                  .arg(l_Node.DevicePath, l_Node.Permissions,
                       l_Node.CanOpen ? QStringLiteral("(this user may open it)") : QStringLiteral("(no permission)")));
  PrintLine(QStringLiteral("udev rule %1: %2")
                .arg(QString::fromLatin1(VarnokUdevRuleName),
                     l_Diagnosis.RuleInstalled ? QStringLiteral("installed") : QStringLiteral("not installed")));
  return l_Diagnosis.Remedy;
}

// Prints whether the relay server of the settings file answers; false when it does not.
bool CheckRelay(const QString& _SettingsFile) {
  const TIniFile l_Settings(_SettingsFile);
  const QString l_Address = l_Settings.ReadString(QStringLiteral("Connection"), QStringLiteral("Address"), QString());
  const int l_Port = l_Settings.ReadInteger(QStringLiteral("Connection"), QStringLiteral("Port"), 0);
  if (l_Address.isEmpty() || l_Port <= 0 || l_Port > c_MaxPort) {
    PrintLine(QStringLiteral("relay: no server in the settings file"));
    return true;
  }
  QTcpSocket l_Socket;
  l_Socket.connectToHost(l_Address, static_cast<quint16>(l_Port));
  const bool l_Reached = l_Socket.waitForConnected(c_RelayTimeoutMs);
  PrintLine(QStringLiteral("relay: %1:%2 %3")
                .arg(l_Address)
                .arg(l_Port)
                .arg(l_Reached ? QStringLiteral("reachable") : QStringLiteral("not reachable (") + l_Socket.errorString() + ")"));
  return l_Reached;
}

// What stands between this computer and a module. Exit status 0 when nothing was found
// wrong, 1 otherwise; each problem is printed with its remedy.
int RunDoctor(const QStringList& _Args) {
  if (!_Args.isEmpty()) return PrintError(QStringLiteral("doctor takes no arguments"));
  // The desktop program's folders: its name decides the config and data folders.
  const QString l_OwnName = QCoreApplication::applicationName();
  QCoreApplication::setApplicationName(QString::fromLatin1(c_ProgramName));
  const TProgramPaths::TPlaces l_Places = TProgramPaths::Current();
  QCoreApplication::setApplicationName(l_OwnName);
  const QString l_SettingsFile =
      QDir(l_Places.Config).filePath(TProgramPaths::SettingsFileName(QString::fromLatin1(c_ProgramName)));

  const QString l_Remedy = CheckUsb();
  const bool l_RelayOk = CheckRelay(l_SettingsFile);
  PrintLine(QStringLiteral("settings file: ") + Presence(l_SettingsFile));
  PrintLine(QStringLiteral("logs: ") + Presence(QDir(l_Places.Data).filePath(QStringLiteral("Logs"))));
  PrintLine(QStringLiteral("shipped files: ") + Presence(l_Places.Resources));

  if (!l_Remedy.isEmpty())
    PrintLine(QStringLiteral("fix usb: run\n  %1\nthen unplug and re-plug the module").arg(l_Remedy));
  if (!l_RelayOk)
    PrintLine(QStringLiteral("fix relay: check the server address and port on the connection page, and this computer's Internet access"));
  return l_Remedy.isEmpty() && l_RelayOk ? ceSuccess : ceRefused;
}

}  // namespace

std::vector<TCtlCommand> DoctorCommands() {
  return {{"doctor", "doctor                USB access, udev rule, relay server, folders, remedies", RunDoctor}};
}
