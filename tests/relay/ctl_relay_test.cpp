#include "RelayFixture.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <cstdlib>

#include "module-sim/SimFill.h"
#include "sim/ModuleContent.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

class TCtlRelayTest : public TRelayTest {
protected:
  TProgramRun Run(const QStringList& _Command, const QString& _Password = QStringLiteral("Kapu-2016"),
           const QString& _User = QStringLiteral("admin"), const QString& _TimeZone = {}) {
    QProcessEnvironment l_Environment = QProcessEnvironment::systemEnvironment();
    if (!_TimeZone.isEmpty()) l_Environment.insert("TZ", _TimeZone);
    if (_Password.isNull())
      l_Environment.remove("VARNOK_PASSWORD");
    else
      l_Environment.insert("VARNOK_PASSWORD", _Password);
    // No terminal to prompt on (RunProgram gives no input): a missing password must fail, not hang.
    const QStringList l_Arguments = QStringList{"--relay", QStringLiteral("127.0.0.1:%1").arg(m_Server.Port()), "--device",
                                                g_DeviceId, "--user", _User} +
                                    _Command;
    return RunProgram(QStringLiteral(VARNOKCTL_PATH), l_Arguments, l_Environment);
  }
};
}  // namespace

TEST_F(TCtlRelayTest, ReadsAndWritesAParameter) {
  TProgramRun l_Run = Run({"get", "GATE:UID"});
  EXPECT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
  EXPECT_EQ(l_Run.OutLines(), QStringList{g_DeviceId});
  l_Run = Run({"set", "GATE:EREP.SU", "Hátsó kapu"});
  EXPECT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
  EXPECT_EQ(m_Module->Setting("GATE:EREP.SU"), QStringLiteral("Hátsó kapu"));
  l_Run = Run({"get", "GATE:EREP.SU"});
  EXPECT_EQ(l_Run.OutLines(), QStringList{QStringLiteral("Hátsó kapu")});
}

TEST_F(TCtlRelayTest, CountsAndReadsATableInWindows) {
  TProgramRun l_Run = Run({"count", "USER"});
  EXPECT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
  EXPECT_EQ(l_Run.OutLines(), QStringList{"10"});
  l_Run = Run({"read", "USER"});
  EXPECT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
  EXPECT_EQ(l_Run.OutLines(), m_Module->RecordLines("USER"));
  // Ten records in windows of three: four window requests.
  EXPECT_EQ(ReceivedCount("CMUSER::"), 4);
}

TEST_F(TCtlRelayTest, RowsReadsATableIntoTheProgramsRows) {
  const TProgramRun l_Run = Run({"rows", "USER"});
  EXPECT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
  const QStringList l_Rows = l_Run.OutLines();
  ASSERT_EQ(l_Rows.size(), m_Module->UserCount());
  // The rows name exactly the module's users.
  QStringList l_Names, l_Expected;
  for (const QString& l_Row : l_Rows) l_Names << l_Row.section('"', 3, 3);
  for (const QString& l_Record : m_Module->RecordLines("USER")) l_Expected << l_Record.section('>', 1, 1).mid(1);
  l_Names.sort();
  l_Expected.sort();
  EXPECT_EQ(l_Names, l_Expected);
}

// Replies whose record index does not move forward: the read stops with an error after
// the second window instead of asking for windows without end.
TEST_F(TCtlRelayTest, ReadStopsWhenThePositionDoesNotMoveForward) {
  m_Server.AnswerRequests(QStringLiteral("USER::"), QStringLiteral("CM<5><a>\r\n<6><b>\r\n<0><c>\r\nOK\r\n"));
  const TProgramRun l_Run = Run({"read", "USER"});
  EXPECT_FALSE(l_Run.Crashed);
  EXPECT_EQ(l_Run.ExitCode, 2);
  EXPECT_TRUE(l_Run.Err.contains("does not move forward")) << l_Run.Err.toStdString();
  EXPECT_EQ(ReceivedCount("CMUSER::"), 2);
}

