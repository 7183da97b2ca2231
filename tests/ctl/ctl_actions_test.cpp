#include <QDeadlineTimer>
#include <QJsonObject>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "CtlUsbFixture.h"

// delete and empty against the emulated module over USB: the program's deletion path,
// and the confirmation they ask for.
namespace {
constexpr int c_RunLimitMs = 90000;
constexpr int c_PollMs = 100;

using TKey = TSimRecord;

// One run of varnokctl with standard input and standard error on a pseudo-terminal: what
// it wrote there (the question, the progress bar, the echo of _Typed) and how it ended.
struct TTerminalRun {
  int ExitCode = -1;
  QByteArray Terminal;
};

TTerminalRun RunOnTerminal(const QStringList& _Args, const QByteArray& _Typed) {
  TTerminalRun l_Run;
  const int l_Master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (l_Master < 0 || ::grantpt(l_Master) != 0 || ::unlockpt(l_Master) != 0) return l_Run;
  const QByteArray l_Slave = ::ptsname(l_Master);
  QProcess l_Process;
  l_Process.setChildProcessModifier([l_Slave] {
    const int l_Terminal = ::open(l_Slave.constData(), O_RDWR | O_NOCTTY);
    ::dup2(l_Terminal, STDIN_FILENO);
    ::dup2(l_Terminal, STDERR_FILENO);
    ::close(l_Terminal);
  });
  l_Process.start(QStringLiteral(VARNOKCTL_PATH), _Args);
  if (!l_Process.waitForStarted()) {
    ::close(l_Master);
    return l_Run;
  }
  // The line waits in the terminal until the program reads it.
  if (::write(l_Master, _Typed.constData(), static_cast<size_t>(_Typed.size())) != _Typed.size()) return l_Run;
  // Everything it writes, until the terminal is closed by its end (EIO).
  const QDeadlineTimer l_Deadline(c_RunLimitMs);
  while (!l_Deadline.hasExpired()) {
    pollfd l_Poll{l_Master, POLLIN, 0};
    if (::poll(&l_Poll, 1, c_PollMs) <= 0) continue;
    char l_Buffer[4096];
    const ssize_t l_Read = ::read(l_Master, l_Buffer, sizeof l_Buffer);
    if (l_Read <= 0 && errno != EINTR) break;
    if (l_Read > 0) l_Run.Terminal.append(l_Buffer, l_Read);
  }
  ::close(l_Master);
  if (l_Process.waitForFinished(c_RunLimitMs) && l_Process.exitStatus() == QProcess::NormalExit)
    l_Run.ExitCode = l_Process.exitCode();
  return l_Run;
}
}  // namespace

TEST_F(TCtlUsbTest, DeleteWithYesRemovesTheNamedRecord) {
  {
    auto l_Module = Module();
    ASSERT_EQ(l_Module->AddRecord("SCHEMAS", {{"name", "Nyári"}}), seNone);  // no user names it
    SaveModule(*l_Module);
  }
  struct TCase {
    QStringList Command;
    const char* Table;
    TKey Key;
  };
  const TCase l_Cases[] = {
      {{"delete", "--yes", "USER", "Nagy Péter"}, "USER", {{"name", "Nagy Péter"}}},
      {{"delete", "APPIDS", "Kovács Éva", "a9f3c2e1-0002", "--yes"},
       "APPIDS",
       {{"uname", "Kovács Éva"}, {"appid", "a9f3c2e1-0002"}}},
      {{"delete", "--yes", "SCHEMAS", "Nyári"}, "SCHEMAS", {{"name", "Nyári"}}},
      {{"delete", "--yes", "FSCH", "Reggeli nyitás"}, "FSCH", {{"name", "Reggeli nyitás"}}},
      {{"delete", "--yes", "HOL", "2026.12.25"}, "HOL", {{"date", "2026.12.25"}}},
  };
  for (const TCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Command.join(' ').toStdString());
    const int l_Before = Module()->RecordCount(l_Case.Table);
    ASSERT_FALSE(Module()->FindRecord(l_Case.Table, l_Case.Key).isEmpty());
    const TProgramRun l_Run = Run(l_Case.Command);
    EXPECT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
    EXPECT_EQ(l_Run.OutLines(), QStringList{"OK"});
    EXPECT_TRUE(l_Run.Err.isEmpty()) << l_Run.Err.toStdString();
    EXPECT_TRUE(Module()->FindRecord(l_Case.Table, l_Case.Key).isEmpty());
    EXPECT_EQ(Module()->RecordCount(l_Case.Table), l_Before - 1);
  }
}

