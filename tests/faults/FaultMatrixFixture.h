#pragma once
#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "base/UserInterface.h"
#include "link/DataTransfer.h"
#include "link/HIDConnection.h"
#include "link/QtPrinters.h"
#include "model/MainDM.h"
#include "model/records/DeviceSettingsLists.h"
#include "model/records/RecordText.h"
#include "module-sim/EmulatedHID.h"
#include "relay/RelayFixture.h"
#include "support/ClockPump.h"
#include "support/TempDir.h"
#include "transfer/DeviceParameters.h"
#include "transfer/Operation.h"
#include "transfer/OperationRunner.h"
#include "transfer/ProgressSink.h"
#include "transfer/RecordTables.h"
#include "transfer/TableReadOperation.h"
#include "transfer/TransferViews.h"

enum TMatrixLink { mlUSB, mlRelay };
// The program's operations a fault is tried on: the whole user table read through the
// record transfer, one user added, and the user-manager rule (three installer settings)
// read and written.
enum TMatrixOperation { moReadUsers, moWriteUser, moReadRule, moWriteRule };

class TFaultMatrixTest;

// One row of the matrix: a fault, where it exists and how an operation may end under it.
struct TFaultRow {
  const char* Name;
  bool OnUSB;
  bool OnRelay;
  // The operations the fault applies to; empty: all.
  std::vector<TMatrixOperation> Operations;
  // Test time runs this many times faster than real time (1: real time).
  int PumpFactor;
  // Whether the exact data may come through (faults the link recovers from).
  bool MaySucceed;
  // The failures that may end the operation.
  std::vector<TOperationStatus> Failures;
  // The module's error number an osModuleError carries.
  uint32_t ModuleError;
  // A command may be carried out without its reply reaching the program, and the module
  // may stay out of reach afterwards: a user add may then end with its outcome unknown.
  bool ReplyMayBeLost;
  // Switches the fault on, once the link is up and just before the operation.
  std::function<void(TFaultMatrixTest&, TMatrixLink, TMatrixOperation)> Arm;
  // Whether the fault did strike (for faults the link may recover from); empty: the
  // outcome shows it.
  std::function<bool(TFaultMatrixTest&)> Struck = {};
};

struct TMatrixCell {
  const TFaultRow* Row;
  TMatrixLink Link;
  TMatrixOperation Operation;
};

inline void PrintTo(const TMatrixCell& _Cell, std::ostream* _Os) {
  static const char* const l_Operations[] = {"ReadUsers", "WriteUser", "ReadRule", "WriteRule"};
  *_Os << _Cell.Row->Name << (_Cell.Link == mlUSB ? " USB " : " Relay ") << l_Operations[_Cell.Operation];
}

// The data module connected to one emulated module over USB or through the relay
// emulator, its users and the user-manager rule read in before the fault is armed.
class TFaultMatrixTest : public TRelayTest, public ::testing::WithParamInterface<TMatrixCell> {
public:
  // Two USB windows, nine relay windows.
  static constexpr int SeededUsers = 25;
  // Real time an operation may take under any fault before it counts as hung.
  static constexpr int HardDeadlineMs = 20000;
  static constexpr int ErrorNumber = 6;

  TEmulatedHIDBackend& Backend() { return m_Backend; }
  TRelayServer& Server() { return m_Server; }
  TModuleSim& Module() { return *m_Module; }

  // Logs in again with credentials the relay refuses; true once the refusal (1: the
  // credentials, 2: no permission for the module) is recorded.
  bool LoginRefused(const QString& _User, const QString& _Password, int _Cause) {
    g_TCPSlot->Close();
    OpenSlot(_User, _Password);
    return WaitReconnecting([] { return g_TCPSlot->GetAuthenticationFailed(); }) &&
           g_TCPSlot->GetCasueOfAuthenticationFailed() == _Cause;
  }

  // Every fault off again, so the data can be compared with nothing in the way.
  void Calm() {
    m_Backend.Faults().Clear();
    m_Server.Faults().FloodReplies = 0;
    m_Server.Faults().ReplyDelayMs = 0;
    m_Server.Faults().RunBeforeDrop = false;
    m_Server.AnswerRequests(QString(), QString());
    m_Module->SetStuckRecordIndex(false);
    for (const TDeviceSettingsKey& l_Entry : DeviceSettingsList(tmUserAdmin))
      m_Module->SetKeyError(QString::fromLatin1(l_Entry.m_Key), 0);
  }

protected:
  void SetUp() override {
    TRelayTest::SetUp();
    const TMatrixCell& l_Cell = GetParam();
    qputenv("VARNOK_HOME", m_Home.Path().toUtf8());
    SetUserInterface(&m_Ui);
    m_Views = std::make_unique<TViews>();
    ASSERT_TRUE(m_Module->Execute(QStringLiteral("VN => USR.RESET")).endsWith("OK\r\n"));
    m_Module->AddUsers(SeededUsers);
    for (int i = 0; i < RuleKeys(); ++i) ASSERT_EQ(m_Module->SetSetting(RuleKey(i), OldRule().at(i)), seNone);
    if (l_Cell.Link == mlUSB) {
      m_Backend.SetSystemLogPeriod(0);
      m_Backend.AddModule(m_Module);
      SetHIDBackend(&m_Backend);
      CreateHIDConnection();
    } else {
      g_InternetLink = g_TCPSlot;
    }
    m_Model = std::make_unique<TdmMain>();
    m_Model->DataModuleCreate();
    m_Model->mdSettings.Edit();
    m_Model->Settings.CONNECTION_MODE.SetAsInteger(l_Cell.Link == mlUSB ? cmUSB : cmInternet);
    m_Model->Settings.CONNECTED.SetAsBoolean(true);
    m_Model->mdSettings.Post();
    if (l_Cell.Link == mlUSB) {
      ASSERT_TRUE(g_HIDConnection->Open(false));
    } else {
      OpenSlot();
      ASSERT_TRUE(WaitForLogin());
    }
    // What the program holds before the fault: exactly the module's users and rule.
    TTableReadOperation l_Users(*m_Model, g_User, QString(), tmSilent);
    ASSERT_TRUE(OperationRunner().Run(l_Users, *m_Views).Succeeded());
    TDeviceParametersOperation l_Rule(*m_Model, TTRead, tmUserAdmin);
    ASSERT_TRUE(OperationRunner().Run(l_Rule, *m_Views).Succeeded());
    ASSERT_EQ(ProgramUsers(), ModuleUsers());
    ASSERT_EQ(ProgramRule(), OldRule());
    m_Ui.Clear();
  }

