/*
 * Keeps one process-wide pointer to the settings in use; it starts at a static headless instance,
 * so LinkSettings() always has an object to return.
 */
#include "link/LinkSettings.h"

#include "link/DataTransfer.h"

namespace {
THeadlessLinkSettings g_Headless;
TLinkSettings* g_Current = &g_Headless;
}  // namespace

bool THeadlessLinkSettings::IsConnected() const { return ChooseLink() != nullptr; }

TLinkSettings& LinkSettings() { return *g_Current; }

void SetLinkSettings(TLinkSettings* _Settings) { g_Current = _Settings ? _Settings : &g_Headless; }

void RemoveLinkSettings(const TLinkSettings* _Settings) {
  // Only the installed object can remove itself, so an older owner cannot displace newer settings.
  if (g_Current == _Settings) g_Current = &g_Headless;
}
