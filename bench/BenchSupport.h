#pragma once
// What every benchmark program shares: its main and the reading of its clocks.
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

// Milliseconds since _Timer was started, to the nanosecond the timer keeps.
inline double ElapsedMs(const QElapsedTimer& _Timer) { return _Timer.nsecsElapsed() / 1e6; }

// Runs the benchmarks the command line names inside a TApplication, the Qt application
// class the measured code needs; returns main's exit code.
template <class TApplication>
int RunBenchmarks(int _Argc, char** _Argv) {
  TApplication l_App(_Argc, _Argv);
  benchmark::Initialize(&_Argc, _Argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
