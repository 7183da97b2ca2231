/*
 * Entry point of the command-line tool. It looks at the raw arguments to choose the application
 * type: a GUI application on the offscreen platform when the command needs one, a core application
 * otherwise. It then takes the arguments again from that application and looks up the first one
 * among the commands of every group. Help and version are answered before that lookup. An unknown
 * name prints an error and exits with the usage status.
 */
#include <QCoreApplication>
#include <QGuiApplication>
#include <memory>
#include <QTextStream>

#include "base/Version.h"
#include "ctl/CtlCommand.h"

// Writes the text as UTF-8 bytes straight to stdout, followed by a newline.
void PrintLine(const QString& _Text) {
  const QByteArray l_Bytes = _Text.toUtf8();
  std::fwrite(l_Bytes.constData(), 1, l_Bytes.size(), stdout);
  std::fputc('\n', stdout);
}

// Adds the tool's name in front, writes to stderr and returns ceUsage, so a caller can return the
// result as the exit status.
int PrintError(const QString& _Text) {
  const QByteArray l_Bytes = ("varnokctl: " + _Text).toUtf8();
  std::fwrite(l_Bytes.constData(), 1, l_Bytes.size(), stderr);
  std::fputc('\n', stderr);
  return ceUsage;
}

namespace {
// Joins the commands of all groups in the listed order. main stops at the first name that matches,
// so a command in an earlier group hides a command with the same name in a later one.
std::vector<TCtlCommand> AllCommands() {
  std::vector<TCtlCommand> l_All;
  for (auto l_Group : {DiagnosticCommands, FrameCommands, CheckCommands, QRCommands, UsbCommands, RelayCommands, DoctorCommands}) {
    auto l_Commands = l_Group();
    l_All.insert(l_All.end(), l_Commands.begin(), l_Commands.end());
  }
  return l_All;
}

void PrintHelp(const std::vector<TCtlCommand>& _Commands) {
  PrintLine("Usage: varnokctl COMMAND [ARGUMENTS]");
  PrintLine("Command-line companion of Varnok Pro for the Varnok GSM gate-control module.");
  PrintLine("");
  PrintLine("Commands:");
  for (const TCtlCommand& l_Command : _Commands) PrintLine(QStringLiteral("  ") + l_Command.Usage);
  PrintLine("  --version");
  PrintLine("  --help");
  PrintLine("");
  PrintLine("Results go to standard output, one per line; errors to standard error.");
  PrintLine("Exit status: 0 success, 1 invalid or refused, 2 bad usage or failure.");
}
}  // namespace

int main(int argc, char** argv) {
  QStringList l_Args;
  // These arguments are decoded only to choose the application type; they are read again once the
  // application exists.
  for (int i = 1; i < argc; ++i) l_Args << QString::fromLocal8Bit(argv[i]);
  std::unique_ptr<QCoreApplication> l_App;
  if (NeedsGuiApplication(l_Args)) {
    // Reports measure text with fonts, but never show a window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    l_App = std::make_unique<QGuiApplication>(argc, argv);
  } else {
    l_App = std::make_unique<QCoreApplication>(argc, argv);
  }
  // Taken again from the application, which has parsed argv by now; mid(1) drops the program name.
  l_Args = QCoreApplication::arguments().mid(1);
  const std::vector<TCtlCommand> l_Commands = AllCommands();
  // With no command the help is printed, but the exit status is ceUsage, unlike an explicit
  // --help.
  if (l_Args.isEmpty()) {
    PrintHelp(l_Commands);
    return ceUsage;
  }
  QString l_Name = l_Args.takeFirst();
  // "--relay=HOST:PORT" is the relay command with its address.
  if (l_Name.startsWith("--relay=")) {
    // "--relay=HOST:PORT" becomes the name "--relay" with "HOST:PORT" as its first argument; 8 is
    // the length of "--relay=".
    l_Args.prepend(l_Name.mid(8));
    l_Name = "--relay";
  }
  if (l_Name == "--help" || l_Name == "-h" || l_Name == "help") {
    PrintHelp(l_Commands);
    return ceSuccess;
  }
  if (l_Name == "--version") {
    PrintLine(QStringLiteral("varnokctl ") + VARNOK_VERSION);
    return ceSuccess;
  }
  // The match is by exact name, and the command's Run result becomes the process exit status.
  for (const TCtlCommand& l_Command : l_Commands)
    if (l_Name == QLatin1String(l_Command.Name)) return l_Command.Run(l_Args);
  return PrintError("unknown command \"" + l_Name + "\"; see varnokctl --help");
}
