/*
 * Holds the one relay hook set in a function-local static; while the hook is unset, it answers
 * false.
 */
#include "link/RelayHooks.h"

TRelayHooks& RelayHooks() {
  static TRelayHooks l_Hooks;
  return l_Hooks;
}

void ResetRelayHooks() { RelayHooks() = TRelayHooks(); }

bool HookIsMessageBoxVisible() { return RelayHooks().IsMessageBoxVisible && RelayHooks().IsMessageBoxVisible(); }
