/*
 * Keeps the installed main window in one pointer that starts at, and falls back to, a built-in
 * headless window, so it is never null.
 */
#include "base/MainWindowInterface.h"

namespace {
THeadlessMainWindow g_Headless;
TMainWindowInterface* g_Current = &g_Headless;
}  // namespace

TMainWindowInterface& MainWindow() { return *g_Current; }

void SetMainWindow(TMainWindowInterface* _Window) { g_Current = _Window ? _Window : &g_Headless; }

void RemoveMainWindow(const TMainWindowInterface* _Window) {
  if (g_Current == _Window) g_Current = &g_Headless;
}
