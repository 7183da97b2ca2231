#pragma once
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

#include "module-sim/ModuleSim.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

// varnokctl's module commands over the program's USB link, with the module emulator
// standing in for the device (--sim): the same codec, slots and requests as a real module.
// The module lives in a file that each command loads and saves back.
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
  // Changes the module between commands.
  void SaveModule(TModuleSim& _Module) { ASSERT_TRUE(_Module.SaveJson(ModuleFile())); }

  TTempDir m_Dir;
};
