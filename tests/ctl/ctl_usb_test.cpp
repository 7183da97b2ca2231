#include <QFile>
#include <gtest/gtest.h>
#include <memory>

#include "module-sim/ModuleSim.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

// varnokctl's module commands over the program's USB link, with the module emulator
// standing in for the device (--sim): the same codec, slots and requests as a real module.
namespace {
class TCtlUsbTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(QFile::copy(QStringLiteral(VARNOK_SOURCE_DIR "/tools/module-sim/demo.json"), ModuleFile()));
    QFile::setPermissions(ModuleFile(), QFile::ReadOwner | QFile::WriteOwner);
  }
  QString ModuleFile() const { return m_Dir.File(QStringLiteral("module.json")); }
  TProgramRun Run(const QStringList& _Command) {
    return RunProgram(QStringLiteral(VARNOKCTL_PATH), QStringList{"--sim", ModuleFile()} + _Command);
  }
  // The module as the last command left it.
  std::unique_ptr<TModuleSim> Module() {
    auto l_Module = std::make_unique<TModuleSim>();
    EXPECT_TRUE(l_Module->LoadJson(ModuleFile()));
    return l_Module;
  }

  TTempDir m_Dir;
};
}  // namespace

TEST_F(TCtlUsbTest, ModuleCommandsReachTheModule) {
  TProgramRun l_Run = Run({"get", "GATE:UID"});
  EXPECT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
  EXPECT_EQ(l_Run.OutLines(), QStringList{Module()->UID()});

  l_Run = Run({"set", "GATE:EREP.SU", "Hátsó kapu"});
  EXPECT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
  EXPECT_EQ(Module()->Setting("GATE:EREP.SU"), QStringLiteral("Hátsó kapu"));

  l_Run = Run({"count", "USER"});
  EXPECT_EQ(l_Run.OutLines(), QStringList{QString::number(Module()->UserCount())});
  l_Run = Run({"read", "USER"});
  EXPECT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
  EXPECT_EQ(l_Run.OutLines(), Module()->RecordLines("USER"));

  const int l_Users = Module()->UserCount();
  l_Run = Run({"send", "USR.DEL:<name=Nagy Péter>"});
  EXPECT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
  EXPECT_EQ(Module()->UserCount(), l_Users - 1);

  l_Run = Run({"status"});
  EXPECT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
  EXPECT_TRUE(l_Run.OutLines().contains("DID=" + Module()->UID())) << l_Run.Out.toStdString();
}

TEST_F(TCtlUsbTest, RefusalsAndBadUsageAreTold) {
  struct TCase {
    QStringList Command;
    int Exit;
  };
  for (const TCase& l_Case : {TCase{{"get", "NOSUCH:KEY"}, 1}, TCase{{"send", "USR.DEL:<name=Senki>"}, 1},
                              TCase{{"get"}, 2}, TCase{{"fly"}, 2}}) {
    SCOPED_TRACE(l_Case.Command.join(' ').toStdString());
    const TProgramRun l_Run = Run(l_Case.Command);
    EXPECT_FALSE(l_Run.Crashed);
    EXPECT_EQ(l_Run.ExitCode, l_Case.Exit);
    EXPECT_FALSE(l_Run.Err.isEmpty());
  }
  // A value that would end the command and smuggle a second one is refused; the module
  // keeps its users and its setting.
  const int l_Users = Module()->UserCount();
  const QString l_Subject = Module()->Setting("GATE:EREP.SU");
  TProgramRun l_Refused = Run({"set", "GATE:EREP.SU", "Kapu\r\nVN => USR.RESET"});
  EXPECT_EQ(l_Refused.ExitCode, 1);
  EXPECT_TRUE(l_Refused.Err.contains("GATE:EREP.SU")) << l_Refused.Err.toStdString();
  EXPECT_EQ(Module()->UserCount(), l_Users);
  EXPECT_EQ(Module()->Setting("GATE:EREP.SU"), l_Subject);

  const TProgramRun l_Run = RunProgram(QStringLiteral(VARNOKCTL_PATH), {"--sim", m_Dir.File("missing.json"), "get", "GATE:UID"});
  EXPECT_EQ(l_Run.ExitCode, 2);
  EXPECT_TRUE(l_Run.Err.contains("cannot load")) << l_Run.Err.toStdString();
}