TEST_F(TCtlUsbTest, EmptyWithYesDeletesEveryRecordOfTheTable) {
  for (const char* l_Table : {"HOL", "USER"}) {
    SCOPED_TRACE(l_Table);
    ASSERT_GT(Module()->RecordCount(l_Table), 0);
    const TProgramRun l_Run = Run({"empty", "--yes", l_Table});
    EXPECT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
    EXPECT_EQ(Module()->RecordCount(l_Table), 0);
  }
}

// Refused before anything is sent (no terminal to ask on, a table whose records are not
// deleted, a name no record can have) or by the module: the module stays as it was.
TEST_F(TCtlUsbTest, DeleteAndEmptyRefusalsLeaveTheModuleAlone) {
  struct TCase {
    QStringList Command;
    int Exit;
    const char* Told;
  };
  const TCase l_Cases[] = {
      {{"delete", "USER", "Nagy Péter"}, 2, "delete: not confirmed; give --yes"},
      {{"empty", "USER"}, 2, "empty: not confirmed; give --yes"},
      {{"delete", "--yes", "LOG", "x"}, 2, "the records of LOG are not deleted; TABLE is one of USER, APPIDS"},
      {{"empty", "--yes", "TRANSL"}, 2, "the records of TRANSL are not deleted"},
      {{"delete", "--yes", "NOSUCH", "x"}, 2, "no table NOSUCH"},
      {{"delete", "--yes", "USER"}, 2, "usage: delete"},
      {{"delete", "--yes", "APPIDS", "a9f3c2e1-0001"}, 2, "usage: delete"},
      {{"delete", "--yes", "USER", QString(41, 'N')}, 1, "longer than 40 characters"},
      {{"delete", "--yes", "USER", "Nagy>Péter"}, 1, "the name may not contain \">\""},
      {{"delete", "--yes", "HOL", "2026.02.30"}, 1, "is not a date yyyy.MM.dd"},
      {{"delete", "--yes", "USER", "Senki"}, 1, "refused by the module (error 6)"},
      // A schema a user names is not deleted.
      {{"delete", "--yes", "SCHEMAS", "Munkaidő"}, 1, "refused by the module (error 11)"},
  };
  const QJsonObject l_Before = Module()->ToJsonObject();
  for (const TCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Command.join(' ').toStdString());
    const TProgramRun l_Run = Run(l_Case.Command);
    EXPECT_EQ(l_Run.ExitCode, l_Case.Exit);
    EXPECT_TRUE(l_Run.Err.contains(QString::fromUtf8(l_Case.Told))) << l_Run.Err.toStdString();
    EXPECT_TRUE(l_Run.Out.isEmpty());
  }
  EXPECT_EQ(Module()->ToJsonObject(), l_Before);
}

// On a terminal the question is asked there; only "y" or "yes" goes on, and the work then
// shows its bar on the terminal.
TEST_F(TCtlUsbTest, OnATerminalDeleteAsksFirst) {
  struct TCase {
    QByteArray Typed;
    bool Deleted;
  };
  const TKey l_Key{{"name", "Szabó Anna"}};
  for (const TCase& l_Case : {TCase{"n\n", false}, TCase{"\n", false}, TCase{"yes\n", true}}) {
    SCOPED_TRACE(l_Case.Typed.toStdString());
    const TTerminalRun l_Run = RunOnTerminal({"--sim", ModuleFile(), "delete", "USER", "Szabó Anna"}, l_Case.Typed);
    EXPECT_EQ(l_Run.ExitCode, l_Case.Deleted ? 0 : 1);
    const QString l_Terminal = QString::fromUtf8(l_Run.Terminal);
    EXPECT_TRUE(l_Terminal.contains("Delete USER \"Szabó Anna\" from the module? [y/N]")) << l_Run.Terminal.toStdString();
    EXPECT_EQ(l_Terminal.contains("[" + QString(30, '#') + "] 1/1"), l_Case.Deleted) << l_Run.Terminal.toStdString();
    EXPECT_EQ(Module()->FindRecord("USER", l_Key).isEmpty(), l_Case.Deleted);
  }
}
