#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// The hidraw device nodes of the system as the kernel lists them, with whether this
// process may open them. hidapi alone cannot tell "no module" from "a module this user
// may not open"; the nodes can.
struct THidrawNode {
  QString DevicePath;   // "/dev/hidraw3"
  uint16_t VID = 0;
  uint16_t PID = 0;
  bool CanOpen = false;  // read and write allowed for this process
  QString Permissions;   // mode, owner and group as ls shows them: "crw------- root root"
};
using THidrawNodeList = std::vector<THidrawNode>;

// Where the nodes come from: sysfs and /dev, or a test's list.
class THidrawNodeSource {
public:
  virtual ~THidrawNodeSource() = default;
  // Every hidraw node of a device with this vendor and product ID.
  virtual THidrawNodeList ModuleNodes(uint16_t _VID, uint16_t _PID) = 0;
  // Whether a udev rule for the module is installed (a file named _RuleName in one of the
  // udev rules folders).
  virtual bool RuleInstalled(const QString& _RuleName) = 0;
};

// The vendor and product ID of a hidraw device's uevent text ("HID_ID=0003:000004D8:
// 00000054"); false when the text has no well-formed HID_ID line.
bool ParseHidId(const QByteArray& _Uevent, uint16_t& _VID, uint16_t& _PID);

// The real nodes: <_SysClass>/hidrawN/device/uevent for the IDs, <_DevFolder>/hidrawN for
// the node itself. The folders are parameters so a test can lay out a tree of its own.
class TSysfsHidrawNodes : public THidrawNodeSource {
public:
  TSysfsHidrawNodes(QString _SysClass = QStringLiteral("/sys/class/hidraw"),
                    QString _DevFolder = QStringLiteral("/dev"),
                    QStringList _RuleFolders = {QStringLiteral("/etc/udev/rules.d"),
                                                QStringLiteral("/run/udev/rules.d"),
                                                QStringLiteral("/usr/lib/udev/rules.d"),
                                                QStringLiteral("/lib/udev/rules.d")});
  THidrawNodeList ModuleNodes(uint16_t _VID, uint16_t _PID) override;
  bool RuleInstalled(const QString& _RuleName) override;

private:
  QString m_SysClass;
  QString m_DevFolder;
  QStringList m_RuleFolders;
};

// The source in use: sysfs unless a test installed another (not owned).
THidrawNodeSource& HidrawNodes();
void SetHidrawNodes(THidrawNodeSource* _Source);
