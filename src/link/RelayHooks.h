#pragma once
#include <functional>

// What the relay supervisor asks of the windows beyond UserInterface(). The main window
// installs it; until then the answer is headless.
struct TRelayHooks {
  // A message box of the program is on screen (the connecting window waits for it).
  std::function<bool()> IsMessageBoxVisible;
};

TRelayHooks& RelayHooks();
void ResetRelayHooks();

bool HookIsMessageBoxVisible();
