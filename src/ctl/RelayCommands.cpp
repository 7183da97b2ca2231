#include <QElapsedTimer>
#include <QRegularExpression>
#include <cstdio>
#include <cstring>
#include <memory>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "ctl/CtlCommand.h"
#include "ctl/TerminalProgress.h"
#include "link/DataTransfer.h"
#include "link/ModuleText.h"
#include "link/RelayLine.h"
#include "link/TCPClient.h"
#include "link/TCPSlot.h"
#include "transfer/OperationRunner.h"
#include "transfer/RecordReadOperation.h"

namespace {
constexpr const char* c_RelayUsage =
    "usage: varnokctl --relay HOST:PORT --device ID --user NAME get KEY | set KEY VALUE | count TABLE | "
    "read TABLE [FILTER] | send COMMAND | status";
constexpr int c_LoginWaitMs = 10000;
constexpr int c_StatusWaitMs = 5000;

int RunRelayLine(const QStringList& _Args) {
  if (_Args.size() != 1) return PrintError("usage: varnokctl relay-line TEXT");
  if (_Args[0].toUtf8().size() > 0xFFFF) return PrintError("text longer than 65535 bytes");
  PrintLine(QString::fromLatin1(FrameRelayLine(_Args[0]).toHex().toUpper()));
  return ceSuccess;
}

// The password never comes from the command line: the environment, or the terminal with
// echo off.
bool ReadPassword(QString& _Password) {
  if (qEnvironmentVariableIsSet("VARNOK_PASSWORD")) {
    _Password = qEnvironmentVariable("VARNOK_PASSWORD");
    return true;
  }
  FILE* l_Tty = std::fopen("/dev/tty", "r+");
  if (!l_Tty) return false;
  const int l_Fd = ::fileno(l_Tty);
  termios l_Old{};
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
  if (l_HasTerminal) ::tcsetattr(l_Fd, TCSAFLUSH, &l_Old);
  std::fputs("\n", l_Tty);
  std::fclose(l_Tty);
  _Password = QString::fromLocal8Bit(l_Buffer).remove(QRegularExpression("[\r\n]+$"));
  std::memset(l_Buffer, 0, sizeof(l_Buffer));
  return l_Read;
}

// A failed request: a module or server refusal (an error code came back) or a lost link.
int RequestFailed(const QString& _What, uint32_t _ErrorCode) {
  if (_ErrorCode != 0) {
    PrintError(QStringLiteral("%1 refused by the module (error %2)").arg(_What).arg(_ErrorCode));
    return ceRefused;
  }
  return PrintError(_What + " failed: no reply from the module");
}

// Why the arguments of _Command may not go to the module, naming the key, table or command;
// empty when they may. Checked before connecting, so a refused command sends nothing at
// all. Keys, values and table names may hold none of "<", ">", CR, LF (each would end its
// group or the command); a command text and a filter no line break.
QString UnsafeArgument(const QString& _Command, const QStringList& _Args) {
  struct TCheck {
    qsizetype Index;
    bool LineBreaksOnly;
    const char* What;
  };
  QList<TCheck> l_Checks;
  if (_Command == "get") l_Checks = {{0, false, "the key"}};
  if (_Command == "set") l_Checks = {{0, false, "the key"}, {1, false, "the value"}};
  if (_Command == "count") l_Checks = {{0, false, "the table name"}};
  if (_Command == "read") l_Checks = {{0, false, "the table name"}, {1, true, "the filter"}};
  if (_Command == "send") l_Checks = {{0, true, "the command"}};
  for (const TCheck& l_Check : l_Checks) {
    const QString l_Text = _Args.value(l_Check.Index);
    const TUnsafeCharacter l_Found = l_Check.LineBreaksOnly ? FindLineBreak(l_Text) : FindUnsafeCharacter(l_Text);
    if (l_Found == TUnsafeCharacter::ucNone) continue;
    const QString l_Name = RequestNameOf(_Args.value(0), _Command == "send" ? QStringLiteral(":<") : QStringLiteral("="));
    return QStringLiteral("%1 %2: %3 may not contain \"%4\"; nothing was sent to the module")
        .arg(_Command, l_Name, QString::fromLatin1(l_Check.What), UnsafeCharacterName(l_Found));
  }
  return {};
}

int RunGet(TTCPSlot& _Slot, const QStringList& _Args) {
  if (_Args.size() != 1) return PrintError(c_RelayUsage);
  uint32_t l_Error = 0;
  QString l_Value;
  if (!_Slot.ReadValue(_Args[0], false, l_Error, l_Value)) return RequestFailed("get " + _Args[0], l_Error);
  PrintLine(l_Value);
  return ceSuccess;
}

int RunSet(TTCPSlot& _Slot, const QStringList& _Args) {
  if (_Args.size() != 2) return PrintError(c_RelayUsage);
  uint32_t l_Error = 0;
  if (!_Slot.WriteValue(_Args[0], _Args[1], l_Error, false)) return RequestFailed("set " + _Args[0], l_Error);
  PrintLine("OK");
  return ceSuccess;
}

int RunCount(TTCPSlot& _Slot, const QStringList& _Args) {
  if (_Args.size() != 1) return PrintError(c_RelayUsage);
  uint16_t l_Count = 0;
  if (!_Slot.GetRecordCount(_Args[0], false, l_Count)) {
    PrintError("count " + _Args[0] + " refused or unreadable");
    return ceRefused;
  }
  PrintLine(QString::number(l_Count));
  return ceSuccess;
}

int RunRead(TTCPSlot&, const QStringList& _Args) {
  if (_Args.isEmpty() || _Args.size() > 2) return PrintError(c_RelayUsage);
  TRecordReadOperation l_Read(QStringLiteral("read ") + _Args[0], _Args[0], _Args.value(1),
                              [](const QString& _Record) { PrintLine(_Record); });
  TTerminalProgress l_Progress(stderr, isatty(STDERR_FILENO) != 0);
  const TOperationResult l_Result = OperationRunner().Run(l_Read, l_Progress);
  if (l_Result.Succeeded()) return ceSuccess;
  if (l_Result.Status == TOperationStatus::osModuleError)
    return RequestFailed("read " + _Args[0], l_Result.ModuleError);
  return PrintError("read " + _Args[0] + " stopped: " + l_Result.Text());
}

int RunSend(TTCPSlot& _Slot, const QStringList& _Args) {
  if (_Args.size() != 1) return PrintError(c_RelayUsage);
  uint32_t l_Error = 0;
  if (!_Slot.WriteRecord(_Args[0], QString(), QString(), false, true, l_Error)) return RequestFailed("send", l_Error);
  PrintLine("OK");
  return ceSuccess;
}

int RunStatus(TTCPSlot& _Slot, const QStringList& _Args) {
  if (!_Args.isEmpty()) return PrintError(c_RelayUsage);
  _Slot.GetDeviceStatus();
  static const QRegularExpression l_Group(QStringLiteral("\\{([^{}]*)\\}"));
  QElapsedTimer l_Timer;
  l_Timer.start();
  bool l_Any = false;
  qint64 l_LastAt = 0;
  // Status lines come in a burst: stop a moment after the last one.
  while (l_Timer.elapsed() < c_StatusWaitMs && (!l_Any || l_Timer.elapsed() - l_LastAt < 300)) {
    QString l_Line;
    if (!_Slot.ReadStatus(l_Line)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    l_Any = true;
    l_LastAt = l_Timer.elapsed();
    for (const QRegularExpressionMatch& l_Match : l_Group.globalMatch(l_Line)) PrintLine(l_Match.captured(1));
  }
  return l_Any ? ceSuccess : PrintError("no status report from the module");
}

// The relay client and the Internet slot for one command; torn down in order.
class TRelaySession {
public:
  TRelaySession() {
    g_TCPClient = m_Client.get();
    g_TCPSlot = m_Slot.get();
    g_InternetLink = m_Slot.get();
  }
  ~TRelaySession() {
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

private:
  std::unique_ptr<TTCPClient> m_Client = std::make_unique<TTCPClient>();
  std::unique_ptr<TTCPSlot> m_Slot = std::make_unique<TTCPSlot>();
};

int RunRelay(const QStringList& _Args) {
  QStringList l_Args = _Args;
  if (l_Args.size() < 2) return PrintError(c_RelayUsage);
  const QString l_Address = l_Args.takeFirst();
  const qsizetype l_Colon = l_Address.lastIndexOf(':');
  bool l_PortOk = false;
  const uint l_Port = l_Colon > 0 ? l_Address.mid(l_Colon + 1).toUInt(&l_PortOk) : 0;
  if (!l_PortOk || l_Port == 0 || l_Port > 65535) return PrintError("bad relay address \"" + l_Address + "\"; want HOST:PORT");
  QString l_Device, l_User;
  while (l_Args.size() >= 2 && (l_Args[0] == "--device" || l_Args[0] == "--user")) {
    (l_Args[0] == "--device" ? l_Device : l_User) = l_Args[1];
    l_Args.remove(0, 2);
  }
  if (l_Device.isEmpty() || l_User.isEmpty() || l_Args.isEmpty()) return PrintError(c_RelayUsage);
  const QString l_Command = l_Args.takeFirst();
  using TBody = int (*)(TTCPSlot&, const QStringList&);
  const QMap<QString, TBody> l_Bodies{{"get", RunGet},   {"set", RunSet},   {"count", RunCount},
                                      {"read", RunRead}, {"send", RunSend}, {"status", RunStatus}};
  if (!l_Bodies.contains(l_Command)) return PrintError("unknown relay command \"" + l_Command + "\"; " + c_RelayUsage);
  if (const QString l_Unsafe = UnsafeArgument(l_Command, l_Args); !l_Unsafe.isEmpty()) {
    PrintError(l_Unsafe);
    return ceRefused;
  }
  QString l_Password;
  if (!ReadPassword(l_Password)) return PrintError("no password: set VARNOK_PASSWORD or run on a terminal");

  TRelaySession l_Session;
  TTCPSlot& l_Slot = l_Session.Slot();
  l_Slot.Open(l_Address.left(l_Colon), static_cast<quint16>(l_Port), l_User + ':' + l_Password, l_Device);
  l_Password.fill(QChar(0));
  QElapsedTimer l_Timer;
  l_Timer.start();
  while (!l_Slot.GetIsAuthenticated() && !l_Slot.GetAuthenticationFailed() && l_Timer.elapsed() < c_LoginWaitMs)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (l_Slot.GetAuthenticationFailed()) {
    PrintError(l_Slot.GetCasueOfAuthenticationFailed() == 2 ? QStringLiteral("login refused: no permission for this module")
                                                            : QStringLiteral("login refused: unknown user or wrong password"));
    return ceRefused;
  }
  if (!l_Slot.GetIsAuthenticated()) return PrintError("no connection to the relay at " + l_Address);
  return l_Bodies.value(l_Command)(l_Slot, l_Args);
}
}  // namespace

std::vector<TCtlCommand> RelayCommands() {
  return {
      {"relay-line", "relay-line TEXT       the relay line framing TEXT (hex)", RunRelayLine},
      {"--relay",
       "--relay HOST:PORT --device ID --user NAME get KEY | set KEY VALUE | count TABLE |\n"
       "                        read TABLE [FILTER] | send COMMAND | status\n"
       "                        a module through the relay server (password: VARNOK_PASSWORD or prompt)",
       RunRelay},
  };
}
