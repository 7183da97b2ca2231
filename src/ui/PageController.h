#pragma once
#include <QObject>

class TdmMain;

// What the connection-dependent enabling of the pages depends on, gathered once per
// SetOfflineMode so every page decides from the same facts.
struct TConnectionFacts {
  bool Online = false;                  // CONNECTED
  bool UsbSelected = true;              // "USB" chosen on the connection page
  bool CanWriteDeviceSettings = false;  // the installer settings were read
  bool ModuleHasIp = false;             // the module's status reports an Internet address
};

// One page of the main window beyond the frame: it builds its controls into its sheet
// and owns them. The window tells every page the same events; a page answers those that
// concern it. Controllers are parented to their sheet.
class TPageController : public QObject {
public:
  using QObject::QObject;

  // The data module exists: bind the page's views to its tables.
  virtual void ConnectDataModule(TdmMain& /*_DataModule*/) {}
  // Enables the page's commands by the connection state (the window's SetOfflineMode).
  virtual void ApplyConnection(const TConnectionFacts& /*_Facts*/) {}
  // Re-applies the enabling that follows the module's last status (every status tick).
  virtual void ApplyStatus(const TConnectionFacts& /*_Facts*/) {}
  // Re-applies the enabling that follows other values (the window's SetBackCustomEnableds).
  virtual void ApplyDependencies() {}
  // The page has just become the current one: put the focus where its work starts.
  virtual void Entered() {}
  // The interface language changed: re-apply texts the translation files do not carry.
  virtual void Localize() {}
};