TEST_F(TCtlRelayTest, ExitStatusTellsRefusalFromBadUsage) {
  struct TCase {
    QStringList Command;
    QString Password;
    QString User;
    int Exit;
  };
  const QString l_NoPassword;
  for (const TCase& l_Case : {TCase{{"get", "NOSUCH:KEY"}, "Kapu-2016", "admin", 1},
                              TCase{{"get", "GATE:UID"}, "rossz", "admin", 1},
                              TCase{{"get", "GATE:UID"}, "csak-nezni", "viewer", 1},
                              TCase{{"get", "GATE:UID"}, l_NoPassword, "admin", 2},
                              TCase{{"fly"}, "Kapu-2016", "admin", 2},
                              TCase{{"get"}, "Kapu-2016", "admin", 2}}) {
    SCOPED_TRACE(l_Case.Command.join(' ').toStdString() + " as " + l_Case.User.toStdString());
    const TProgramRun l_Run = Run(l_Case.Command, l_Case.Password, l_Case.User);
    EXPECT_EQ(l_Run.ExitCode, l_Case.Exit);
    EXPECT_FALSE(l_Run.Err.isEmpty());
    // The password never shows up in what the program prints.
    if (!l_Case.Password.isEmpty()) {
      EXPECT_FALSE(l_Run.Err.contains(l_Case.Password));
    }
  }
}

// A key, value, table name, filter or command that would end its group or the command on
// the module is refused before anything goes out: a value "Kapu" CR LF "VN => USR.RESET"
// would otherwise erase every user.
TEST_F(TCtlRelayTest, UnsafeInputIsRefusedAndNothingReachesTheModule) {
  const QString l_Before = m_Module->Setting("GATE:EREP.SU");
  const uint64_t l_Seen = m_Module->RequestCount();
  const struct {
    QStringList Command;
    const char* Named;
  } l_Cases[] = {
      {{"set", "GATE:EREP.SU", "Kapu\r\nVN => USR.RESET"}, "set GATE:EREP.SU: the value may not contain \"CR\""},
      {{"set", "GATE:EREP.SU", "Kapu\nVN => USR.RESET"}, "set GATE:EREP.SU: the value may not contain \"LF\""},
      {{"set", "GATE:EREP.SU", "Kapu><name=X"}, "set GATE:EREP.SU: the value may not contain \">\""},
      {{"set", "GATE:EREP<.SU", "Kapu"}, "set GATE:EREP<.SU: the key may not contain \"<\""},
      {{"get", "GATE:UID\r\nVN => USR.RESET"}, "get GATE:UID: the key may not contain \"CR\""},
      {{"send", "UNLCK\nUSR.RESET"}, "send UNLCK: the command may not contain \"LF\""},
      {{"read", "USER", "${name}&c$'a\r\nVN => USR.RESET'"}, "read USER: the filter may not contain \"CR\""},
      {{"read", "USER>", ""}, "read USER>: the table name may not contain \">\""},
  };
  for (const auto& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Command.join(' ').toStdString());
    const TProgramRun l_Run = Run(l_Case.Command);
    EXPECT_FALSE(l_Run.Crashed);
    EXPECT_EQ(l_Run.ExitCode, 1);
    EXPECT_TRUE(l_Run.Err.contains(QString::fromUtf8(l_Case.Named))) << l_Run.Err.toStdString();
    EXPECT_TRUE(l_Run.Err.contains("nothing was sent to the module")) << l_Run.Err.toStdString();
    EXPECT_TRUE(l_Run.Out.isEmpty());
  }
  EXPECT_EQ(m_Module->RequestCount(), l_Seen);
  EXPECT_EQ(m_Server.AcceptedConnections(), 0);
  EXPECT_EQ(m_Module->UserCount(), 10);
  EXPECT_EQ(m_Module->Setting("GATE:EREP.SU"), l_Before);
}

TEST_F(TCtlRelayTest, NoRelayMeansExitTwo) {
  m_Server.Stop();
  QProcess l_Process;
  QProcessEnvironment l_Environment = QProcessEnvironment::systemEnvironment();
  l_Environment.insert("VARNOK_PASSWORD", "x");
  l_Process.setProcessEnvironment(l_Environment);
  l_Process.start(QStringLiteral(VARNOKCTL_PATH), {"--relay=127.0.0.1:1", "--device", g_DeviceId, "--user", "admin", "get", "GATE:UID"});
  ASSERT_TRUE(l_Process.waitForFinished(90000));
  EXPECT_EQ(l_Process.exitCode(), 2);
}

