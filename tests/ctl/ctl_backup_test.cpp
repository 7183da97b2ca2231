/*
 * Runs varnokctl's backup, restore and check commands against the emulated module file from
 * TCtlUsbTest. It compares the module's tables and two settings before and after each run.
 * Content() takes a snapshot of that state as text lines. The round-trip test takes one before the
 * backup, disturbs the module by resetting tables and changing settings, and expects the snapshot
 * back after the restore. Altered() rebuilds an archive with edited members, so the check command
 * can be shown lines a restore would refuse, with no module involved.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "CtlUsbFixture.h"
#include "files/Zip.h"

// Whole-module backups through varnokctl against the emulated module over USB, and the
// check of an archive without any module.
namespace {
// The tables a backup carries. Content() reads them in this order, so two snapshots compare line
// for line.
const char* const c_Tables[] = {"USER", "SCHEMAS", "FSCH", "HOL", "APPIDS", "TRANSL"};
const QString c_ZoneKey = QStringLiteral("SYS:DATE.TZI");
const QString c_SmsLimitKey = QStringLiteral("GSM:CONF.SLM");
}  // namespace

class TCtlBackupTest : public TCtlUsbTest {
protected:
  // Every record of the tables a backup carries, with two installer settings.
  QStringList Content() {
    const std::unique_ptr<TModuleSim> l_Module = Module();
    QStringList l_Content;
    // RecordLines gives each record as one line, so a snapshot differs whenever any record is
    // changed, added or removed.
    for (const char* l_Table : c_Tables) l_Content << l_Module->RecordLines(QString::fromLatin1(l_Table));
    return l_Content << l_Module->Setting(c_ZoneKey) << l_Module->Setting(c_SmsLimitKey);
  }
  // A copy of _Archive whose members pass through _Change (member name, data).
  QString Altered(const QString& _Archive, const QString& _Name,
                  const std::function<void(const QString&, QByteArray&)>& _Change) {
    TExtractedFiles l_Files;
    EXPECT_TRUE(ExtractZipFile(_Archive, l_Files));
    // Members are written flat into a folder named after the new archive with ".d" appended, and
    // zipped again from there.
    const QString l_Folder = m_Dir.File(_Name + QStringLiteral(".d"));
    QDir().mkpath(l_Folder);
    QStringList l_Paths;
    for (const QString& l_Member : l_Files.Names()) {
      QFile l_In(l_Files.Path(l_Member));
      EXPECT_TRUE(l_In.open(QIODevice::ReadOnly));
      QByteArray l_Data = l_In.readAll();
      _Change(l_Member, l_Data);
      QFile l_Out(l_Folder + QLatin1Char('/') + l_Member);
      EXPECT_TRUE(l_Out.open(QIODevice::WriteOnly));
      l_Out.write(l_Data);
      l_Paths << l_Out.fileName();
    }
    const QString l_Archive = m_Dir.File(_Name);
    // The new archive is written as _Name inside the test folder, and its path is what the tests
    // pass to varnokctl.
    EXPECT_TRUE(CreateZipFile(l_Archive, l_Paths));
    return l_Archive;
  }
};

TEST_F(TCtlBackupTest, BackupThenRestoreIntoAnEmptiedModuleGivesBackTheTables) {
  {
    const std::unique_ptr<TModuleSim> l_Module = Module();
    // These values differ from those set after the backup, so restoring the settings shows up in
    // Content().
    ASSERT_EQ(l_Module->SetSetting(c_ZoneKey, QStringLiteral("31")), seNone);
    ASSERT_EQ(l_Module->SetSetting(c_SmsLimitKey, QStringLiteral("17")), seNone);
    SaveModule(*l_Module);
  }
  const QStringList l_Before = Content();
  for (const char* l_Table : c_Tables)
    if (QLatin1String(l_Table) != QLatin1String("TRANSL")) ASSERT_GT(Module()->RecordCount(QString::fromLatin1(l_Table)), 0) << l_Table;
  const QString l_Archive = m_Dir.File(QStringLiteral("whole.zip"));
  TProgramRun l_Run = Run({"backup", l_Archive});
  ASSERT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
  // backup prints the archive's absolute path as its only output line.
  EXPECT_EQ(l_Run.OutLines(), QStringList{QFileInfo(l_Archive).absoluteFilePath()});

  {
    const std::unique_ptr<TModuleSim> l_Module = Module();
    // These requests, and the one below, go straight to the emulator to clear and change the
    // module between the two varnokctl runs.
    for (const char* l_Code : {"APP", "USR", "SCH", "TCN", "THL"})
      ASSERT_TRUE(l_Module->Execute(QStringLiteral("VN => %1.RESET").arg(QString::fromLatin1(l_Code))).contains("OK"));
    ASSERT_TRUE(l_Module->Execute(QStringLiteral("VN => CUS.MOD:<key=gent_Open>*<val=Mas>")).contains("OK"));
    ASSERT_EQ(l_Module->SetSetting(c_ZoneKey, QStringLiteral("20")), seNone);
    ASSERT_EQ(l_Module->SetSetting(c_SmsLimitKey, QStringLiteral("3")), seNone);
    SaveModule(*l_Module);
  }
  // Makes sure the module really differs, so the test cannot pass without the restore doing
  // anything.
  ASSERT_NE(Content(), l_Before);
  l_Run = Run({"restore", "--yes", l_Archive});
  ASSERT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
  EXPECT_EQ(l_Run.OutLines(), QStringList{QStringLiteral("OK")});
  EXPECT_EQ(Content(), l_Before);
  // A restore that succeeds must also leave the module unlocked.
  EXPECT_FALSE(Module()->IsLocked());
}

TEST_F(TCtlBackupTest, BackupWithoutAFileWritesTheProposedNameInTheCurrentFolder) {
  // The temporary folder is the working folder, so a backup given no file name writes there.
  const TProgramRun l_Run = RunProgram(QStringLiteral(VARNOKCTL_PATH), {"--sim", ModuleFile(), "backup"},
                                       QProcessEnvironment::systemEnvironment(), 90000, m_Dir.Path());
  ASSERT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
  const QStringList l_Out = l_Run.OutLines();
  ASSERT_EQ(l_Out.size(), 1);
  // The folder is escaped because it becomes part of a regular expression. The name is a group of
  // 8 digits and a group of 6, then the module's GATE:UID setting, as in
  // <folder>/12345678_123456_<uid>.zip.
  const QString l_Expected = QRegularExpression::escape(QDir(m_Dir.Path()).canonicalPath()) +
                             QStringLiteral("/\\d{8}_\\d{6}_") + Module()->Setting(QStringLiteral("GATE:UID")) +
                             QStringLiteral("\\.zip");
  EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(l_Expected)).match(l_Out[0]).hasMatch())
      << l_Out[0].toStdString() << " vs " << l_Expected.toStdString();
  EXPECT_TRUE(QFileInfo(l_Out[0]).isFile());
}

// No terminal to ask on: without --yes nothing reaches the module, whatever the archive.
TEST_F(TCtlBackupTest, RestoreWithoutYesOrWithoutAFileSendsNothing) {
  const QString l_Archive = m_Dir.File(QStringLiteral("whole.zip"));
  ASSERT_EQ(Run({"backup", l_Archive}).ExitCode, 0);
  // USER is emptied after the backup, so any restore that got through would bring users back and
  // UserCount would no longer be 0.
  ASSERT_EQ(Run({"empty", "--yes", "USER"}).ExitCode, 0);
  const QByteArray l_Module = m_Dir.Read(QStringLiteral("module.json"));
  struct TCase {
    QStringList Command;
    int Exit;
    const char* Says;
  };
  for (const TCase& l_Case : {TCase{{"restore", l_Archive}, 2, "give --yes"},
                              TCase{{"restore", "--yes", m_Dir.File(QStringLiteral("none.zip"))}, 1, "no file"},
                              TCase{{"restore", "--yes"}, 2, "usage: restore"},
                              TCase{{"backup", "a.zip", "b.zip"}, 2, "usage: backup"}}) {
    SCOPED_TRACE(l_Case.Command.join(u' ').toStdString());
    const TProgramRun l_Run = Run(l_Case.Command);
    EXPECT_EQ(l_Run.ExitCode, l_Case.Exit);
    EXPECT_TRUE(l_Run.Err.contains(QString::fromUtf8(l_Case.Says))) << l_Run.Err.toStdString();
    // The module file must stay byte for byte as it was, not merely equal in content.
    EXPECT_EQ(m_Dir.Read(QStringLiteral("module.json")), l_Module);
    EXPECT_EQ(Module()->UserCount(), 0);
  }
}

// No module at all: every bad line of every member a restore imports is named.
TEST_F(TCtlBackupTest, CheckOfAnArchiveNamesEveryLineARestoreWouldRefuse) {
  const QString l_Good = m_Dir.File(QStringLiteral("good.zip"));
  ASSERT_EQ(Run({"backup", l_Good}).ExitCode, 0);
  QStringList l_Phones;
  // The third '>'-separated field of each USER line, without its first character, is taken as that
  // user's phone number.
  for (const QString& l_Line : Module()->RecordLines(QStringLiteral("USER"))) l_Phones << l_Line.split(u'>')[2].mid(1);
  // At least three users are needed: the first gets a broken number and the third is made a
  // duplicate of the second.
  ASSERT_GE(l_Phones.size(), 3);
  ASSERT_GE(Module()->RecordCount(QStringLiteral("FSCH")), 1);
  // The first user's number is no number, the third repeats the second's, the first
  // timed-control schema's Monday window is no window.
  const QString l_Bad = Altered(l_Good, QStringLiteral("bad.zip"), [&](const QString& _Member, QByteArray& _Data) {
    if (_Member.endsWith(QLatin1String("users.csv"))) {
      _Data.replace(l_Phones[0].toUtf8(), "not a phone");
      _Data.replace(";" + l_Phones[2].toUtf8() + ";", ";" + l_Phones[1].toUtf8() + ";");
    }
    if (_Member.endsWith(QLatin1String("timings.csv"))) {
      // Finds the first ':' after the first line break, which is in the first data line, and
      // overwrites the two characters before it with "25".
      const qsizetype l_Window = _Data.indexOf(':', _Data.indexOf("\r\n"));
      _Data.replace(l_Window - 2, 2, "25");
    }
  });
  const QString l_Program = QStringLiteral(VARNOKCTL_PATH);
  struct TCase {
    QString Archive;
    int Exit;
    QStringList Lines;  // the start of each output line
  };
  for (const TCase& l_Case : {TCase{l_Good, 0, {l_Good + QStringLiteral(": OK")}},
                              TCase{l_Bad, 1, {l_Bad + QStringLiteral(":good_timings.csv:2: "),
                                               l_Bad + QStringLiteral(":good_users.csv:2: "),
                                               l_Bad + QStringLiteral(":good_users.csv:4: ")}},
                              TCase{m_Dir.File(QStringLiteral("module.json.zip")), 1, {m_Dir.File(QStringLiteral("module.json.zip")) + QStringLiteral(":1: ")}}}) {
    SCOPED_TRACE(l_Case.Archive.toStdString());
    // Runs without --sim or a module file, since check only reads the archive.
    const TProgramRun l_Run = RunProgram(l_Program, {"check", l_Case.Archive});
    EXPECT_EQ(l_Run.ExitCode, l_Case.Exit) << l_Run.Err.toStdString();
    const QStringList l_Out = l_Run.OutLines();
    ASSERT_EQ(l_Out.size(), l_Case.Lines.size()) << l_Run.Out.toStdString();
    // Only the start of each line is compared, leaving the wording of each reason free.
    for (qsizetype i = 0; i < l_Out.size(); ++i) EXPECT_TRUE(l_Out[i].startsWith(l_Case.Lines[i])) << l_Out[i].toStdString();
  }
}
