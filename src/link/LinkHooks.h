#pragma once
#include <functional>

// What the link asks of the data model and the main window. The link cannot depend on
// either, so the data module installs these at start-up; until then they answer as a
// program without windows would (connection mode USB, window visible, nothing to empty).
struct TLinkHooks {
  // The CONNECTED setting. Headless: a link to a module is open.
  std::function<bool()> IsConnected;
  // Lets the data model empty its tables once the program is no longer connected.
  std::function<void()> AllowEmptyTables;
  // The connection mode setting is USB.
  std::function<bool()> IsUSBMode;
  // The main window exists and is visible; the USB connection opens only then.
  std::function<bool()> IsMainWindowVisible;
};

// The hooks in use; fields left empty take the headless answer.
TLinkHooks& LinkHooks();
// Restores the headless answers (tests).
void ResetLinkHooks();

// Calls through the hooks, falling back to the headless answers.
bool HookIsConnected();
void HookAllowEmptyTables();
bool HookIsUSBMode();
bool HookIsMainWindowVisible();