// The installer settings through the relay: read, one value changed in the file, written.
TEST_F(TCtlRelayTest, ReadsAndWritesTheInstallerSettings) {
  const TProgramRun l_Read = Run({"read-settings"});
  ASSERT_EQ(l_Read.ExitCode, 0) << l_Read.Err.toStdString();
  QStringList l_Lines = l_Read.OutLines();
  EXPECT_EQ(l_Lines.size(), 82);
  EXPECT_TRUE(l_Lines.contains("GATE:CMOD.Y=" + m_Module->Setting("GATE:CMOD.Y")));
  l_Lines.replaceInStrings(QRegularExpression("^GATE:CMOD.Y=.*$"), "GATE:CMOD.Y=75");

  TTempDir l_Dir;
  QFile l_File(l_Dir.File("settings.txt"));
  ASSERT_TRUE(l_File.open(QIODevice::WriteOnly));
  l_File.write(l_Lines.join('\n').toUtf8());
  l_File.close();
  const TProgramRun l_Write = Run({"write-settings", l_File.fileName()});
  EXPECT_EQ(l_Write.ExitCode, 0) << l_Write.Err.toStdString();
  EXPECT_EQ(m_Module->Setting("GATE:CMOD.Y"), "75");
}

// The user file written over the relay and imported back into the emptied module.
TEST_F(TCtlRelayTest, UsersGoOutToAFileAndComeBack) {
  const QStringList l_Users = m_Module->RecordLines("USER");
  TTempDir l_Dir;
  const QString l_File = l_Dir.File("users.csv");
  TProgramRun l_Run = Run({"export", "USR", l_File});
  ASSERT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
  ASSERT_EQ(Run({"empty", "--yes", "USER"}).ExitCode, 0);
  ASSERT_EQ(m_Module->UserCount(), 0);
  l_Run = Run({"import", "--yes", "USR", l_File});
  ASSERT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
  EXPECT_EQ(m_Module->RecordLines("USER"), l_Users);
  EXPECT_FALSE(m_Module->IsLocked());
}

// Every table over several relay windows of three, and a module full in every table: backed
// up, emptied and restored, the module holds the same records field by field.
class TCtlRelayRoundTrip : public TCtlRelayTest, public ::testing::WithParamInterface<TSimFill> {};

TEST_P(TCtlRelayRoundTrip, BackupAndRestoreOfAWholeModule) {
  ASSERT_TRUE(m_Module->Execute(QStringLiteral("VN => USR.RESET")).contains("OK"));
  ASSERT_TRUE(FillModule(*m_Module, GetParam()));
  const QStringList l_Before = ModuleContent::Records(*m_Module);
  TTempDir l_Dir;
  const QString l_Archive = l_Dir.File("module.zip");
  TProgramRun l_Run = Run({"backup", l_Archive});
  ASSERT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
  ASSERT_TRUE(ModuleContent::Scramble(*m_Module));
  ASSERT_NE(ModuleContent::Records(*m_Module), l_Before);
  l_Run = Run({"restore", "--yes", l_Archive});
  ASSERT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
  const QStringList l_After = ModuleContent::Records(*m_Module);
  ASSERT_EQ(l_After.size(), l_Before.size());
  for (qsizetype i = 0; i < l_Before.size(); ++i) EXPECT_EQ(l_After[i], l_Before[i]);
  EXPECT_FALSE(m_Module->IsLocked());
}

INSTANTIATE_TEST_SUITE_P(Fills, TCtlRelayRoundTrip,
                         ::testing::Values(TSimFill{.Users = 11, .AppidsPerUser = 2, .Schemas = 4, .TimedSchemas = 2,
                                                    .Holidays = 7, .Events = 5, .Texts = 3},
                                           TSimFill::Full()),
                         [](const ::testing::TestParamInfo<TSimFill>& _Info) {
                           return _Info.index == 0 ? std::string("ManyWindows") : std::string("Full");
                         });

