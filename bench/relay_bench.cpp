// Relay link speed over loopback against the relay emulator: the overhead of one request
// beyond the emulated module's own work, and reading 1000 users in windows of 3.
#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <thread>
#include <vector>

#include "link/TCPClient.h"
#include "link/TCPSlot.h"
#include "module-sim/ModuleSim.h"
#include "module-sim/RelayServer.h"

namespace {
const QString g_Device = QStringLiteral("0A1B2C3D");

// One relay, one module with 1000 users, one logged-in client for all benchmarks.
struct TRelaySetup {
  // Runs once through Setup. The module and account are added before Start, and the slot connects
  // to whatever port the server reports.
  TRelaySetup() {
    m_Module->SetLevel(1000);
    m_Module->AddUsers(1000);
    m_Server.AddModule(g_Device, m_Module);
    m_Server.AddAccount({QStringLiteral("admin"), QStringLiteral("bench"), {{g_Device, QStringLiteral("A")}}});
    m_Server.Start(0);
    g_TCPClient = new TTCPClient();
    g_TCPSlot = new TTCPSlot();
    g_TCPSlot->Open(QStringLiteral("127.0.0.1"), m_Server.Port(), QStringLiteral("admin:bench"), g_Device);
    QElapsedTimer l_Timer;
    l_Timer.start();
    // Waits up to 20 s for the login, polling every 5 ms. A failed login is not reported here;
    // each benchmark checks for it and skips.
    while (!g_TCPSlot->GetIsAuthenticated() && l_Timer.elapsed() < 20000)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  std::shared_ptr<TModuleSim> m_Module = std::make_shared<TModuleSim>(g_Device);
  TRelayServer m_Server;
};

// Built on the first call and kept until exit, so both benchmarks share one server, module and
// login; whichever runs first pays for the setup.
TRelaySetup& Setup() {
  static TRelaySetup l_Setup;
  return l_Setup;
}

void BM_RequestOverhead(benchmark::State& _State) {
  TRelaySetup& l_Setup = Setup();
  if (!g_TCPSlot->GetIsAuthenticated()) {
    _State.SkipWithError("relay login failed");
    return;
  }
  std::vector<double> l_Overheads;
  for (auto _ : _State) {
    const qint64 l_ModuleBefore = l_Setup.m_Server.ModuleNanoseconds();
    QElapsedTimer l_Timer;
    l_Timer.start();
    uint32_t l_Error = 0;
    QString l_Value;
    const bool l_Ok = g_TCPSlot->ReadValue(QStringLiteral("GATE:UID"), false, l_Error, l_Value);
    const qint64 l_Total = l_Timer.nsecsElapsed();
    if (!l_Ok) {
      _State.SkipWithError("request failed");
      break;
    }
    // Wall time minus the module time the server counted during this request, in seconds for
    // SetIterationTime: 400 µs in all with 150 µs in the module gives 0.00025 s.
    const double l_Overhead = static_cast<double>(l_Total - (l_Setup.m_Server.ModuleNanoseconds() - l_ModuleBefore)) / 1e9;
    l_Overheads.push_back(l_Overhead);
    _State.SetIterationTime(l_Overhead);
  }
  if (l_Overheads.empty()) return;
  // Partially sorts up to the middle element; with 2000 iterations that is element 1000, the upper
  // of the two middle values.
  std::nth_element(l_Overheads.begin(), l_Overheads.begin() + l_Overheads.size() / 2, l_Overheads.end());
  _State.counters["median_overhead_ms"] = l_Overheads[l_Overheads.size() / 2] * 1e3;
}
BENCHMARK(BM_RequestOverhead)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_Read1000UsersInWindowsOf3(benchmark::State& _State) {
  Setup();
  if (!g_TCPSlot->GetIsAuthenticated()) {
    _State.SkipWithError("relay login failed");
    return;
  }
  int l_Records = 0;
  for (auto _ : _State) {
    l_Records = 0;
    int l_First = 0;
    for (;;) {
      // Each key asks for a window of three records starting at l_First.
      const QString l_Key = QStringLiteral("USER::${name}&c$''::[+%1,3]::{<__INDEXL()?><()?>}").arg(l_First);
      uint32_t l_Error = 0;
      QStringList l_Lines;
      if (!g_TCPSlot->ReadRecords(l_Key, false, l_Error, l_Lines)) {
        _State.SkipWithError("window read failed");
        return;
      }
      l_Records += static_cast<int>(l_Lines.size());
      // A short window is the last one; when the count is a multiple of three, the loop ends on an
      // empty window.
      if (l_Lines.size() < 3) break;
      // The next start is the number in the last line's first field plus one: a line starting with
      // <41> gives 42.
      l_First = l_Lines.last().mid(1, l_Lines.last().indexOf('>') - 1).toInt() + 1;
    }
  }
  // Reports the records of the last pass only, since the count restarts in each iteration.
  _State.counters["records"] = l_Records;
}
BENCHMARK(BM_Read1000UsersInWindowsOf3)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

BENCHMARK_MAIN();
