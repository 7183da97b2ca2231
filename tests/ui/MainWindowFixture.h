/*
 * Sets up the main window with the real data module in a scratch home folder. SetUp only prepares
 * the home. Start then builds the window and the data module in the program's order, without the
 * device link. The helpers read and write the settings file by "Section/Key" and resize the
 * window. TearDown closes and destroys the window before the data module, then restores the shared
 * texts, the theme and the home variable for the next test.
 */
#pragma once
// The main window with the real data module in a scratch portable folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTest>
#include <memory>

#include "base/IniFile.h"
#include "base/ProgramPaths.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "support/TempDir.h"
#include "ui/Main.h"
#include "UiTestHelpers.h"
#include "ui/MainPages.h"
#include "ui/Theme.h"


class TMainWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    PrepareHome(m_Home);
  }

  void TearDown() override {
    // The window is closed and destroyed before the data module it is connected to.
    if (m_Main) m_Main->close();
    m_Main.reset();
    m_DataModule.reset();
    // The text buffer and the theme are global, so they are reset to defaults for the next test.
    TextBuffer().RestoreDefaults();
    TTheme::Apply(QString::fromLatin1(TTheme::DefaultTheme));
    qunsetenv(TProgramPaths::HomeVariable);
  }

  // Values by "Section/Key".
  void WriteSettings(const QList<std::pair<QString, QVariant>>& _Values) {
    TIniFile l_Ini(TProgramPaths::SettingsFile());
    for (const auto& [l_Key, l_Value] : _Values)
      ASSERT_TRUE(l_Ini.WriteString(l_Key.section('/', 0, 0), l_Key.section('/', 1), l_Value.toString()));
    // The file is written to disk, so a program started later reads these values.
    ASSERT_TRUE(l_Ini.UpdateFile());
  }

  // Invalid when the key is missing.
  QVariant StoredSetting(const QString& _Key) const {
    const TIniFile l_Ini(TProgramPaths::SettingsFile());
    const QString l_Section = _Key.section('/', 0, 0), l_Name = _Key.section('/', 1);
    // A stored value is always returned as a string. A missing key gives an invalid QVariant.
    return l_Ini.ValueExists(l_Section, l_Name) ? QVariant(l_Ini.ReadString(l_Section, l_Name, QString())) : QVariant();
  }

  static QRect ScreenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

  // The program's start-up of the main window, without the device link.
  void Start() {
    // The window is created before the data module and connected to it before DataModuleCreate.
    // Then come DoAfterCreated, show and DoAfterShow.
    m_Main = std::make_unique<TfrmMain>();
    m_DataModule = std::make_unique<TdmMain>();
    m_Main->ConnectDataModule(*m_DataModule);
    m_DataModule->DataModuleCreate();
    m_Main->DoAfterCreated();
    m_Main->show();
    m_Main->DoAfterShow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_Main.get()));
  }

  void ResizeClient(int _Height) {
    m_Main->resize(m_Main->width(), _Height);
    // QTRY_COMPARE waits until the new height is reached, and processing events afterwards lets
    // the layouts follow.
    QTRY_COMPARE(m_Main->height(), _Height);
    QApplication::processEvents();
  }

  QString Caption(int _Page) const { return m_Main->Pages()->tabText(_Page); }

  TTempDir m_Home;
  std::unique_ptr<TfrmMain> m_Main;
  std::unique_ptr<TdmMain> m_DataModule;
};
