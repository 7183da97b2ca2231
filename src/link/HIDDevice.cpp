/*
 * Selects the backend: one installed through SetHIDBackend, otherwise a hidapi backend built on
 * first use and kept for the program's life.
 */
#include "link/HIDDevice.h"

#include <atomic>

#include "link/HIDApiBackend.h"

namespace {
std::atomic<THIDBackend*> g_Installed{nullptr};
}  // namespace

THIDBackend& HIDBackend() {
  if (THIDBackend* l_Backend = g_Installed.load()) return *l_Backend;
  static THIDApiBackend l_HIDApi;
  return l_HIDApi;
}

void SetHIDBackend(THIDBackend* _Backend) { g_Installed = _Backend; }
