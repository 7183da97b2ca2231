/*
 * Holds process-wide link hooks; each Hook function calls its hook when set, otherwise falls back:
 * connected when ChooseLink returns a link, USB mode and window visible true.
 */
#include "link/LinkHooks.h"

#include "link/DataTransfer.h"

namespace {
TLinkHooks g_Hooks;
}  // namespace

TLinkHooks& LinkHooks() { return g_Hooks; }

// Restores every hook to unset, so the fallbacks apply again.
void ResetLinkHooks() { g_Hooks = TLinkHooks(); }

bool HookIsConnected() { return g_Hooks.IsConnected ? g_Hooks.IsConnected() : ChooseLink() != nullptr; }

void HookAllowEmptyTables() {
  if (g_Hooks.AllowEmptyTables) g_Hooks.AllowEmptyTables();
}

bool HookIsUSBMode() { return g_Hooks.IsUSBMode ? g_Hooks.IsUSBMode() : true; }

bool HookIsMainWindowVisible() { return g_Hooks.IsMainWindowVisible ? g_Hooks.IsMainWindowVisible() : true; }
