#pragma once
#include <QString>

#include "base/CommonTypes.h"

// What the core asks of the main window: the data module while it loads the settings,
// the connection controller on every status tick, the link before it opens a module,
// and the dialogs that put the window aside while they are up. The desktop program's
// main window installs itself; until then, and in tests and varnokctl, the headless one
// answers. Every call comes on the user-interface thread.
class TMainWindowInterface {
public:
  virtual ~TMainWindowInterface() = default;

  // The main window exists and is on screen; the USB connection opens only then.
  virtual bool IsOnScreen() const = 0;
  // The window's caption: the program's name in the reports.
  virtual QString Caption() const = 0;

  // The interaction mode; _AsBase also makes it the mode SetBaseMode returns to.
  virtual void SetMode(TMMode _Mode, bool _AsBase) = 0;
  virtual void SetBaseMode() = 0;
  // Re-applies the enabling that follows the installer settings.
  virtual void SetBackCustomEnableds() = 0;
  // Re-applies the connection page's enabling (mode choice, connect, disconnect).
  virtual void SetConnectionParametersEnableds() = 0;
  // The connection page's picture.
  virtual void SetConnectionStateIcon(TStatusIcon _Icon) = 0;
  // Drops the remembered editor whose value failed validation.
  virtual void ForgetValidationError() = 0;

  // The left help panel and the handle that hides it.
  virtual void SetHelpSplitterVisible(bool _Visible) = 0;
  virtual void SetLeftHelpPanelVisible(bool _Visible) = 0;
};

// A program without a main window: always "on screen" (the link is not held back for a
// window that never comes), no caption, and nothing to switch or show.
class THeadlessMainWindow : public TMainWindowInterface {
public:
  bool IsOnScreen() const override { return true; }
  QString Caption() const override { return {}; }
  void SetMode(TMMode, bool) override {}
  void SetBaseMode() override {}
  void SetBackCustomEnableds() override {}
  void SetConnectionParametersEnableds() override {}
  void SetConnectionStateIcon(TStatusIcon) override {}
  void ForgetValidationError() override {}
  void SetHelpSplitterVisible(bool) override {}
  void SetLeftHelpPanelVisible(bool) override {}
};

// The main window in use; a headless one until the front end installs its own.
TMainWindowInterface& MainWindow();
// Installs _Window (not owned; nullptr restores the built-in headless one).
void SetMainWindow(TMainWindowInterface* _Window);
// Restores the headless one when _Window is the one installed (a window going away).
void RemoveMainWindow(const TMainWindowInterface* _Window);
