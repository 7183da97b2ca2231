/*
 * Offers two commands: one prints the relay line framing of a text as hex, the other runs a module
 * command through the relay server. "--relay" parses HOST:PORT, the device and the user, and
 * prepares the command before asking for a password or connecting. TRelaySession owns the TCP
 * client and slot and publishes them in the globals g_TCPClient, g_TCPSlot and g_InternetLink
 * while it lives. It opens the slot, waits for the login, runs the module command, and tears down
 * in a fixed order when it goes out of scope.
 */
#include <QElapsedTimer>
#include <QRegularExpression>
#include <cstdio>
#include <cstring>
#include <memory>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "ctl/CtlCommand.h"
#include "ctl/ModuleSession.h"
#include "link/DataTransfer.h"
#include "link/RelayLine.h"
#include "link/TCPClient.h"
#include "link/TCPSlot.h"

namespace {
QString RelayUsage() {
  return QStringLiteral("usage: varnokctl --relay HOST:PORT --device ID --user NAME COMMAND, COMMAND one of\n  ") +
         c_ModuleCommandsUsage;
}
// The login gets at most 10 seconds before the command gives up with no connection.
constexpr int c_LoginWaitMs = 10000;

int RunRelayLine(const QStringList& _Args) {
  if (_Args.size() != 1) return PrintError("usage: varnokctl relay-line TEXT");
  // The limit counts UTF-8 bytes, not characters.
  if (_Args[0].toUtf8().size() > 0xFFFF) return PrintError("text longer than 65535 bytes");
  PrintLine(QString::fromLatin1(FrameRelayLine(_Args[0]).toHex().toUpper()));
  return ceSuccess;
}

// The password never comes from the command line: the environment, or the terminal with
// echo off.
bool ReadPassword(QString& _Password) {
  // The variable wins whenever it is set, even when it is empty.
  if (qEnvironmentVariableIsSet("VARNOK_PASSWORD")) {
    _Password = qEnvironmentVariable("VARNOK_PASSWORD");
    return true;
  }
  // Opening /dev/tty directly lets the prompt work while standard input and output are redirected;
  // without a controlling terminal there is no password.
  FILE* l_Tty = std::fopen("/dev/tty", "r+");
  if (!l_Tty) return false;
  const int l_Fd = ::fileno(l_Tty);
  termios l_Old{};
  // When the attributes cannot be read, echo stays on but the prompt is still shown.
  const bool l_HasTerminal = ::tcgetattr(l_Fd, &l_Old) == 0;
  if (l_HasTerminal) {
    termios l_Quiet = l_Old;
    l_Quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(l_Fd, TCSAFLUSH, &l_Quiet);
  }
  std::fputs("Password: ", l_Tty);
  std::fflush(l_Tty);
  char l_Buffer[512] = {};
  const bool l_Read = std::fgets(l_Buffer, sizeof(l_Buffer), l_Tty) != nullptr;
  // TCSAFLUSH restores echo and drops any input not yet read.
  if (l_HasTerminal) ::tcsetattr(l_Fd, TCSAFLUSH, &l_Old);
  // With echo off, the user's Enter showed nothing, so the newline is written here.
  std::fputs("\n", l_Tty);
  std::fclose(l_Tty);
  // fgets keeps at most 511 bytes, and trailing CR and LF are stripped; the buffer is zeroed once
  // copied, and a failed read still leaves _Password empty.
  _Password = QString::fromLocal8Bit(l_Buffer).remove(QRegularExpression("[\r\n]+$"));
  std::memset(l_Buffer, 0, sizeof(l_Buffer));
  return l_Read;
}

// The relay client and the Internet slot for one command; torn down in order.
class TRelaySession : public TModuleSession {
public:
  // The members are created by their initializers before this body runs, so the globals point at
  // live objects.
  explicit TRelaySession(const QString& _Address) : m_Address(_Address) {
    g_TCPClient = m_Client.get();
    g_TCPSlot = m_Slot.get();
    g_InternetLink = m_Slot.get();
  }
  // The slot is closed and unpublished before it is destroyed, and the client is stopped after the
  // slot is gone; m_Client itself is destroyed afterwards with the members.
  ~TRelaySession() override {
    // A request given up on may still wait on the slot.
    FinishWorkers();
    m_Slot->Close();
    g_InternetLink = nullptr;
    g_TCPSlot = nullptr;
    m_Slot.reset();
    m_Client->Stop();
    g_TCPClient = nullptr;
  }
  TTCPSlot& Slot() { return *m_Slot; }

