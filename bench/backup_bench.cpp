// The full backup of a module at the emulator's capacity over emulated full-speed USB
// (at most one report per millisecond each way), against the floor of one millisecond
// for every report exchanged; and the restore of that archive into the emptied module.
// Each runs paced (argument 1) and unpaced (0); the unpaced run shows the processor time
// the program and the emulator spend besides the link's own pace.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sys/resource.h>

#include "BenchSupport.h"
#include "base/UserInterface.h"
#include "files/BackupOperation.h"
#include "files/RestoreOperation.h"
#include "link/DataTransfer.h"
#include "link/DataTransferSlot.h"
#include "link/DeviceStatusSlot.h"
#include "link/HIDConnection.h"
#include "model/MainDM.h"
#include "module-sim/EmulatedHID.h"
#include "module-sim/SimFill.h"
#include "transfer/ModuleRecordTransfer.h"
#include "transfer/ProgressSink.h"

namespace {
// The data model connected over the program's USB link to one emulated module filled to
// its capacity.
class TCapacityModule {
public:
  explicit TCapacityModule(bool _Paced) {
    m_Module = std::make_shared<TModuleSim>();
    m_Filled = FillModule(*m_Module, TSimFill::Full());
    m_Backend.SetSystemLogPeriod(0);
    m_Backend.AddModule(m_Module);
    m_Backend.SetPacing(_Paced);
    SetUserInterface(&m_Ui);
    SetHIDBackend(&m_Backend);
    CreateHIDConnection();
    CreateAllSlots();
    m_Model.DataModuleCreate();
    InstallRecordTransfer();
    m_Model.mdSettings.Edit();
    m_Model.Settings.CONNECTION_MODE.SetAsInteger(cmUSB);
    m_Model.mdSettings.Post();
    m_Opened = g_HIDConnection->Open(false);
    m_Model.mdSettings.Edit();
    m_Model.Settings.CONNECTED.SetAsBoolean(true);
    // After CONNECTED, whose change takes the level from the module's settings (not read here).
    m_Model.Settings.LEVEL.SetAsInteger(ml1000Users);
    m_Model.mdSettings.Post();
  }
  ~TCapacityModule() {
    SetRecordTransfer(nullptr);
    m_Model.DataModuleDestroy();
    DestroyAllSlots();
    DestroyHIDConnection();
    SetHIDBackend(nullptr);
    SetUserInterface(nullptr);
  }
  bool Ready() const { return m_Filled && m_Opened; }
  uint64_t Reports() const { return m_Backend.ReportsReceived(0) + m_Backend.ReportsSent(0); }
  uint64_t Exchanges() const {
    return m_Backend.RequestsSeen(0, TDataTransferSlot::SlotNumber) + m_Backend.RequestsSeen(0, TDeviceStatusSlot::SlotNumber);
  }
  TdmMain& Model() { return m_Model; }
  TModuleSim& Module() { return *m_Module; }

private:
  THeadlessUserInterface m_Ui;
  TEmulatedHIDBackend m_Backend;
  std::shared_ptr<TModuleSim> m_Module;
  TdmMain m_Model;
  bool m_Filled = false;
  bool m_Opened = false;
};

// Processor time of the whole process (every thread: program, link and emulator).
double ProcessCpuMs() {
  rusage l_Usage{};
  getrusage(RUSAGE_SELF, &l_Usage);
  constexpr double c_MsPerSecond = 1000.0;
  constexpr double c_MsPerMicrosecond = 0.001;
  return (l_Usage.ru_utime.tv_sec + l_Usage.ru_stime.tv_sec) * c_MsPerSecond +
         (l_Usage.ru_utime.tv_usec + l_Usage.ru_stime.tv_usec) * c_MsPerMicrosecond;
}

// floor_ms counts one millisecond per report. An idle link takes a request's first report
// and its reply's first report at once, so many short exchanges (a restore: one per record)
// can beat that; exchange_floor_ms leaves those two out of every exchange.
void Report(benchmark::State& _State, double _Ms, double _CpuMs, uint64_t _Reports, uint64_t _Exchanges) {
  const double l_FloorMs = static_cast<double>(_Reports);
  const double l_ExchangeFloorMs = static_cast<double>(_Reports) - 2.0 * static_cast<double>(_Exchanges);
  _State.counters["total_ms"] = _Ms;
  _State.counters["cpu_ms"] = _CpuMs;
  _State.counters["floor_ms"] = l_FloorMs;
  _State.counters["ratio"] = _Ms / l_FloorMs;
  _State.counters["exchanges"] = static_cast<double>(_Exchanges);
  _State.counters["exchange_floor_ms"] = l_ExchangeFloorMs;
  _State.counters["exchange_ratio"] = _Ms / l_ExchangeFloorMs;
}

void BM_FullBackup(benchmark::State& _State) {
  TCapacityModule l_Module(_State.range(0) != 0);
  if (!l_Module.Ready()) return _State.SkipWithError("no filled emulated module");
  QTemporaryDir l_Folder;
  TSilentProgress l_View;
  for (auto _ : _State) {
    const uint64_t l_Before = l_Module.Reports();
    const uint64_t l_ExchangesBefore = l_Module.Exchanges();
    const double l_CpuBefore = ProcessCpuMs();
    QElapsedTimer l_Timer;
    l_Timer.start();
    const TOperationResult l_Result = RunBackup(l_Module.Model(), l_Folder.filePath(QStringLiteral("full.zip")),
                                                l_View, l_Folder.path());
    const double l_Ms = ElapsedMs(l_Timer);
    if (!l_Result.Succeeded()) return _State.SkipWithError(l_Result.Text().toStdString().c_str());
    Report(_State, l_Ms, ProcessCpuMs() - l_CpuBefore, l_Module.Reports() - l_Before,
           l_Module.Exchanges() - l_ExchangesBefore);
  }
}
BENCHMARK(BM_FullBackup)->ArgName("paced")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FullRestore(benchmark::State& _State) {
  TCapacityModule l_Module(_State.range(0) != 0);
  if (!l_Module.Ready()) return _State.SkipWithError("no filled emulated module");
  QTemporaryDir l_Folder;
  TSilentProgress l_View;
  const QString l_Archive = l_Folder.filePath(QStringLiteral("full.zip"));
  if (!RunBackup(l_Module.Model(), l_Archive, l_View, l_Folder.path()).Succeeded())
    return _State.SkipWithError("backup failed");
  const QStringList l_Users = l_Module.Module().RecordLines(QStringLiteral("USER"));
  for (auto _ : _State) {
    for (const char* l_Code : {"APP", "USR", "SCH", "TCN", "THL"})
      l_Module.Module().Execute(QStringLiteral("VN => %1.RESET").arg(QString::fromLatin1(l_Code)));
    const uint64_t l_Before = l_Module.Reports();
    const uint64_t l_ExchangesBefore = l_Module.Exchanges();
    const double l_CpuBefore = ProcessCpuMs();
    QElapsedTimer l_Timer;
    l_Timer.start();
    const TOperationResult l_Result = RunRestore(l_Module.Model(), l_Archive, l_View, l_Folder.path());
    const double l_Ms = ElapsedMs(l_Timer);
    if (!l_Result.Succeeded()) return _State.SkipWithError(l_Result.Text().toStdString().c_str());
    if (l_Module.Module().RecordLines(QStringLiteral("USER")) != l_Users) return _State.SkipWithError("users differ");
    Report(_State, l_Ms, ProcessCpuMs() - l_CpuBefore, l_Module.Reports() - l_Before,
           l_Module.Exchanges() - l_ExchangesBefore);
  }
}
BENCHMARK(BM_FullRestore)->ArgName("paced")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarks<QCoreApplication>(argc, argv);
}
