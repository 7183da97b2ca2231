#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>

#include "base/Clock.h"
#include "base/Logger.h"

namespace {
// One logger shared by the benchmark threads, writing into a folder removed at exit.
TLogger& BenchLogger() {
  static QTemporaryDir l_Dir;
  static TLogger l_Logger(l_Dir.path());
  static const bool l_Ready = [] {
    l_Logger.SetParameters(true, true, true, true, true);
    // Brings the writer's first flush forward, so it writes once a second from the start.
    TClock::Advance(10000);
    return true;
  }();
  (void)l_Ready;
  return l_Logger;
}

void BM_LogDebug(benchmark::State& _State) {
  TLogger& l_Logger = BenchLogger();
  const QString l_Sender = QStringLiteral("ReadRecordsFromSlot #USER");
  const QString l_Text = QStringLiteral("Data=<12><Kovács Árpád><+36301234567><U><1><0><0>");
  for (auto _ : _State) l_Logger.Log(ltDebug, l_Sender, l_Text);
  _State.SetItemsProcessed(_State.iterations());
}
BENCHMARK(BM_LogDebug)->Threads(2)->MinTime(3.0);

// A switched-off kind must cost next to nothing: callers log freely.
void BM_LogDisabled(benchmark::State& _State) {
  TLogger& l_Logger = BenchLogger();
  const QString l_Sender = QStringLiteral("Sender");
  const QString l_Text = QStringLiteral("Text");
  l_Logger.SetParameters(true, true, true, false, true);
  for (auto _ : _State) l_Logger.Log(ltDebug, l_Sender, l_Text);
  l_Logger.SetParameters(true, true, true, true, true);
}
BENCHMARK(BM_LogDisabled);
}  // namespace

BENCHMARK_MAIN();
