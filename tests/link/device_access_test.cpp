/*
 * Checks how the link finds the module's hidraw nodes and judges access to them. ParseHidId reads
 * the vendor and product from a uevent text; TSysfsHidrawNodes scans a class folder and a device
 * folder built under a temporary root; DiagnoseDeviceAccess turns a node list and a rule check
 * into a state and a shell remedy. TFakeNodes returns fixed nodes and rule answers so each
 * diagnosis case is fed directly, and the last test compares the embedded rule with the rules file
 * in the source tree.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "link/DeviceAccess.h"
#include "support/TempDir.h"

namespace {

// The expected ids are 0 when parsing fails, since the outputs start at 0.
struct THidIdCase {
  const char* Uevent;
  bool Parsed;
  uint16_t VID;
  uint16_t PID;
};

TEST(HidId, ParsesTheVendorAndProductOfTheHidIdLine) {
  const THidIdCase c_Cases[] = {
      {"DRIVER=hid-generic\nHID_ID=0003:000004D8:00000054\nHID_NAME=Varnok\n", true, 0x04D8, 0x0054},
      {"HID_ID=0003:0000046D:0000C52B", true, 0x046D, 0xC52B},
      {"HID_NAME=x\nHID_PHYS=usb-0000\n", false, 0, 0},
      {"HID_ID=0003:000004D8", false, 0, 0},
      {"HID_ID=0003:0001FFFF:00000054", false, 0, 0},  // beyond 16 bits
      {"HID_ID=0003:zz:00000054", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const THidIdCase& l_Case : c_Cases) {
    uint16_t l_VID = 0;
    uint16_t l_PID = 0;
    EXPECT_EQ(ParseHidId(QByteArray(l_Case.Uevent), l_VID, l_PID), l_Case.Parsed) << l_Case.Uevent;
    EXPECT_EQ(l_VID, l_Case.VID) << l_Case.Uevent;
    EXPECT_EQ(l_PID, l_Case.PID) << l_Case.Uevent;
  }
}

// A failed ASSERT here returns only from this helper; the calling test goes on.
void WriteFile(const QString& _Path, const QByteArray& _Data) {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(_Path).absolutePath()));
  QFile l_File(_Path);
  ASSERT_TRUE(l_File.open(QIODevice::WriteOnly));
  l_File.write(_Data);
}

// A sysfs class folder and a /dev of its own: the module on hidraw2, a mouse on hidraw0,
// a node whose uevent is missing on hidraw5.
TEST(SysfsHidrawNodes, ListsOnlyTheModulesNodesWithTheirAccess) {
  TTempDir l_Root;
  const QString l_Sys = l_Root.File("sys/class/hidraw");
  const QString l_Dev = l_Root.File("dev");
  WriteFile(l_Sys + "/hidraw0/device/uevent", "HID_ID=0003:0000046D:0000C52B\n");
  WriteFile(l_Sys + "/hidraw2/device/uevent", "DRIVER=hid-generic\nHID_ID=0003:000004D8:00000054\n");
  // A device folder with no uevent file in it.
  ASSERT_TRUE(QDir().mkpath(l_Sys + "/hidraw5/device"));
  // Each name gets a device entry, so only the uevent decides which node is the module's.
  for (const char* l_Name : {"hidraw0", "hidraw2", "hidraw5"}) WriteFile(l_Dev + "/" + l_Name, "");
  WriteFile(l_Root.File("rules/70-varnok.rules"), VarnokUdevRule);

  // The first rules folder does not exist; the rule is still found in the second.
  TSysfsHidrawNodes l_Nodes(l_Sys, l_Dev, {l_Root.File("none"), l_Root.File("rules")});
  const THidrawNodeList l_Found = l_Nodes.ModuleNodes(0x04D8, 0x0054);
  ASSERT_EQ(l_Found.size(), 1u);
  EXPECT_EQ(l_Found[0].DevicePath, l_Dev + "/hidraw2");
  // The empty file made by the test is readable and writable by its owner, so the node can be
  // opened.
  EXPECT_TRUE(l_Found[0].CanOpen);
  EXPECT_TRUE(l_Found[0].Permissions.startsWith("-rw")) << l_Found[0].Permissions.toStdString();
  EXPECT_TRUE(l_Nodes.RuleInstalled("70-varnok.rules"));
  EXPECT_FALSE(l_Nodes.RuleInstalled("99-other.rules"));
  // Another product id matches no node.
  EXPECT_TRUE(l_Nodes.ModuleNodes(0x04D8, 0x0055).empty());
}

class TFakeNodes : public THidrawNodeSource {
public:
  THidrawNodeList Nodes;
  bool Rule = false;
  THidrawNodeList ModuleNodes(uint16_t, uint16_t) override { return Nodes; }
  bool RuleInstalled(const QString&) override { return Rule; }
};

// Fixed ids and a permission text; only the path and whether it opens vary.
THidrawNode Node(const char* _Path, bool _CanOpen) {
  return {QString::fromLatin1(_Path), 0x04D8, 0x0054, _CanOpen, QStringLiteral("crw------- root root")};
}

struct TDiagnosisCase {
  const char* Name;
  THidrawNodeList Nodes;
  bool Rule;
  TDeviceAccessState State;
  bool RemedyInstallsRule;
};

TEST(DeviceAccess, TellsAModuleWithoutPermissionFromNoModule) {
  // One openable node is enough for access; nodes that none can open mean no permission, and the
  // remedy installs the rule only when it is not yet installed.
  const TDiagnosisCase c_Cases[] = {
      {"no module", {}, false, dasNoModule, false},
      {"open", {Node("/dev/hidraw1", true)}, false, dasAccessible, false},
      {"one of two open", {Node("/dev/hidraw1", false), Node("/dev/hidraw2", true)}, false, dasAccessible, false},
      {"no rule", {Node("/dev/hidraw1", false)}, false, dasNoPermission, true},
      {"rule not applied", {Node("/dev/hidraw1", false)}, true, dasNoPermission, false},
  };
  for (const TDiagnosisCase& l_Case : c_Cases) {
    TFakeNodes l_Source;
    l_Source.Nodes = l_Case.Nodes;
    l_Source.Rule = l_Case.Rule;
    const TDeviceAccessDiagnosis l_Diagnosis = DiagnoseDeviceAccess(l_Source);
    EXPECT_EQ(l_Diagnosis.State, l_Case.State) << l_Case.Name;
    EXPECT_EQ(l_Diagnosis.Nodes.size(), l_Case.Nodes.size()) << l_Case.Name;
    // Only the no-permission state carries a remedy.
    if (l_Case.State != dasNoPermission) {
      EXPECT_TRUE(l_Diagnosis.Remedy.isEmpty()) << l_Case.Name;
      continue;
    }
    EXPECT_TRUE(l_Diagnosis.Remedy.contains("udevadm control --reload")) << l_Case.Name;
    EXPECT_TRUE(l_Diagnosis.Remedy.contains("udevadm trigger")) << l_Case.Name;
    EXPECT_EQ(l_Diagnosis.Remedy.contains(QString("sudo tee /etc/udev/rules.d/70-varnok.rules")),
              l_Case.RemedyInstallsRule)
        << l_Case.Name;
    EXPECT_EQ(l_Diagnosis.Remedy.contains(VarnokUdevRule), l_Case.RemedyInstallsRule) << l_Case.Name;
  }
}

// The rule the remedy writes is the one shipped with the program.
TEST(DeviceAccess, RemedyWritesTheShippedRule) {
  QFile l_Shipped(VARNOK_SOURCE_DIR "/resources/linux/70-varnok.rules");
  ASSERT_TRUE(l_Shipped.open(QIODevice::ReadOnly));
  QByteArray l_Rule;
  // Keeps the last line that is neither a comment nor blank, trimmed.
  for (const QByteArray& l_Line : l_Shipped.readAll().split('\n'))
    if (!l_Line.startsWith('#') && !l_Line.trimmed().isEmpty()) l_Rule = l_Line.trimmed();
  EXPECT_EQ(l_Rule, QByteArray(VarnokUdevRule));
}

}  // namespace
