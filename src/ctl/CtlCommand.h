#pragma once
#include <QStringList>
#include <cstdio>
#include <vector>

// Exit statuses of varnokctl.
enum TCtlExit { ceSuccess = 0, ceRefused = 1, ceUsage = 2 };

// One subcommand: its name, a usage line, and the body that gets the arguments after
// the name. Bodies print results to stdout, one per line, and errors to stderr.
struct TCtlCommand {
  const char* Name;
  const char* Usage;
  int (*Run)(const QStringList& _Args);
};

// The command groups; main() lists them all.
std::vector<TCtlCommand> DiagnosticCommands();
std::vector<TCtlCommand> DoctorCommands();
std::vector<TCtlCommand> FrameCommands();
std::vector<TCtlCommand> RelayCommands();
std::vector<TCtlCommand> UsbCommands();
// "qr": the connection data as a QR code picture (QRCommand.cpp).
std::vector<TCtlCommand> QRCommands();
// "check": table files checked without a module (CheckCommand.cpp).
std::vector<TCtlCommand> CheckCommands();

// Whether the command line (without the program name) runs "report", whose text measuring
// needs a GUI application; every other command runs on a core application.
bool NeedsGuiApplication(const QStringList& _Args);
// "report --from BACKUP.zip KIND FILE.pdf [--lang hu|en]": _Args after "--from".
int RunReportFromArchive(const QStringList& _Args);

// Output helpers: UTF-8, one line each.
void PrintLine(const QString& _Text);
int PrintError(const QString& _Text);  // writes "varnokctl: <text>" to stderr, returns ceUsage
