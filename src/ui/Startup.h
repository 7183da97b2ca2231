#pragma once

// The desktop program from start to exit, in its fixed order: the device-link objects
// and the program log, the splash window, the main window, the message texts, the data
// module, every dialog, the main window's preparation, the event loop, and the orderly
// shutdown of the device link. Returns the event loop's exit code.
int RunVarnokPro(int& _Argc, char** _Argv);
