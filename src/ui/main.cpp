#include "ui/Startup.h"

// Hands the command line to RunVarnokPro and returns its exit code.
int main(int argc, char** argv) { return RunVarnokPro(argc, argv); }
