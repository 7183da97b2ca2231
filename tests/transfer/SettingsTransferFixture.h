/*
 * Provides the fixture for settings-transfer tests, run once per link kind. The data module is
 * connected to one emulated module, either over the emulated USB backend or through the relay
 * emulator set up by TRelayTest. SetUp installs the headless interface, a logger in its own folder
 * and, for USB, the HID backend. It then opens the link, marks the settings as connected, and
 * takes the log size and the module's request count as baselines. LogText and ModuleRequests
 * report only what came after those baselines, and TRecordingViews stands in for the transfer
 * dialog and the backup bar.
 */
#pragma once
#include <QCoreApplication>
#include <QFileInfo>
#include <memory>

#include "base/Logger.h"
#include "link/QtPrinters.h"
#include "base/UserInterface.h"
#include "link/DataTransfer.h"
#include "link/HIDConnection.h"
#include "model/MainDM.h"
#include "module-sim/EmulatedHID.h"
#include "relay/RelayFixture.h"
#include "support/TempDir.h"
#include "transfer/Operation.h"
#include "transfer/OperationRunner.h"
#include "transfer/ProgressSink.h"
#include "transfer/TransferViews.h"

enum TLinkKind { lkUSB, lkRelay };

// Lets gtest show the parameter as USB or relay in its messages.
inline void PrintTo(TLinkKind _Kind, std::ostream* _Os) { *_Os << (_Kind == lkUSB ? "USB" : "relay"); }

// Records what a view of an operation is told; optionally acts when a position is reached.
class TRecordingSink : public TProgressSink {
public:
  // Lines in call order: the start, each position as position/maximum, then the result text.
  QStringList Events;
  std::function<void(int _Position)> OnPosition;

  void OperationStarted(const TOperation& _Operation) override { Events << "started " + _Operation.Description(); }
  void ProgressChanged(const TOperation& _Operation) override {
    Events << QStringLiteral("%1/%2").arg(_Operation.Position()).arg(_Operation.Maximum());
    // Called after the position is recorded, so a test can act partway through an operation.
    if (OnPosition) OnPosition(_Operation.Position());
  }
  void OperationFinished(const TOperation&, const TOperationResult& _Result) override {
    Events << "finished " + _Result.Text();
  }
};

// The transfer dialog and the backup bar as recording views, installed for their lifetime.
class TRecordingViews : public TTransferViews {
public:
  TRecordingViews() { SetTransferViews(this); }
  // The views are uninstalled with the recorder, so it must outlive every operation it shows.
  ~TRecordingViews() override { SetTransferViews(nullptr); }
  TProgressSink& TransferDialog() override { return Dialog; }
  TProgressSink& BackupProgress() override { return Backup; }

  TRecordingSink Dialog;
  TRecordingSink Backup;
};

// The data module connected to one emulated module, over USB or through the relay
// emulator (the same module either way), with the headless windows and a log to read.
class TSettingsTransferTest : public TRelayTest, public ::testing::WithParamInterface<TLinkKind> {
protected:
  void SetUp() override {
    TRelayTest::SetUp();
    // Set before the data module is created below, so the module's home is the test's own folder.
    qputenv("VARNOK_HOME", m_Home.Path().toUtf8());
    // Drops any messages left over from the relay setup.
    m_Ui.Clear();
    SetUserInterface(&m_Ui);
    m_Log = std::make_unique<TLogger>(m_LogDir.Path(), QStringLiteral("transfer.log"));
    g_Logger = m_Log.get();
    if (GetParam() == lkUSB) {
      m_Backend.SetSystemLogPeriod(0);
      m_Backend.AddModule(m_Module);
      SetHIDBackend(&m_Backend);
      CreateHIDConnection();
    }
    m_Model = std::make_unique<TdmMain>();
    m_Model->DataModuleCreate();
    // The settings row is put into edit mode before its fields are assigned, as the setters below
    // also do.
    m_Model->mdSettings.Edit();
    m_Model->Settings.CONNECTION_MODE.SetAsInteger(GetParam() == lkUSB ? cmUSB : cmInternet);
    if (GetParam() == lkUSB) {
      ASSERT_TRUE(g_HIDConnection->Open(false));
    } else {
      OpenSlot();
      ASSERT_TRUE(WaitForLogin());
    }
    SetConnected(true);
    StartLog();
    // Connecting can show messages and send requests. Clearing and counting here keeps them out of
    // what the tests check.
    m_Ui.Clear();
    m_FirstRequest = m_Module->RequestCount();
  }

  void TearDown() override {
    // The data module goes first, while the link it uses still exists. processEvents lets queued
    // events run before the backend is removed.
    m_Model.reset();
    if (GetParam() == lkUSB) {
      DestroyHIDConnection();
      QCoreApplication::processEvents();
      SetHIDBackend(nullptr);
    }
    SetUserInterface(nullptr);
    g_Logger = nullptr;
    m_Log.reset();
    qunsetenv("VARNOK_HOME");
    TRelayTest::TearDown();
  }

  void SetConnected(bool _Connected) {
    if (!m_Model->mdSettings.IsEditing()) m_Model->mdSettings.Edit();
    m_Model->Settings.CONNECTED.SetAsBoolean(_Connected);
  }
  void SetCanWrite(bool _CanWrite) {
    if (!m_Model->mdSettings.IsEditing()) m_Model->mdSettings.Edit();
    m_Model->Settings.CAN_WRITE_DEVICE_SETTINGS.SetAsBoolean(_CanWrite);
  }
  bool CanWrite() const { return m_Model->Settings.CAN_WRITE_DEVICE_SETTINGS.AsBoolean(); }

  // The settings and commands the module was asked for since the test began (of its
  // last 64 requests; status requests left out).
  QStringList ModuleRequests() const {
    const QStringList l_Requests = m_Module->LastRequests();
    // For example, with 64 kept requests and 3 new since the baseline, mid(61) gives the last 3.
    // With 70 new, the max clamps the start at 0 and gives all 64.
    const qsizetype l_New = static_cast<qsizetype>(m_Module->RequestCount() - m_FirstRequest);
    QStringList l_Asked = l_Requests.mid(std::max<qsizetype>(0, l_Requests.size() - l_New));
    l_Asked.removeIf([](const QString& _Request) {
      return !_Request.startsWith(QLatin1String("PROP => ")) && !_Request.startsWith(QLatin1String("VN => "));
    });
    return l_Asked;
  }

  void StartLog() {
    m_Log->Sync();
    // Sync flushes the logger first, so the size marks where this test's text begins in the file.
    m_LogStart = QFileInfo(m_LogDir.File(QStringLiteral("transfer.log"))).size();
    m_Log->SetParameters(true, true, true, true, true);
  }
  QString LogText() {
    m_Log->Sync();
    return QString::fromUtf8(m_LogDir.Read(QStringLiteral("transfer.log")).mid(m_LogStart));
  }
  QStringList Messages(TMessageType _Type) const {
    QStringList l_Texts;
    for (const THeadlessUserInterface::TMessage& l_Message : m_Ui.Messages())
      if (l_Message.Type == _Type) l_Texts << l_Message.Text;
    return l_Texts;
  }

  TTempDir m_Home;
  TTempDir m_LogDir;
  TEmulatedHIDBackend m_Backend;
  THeadlessUserInterface m_Ui;
  std::unique_ptr<TLogger> m_Log;
  qint64 m_LogStart = 0;
  std::unique_ptr<TdmMain> m_Model;
  uint64_t m_FirstRequest = 0;
};