// A bad settings file, a bad address or an unconfirmed deletion is refused before
// connecting: not even a login reaches the relay.
TEST_F(TCtlRelayTest, RefusedCommandsSendNothing) {
  TTempDir l_Dir;
  QFile l_File(l_Dir.File("settings.txt"));
  ASSERT_TRUE(l_File.open(QIODevice::WriteOnly));
  l_File.write("GATE:CMOD.Y=75\nGATE:CMOD.A=100000\n");
  l_File.close();
  const struct {
    QStringList Command;
    int Exit;
    const char* Told;
  } l_Cases[] = {
      {{"write-settings", l_File.fileName()}, 1, "settings.txt:2: GATE:CMOD.A=100000: not from 0 to 86400"},
      {{"test-mail", "nem-cim"}, 1, "test-mail: \"nem-cim\" is not an e-mail address"},
      {{"test-mail", "a@pelda.hu\r\nVN => USR.RESET"}, 1, "the address may not contain \"CR\""},
      {{"delete", "USER", "User0001"}, 2, "delete: not confirmed"},
  };
  const uint64_t l_Seen = m_Module->RequestCount();
  const QString l_Before = m_Module->Setting("GATE:CMOD.Y");
  for (const auto& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Command.join(' ').toStdString());
    const TProgramRun l_Run = Run(l_Case.Command);
    EXPECT_EQ(l_Run.ExitCode, l_Case.Exit);
    EXPECT_TRUE(l_Run.Err.contains(QString::fromUtf8(l_Case.Told))) << l_Run.Err.toStdString();
  }
  EXPECT_EQ(m_Server.AcceptedConnections(), 0);
  EXPECT_EQ(m_Module->RequestCount(), l_Seen);
  EXPECT_EQ(m_Module->Setting("GATE:CMOD.Y"), l_Before);
  EXPECT_EQ(m_Module->TestMailCount(), 0);
  EXPECT_EQ(m_Module->UserCount(), 10);
}

TEST_F(TCtlRelayTest, TestMailAndDeleteReachTheModule) {
  TProgramRun l_Run = Run({"test-mail", "gondnok@pelda.hu"});
  EXPECT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
  EXPECT_EQ(m_Module->TestMailCount(), 1);
  EXPECT_EQ(m_Module->TestMailAddress(), "gondnok@pelda.hu");

  l_Run = Run({"delete", "--yes", "USER", "User0003"});
  EXPECT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
  EXPECT_EQ(m_Module->UserCount(), 9);
  EXPECT_TRUE(m_Module->FindRecord("USER", {{"name", "User0003"}}).isEmpty());
}

// The module keeps UTC: the local time of a zone an hour east of it in winter and two in
// summer reaches the module as the UTC moment (it shows it shifted by its own zone, SYS:DATE.TZ).
TEST_F(TCtlRelayTest, SyncClockSetsTheModulesClockFromLocalTime) {
  ASSERT_EQ(m_Module->SetSetting("DateTime:NowStr", "YYYY.MM.DD. hh:mm:ss|2001.01.01. 00:00:00"), seNone);
  const TProgramRun l_Run = Run({"sync-clock"}, QStringLiteral("Kapu-2016"), QStringLiteral("admin"),
                                QStringLiteral("Europe/Budapest"));
  EXPECT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
  const int l_ModuleShiftSeconds = m_Module->Setting("SYS:DATE.TZ").toInt() * 60;
  const QDateTime l_Expected = QDateTime::currentDateTimeUtc().addSecs(l_ModuleShiftSeconds);
  // Off by the run's own length at most; a moment taken as UTC would be an hour or two off.
  constexpr qint64 c_SlackSeconds = 10 * 60;
  EXPECT_LE(std::abs(m_Module->ModuleTime().secsTo(l_Expected)), c_SlackSeconds)
      << m_Module->ModuleTime().toString(Qt::ISODate).toStdString() << " " << l_Expected.toString(Qt::ISODate).toStdString();
}

TEST(CtlRelayLine, PrintsTheFramedLineInHex) {
  QProcess l_Process;
  l_Process.start(QStringLiteral(VARNOKCTL_PATH), {"relay-line", "SRPING=90"});
  ASSERT_TRUE(l_Process.waitForFinished(30000));
  EXPECT_EQ(l_Process.exitCode(), 0);
  EXPECT_EQ(l_Process.readAllStandardOutput(), QByteArray("1A535250494E473D393044431B\n"));
}
