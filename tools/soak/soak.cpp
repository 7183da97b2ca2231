// Long run of connect / read / write / disconnect cycles over the program's own USB and
// relay links, in this process, against the module emulator with faults switched on.
// Watches heap, resident memory, threads and open files, and fails on growth beyond the
// bounds below or on a cycle that overruns its deadline (a hang).
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <type_traits>
#include <thread>
#include <unistd.h>

#include "base/Clock.h"
#include "link/DataTransfer.h"
#include "link/DataTransferSlot.h"
#include "link/DeviceStatusSlot.h"
#include "link/HIDConnection.h"
#include "link/Slot.h"
#include "link/TCPClient.h"
#include "link/TCPSlot.h"
#include "link/ThreadParameters.h"
#include "module-sim/EmulatedHID.h"
#include "module-sim/ModuleSim.h"
#include "module-sim/RelayServer.h"

namespace {

const QString c_Device = QStringLiteral("0A1B2C3D");
const QString c_Credentials = QStringLiteral("soak:Soak-2026");
const QString c_WrittenKey = QStringLiteral("GATE:EREP.SU");
// Thirty users is more than the largest window that Exchange asks for (20 on USB), so every window
// read can come back full.
constexpr int c_Users = 30;
constexpr qint64 c_MiB = 1024 * 1024;

struct TOptions {
  long Cycles = 10000;
  enum { lkBoth, lkUsb, lkRelay } Links = lkBoth;
  long ReportEvery = 1000;
  // Zero takes the baseline before the first cycle, and a value above Cycles means no baseline is
  // taken and growth is never checked.
  long Settle = 200;            // cycles before the baseline is taken
  double DropChance = 0.001;    // per USB frame of the module's replies
  double CorruptChance = 0.001;
  // Zero turns refusals off, because Cycle tests ErrorEvery > 0 before taking the remainder.
  long ErrorEvery = 97;         // a cycle whose write the module refuses
  long RelayDropEvery = 501;    // a relay cycle whose connection the server closes
  qint64 DeadlineMs = 120000;   // a cycle still running after this is a hang (real time)
  // With the default of 10, the pump advances the clock by 20 after each 2 ms sleep.
  int TimeFactor = 10;          // the link's clock runs this many times faster than real time
  qint64 HeapBound = 8 * c_MiB;
  qint64 RssBound = 16 * c_MiB;
  unsigned Seed = 2026;
};

void Usage() {
  std::puts(
      "Usage: varnok-soak [CYCLES] [--usb | --relay] [--every N] [--settle N] [--drop P] [--corrupt P]\n"
      "                   [--error-every N] [--relay-drop-every N] [--deadline-ms MS] [--time-factor F]\n"
      "                   [--seed S]\n"
      "Connect / read / write / disconnect cycles (default 10000) on the USB and relay links in\n"
      "turn (or one of them), against the module emulator with faults: USB reply frames dropped\n"
      "(--drop, default 0.001) or corrupted (--corrupt, default 0.001), a write refused by the\n"
      "module every --error-every cycles (97), a relay connection closed by the server every\n"
      "--relay-drop-every relay cycles (501). The link's clock runs --time-factor times (10) faster\n"
      "than real time, so the time-outs that faults cause pass quickly.\n"
      "Reports heap in use, resident memory, threads, open files, cycles and failures by reason at\n"
      "the start, after --settle cycles (200: the baseline), every --every cycles (1000) and at the end.\n"
      "Exit status 1 when, against the baseline, heap grew over 8 MiB, resident memory over 16 MiB,\n"
      "threads or open files by any (counted with no connection open, once finished workers are\n"
      "gone), when a read returned a wrong value, or when a cycle ran over --deadline-ms (120000).");
}

// Returns false on any bad argument, and main then prints the usage and exits with status 2. A
// bare number sets Cycles, and if more than one is given the last one wins.
bool ParseOptions(const QStringList& _Args, TOptions& _Options) {
  for (int i = 0; i < _Args.size(); ++i) {
    const QString& l_Arg = _Args[i];
    // Consumes the following argument as _Value's type: a double for the chances, otherwise a
    // 64-bit integer cast to the field's type. It is false when the argument list ends here or
    // when the text does not convert.
    const auto l_Next = [&](auto& _Value) {
      if (i + 1 >= _Args.size()) return false;
      bool l_Ok = false;
      if constexpr (std::is_same_v<std::decay_t<decltype(_Value)>, double>) _Value = _Args[++i].toDouble(&l_Ok);
      else _Value = static_cast<std::decay_t<decltype(_Value)>>(_Args[++i].toLongLong(&l_Ok));
      return l_Ok;
    };
    bool l_Ok = true;
    if (l_Arg == "--usb") _Options.Links = TOptions::lkUsb;
    else if (l_Arg == "--relay") _Options.Links = TOptions::lkRelay;
    else if (l_Arg == "--every") l_Ok = l_Next(_Options.ReportEvery) && _Options.ReportEvery > 0;
    else if (l_Arg == "--settle") l_Ok = l_Next(_Options.Settle) && _Options.Settle >= 0;
    else if (l_Arg == "--drop") l_Ok = l_Next(_Options.DropChance);
    else if (l_Arg == "--corrupt") l_Ok = l_Next(_Options.CorruptChance);
    else if (l_Arg == "--error-every") l_Ok = l_Next(_Options.ErrorEvery) && _Options.ErrorEvery >= 0;
    else if (l_Arg == "--relay-drop-every") l_Ok = l_Next(_Options.RelayDropEvery) && _Options.RelayDropEvery >= 0;
    else if (l_Arg == "--deadline-ms") l_Ok = l_Next(_Options.DeadlineMs) && _Options.DeadlineMs > 0;
    else if (l_Arg == "--time-factor") l_Ok = l_Next(_Options.TimeFactor) && _Options.TimeFactor >= 1;
    else if (l_Arg == "--seed") l_Ok = l_Next(_Options.Seed);
    else {
      // Any word that is not an option lands here, so an unknown flag such as "--foo" fails to
      // convert and rejects the whole command line.
      bool l_Number = false;
      _Options.Cycles = l_Arg.toLong(&l_Number);
      l_Ok = l_Number && _Options.Cycles > 0;
    }
    if (!l_Ok) return false;
  }
  return true;
}

// ---- What the process holds

struct TFigures {
  qint64 Heap = 0;  // bytes in use by malloc
  qint64 Rss = 0;   // resident bytes
  int Threads = 0;
  int Files = 0;
};

int EntriesOf(const char* _Folder) {
  // System is included so that entries that are not plain files or folders, such as descriptor
  // links to sockets and pipes, are counted as well.
  return int(QDir(QString::fromLatin1(_Folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size());
}

TFigures Measure() {
  TFigures l_Figures;
  // uordblks is the number of bytes malloc has handed out and not yet freed.
  const struct mallinfo2 l_Info = mallinfo2();
  l_Figures.Heap = qint64(l_Info.uordblks);
  if (FILE* l_Statm = std::fopen("/proc/self/statm", "r")) {
    long l_Size = 0, l_Resident = 0;
    // The second field of statm is the number of resident pages. For example, 3000 pages of 4096
    // bytes give about 11.7 MiB.
    if (std::fscanf(l_Statm, "%ld %ld", &l_Size, &l_Resident) == 2) l_Figures.Rss = qint64(l_Resident) * sysconf(_SC_PAGESIZE);
    std::fclose(l_Statm);
  }
  l_Figures.Threads = EntriesOf("/proc/self/task");
  // The listing's own descriptor is open while it reads.
  l_Figures.Files = EntriesOf("/proc/self/fd") - 1;
  return l_Figures;
}

// ---- The links

class TSoak {
public:
  // The module emulator and its faults are set up before SetHIDBackend and CreateHIDConnection, so
  // the connection finds a complete backend. The relay client and slot globals are created last.
  explicit TSoak(const TOptions& _Options) : m_Options(_Options), m_Random(_Options.Seed) {
    m_Module = std::make_shared<TModuleSim>(c_Device);
    m_Module->AddUsers(c_Users);
    m_Backend.SetSystemLogPeriod(0);
    m_Backend.AddModule(m_Module);
    m_Backend.SeedFaults(_Options.Seed);
    m_Backend.Faults().FrameFaultSlot = 6;
    m_Backend.Faults().DropProbability = _Options.DropChance;
    m_Backend.Faults().CorruptProbability = _Options.CorruptChance;
    SetHIDBackend(&m_Backend);
    CreateHIDConnection();
    CreateAllSlots();
    m_Server.AddModule(c_Device, m_Module);
    // The credentials are split at their first colon: what comes before it and everything after
    // it. The account is given access to the one emulated module.
    m_Server.AddAccount({c_Credentials.section(':', 0, 0), c_Credentials.section(':', 1), {{c_Device, QStringLiteral("A")}}});
    QString l_Error;
    // Port 0 is passed here, and RelayCycle connects to whatever Port() then reports. If the start
    // fails, main returns 2 before any cycle runs.
    m_Started = m_Server.Start(0, &l_Error);
    if (!m_Started) std::fprintf(stderr, "varnok-soak: the relay emulator did not start: %s\n", qPrintable(l_Error));
    g_TCPClient = new TTCPClient();
    g_TCPSlot = new TTCPSlot();
  }

  // Tears down in the reverse of the constructor's order. Workers are finished first, the relay
  // slot goes before its client, and the client is stopped before it is deleted.
  ~TSoak() {
    FinishWorkers();
    delete g_TCPSlot;
    g_TCPSlot = nullptr;
    g_TCPClient->Stop();
    delete g_TCPClient;
    g_TCPClient = nullptr;
    DestroyAllSlots();
    DestroyHIDConnection();
    SetHIDBackend(nullptr);
    m_Server.Stop();
  }

  bool Started() const { return m_Started; }

  // One cycle; a failure's reason is counted. False only for a fault of the program: a
  // read that returned another value than the one written.
  bool Cycle(long _Number, bool _Relay) {
    // Number counts every cycle. With both links and the default 97, cycle 97 (odd, USB) and cycle
    // 194 (even, relay) are refused, so refusals fall on both links in turn.
    const bool l_Refuse = m_Options.ErrorEvery > 0 && _Number % m_Options.ErrorEvery == 0;
    if (l_Refuse) m_Module->SetKeyError(c_WrittenKey, 5);
    // m_RelayCycles counts relay cycles only. With both links, the 501st relay cycle is overall
    // cycle 1002, and the server closes that connection after 3 to 7 lines.
    if (_Relay && m_Options.RelayDropEvery > 0 && ++m_RelayCycles % m_Options.RelayDropEvery == 0)
      m_Server.Faults().DropAfterLines = 3 + int(m_Random() % 5);
    const bool l_Sound = _Relay ? RelayCycle(_Number) : UsbCycle(_Number);
    // Both faults are cleared after every cycle, so a refusal or drop never carries into the next
    // one.
    if (l_Refuse) m_Module->SetKeyError(c_WrittenKey, 0);
    m_Server.Faults().DropAfterLines = -1;
    // What the emulator keeps for tests would otherwise grow with every cycle.
    m_Server.ForgetHistory();
    TakeStreams();
    return l_Sound;
  }

  const QMap<QString, long>& Failures() const { return m_Failures; }

private:
  void Fail(const QString& _Reason) { ++m_Failures[_Reason]; }

  // The status and system-log streams, taken as the program's status tick takes them:
  // left in their slots, they would pile up there for as long as the run goes.
  static void TakeStreams() {
    QString l_Message;
    for (TSlot* l_Slot : {static_cast<TSlot*>(g_DeviceStatus), g_SystemLog})
      while (l_Slot != nullptr && l_Slot->GetDataFromBuffer(l_Message)) {
      }
  }

  bool UsbCycle(long _Number) {
    // An open that fails is counted as a failure but returns true, because it is not a wrong
    // value.
    if (!g_HIDConnection->Open(false)) {
      Fail(QStringLiteral("usb: open failed"));
      return true;
    }
    // USB asks for a window of 20 records and the relay for 3.
    const bool l_Sound = Exchange(*g_DataTransfer, _Number, QStringLiteral("usb"), 20);
    g_HIDConnection->Close();
    return l_Sound;
  }

  bool RelayCycle(long _Number) {
    // Login completes asynchronously, so the loop polls every 2 ms for up to twice ReplyTimeoutMs
    // of real time. Close runs whether or not login succeeded.
    g_TCPSlot->Open(QStringLiteral("127.0.0.1"), m_Server.Port(), c_Credentials, c_Device);
    QElapsedTimer l_Waited;
    l_Waited.start();
    while (!g_TCPSlot->GetIsAuthenticated() && l_Waited.elapsed() < 2 * TTCPClient::ReplyTimeoutMs)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    bool l_Sound = true;
    if (!g_TCPSlot->GetIsAuthenticated()) Fail(QStringLiteral("relay: no login"));
    else l_Sound = Exchange(*g_TCPSlot, _Number, QStringLiteral("relay"), 3);
    g_TCPSlot->Close();
    return l_Sound;
  }

  // Read, write, read back, and one window of users.
  bool Exchange(TRequestLink& _Link, long _Number, const QString& _Name, int _Window) {
    // Each step that fails is counted and returns true at once. Only a value that differs from the
    // expected one returns false through Wrong.
    uint32_t l_Error = 0;
    QString l_Value;
    if (!_Link.ReadValue(QStringLiteral("GATE:UID"), false, l_Error, l_Value)) {
      Fail(_Name + QStringLiteral(": read failed"));
      return true;
    }
    if (l_Value != c_Device) return Wrong(_Name, QStringLiteral("GATE:UID"), l_Value);
    // The value carries the cycle number, so a read back that returns an earlier cycle's write is
    // caught. For example, cycle 97 expects "Soak 97", not "Soak 96".
    const QString l_Written = QStringLiteral("Soak %1").arg(_Number);
    if (!_Link.WriteValue(c_WrittenKey, l_Written, l_Error, false)) {
      Fail(_Name + QStringLiteral(": write refused or failed"));
      return true;
    }
    if (!_Link.ReadValue(c_WrittenKey, false, l_Error, l_Value)) {
      Fail(_Name + QStringLiteral(": read back failed"));
      return true;
    }
    if (l_Value != l_Written) return Wrong(_Name, c_WrittenKey, l_Value);
    QStringList l_Records;
    // %1 takes the window size, and the record count is later checked against it.
    const QString l_Query = QStringLiteral("USER::${name}&c$''::[+0,%1]::{<__INDEXL()?><()?>}").arg(_Window);
    if (!_Link.ReadRecordWindow(l_Query, false, l_Error, l_Records)) {
      Fail(_Name + QStringLiteral(": record window failed"));
      return true;
    }
    // USB gives the closing "OK" line with the records.
    l_Records.removeAll(QString());
    // For example, a USB reply with 20 records plus "OK" holds 21 lines before this and 20 after,
    // which matches a window of 20.
    l_Records.removeAll(QStringLiteral("OK"));
    if (l_Records.size() != _Window)
      return Wrong(_Name, QStringLiteral("USER window"),
                   QStringLiteral("%1 records, first %2, last %3")
                       .arg(l_Records.size())
                       .arg(l_Records.value(0).left(40), l_Records.isEmpty() ? QString() : l_Records.last().left(40)));
    return true;
  }

  // Always returns false, so callers can return its result directly. The first and last records
  // are cut to 40 characters in the message.
  bool Wrong(const QString& _Name, const QString& _What, const QString& _Got) {
    Fail(_Name + QStringLiteral(": wrong value"));
    std::fprintf(stderr, "varnok-soak: %s: %s came back as \"%s\"\n", qPrintable(_Name), qPrintable(_What), qPrintable(_Got));
    return false;
  }

  // Held by reference, so the options must outlive the TSoak. In main they do.
  const TOptions& m_Options;
  // Seeded with the same seed as the backend's faults, so a given seed repeats the same sequence
  // of drop points.
  std::mt19937 m_Random;
  std::shared_ptr<TModuleSim> m_Module;
  TEmulatedHIDBackend m_Backend;
  TRelayServer m_Server;
  bool m_Started = false;
  long m_RelayCycles = 0;
  QMap<QString, long> m_Failures;
};

// ---- Watching the cycles

// Ends the process when one cycle runs over its deadline: a hung cycle never returns.
class TWatchdog {
public:
  // m_Thread is declared last, so the mutex, timer and state are built before Run starts reading
  // them.
  explicit TWatchdog(qint64 _DeadlineMs) : m_DeadlineMs(_DeadlineMs), m_Thread([this] { Run(); }) {}
  ~TWatchdog() {
    {
      std::lock_guard l_Lock(m_Mutex);
      m_Stop = true;
    }
    // Waking the thread lets Run see m_Stop at once rather than after the rest of its 200 ms wait.
    m_Wake.notify_all();
    m_Thread.join();
  }
  void Begin(long _Cycle) {
    std::lock_guard l_Lock(m_Mutex);
    m_Cycle = _Cycle;
    m_Timer.start();
  }
  void End() {
    std::lock_guard l_Lock(m_Mutex);
    m_Cycle = -1;
  }

private:
  // The lock is held except while waiting. A hang is caught between DeadlineMs and about 200 ms
  // later.
  void Run() {
    std::unique_lock l_Lock(m_Mutex);
    while (!m_Stop) {
      m_Wake.wait_for(l_Lock, std::chrono::milliseconds(200));
      if (m_Cycle >= 0 && m_Timer.elapsed() > m_DeadlineMs) {
        std::fprintf(stderr, "varnok-soak: FAIL: cycle %ld still running after %lld ms (hang)\n", m_Cycle,
                     static_cast<long long>(m_DeadlineMs));
        // _exit neither flushes stdio nor runs destructors. Flushing first keeps the message, and
        // skipping the destructors keeps a hung worker from stopping the exit.
        std::fflush(nullptr);
        _exit(1);
      }
    }
  }

  const qint64 m_DeadlineMs;
  std::mutex m_Mutex;
  std::condition_variable m_Wake;
  bool m_Stop = false;
  // -1 means no cycle is running, which is set by End and by the initial value.
  long m_Cycle = -1;
  QElapsedTimer m_Timer;
  std::thread m_Thread;
};

// Runs the link's clock (manual, frozen otherwise) _Factor times faster than real time.
class TClockPump {
public:
  // The advance per wake is fixed while a sleep may overrun, so the clock runs at most _Factor
  // times faster than real time.
  explicit TClockPump(int _Factor) : m_Thread([this, _Factor] {
    while (!m_Stop) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      TClock::Advance(2 * _Factor);
    }
  }) {}
  ~TClockPump() {
    m_Stop = true;
    m_Thread.join();
  }

private:
  // Declared before m_Thread, so the flag exists before the thread's first read of it.
  std::atomic<bool> m_Stop{false};
  std::thread m_Thread;
};

// Threads of finished workers and sockets being closed go away shortly after a cycle; the
// figures are taken once they are gone, or after two seconds of waiting for them.
TFigures MeasureSettled(const TFigures* _Baseline) {
  // Only threads and open files are waited for; heap and resident memory are taken as they stand.
  // With no baseline, the first measurement is returned without waiting.
  FinishWorkers();
  QElapsedTimer l_Waited;
  l_Waited.start();
  for (;;) {
    // Objects queued for deferred deletion are deleted here, so their sockets and memory are not
    // counted as growth.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    const TFigures l_Figures = Measure();
    if (_Baseline == nullptr || (l_Figures.Threads <= _Baseline->Threads && l_Figures.Files <= _Baseline->Files) ||
        l_Waited.elapsed() > 2000)
      return l_Figures;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void Report(const char* _When, long _Cycles, const TFigures& _Figures, const QMap<QString, long>& _Failures, qint64 _Ms) {
  QStringList l_Failures;
  long l_Total = 0;
  // QMap iterates in key order, so the reasons appear sorted by name.
  for (auto l_It = _Failures.begin(); l_It != _Failures.end(); ++l_It) {
    l_Failures << QStringLiteral("%1 %2").arg(l_It.key()).arg(l_It.value());
    l_Total += l_It.value();
  }
  std::printf("%-8s cycles %6ld  heap %8.2f MiB  rss %8.2f MiB  threads %3d  fds %3d  %7.1f s  failures %ld%s%s\n", _When,
              _Cycles, double(_Figures.Heap) / c_MiB, double(_Figures.Rss) / c_MiB, _Figures.Threads, _Figures.Files,
              double(_Ms) / 1000, l_Total, l_Failures.isEmpty() ? "" : ": ", qPrintable(l_Failures.join(QStringLiteral(", "))));
  std::fflush(stdout);
}

// The growth of _Now over _Baseline beyond the bounds; empty when within.
QStringList Overgrowth(const TFigures& _Baseline, const TFigures& _Now, const TOptions& _Options) {
  QStringList l_Over;
  // The bounds are strict, so growth of exactly 8 MiB still passes. Threads and files fail on any
  // increase at all.
  if (_Now.Heap - _Baseline.Heap > _Options.HeapBound)
    l_Over << QStringLiteral("heap grew %1 MiB").arg(double(_Now.Heap - _Baseline.Heap) / c_MiB, 0, 'f', 2);
  if (_Now.Rss - _Baseline.Rss > _Options.RssBound)
    l_Over << QStringLiteral("resident memory grew %1 MiB").arg(double(_Now.Rss - _Baseline.Rss) / c_MiB, 0, 'f', 2);
  if (_Now.Threads > _Baseline.Threads) l_Over << QStringLiteral("threads %1 -> %2").arg(_Baseline.Threads).arg(_Now.Threads);
  if (_Now.Files > _Baseline.Files) l_Over << QStringLiteral("open files %1 -> %2").arg(_Baseline.Files).arg(_Now.Files);
  return l_Over;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication l_App(argc, argv);
  const QStringList l_Args = QCoreApplication::arguments().mid(1);
  // Help returns 0. A bad command line or a relay emulator that did not start returns 2, a failed
  // run returns 1, and a passing run returns 0.
  if (l_Args.contains(QStringLiteral("--help")) || l_Args.contains(QStringLiteral("-h"))) {
    Usage();
    return 0;
  }
  TOptions l_Options;
  if (!ParseOptions(l_Args, l_Options)) {
    Usage();
    return 2;
  }
  // The link's clock is set to manual before TSoak creates the links, and from then on it moves
  // only through TClockPump.
  TClock::SetManual(QDateTime::currentDateTime());
  QElapsedTimer l_Elapsed;
  l_Elapsed.start();
  // The start figures are printed only; the growth bounds are measured from the baseline.
  const TFigures l_Start = MeasureSettled(nullptr);
  Report("start", 0, l_Start, {}, 0);

  bool l_Sound = true;
  QStringList l_Over;
  {
    // Declared in its own scope so the watchdog, the pump and the soak are destroyed, in that
    // order, before the verdict is printed.
    TSoak l_Soak(l_Options);
    if (!l_Soak.Started()) return 2;
    TClockPump l_Pump(l_Options.TimeFactor);
    TWatchdog l_Watchdog(l_Options.DeadlineMs);
    std::optional<TFigures> l_Baseline;
    // When Settle is 0, the baseline is taken before the first cycle instead of after cycle 0.
    if (l_Options.Settle == 0) l_Baseline = MeasureSettled(nullptr);
    for (long l_Cycle = 1; l_Cycle <= l_Options.Cycles; ++l_Cycle) {
      // With both links, odd cycles use USB and even cycles use the relay, so cycle 1 is USB and
      // cycle 2 is the relay.
      const bool l_Relay = l_Options.Links == TOptions::lkRelay || (l_Options.Links == TOptions::lkBoth && l_Cycle % 2 == 0);
      // The watchdog times only the cycle itself, not the measuring and reporting around it.
      l_Watchdog.Begin(l_Cycle);
      if (!l_Soak.Cycle(l_Cycle, l_Relay)) l_Sound = false;
      l_Watchdog.End();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QCoreApplication::processEvents();
      // The baseline report takes the place of a regular one. If Settle equals Cycles, no "end"
      // line is printed and growth is never checked.
      if (l_Cycle == l_Options.Settle) {
        l_Baseline = MeasureSettled(nullptr);
        Report("baseline", l_Cycle, *l_Baseline, l_Soak.Failures(), l_Elapsed.elapsed());
      } else if (l_Cycle % l_Options.ReportEvery == 0 || l_Cycle == l_Options.Cycles) {
        const TFigures l_Now = MeasureSettled(l_Baseline ? &*l_Baseline : nullptr);
        Report(l_Cycle == l_Options.Cycles ? "end" : "cycle", l_Cycle, l_Now, l_Soak.Failures(), l_Elapsed.elapsed());
        // l_Over is replaced at each report, so only the most recent reported figures decide the
        // verdict.
        if (l_Baseline) l_Over = Overgrowth(*l_Baseline, l_Now, l_Options);
      }
    }
  }
  // A wrong value fails the run even when all the figures stay within their bounds.
  if (!l_Sound) std::printf("FAIL: a read returned a wrong value\n");
  if (!l_Over.isEmpty()) std::printf("FAIL: %s\n", qPrintable(l_Over.join(QStringLiteral("; "))));
  if (l_Sound && l_Over.isEmpty()) std::printf("PASS: within heap +8 MiB, RSS +16 MiB, threads +0, fds +0 of the baseline\n");
  return l_Sound && l_Over.isEmpty() ? 0 : 1;
}
