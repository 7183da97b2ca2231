#pragma once
#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

#include "QtPrinters.h"
#include "base/Clock.h"
#include "base/UserInterface.h"
#include "base/Logger.h"
#include "link/DataTransfer.h"
#include "link/HIDConnection.h"
#include "link/LinkSettings.h"
#include "module-sim/EmulatedHID.h"
#include "support/ClockPump.h"
#include "support/ClockWaits.h"
#include "support/TempDir.h"
#include "support/WaitFor.h"

// The program's USB link against one emulated module, as the program sets it up: the
// connection, the slots, the headless user interface, main window and settings, and the
// test as the user-interface thread.
class TUSBLinkTest : public ::testing::Test {
protected:
  void SetUp() override {
    TClock::SetAutomatic();
    SetLinkSettings(nullptr);
    m_Ui.Clear();
    SetUserInterface(&m_Ui);
    // One log for the whole test, in place before any link thread logs; StartLog only
    // switches it on and marks where the text of interest begins.
    m_Log = std::make_unique<TLogger>(m_LogDir.Path(), QStringLiteral("link.log"));
    g_Logger = m_Log.get();
    m_Module = std::make_shared<TModuleSim>();
    m_Backend.SetSystemLogPeriod(0);
    m_Backend.AddModule(m_Module);
    SetHIDBackend(&m_Backend);
    CreateHIDConnection();
    CreateAllSlots();
  }

  void TearDown() override {
    DestroyAllSlots();
    DestroyHIDConnection();
    QCoreApplication::processEvents();
    SetHIDBackend(nullptr);
    SetUserInterface(nullptr);
    SetLinkSettings(nullptr);
    TClock::SetAutomatic();
    g_Logger = nullptr;
    m_Log.reset();
  }

  bool Connect() { return g_HIDConnection->Open(false); }
  uint64_t Requests(int _Slot = 6, int _Index = 0) const { return m_Backend.RequestsSeen(_Index, _Slot); }

  // Records every log kind from here on; LogText() gives what was recorded since.
  void StartLog() {
    m_Log->Sync();
    m_LogStart = QFileInfo(m_LogDir.File(QStringLiteral("link.log"))).size();
    m_Log->SetParameters(true, true, true, true, true);
  }
  QString LogText() {
    m_Log->Sync();
    return QString::fromUtf8(m_LogDir.Read(QStringLiteral("link.log")).mid(m_LogStart));
  }

  TEmulatedHIDBackend m_Backend;
  std::shared_ptr<TModuleSim> m_Module;
  THeadlessUserInterface m_Ui;
  TTempDir m_LogDir;
  std::unique_ptr<TLogger> m_Log;
  qint64 m_LogStart = 0;
};

// Settings a test sets as it needs them; the link's for as long as they exist.
class TTestLinkSettings : public TLinkSettings {
public:
  TTestLinkSettings() { SetLinkSettings(this); }
  ~TTestLinkSettings() override { RemoveLinkSettings(this); }
  TTestLinkSettings(const TTestLinkSettings&) = delete;
  TTestLinkSettings& operator=(const TTestLinkSettings&) = delete;

  bool IsConnected() const override { return Connected; }
  bool IsUSBMode() const override { return USBMode; }
  void AllowEmptyTables() override { ++AllowEmptyTablesCount; }

  bool Connected = false;
  bool USBMode = true;
  int AllowEmptyTablesCount = 0;
};

// Runs one call on its own thread, as a worker would, so the test can move the clock.
class TBackground {
public:
  explicit TBackground(std::function<void()> _Body)
      : m_Thread([this, _Body = std::move(_Body)] {
          _Body();
          m_Done = true;
        }) {}
  ~TBackground() {
    if (m_Thread.joinable()) m_Thread.join();
  }
  bool Done() const { return m_Done; }
  std::thread::id Id() const { return m_Thread.get_id(); }
  void Join() { m_Thread.join(); }

private:
  std::atomic<bool> m_Done{false};
  std::thread m_Thread;
};
