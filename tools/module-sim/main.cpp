// module-sim: the module emulator as a program. Loads a seed, runs requests, saves.
#include <QCoreApplication>
#include <QStringList>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>

#include "module-sim/ModuleSim.h"
#include "module-sim/RelayServer.h"

namespace {
void Print(FILE* _Stream, const QString& _Text) {
  const QByteArray l_Bytes = _Text.toUtf8();
  std::fwrite(l_Bytes.constData(), 1, l_Bytes.size(), _Stream);
  std::fputc('\n', _Stream);
}

void PrintHelp() {
  Print(stdout, QStringLiteral(
                    "Usage: module-sim [--json FILE] [--exec REQUEST]... [--save FILE]\n"
                    "Emulates one Varnok GSM gate-control module.\n"
                    "\n"
                    "  --json FILE      load tables and settings from FILE (format: README.md)\n"
                    "  --exec REQUEST   run one request, e.g. \"PROP => GATE:UID?\", and print the reply\n"
                    "  --save FILE      write tables and settings to FILE after the requests\n"
                    "  --relay-port N   then serve the module through a relay server on 127.0.0.1:N\n"
                    "                   (accounts from the file's \"relay\" section) until interrupted\n"
                    "  --help           show this text\n"
                    "\n"
                    "Exit status: 0 success, 1 a request was refused, 2 bad usage or file error."));
}

// Shows the reply's CR and LF as the two-character escapes \r and \n, so a multi-line reply prints
// on one line.
QString Visible(const QByteArray& _Reply) {
  return QString::fromUtf8(_Reply).replace(QLatin1String("\r"), QLatin1String("\\r")).replace(QLatin1String("\n"), QLatin1String("\\n"));
}

std::atomic<bool> g_Interrupted{false};

// Serves the module through the relay emulator until SIGINT or SIGTERM.
int ServeRelay(TModuleSim& _Module, quint16 _Port) {
  TRelayServer l_Server;
  const QJsonObject l_Relay = _Module.Section(QStringLiteral("relay"));
  QString l_Error;
  if (!l_Server.LoadJson(l_Relay, &l_Error)) {
    Print(stderr, "module-sim: " + l_Error);
    return 2;
  }
  // The device name defaults to the module's UID when the relay section has no "device" string.
  const QString l_Device = l_Relay.value(QStringLiteral("device")).toString(_Module.UID());
  // The module lives on main's stack, and the no-op deleter keeps the server's shared pointer from
  // deleting it.
  l_Server.AddModule(l_Device, std::shared_ptr<TModuleSim>(&_Module, [](TModuleSim*) {}));
  if (!l_Server.Start(_Port, &l_Error)) {
    Print(stderr, "module-sim: relay port " + QString::number(_Port) + ": " + l_Error);
    return 2;
  }
  // Prints the port the server reports rather than the requested one, and flushes so a reader of
  // the pipe sees the line before the wait.
  Print(stdout, QStringLiteral("relay listening on 127.0.0.1:%1, module %2").arg(l_Server.Port()).arg(l_Device));
  std::fflush(stdout);
  // The handlers only set the flag. The loop below polls it every 100 ms, then stops the server.
  std::signal(SIGINT, [](int) { g_Interrupted = true; });
  std::signal(SIGTERM, [](int) { g_Interrupted = true; });
  while (!g_Interrupted) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  l_Server.Stop();
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication l_App(argc, argv);
  const QStringList l_Args = l_App.arguments().mid(1);
  TModuleSim l_Module;
  QString l_SavePath;
  int l_RelayPort = -1;
  int l_Result = 0;
  // Arguments act in order. A --json after an --exec loads only after that request has run, and
  // --help exits at once even after earlier requests.
  for (int i = 0; i < l_Args.size(); ++i) {
    const QString& l_Arg = l_Args[i];
    // An option given as the last argument has no value and falls through to the error branch, so
    // "--json" alone exits with 2.
    const bool l_HasValue = i + 1 < l_Args.size();
    if (l_Arg == QLatin1String("--help")) {
      PrintHelp();
      return 0;
    } else if (l_Arg == QLatin1String("--json") && l_HasValue) {
      QString l_Error;
      if (!l_Module.LoadJson(l_Args[++i], &l_Error)) {
        Print(stderr, "module-sim: " + l_Error);
        return 2;
      }
    } else if (l_Arg == QLatin1String("--exec") && l_HasValue) {
      const QByteArray l_Reply = l_Module.Execute(l_Args[++i] + "\r\n");
      Print(stdout, Visible(l_Reply));
      // A refused request sets exit status 1, but the remaining arguments still run.
      if (l_Reply.contains("\r\nERROR")) l_Result = 1;
    } else if (l_Arg == QLatin1String("--save") && l_HasValue) {
      l_SavePath = l_Args[++i];
    } else if (l_Arg == QLatin1String("--relay-port") && l_HasValue) {
      bool l_Ok = false;
      l_RelayPort = l_Args[++i].toInt(&l_Ok);
      // Rejects non-numbers and values outside 0..65535, so the cast at the serve call cannot
      // truncate.
      if (!l_Ok || l_RelayPort < 0 || l_RelayPort > 65535) {
        Print(stderr, "module-sim: bad relay port " + l_Args[i]);
        return 2;
      }
    } else {
      Print(stderr, "module-sim: unknown or incomplete argument " + l_Arg);
      PrintHelp();
      return 2;
    }
  }
  // Serving comes before saving, so the file gets the module's state after the relay has stopped.
  // A serve error exits with 2 and skips the save.
  if (l_RelayPort >= 0 && ServeRelay(l_Module, static_cast<quint16>(l_RelayPort)) != 0) return 2;
  if (!l_SavePath.isEmpty()) {
    QString l_Error;
    if (!l_Module.SaveJson(l_SavePath, &l_Error)) {
      Print(stderr, "module-sim: " + l_Error);
      return 2;
    }
  }
  return l_Result;
}
