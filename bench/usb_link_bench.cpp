#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "link/DataTransfer.h"
#include "link/HIDConnection.h"
#include "link/HIDSlot.h"
#include "link/Redact.h"
#include "module-sim/EmulatedHID.h"

namespace {
// The program's USB link on one emulated module, opened as the status tick would.
class TEmulatedLink {
public:
  explicit TEmulatedLink(bool _Pacing, int _Users) {
    m_Module = std::make_shared<TModuleSim>();
    if (_Users > 20) m_Module->SetLevel(1000);
    if (_Users > 0) m_Module->AddUsers(_Users);
    m_Backend.SetSystemLogPeriod(0);
    m_Backend.AddModule(m_Module);
    m_Backend.SetPacing(_Pacing);
    SetHIDBackend(&m_Backend);
    CreateHIDConnection();
    CreateAllSlots();
    m_Opened = g_HIDConnection->Open(false);
  }
  ~TEmulatedLink() {
    DestroyAllSlots();
    DestroyHIDConnection();
    SetHIDBackend(nullptr);
  }
  bool Opened() const { return m_Opened; }
  uint64_t Reports() const { return m_Backend.ReportsReceived(0) + m_Backend.ReportsSent(0); }

private:
  TEmulatedHIDBackend m_Backend;
  std::shared_ptr<TModuleSim> m_Module;
  bool m_Opened = false;
};

double Median(std::vector<double> _Values) {
  if (_Values.empty()) return 0;
  std::nth_element(_Values.begin(), _Values.begin() + _Values.size() / 2, _Values.end());
  return _Values[_Values.size() / 2];
}

// (a) One "PROP => …?" request and its reply, without pacing.
void BM_RequestRoundTrip(benchmark::State& _State) {
  TEmulatedLink l_Link(false, 0);
  if (!l_Link.Opened()) return _State.SkipWithError("no emulated module");
  std::vector<double> l_Micros;
  for (auto _ : _State) {
    QElapsedTimer l_Timer;
    l_Timer.start();
    uint32_t l_Error = 0;
    QString l_Value;
    if (!g_DataTransfer->ReadValue("GATE:UID", false, l_Error, l_Value) || l_Value != "0A1B2C3D")
      return _State.SkipWithError("request failed");
    l_Micros.push_back(l_Timer.nsecsElapsed() / 1000.0);
  }
  _State.counters["median_us"] = Median(l_Micros);
}
BENCHMARK(BM_RequestRoundTrip)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// (b) 1000 users in windows of 20 over full-speed pacing, against the floor of one
// report per millisecond for every report exchanged.
void BM_Read1000UsersPaced(benchmark::State& _State) {
  TEmulatedLink l_Link(true, 1000);
  if (!l_Link.Opened()) return _State.SkipWithError("no emulated module");
  for (auto _ : _State) {
    const uint64_t l_ReportsBefore = l_Link.Reports();
    QElapsedTimer l_Timer;
    l_Timer.start();
    int l_Records = 0, l_First = 0, l_Count = 20;
    while (l_Count >= 20) {
      uint32_t l_Error = 0;
      QStringList l_Values;
      const QString l_Key = QStringLiteral("USER::${name}&c$''::[+%1,20]::{<__INDEXL()?><()?>}").arg(l_First);
      if (!g_DataTransfer->ReadValues(l_Key, false, l_Error, l_Values)) return _State.SkipWithError("window failed");
      l_Count = static_cast<int>(l_Values.size()) - 1;
      l_Records += l_Count;
      if (l_Values.size() > 1) {
        const QString& l_Last = l_Values[l_Values.size() - 2];
        l_First = l_Last.mid(1, l_Last.indexOf('>') - 1).toInt() + 1;
      }
    }
    const double l_Ms = ElapsedMs(l_Timer);
    const double l_Floor = static_cast<double>(l_Link.Reports() - l_ReportsBefore);
    _State.counters["records"] = l_Records;
    _State.counters["total_ms"] = l_Ms;
    _State.counters["floor_ms"] = l_Floor;
    _State.counters["ratio"] = l_Ms / l_Floor;
  }
}
BENCHMARK(BM_Read1000UsersPaced)->Iterations(1)->Unit(benchmark::kMillisecond);

const QString g_Text = QString::fromUtf8("<17><Kovács Árpád><+36301234567><U><Schema01><0><1>\r\n").repeated(40) + "\r\nOK\r\n";

// (c) Encoding a reply-sized text into reports.
void BM_FrameEncode(benchmark::State& _State) {
  THIDSlot l_Codec(6, TDataType2::Parenthetical, nullptr);
  const qsizetype l_Bytes = g_Text.toUtf8().size();
  for (auto _ : _State) benchmark::DoNotOptimize(l_Codec.Encode(g_Text));
  _State.SetBytesProcessed(_State.iterations() * l_Bytes);
}
BENCHMARK(BM_FrameEncode);

// (c) Picking the frames out of the payload stream and cutting the message.
void BM_FrameDecode(benchmark::State& _State) {
  THIDSlot l_Encoder(6, TDataType2::Parenthetical, nullptr);
  THIDSlot l_Decoder(6, TDataType2::Parenthetical, nullptr);
  std::vector<THIDReport> l_Reports;
  for (int i = 0; i < 8; ++i) {
    const auto l_Text = l_Encoder.Encode(g_Text);
    l_Reports.insert(l_Reports.end(), l_Text.begin(), l_Text.end());
  }
  const qsizetype l_Bytes = g_Text.toUtf8().size() * 8;
  for (auto _ : _State) {
    for (const THIDReport& l_Report : l_Reports) {
      const uint8_t* l_Payload = nullptr;
      int l_Count = 0;
      if (ReportPayload(l_Report.data(), l_Payload, l_Count)) l_Decoder.ReadDataFromConnection(l_Payload, l_Count);
    }
    l_Decoder.ClearOutBuffer();
  }
  _State.SetBytesProcessed(_State.iterations() * l_Bytes);
}
BENCHMARK(BM_FrameDecode);

// A hostile or broken module may stream text that never ends a message. Each frame must
// cost the same however much text is already waiting, so these grow linearly with the size.
// Slot 7 is no slot of the program: the codec decodes on its own.
void BM_UnterminatedText(benchmark::State& _State, TDataType2 _Kind, const QByteArray& _Opening) {
  const qsizetype l_Bytes = _State.range(0);
  uint8_t l_Counter = 1;
  const std::vector<THIDReport> l_Reports = EncodeReports(7, _Opening + QByteArray(l_Bytes, 'a'), l_Counter);
  for (auto _ : _State) {
    THIDSlot l_Codec(7, _Kind, nullptr);
    for (const THIDReport& l_Report : l_Reports) {
      const uint8_t* l_Payload = nullptr;
      int l_Count = 0;
      if (ReportPayload(l_Report.data(), l_Payload, l_Count)) l_Codec.ReadDataFromConnection(l_Payload, l_Count);
    }
  }
  _State.SetBytesProcessed(_State.iterations() * l_Bytes);
}
// A line without CR, a "{" without "}", and an error line whose "(" is never closed.
BENCHMARK_CAPTURE(BM_UnterminatedText, line, TDataType2::Line, QByteArray())
    ->RangeMultiplier(4)->Range(1 << 18, 1 << 22)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UnterminatedText, key_value_pair, TDataType2::KeyValuePair, QByteArray("{"))
    ->RangeMultiplier(4)->Range(1 << 18, 1 << 22)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UnterminatedText, error_line, TDataType2::Parenthetical, QByteArray("\r\nERROR("))
    ->RangeMultiplier(4)->Range(1 << 18, 1 << 22)->Iterations(1)->Unit(benchmark::kMillisecond);

// Debug logging redacts every module text; a long line full of secrets must not cost more
// per byte than a short one.
void BM_RedactLongLine(benchmark::State& _State) {
  const QString l_Piece = QStringLiteral("<GPRS:APN1.PIN=1234><GATE:NAME=x>");
  const QString l_Line = l_Piece.repeated(_State.range(0) / l_Piece.size());
  for (auto _ : _State) benchmark::DoNotOptimize(RedactSecrets(l_Line));
  _State.SetBytesProcessed(_State.iterations() * l_Line.size());
}
BENCHMARK(BM_RedactLongLine)->RangeMultiplier(4)->Range(1 << 18, 1 << 22)->Iterations(1)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarks<QCoreApplication>(argc, argv);
}
