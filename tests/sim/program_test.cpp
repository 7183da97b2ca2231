/*
 * Runs the built module-sim program as a separate process and checks its output, its saved JSON
 * and its exit codes. Each test is skipped when the program is not in the build tree. A run loads
 * a seed file, executes the --exec requests in order and prints each reply on its own line, with
 * CR and LF shown as escapes. It may then save the module's state for TModuleSim to load back.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "module-sim/ModuleSim.h"
#include "support/TempDir.h"

namespace {
// The program sits in the build tree beside the test folder.
QString ProgramPath() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/module-sim/module-sim");
}

struct TRun {
  int Exit = -1;
  QString Out, Err;
};

TRun RunProgram(const QStringList& _Args) {
  QProcess l_Process;
  l_Process.start(ProgramPath(), _Args);
  TRun l_Run;
  // When the program outlasts 30 seconds, Exit stays -1 and both outputs stay empty.
  if (!l_Process.waitForFinished(30000)) return l_Run;
  l_Run.Exit = l_Process.exitCode();
  l_Run.Out = QString::fromUtf8(l_Process.readAllStandardOutput());
  l_Run.Err = QString::fromUtf8(l_Process.readAllStandardError());
  return l_Run;
}

// A failed open fails the test, but it returns only from this helper.
void Write(const QString& _Path, const QByteArray& _Bytes) {
  QFile l_File(_Path);
  ASSERT_TRUE(l_File.open(QIODevice::WriteOnly));
  l_File.write(_Bytes);
}
}  // namespace

class ModuleSimProgram : public ::testing::Test {
protected:
  void SetUp() override {
    // Skipping in SetUp skips the test body as well.
    if (!QFileInfo::exists(ProgramPath())) GTEST_SKIP() << "module-sim is not built";
  }
  TTempDir m_Dir;
};

TEST_F(ModuleSimProgram, LoadsRunsRequestsAndSaves) {
  Write(m_Dir.File("seed.json"),
        R"({"uid": "CAFE0001", "schemas": [{"name": "A"}],
            "events": [{"index": 7, "type": "SMS"}, {"index": 9, "type": "SMS"}], "relay": {"device": "CAFE0001"}})");
  const TRun l_Run = RunProgram({"--json", m_Dir.File("seed.json"), "--exec", "PROP => GATE:UID?", "--exec",
                          "VN => THL.ADD:<date=2027.05.01>", "--save", m_Dir.File("out.json")});
  EXPECT_EQ(l_Run.Exit, 0) << l_Run.Err.toStdString();
  // There is one output line per --exec: the UID read answers with the seed's UID and OK, and the
  // holiday add answers with OK alone.
  EXPECT_EQ(l_Run.Out, QString("GATE:UID=CAFE0001\\r\\nOK\\r\\n\n\\r\\nOK\\r\\n\n"));

  const QJsonObject l_Saved = QJsonDocument::fromJson(m_Dir.Read("out.json")).object();
  EXPECT_EQ(l_Saved.value("holidays").toArray().at(0).toObject().value("date").toString(), QString("2027.05.01"));
  EXPECT_EQ(l_Saved.value("relay").toObject().value("device").toString(), QString("CAFE0001"));
  TModuleSim l_Module;
  ASSERT_TRUE(l_Module.LoadJson(m_Dir.File("out.json")));
  // The seed's two SMS events come back as LOG records: each has its index and type, then four
  // empty fields.
  EXPECT_EQ(l_Module.RecordLines("LOG"), (QStringList{"<7><SMS><><><><>", "<9><SMS><><><><>"}));
}

TEST_F(ModuleSimProgram, RefusalsAndBadUsageShowInTheExitStatus) {
  // Exit status 1 means the module refused a request; 2 means a file could not be loaded or an
  // option is unknown.
  EXPECT_EQ(RunProgram({"--exec", "PROP => GATE:NOPE?"}).Exit, 1);
  EXPECT_EQ(RunProgram({"--json", m_Dir.File("missing.json")}).Exit, 2);
  EXPECT_EQ(RunProgram({"--frobnicate"}).Exit, 2);
  const TRun l_Help = RunProgram({"--help"});
  EXPECT_EQ(l_Help.Exit, 0);
  EXPECT_TRUE(l_Help.Out.contains("--json FILE"));
}
