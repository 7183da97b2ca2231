// Time from starting the desktop program to its shown main window (target: under one
// second) and its resident memory at that moment. Runs build/bin/VarnokPro on the
// offscreen platform in a scratch folder; the program reports and exits when
// VARNOK_STARTUP_REPORT is set.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "BenchSupport.h"

namespace {

// The program is looked up beside the benchmark executable, in the sibling bin folder.
QString ProgramPath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/VarnokPro"); }

void BM_StartupToShownWindow(benchmark::State& _State) {
  if (!QFileInfo::exists(ProgramPath())) {
    _State.SkipWithError("build/bin/VarnokPro is missing (build the desktop program first)");
    return;
  }
  // VARNOK_HOME points the child program at one empty temporary folder, shared by every iteration.
  QTemporaryDir l_Home;
  QProcessEnvironment l_Environment = QProcessEnvironment::systemEnvironment();
  l_Environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  l_Environment.insert(QStringLiteral("VARNOK_HOME"), l_Home.path());
  l_Environment.insert(QStringLiteral("VARNOK_STARTUP_REPORT"), QStringLiteral("1"));
  // The program's report line looks like "shown-ms=312 rss-kib=51200"; capture 1 is the in-process
  // time and capture 2 the resident memory.
  const QRegularExpression l_Report(QStringLiteral("shown-ms=(\\d+) rss-kib=(\\d+)"));
  double l_InProcessMs = 0;
  double l_RssKiB = 0;
  for (auto _ : _State) {
    QProcess l_Program;
    l_Program.setProcessEnvironment(l_Environment);
    l_Program.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer l_Clock;
    l_Clock.start();
    l_Program.start(ProgramPath(), {});
    QRegularExpressionMatch l_Match;
    QByteArray l_Output;
    // Output is accumulated because the report line may arrive split across several reads; each
    // wait gives up after 30 s without new output.
    while (!l_Match.hasMatch() && l_Program.waitForReadyRead(30000)) {
      l_Output += l_Program.readAllStandardOutput();
      l_Match = l_Report.match(QString::fromLatin1(l_Output));
    }
    // The wall time covers process creation and runs from just before start() to the matching
    // report.
    const double l_Seconds = l_Clock.nsecsElapsed() / 1e9;
    // Without a report the child is killed and reaped before the run is skipped.
    if (!l_Match.hasMatch()) {
      l_Program.kill();
      l_Program.waitForFinished();
      _State.SkipWithError("the program did not report a shown window");
      return;
    }
    // Manual time makes the benchmark use this outer clock, while the program's own figure goes to
    // a separate counter.
    _State.SetIterationTime(l_Seconds);
    l_InProcessMs = l_Match.captured(1).toDouble();
    l_RssKiB = l_Match.captured(2).toDouble();
    // The program is expected to exit after reporting; it is killed if it has not exited within 30
    // s.
    if (!l_Program.waitForFinished(30000)) l_Program.kill();
  }
  _State.counters["in_process_ms"] = l_InProcessMs;
  // KiB are converted to MiB, so 51200 KiB gives 50.
  _State.counters["rss_MiB"] = l_RssKiB / 1024.0;
}
BENCHMARK(BM_StartupToShownWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

// This process shows no window; only the child's environment selects the offscreen platform.
int main(int argc, char** argv) {
  return RunBenchmarks<QCoreApplication>(argc, argv);
}
