#pragma once
#include <QString>
#include <QStringList>

#include "link/HidrawNodes.h"

// Whether the module's USB device may be opened by this user, and the one command that
// gives access when it may not.

// The rule file beside the program's sources and in the package.
inline constexpr const char* VarnokUdevRuleName = "70-varnok.rules";
// Its one line: the logged-in user gets access to the module's hidraw nodes.
inline constexpr const char* VarnokUdevRule =
    "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"04d8\", ATTRS{idProduct}==\"0054\", TAG+=\"uaccess\"";

enum TDeviceAccessState {
  dasNoModule,      // no hidraw node of the module
  dasAccessible,    // at least one of its nodes may be opened
  dasNoPermission,  // the module is there, but none of its nodes may be opened
};

struct TDeviceAccessDiagnosis {
  TDeviceAccessState State = dasNoModule;
  THidrawNodeList Nodes;  // the module's nodes
  bool RuleInstalled = false;
  QString Remedy;  // the command that fixes dasNoPermission; empty otherwise
};

TDeviceAccessDiagnosis DiagnoseDeviceAccess(THidrawNodeSource& _Source);

// The shell command that installs the rule when it is missing, reloads the rules and
// applies them to the devices present. Re-plugging the module is still needed where the
// rule is applied only to a new device.
QString DeviceAccessRemedy(bool _RuleInstalled);