  void TearDown() override {
    Calm();
    // Requests given up on finish while test time still runs fast.
    FinishWorkers();
    m_Model.reset();
    if (GetParam().Link == mlUSB) {
      DestroyHIDConnection();
      QCoreApplication::processEvents();
      SetHIDBackend(nullptr);
    }
    g_InternetLink = nullptr;
    m_Views.reset();
    SetUserInterface(nullptr);
    qunsetenv("VARNOK_HOME");
    TRelayTest::TearDown();
    m_Pump.reset();
  }

  // Test time runs as fast as the row asks from here on (the login and the reads before
  // the fault run in real time).
  void StartPump() {
    if (GetParam().Row->PumpFactor > 1) m_Pump = std::make_unique<TClockPump>(GetParam().Row->PumpFactor);
  }

  // Runs _Operation as the windows do; one still running after the hard deadline is
  // cancelled and the run counts as hung.
  TOperationResult RunWithDeadline(TOperation& _Operation, bool& _Hung) {
    _Hung = false;
    QTimer l_Deadline;
    l_Deadline.setSingleShot(true);
    QObject::connect(&l_Deadline, &QTimer::timeout, [&_Hung] {
      _Hung = true;
      OperationRunner().CancelCurrent();
    });
    l_Deadline.start(HardDeadlineMs);
    return OperationRunner().Run(_Operation, *m_Views);
  }

  // "name phone" of every user, in table order.
  QStringList ProgramUsers() {
    QStringList l_Users;
    for (m_Model->mdUser.First(); !m_Model->mdUser.Eof(); m_Model->mdUser.Next())
      l_Users << m_Model->User.NAME.AsString() + ' ' + m_Model->User.PHONE_NUMBER.AsString();
    return l_Users;
  }
  QStringList ModuleUsers() const {
    QStringList l_Users;
    for (const QString& l_Line : m_Module->RecordLines(g_User)) {
      const QStringList l_Fields = SplitRecord(l_Line);
      l_Users << l_Fields.value(1) + ' ' + l_Fields.value(2);
    }
    return l_Users;
  }

  static int RuleKeys() { return static_cast<int>(DeviceSettingsList(tmUserAdmin).size()); }
  static QString RuleKey(int _Index) { return QString::fromLatin1(DeviceSettingsList(tmUserAdmin)[_Index].m_Key); }
  TMemField RuleField(int _Index) const { return m_Model->DeviceSettings.*(DeviceSettingsList(tmUserAdmin)[_Index].m_Field); }
  static QStringList OldRule() {
    return {QStringLiteral("B"), QStringLiteral("2026.05.01. 08:00:00"), QStringLiteral("2026.06.01. 18:00:00")};
  }
  static QStringList NewRule() {
    return {QStringLiteral("C"), QStringLiteral("2027.01.10. 07:30:00"), QStringLiteral("2027.02.20. 19:45:00")};
  }
  QStringList ProgramRule() const {
    QStringList l_Values;
    for (int i = 0; i < RuleKeys(); ++i) l_Values << TdmMain::GetFieldValue(RuleField(i));
    return l_Values;
  }
  QStringList ModuleRule() const {
    QStringList l_Values;
    for (int i = 0; i < RuleKeys(); ++i) l_Values << m_Module->Setting(RuleKey(i));
    return l_Values;
  }
  void SetProgramRule(const QStringList& _Values) {
    m_Model->mdDeviceSettings.Edit();
    for (int i = 0; i < RuleKeys(); ++i) ASSERT_TRUE(m_Model->SetFieldValue(RuleField(i), _Values.at(i)));
    m_Model->mdDeviceSettings.Post();
  }

  class TViews : public TTransferViews, public TProgressSink {
  public:
    TViews() { SetTransferViews(this); }
    ~TViews() override { SetTransferViews(nullptr); }
    TProgressSink& TransferDialog() override { return *this; }
    TProgressSink& BackupProgress() override { return *this; }
    void OperationStarted(const TOperation&) override {}
    void ProgressChanged(const TOperation&) override {}
    void OperationFinished(const TOperation&, const TOperationResult&) override {}
  };

  TEmulatedHIDBackend m_Backend;
  TTempDir m_Home;
  THeadlessUserInterface m_Ui;
  std::unique_ptr<TdmMain> m_Model;
  std::unique_ptr<TViews> m_Views;
  std::unique_ptr<TClockPump> m_Pump;
};