  QString Where() const override { return QStringLiteral("relay ") + m_Address; }
  TRequestLink& Link() override { return *m_Slot; }
  void RequestStatus() override { m_Slot->GetDeviceStatus(); }
  bool TakeStatusItems(QStringList& _Items) override {
    // A status line may hold several brace groups; "{a=1}{b=2}" gives "a=1" and "b=2", while a
    // line without groups still counts as an arrival.
    static const QRegularExpression l_Group(QStringLiteral("\\{([^{}]*)\\}"));
    QString l_Line;
    bool l_Any = false;
    while (m_Slot->ReadStatus(l_Line)) {
      l_Any = true;
      for (const QRegularExpressionMatch& l_Match : l_Group.globalMatch(l_Line)) _Items << l_Match.captured(1);
    }
    return l_Any;
  }

private:
  const QString m_Address;
  std::unique_ptr<TTCPClient> m_Client = std::make_unique<TTCPClient>();
  std::unique_ptr<TTCPSlot> m_Slot = std::make_unique<TTCPSlot>();
};

int RunRelay(const QStringList& _Args) {
  QStringList l_Args = _Args;
  if (l_Args.size() < 2) return PrintError(RelayUsage());
  const QString l_Address = l_Args.takeFirst();
  // The last colon splits the address, so "host:5000" gives host "host" and port 5000; a leading
  // colon (no host) is rejected.
  const qsizetype l_Colon = l_Address.lastIndexOf(':');
  bool l_PortOk = false;
  const uint l_Port = l_Colon > 0 ? l_Address.mid(l_Colon + 1).toUInt(&l_PortOk) : 0;
  if (!l_PortOk || l_Port == 0 || l_Port > 65535) return PrintError("bad relay address \"" + l_Address + "\"; want HOST:PORT");
  QString l_Device, l_User;
  // --device and --user may come in either order before the command; a repeated option keeps its
  // last value, and an option without a value ends the loop.
  while (l_Args.size() >= 2 && (l_Args[0] == "--device" || l_Args[0] == "--user")) {
    (l_Args[0] == "--device" ? l_Device : l_User) = l_Args[1];
    l_Args.remove(0, 2);
  }
  if (l_Device.isEmpty() || l_User.isEmpty() || l_Args.isEmpty()) return PrintError(RelayUsage());
  const QString l_Command = l_Args.takeFirst();
  if (!IsModuleCommand(l_Command)) return PrintError("unknown relay command \"" + l_Command + "\"; " + RelayUsage());
  // Preparing first means a refused command asks for no password and opens no connection.
  if (const int l_Refused = PrepareModuleCommand(l_Command, l_Args); l_Refused != ceSuccess) return l_Refused;
  QString l_Password;
  if (!ReadPassword(l_Password)) return PrintError("no password: set VARNOK_PASSWORD or run on a terminal");

  TRelaySession l_Session(l_Address);
  TTCPSlot& l_Slot = l_Session.Slot();
  l_Slot.Open(l_Address.left(l_Colon), static_cast<quint16>(l_Port), l_User + ':' + l_Password, l_Device);
  // The password copy is overwritten with zeros as soon as Open has taken it.
  l_Password.fill(QChar(0));
  QElapsedTimer l_Timer;
  l_Timer.start();
  // Polls every 20 ms until the login succeeds, fails or runs out of time.
  while (!l_Slot.GetIsAuthenticated() && !l_Slot.GetAuthenticationFailed() && l_Timer.elapsed() < c_LoginWaitMs)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (l_Slot.GetAuthenticationFailed()) {
    // Failure cause 2 is reported as no permission for the module; any other cause as an unknown
    // user or wrong password.
    PrintError(l_Slot.GetCasueOfAuthenticationFailed() == 2 ? QStringLiteral("login refused: no permission for this module")
                                                            : QStringLiteral("login refused: unknown user or wrong password"));
    return ceRefused;
  }
  // A login that neither succeeded nor failed within the wait is reported as no connection.
  if (!l_Slot.GetIsAuthenticated()) return PrintError("no connection to the relay at " + l_Address);
  // The session tears down when this returns, after the command has run.
  return RunModuleCommand(l_Session, l_Command, l_Args);
}
}  // namespace

std::vector<TCtlCommand> RelayCommands() {
  return {
      {"relay-line", "relay-line TEXT       the relay line framing TEXT (hex)", RunRelayLine},
      {"--relay",
       "--relay HOST:PORT --device ID --user NAME COMMAND ...\n"
       "                        a module command (those above from get to empty) through the relay\n"
       "                        server (password: VARNOK_PASSWORD or prompt)",
       RunRelay},
  };
}
