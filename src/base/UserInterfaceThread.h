#pragma once
#include <functional>

// The user-interface thread owns every table and window; work from a worker reaches it here.

// True on the thread the application runs its windows on.
bool OnUserInterfaceThread();

// Runs _Work on the user-interface thread: at once when called there (or when no
// application exists), otherwise after the events already queued. Never waits for it, so a
// worker that stops cannot deadlock with a pending call. Calls run in the order given.
void RunOnUserInterfaceThread(std::function<void()> _Work);
