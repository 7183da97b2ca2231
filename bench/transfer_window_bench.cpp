// Record transfers as the windows run them: the progress dialog shown, the module on
// emulated full-speed USB. Measures how close a read gets to the pacing floor and how long
// the user-interface thread is ever kept from its events.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>

#include "BenchSupport.h"
#include "base/UserInterface.h"
#include "link/DataTransfer.h"
#include "link/HIDConnection.h"
#include "model/MainDM.h"
#include "module-sim/EmulatedHID.h"
#include "transfer/DataTransferDlg.h"
#include "transfer/ModuleRecordTransfer.h"
#include "ui/DataTransferDlg.h"
#include "ui/WidgetTransferViews.h"

namespace {
constexpr int c_Users = 1000;
// The watchdog asks for an event every millisecond; the longest gap between two is the
// longest the thread was kept from its events.
constexpr int c_WatchdogMs = 1;

// The longest time between two ticks of a timer on the user-interface thread.
class TStallWatchdog {
public:
  TStallWatchdog() {
    m_Timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_Timer, &QTimer::timeout, [this] {
      const qint64 l_Now = m_Clock.nsecsElapsed();
      m_LongestNs = std::max(m_LongestNs, l_Now - m_LastNs);
      m_LastNs = l_Now;
    });
  }
  void Start() {
    m_LongestNs = 0;
    m_Clock.start();
    m_LastNs = 0;
    m_Timer.start(c_WatchdogMs);
  }
  // The longest stall, closed by the end of the measured work.
  double StopMs() {
    m_Timer.stop();
    m_LongestNs = std::max(m_LongestNs, m_Clock.nsecsElapsed() - m_LastNs);
    return m_LongestNs / 1e6;
  }

private:
  QTimer m_Timer;
  QElapsedTimer m_Clock;
  qint64 m_LastNs = 0;
  qint64 m_LongestNs = 0;
};

// The program's data model connected over USB to one paced emulated module, with the
// transfer dialog as the view of every normal transfer.
class TWindowTransfer {
public:
  TWindowTransfer() : m_Dialog(new TfrmDataTransferDlg(&m_Main)), m_Views(m_Dialog) {
    qputenv("VARNOK_HOME", m_Home.path().toUtf8());
    SetUserInterface(&m_Ui);
    m_Module = std::make_shared<TModuleSim>();
    m_Module->SetLevel(c_Users);
    m_Backend.SetSystemLogPeriod(0);
    m_Backend.AddModule(m_Module);
    m_Backend.SetPacing(true);
    SetHIDBackend(&m_Backend);
    CreateHIDConnection();
    CreateAllSlots();
    m_Model = std::make_unique<TdmMain>();
    m_Model->DataModuleCreate();
    InstallRecordTransfer();
    m_Views.Install();
    m_Main.resize(700, 500);
    m_Main.show();
    m_Model->mdSettings.Edit();
    m_Model->Settings.CONNECTION_MODE.SetAsInteger(cmUSB);
    m_Model->mdSettings.Post();
    m_Opened = g_HIDConnection->Open(false);
    m_Model->mdSettings.Edit();
    m_Model->Settings.CONNECTED.SetAsBoolean(m_Opened);
    m_Model->mdSettings.Post();
  }
  ~TWindowTransfer() {
    m_Model.reset();
    DestroyAllSlots();
    DestroyHIDConnection();
    SetHIDBackend(nullptr);
    SetUserInterface(nullptr);
    qunsetenv("VARNOK_HOME");
  }

  bool Opened() const { return m_Opened; }
  uint64_t Reports() const { return m_Backend.ReportsReceived(0) + m_Backend.ReportsSent(0); }
  TModuleSim& Module() { return *m_Module; }
  TdmMain& Model() { return *m_Model; }
  bool Failed() const { return !m_Ui.Messages().empty(); }

private:
  QTemporaryDir m_Home;
  THeadlessUserInterface m_Ui;
  TEmulatedHIDBackend m_Backend;
  std::shared_ptr<TModuleSim> m_Module;
  std::unique_ptr<TdmMain> m_Model;
  QWidget m_Main;
  TfrmDataTransferDlg* m_Dialog;
  TWidgetTransferViews m_Views;
  bool m_Opened = false;
};

// ReadRecords of 1000 users against the floor of one report per millisecond for every
// report exchanged, and the longest stall of the windows meanwhile.
void BM_ReadRecords1000UsersWithDialog(benchmark::State& _State) {
  TWindowTransfer l_Transfer;
  if (!l_Transfer.Opened()) return _State.SkipWithError("no emulated module");
  l_Transfer.Module().AddUsers(c_Users);
  TStallWatchdog l_Watchdog;
  for (auto _ : _State) {
    const uint64_t l_ReportsBefore = l_Transfer.Reports();
    l_Watchdog.Start();
    QElapsedTimer l_Timer;
    l_Timer.start();
    const bool l_Read = ReadRecords(g_User, QString(), tmNormal);
    const double l_Ms = ElapsedMs(l_Timer);
    const double l_StallMs = l_Watchdog.StopMs();
    if (!l_Read || l_Transfer.Model().mdUser.RecordCount() != c_Users) return _State.SkipWithError("read failed");
    const double l_FloorMs = static_cast<double>(l_Transfer.Reports() - l_ReportsBefore);
    _State.counters["total_ms"] = l_Ms;
    _State.counters["floor_ms"] = l_FloorMs;
    _State.counters["ratio"] = l_Ms / l_FloorMs;
    _State.counters["longest_stall_ms"] = l_StallMs;
  }
}
BENCHMARK(BM_ReadRecords1000UsersWithDialog)->Iterations(1)->Unit(benchmark::kMillisecond);

// 1000 users added one record each through AppendOrChangeRecord with the dialog, and the
// longest stall of the windows meanwhile.
void BM_Write1000UsersWithDialog(benchmark::State& _State) {
  TWindowTransfer l_Transfer;
  if (!l_Transfer.Opened()) return _State.SkipWithError("no emulated module");
  TdmMain& l_Model = l_Transfer.Model();
  TStallWatchdog l_Watchdog;
  for (auto _ : _State) {
    l_Watchdog.Start();
    QElapsedTimer l_Timer;
    l_Timer.start();
    for (int i = 0; i < c_Users; ++i) {
      l_Model.mdUser.Append();
      l_Model.User.NAME.SetAsString(QStringLiteral("Bench%1").arg(i, 4, 10, QLatin1Char('0')));
      l_Model.User.PHONE_NUMBER.SetAsString(QStringLiteral("+3630%1").arg(1000000 + i));
      l_Model.mdUser.Post();
      if (!AppendOrChangeRecord(g_User, StateInsert, true, false, false) || l_Transfer.Failed())
        return _State.SkipWithError("write failed");
    }
    const double l_Ms = ElapsedMs(l_Timer);
    _State.counters["total_ms"] = l_Ms;
    _State.counters["per_record_ms"] = l_Ms / c_Users;
    _State.counters["longest_stall_ms"] = l_Watchdog.StopMs();
  }
}
BENCHMARK(BM_Write1000UsersWithDialog)->Iterations(1)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  return RunBenchmarks<QApplication>(argc, argv);
}
