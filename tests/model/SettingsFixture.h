#pragma once
// The data module over a settings file of a test's own, and a log writer to read back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "base/IniFile.h"
#include "base/ProgramPaths.h"
#include "base/SecuritySettings.h"
#include "base/UserInterface.h"
#include "base/Logger.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "support/TempDir.h"

// A program folder of its own (VARNOK_HOME), the headless message box, and a data
// module created the way the program creates it.
class Settings : public ::testing::Test {
protected:
  void SetUp() override {
    qputenv(TProgramPaths::HomeVariable, m_Home.Path().toUtf8());
    SetUserInterface(&m_Ui);
    TSecuritySettings::ResetToDefaults();
  }

  void TearDown() override {
    m_Model.reset();
    SetUserInterface(nullptr);
    TSecuritySettings::ResetToDefaults();
    qunsetenv(TProgramPaths::HomeVariable);
  }

  static QString SettingsPath() { return TProgramPaths::SettingsFile(); }

  static void WriteFile(const QString& _Path, const QByteArray& _Content) {
    QDir().mkpath(QFileInfo(_Path).absolutePath());
    QFile l_File(_Path);
    ASSERT_TRUE(l_File.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(l_File.write(_Content), _Content.size());
  }

  static QByteArray ReadFile(const QString& _Path) {
    QFile l_File(_Path);
    return l_File.open(QIODevice::ReadOnly) ? l_File.readAll() : QByteArray();
  }

  // The value as another reader of the file sees it; null when the key is missing.
  static QString Stored(const QString& _Section, const QString& _Key) {
    return TIniFile(SettingsPath()).ReadString(_Section, _Key, QString());
  }

  static bool IsStored(const QString& _Section, const QString& _Key) {
    return TIniFile(SettingsPath()).ValueExists(_Section, _Key);
  }

  TdmMain& Create() {
    m_Model.reset();  // one data module at a time, as in the program
    m_Model = std::make_unique<TdmMain>();
    m_Model->DataModuleCreate();
    return *m_Model;
  }

  TMemField S(const char* _Field) { return m_Model->mdSettings.FieldByName(QString::fromLatin1(_Field)); }

  void SetSetting(const char* _Field, const QVariant& _Value) {
    if (m_Model->mdSettings.State() == tsBrowse) m_Model->mdSettings.Edit();
    ASSERT_TRUE(S(_Field).SetAsVariant(_Value)) << _Field;
  }

  QString IniErrorText(const QString& _Path) const {
    return TextBuffer().Text("pnlIniFileWriteError").replace("%s", QDir::toNativeSeparators(_Path));
  }

  int IniErrorCount(const QString& _Path) const {
    int l_Count = 0;
    for (const auto& l_Message : m_Ui.Messages())
      if (l_Message.Type == mtError && l_Message.Text == IniErrorText(_Path)) ++l_Count;
    return l_Count;
  }

  TTempDir m_Home;
  THeadlessUserInterface m_Ui;
  std::unique_ptr<TdmMain> m_Model;
};

// A log writer in a folder of its own, installed as the program log for one test.
class TScopedLogger {
public:
  TScopedLogger() : m_Logger(std::make_unique<TLogger>(m_Dir.Path())) { g_Logger = m_Logger.get(); }
  ~TScopedLogger() { g_Logger = nullptr; }
  TLogger& Logger() { return *m_Logger; }
  // Stops the writer so that every line is in the file.
  QByteArray Finish() {
    const QString l_File = m_Logger->CurrentFileName();
    g_Logger = nullptr;
    m_Logger.reset();
    QFile l_Log(l_File);
    return l_Log.open(QIODevice::ReadOnly) ? l_Log.readAll() : QByteArray();
  }

private:
  TTempDir m_Dir;
  std::unique_ptr<TLogger> m_Logger;
};
