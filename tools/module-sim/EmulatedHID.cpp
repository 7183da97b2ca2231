/*
 * Emulates USB HID devices for tests, each backed by a TModuleSim. Enumerate lists plugged devices
 * as sim:<index>, and Open returns handles that remember the index and the device's plug
 * generation. Write feeds output reports through the device's frame reader. HandleFrame builds
 * each slot's text and runs requests and status queries against the module, and Queue frames the
 * answers into timed reports in Outgoing. Read waits on m_Changed for the head report's delivery
 * time, optional 1 ms pacing and periodic system log lines. m_Mutex guards all device state; fault
 * counters in m_Faults are spent through TakeFault, and Unplug or Replug make older handles fail
 * as not connected.
 */
#include "module-sim/EmulatedHID.h"

#include <thread>

#include "base/Clock.h"

namespace {
// These are the slots that HandleFrame treats apart; frames on any other slot are only counted.
constexpr uint16_t g_SlotSystemLog = 3;
constexpr uint16_t g_SlotStatus = 4;
constexpr uint16_t g_SlotRequests = 6;
// This is matched anywhere in the status slot's text, not only at line ends.
const QByteArray g_StatusRequest = "get status";
// With pacing on, one report each way per this period.
constexpr auto g_ReportPeriod = std::chrono::milliseconds(1);
// Waits that depend on the replaceable clock re-check it at least this often.
constexpr auto g_ClockSlice = std::chrono::milliseconds(20);

// Keeps only the device index and the plug generation; every call goes through the backend, which
// turns a stale generation into a not-connected error and ignores it on release.
class TEmulatedHIDHandle : public THIDHandle {
public:
  TEmulatedHIDHandle(TEmulatedHIDBackend& _Backend, int _Index, int _Generation)
      : m_Backend(_Backend), m_Index(_Index), m_Generation(_Generation) {}
  ~TEmulatedHIDHandle() override { m_Backend.Release(m_Index, m_Generation); }

  int Read(uint8_t* _Report, int _TimeoutMs, uint32_t& _ErrorCode) override {
    return m_Backend.Read(m_Index, m_Generation, _Report, _TimeoutMs, _ErrorCode);
  }
  bool Write(const uint8_t* _Report, uint32_t& _ErrorCode) override {
    return m_Backend.Write(m_Index, m_Generation, _Report, _ErrorCode);
  }

private:
  TEmulatedHIDBackend& m_Backend;
  const int m_Index;
  const int m_Generation;
};
}  // namespace

TEmulatedHIDBackend::TEmulatedHIDBackend() = default;
TEmulatedHIDBackend::~TEmulatedHIDBackend() = default;

int TEmulatedHIDBackend::AddModule(std::shared_ptr<TModuleSim> _Module) {
  std::lock_guard l_Lock(m_Mutex);
  auto l_Device = std::make_unique<TDevice>();
  l_Device->Module = std::move(_Module);
  Boot(*l_Device);
  m_Devices.push_back(std::move(l_Device));
  // The index is the device's place in m_Devices and stays valid, as devices are only ever
  // appended.
  return static_cast<int>(m_Devices.size()) - 1;
}

void TEmulatedHIDBackend::Boot(TDevice& _Device) {
  // The module starts its log stream with a line break, so every log line reaches the
  // program behind the LF of the line before it.
  Queue(_Device, g_SlotSystemLog, "\r\n", 0);
  // The first periodic log line is due one period after boot.
  _Device.NextSystemLogAt = TClock::Elapsed() + m_SystemLogPeriodMs;
}

std::shared_ptr<TModuleSim> TEmulatedHIDBackend::Module(int _Index) const {
  std::lock_guard l_Lock(m_Mutex);
  return _Index >= 0 && _Index < static_cast<int>(m_Devices.size()) ? m_Devices[_Index]->Module : nullptr;
}

void TEmulatedHIDBackend::Unplug(int _Index) {
  std::lock_guard l_Lock(m_Mutex);
  if (_Index < 0 || _Index >= static_cast<int>(m_Devices.size())) return;
  Disconnect(*m_Devices[_Index]);
}

// Runs with m_Mutex held. Queued reports, half-received texts and the frame reader's state are
// dropped, so a replug starts with empty streams; blocked readers are woken to find the device
// gone.
void TEmulatedHIDBackend::Disconnect(TDevice& _Device) {
  _Device.Plugged = false;
  _Device.Flooding = false;
  _Device.Outgoing.clear();
  _Device.Incoming.clear();
  _Device.Reader.Reset();
  m_Changed.notify_all();
}

void TEmulatedHIDBackend::Replug(int _Index) {
  std::lock_guard l_Lock(m_Mutex);
  if (_Index < 0 || _Index >= static_cast<int>(m_Devices.size()) || m_Devices[_Index]->Plugged) return;
  TDevice& l_Device = *m_Devices[_Index];
  l_Device.Plugged = true;
  // The new generation makes every handle opened before the unplug stale; OpenHandles restarts at
  // 0 because those handles' Release no longer counts.
  ++l_Device.Generation;
  l_Device.OpenHandles = 0;
  Boot(l_Device);
  m_Changed.notify_all();
}

bool TEmulatedHIDBackend::IsPlugged(int _Index) const {
  std::lock_guard l_Lock(m_Mutex);
  return _Index >= 0 && _Index < static_cast<int>(m_Devices.size()) && m_Devices[_Index]->Plugged;
}

int TEmulatedHIDBackend::OpenHandles(int _Index) const {
  std::lock_guard l_Lock(m_Mutex);
  return _Index >= 0 && _Index < static_cast<int>(m_Devices.size()) ? m_Devices[_Index]->OpenHandles : 0;
}

void TEmulatedHIDBackend::SetPacing(bool _FullSpeedUSB) {
  std::lock_guard l_Lock(m_Mutex);
  m_Pacing = _FullSpeedUSB;
}

void TEmulatedHIDBackend::SetSystemLogPeriod(int _Milliseconds) {
  std::lock_guard l_Lock(m_Mutex);
  // A negative period is taken as 0, which turns periodic lines off; waiting readers are woken to
  // recompute their wake time.
  m_SystemLogPeriodMs = std::max(0, _Milliseconds);
  for (auto& l_Device : m_Devices) l_Device->NextSystemLogAt = TClock::Elapsed() + m_SystemLogPeriodMs;
  m_Changed.notify_all();
}

void TEmulatedHIDBackend::PushSystemLog(int _Index, const QString& _Tag, const QString& _Message) {
  std::lock_guard l_Lock(m_Mutex);
  // Ignored for an unknown or unplugged device.
  if (_Index < 0 || _Index >= static_cast<int>(m_Devices.size()) || !m_Devices[_Index]->Plugged) return;
  TDevice& l_Device = *m_Devices[_Index];
  Queue(l_Device, g_SlotSystemLog, l_Device.Module->SystemLogLine(_Tag, _Message), 0);
  m_Changed.notify_all();
}

THIDDeviceList TEmulatedHIDBackend::Enumerate(uint16_t _VID, uint16_t _PID) {
  std::lock_guard l_Lock(m_Mutex);
  THIDDeviceList l_List;
  // VID and PID both 0 list every plugged device; any other pair lists them only on an exact
  // match.
  const bool l_All = _VID == 0 && _PID == 0;
  if (!l_All && (_VID != VendorId || _PID != ProductId)) return l_List;
  for (size_t i = 0; i < m_Devices.size(); ++i) {
    if (!m_Devices[i]->Plugged) continue;
    THIDDeviceInfo l_Info;
    // The SymLink carries the index in m_Devices, counting skipped unplugged devices, so Open can
    // find the device from it.
    l_Info.SymLink = QStringLiteral("sim:%1").arg(i);
    l_Info.VID = VendorId;
    l_Info.PID = ProductId;
    l_Info.VersionNumber = 0x0307;
    l_Info.ManufacturerString = QStringLiteral("Varnok");
    l_Info.ProductString = QStringLiteral("Varnok GSM gate module");
    l_Info.SerialNumberString = m_Devices[i]->Module->UID();
    l_Info.OutputReportLength = HIDReportSize;
    l_List.push_back(l_Info);
  }
  return l_List;
}

std::unique_ptr<THIDHandle> TEmulatedHIDBackend::Open(const QString& _SymLink) {
  std::lock_guard l_Lock(m_Mutex);
  if (!_SymLink.startsWith(QLatin1String("sim:"))) return nullptr;
  bool l_Ok = false;
  const int l_Index = _SymLink.mid(4).toInt(&l_Ok);
  // Anything but sim: followed by a valid index of a plugged device gives nullptr.
  if (!l_Ok || l_Index < 0 || l_Index >= static_cast<int>(m_Devices.size()) || !m_Devices[l_Index]->Plugged) return nullptr;
  TDevice& l_Device = *m_Devices[l_Index];
  ++l_Device.OpenHandles;
  return std::make_unique<TEmulatedHIDHandle>(*this, l_Index, l_Device.Generation);
}

void TEmulatedHIDBackend::Release(int _Index, int _Generation) {
  std::lock_guard l_Lock(m_Mutex);
  TDevice& l_Device = *m_Devices[_Index];
  // A handle from before a replug has an old generation and leaves the new count alone.
  if (l_Device.Generation == _Generation && l_Device.OpenHandles > 0) --l_Device.OpenHandles;
}

// Called with m_Mutex held; gives nullptr when the device is unplugged or was replugged after the
// handle was opened.
TEmulatedHIDBackend::TDevice* TEmulatedHIDBackend::Live(int _Index, int _Generation) {
  TDevice* l_Device = m_Devices[_Index].get();
  return l_Device->Plugged && l_Device->Generation == _Generation ? l_Device : nullptr;
}

int TEmulatedHIDBackend::Read(int _Index, int _Generation, uint8_t* _Report, int _TimeoutMs, uint32_t& _ErrorCode) {
  // A negative time-out blocks like a read without one (a day stands in for "forever").
  const auto l_Deadline = TSteady::now() + (_TimeoutMs < 0 ? std::chrono::milliseconds(std::chrono::hours(24))
                                                            : std::chrono::milliseconds(_TimeoutMs));
  std::unique_lock l_Lock(m_Mutex);
  // Each pass re-checks the device and queues a due log line. It then either hands out the head
  // report, or works out the earliest time something can change and waits until then or a notify.
  // Returns 1 with a report, 0 when the time-out passes, and -1 when the device is gone.
  for (;;) {
    TDevice* l_Device = Live(_Index, _Generation);
    if (!l_Device) {
      _ErrorCode = HIDErrorDeviceNotConnected;
      return -1;
    }
    const qint64 l_Now = TClock::Elapsed();
    // E.g. with a 500 ms period, a read at 1200 with the line due at 1000 queues one line and sets
    // the next for 1700, not 1500.
    if (m_SystemLogPeriodMs > 0 && l_Now >= l_Device->NextSystemLogAt) {
      l_Device->NextSystemLogAt = l_Now + m_SystemLogPeriodMs;
      Queue(*l_Device, g_SlotSystemLog, l_Device->Module->PeriodicSystemLogLine(), 0);
    }
    const auto l_SteadyNow = TSteady::now();
    auto l_Wake = l_Deadline;
    // Flooding ends once the FloodReplies counter is spent; a new flood line is made only when
    // nothing is queued, at the pace Flood sets.
    if (l_Device->Flooding) {
      if (!m_Faults.FloodReplies) l_Device->Flooding = false;
      else if (l_Device->Outgoing.empty()) Flood(*l_Device, l_SteadyNow);
      if (l_Device->Outgoing.empty()) l_Wake = std::min(l_Wake, l_Device->NextFlood);
    }
    if (!l_Device->Outgoing.empty()) {
      const qint64 l_Due = l_Device->Outgoing.front().DeliverAt - l_Now;
      if (l_Due > 0) {
        // Delivery times are in TClock ms, so the wait is capped at g_ClockSlice to notice a
        // replaced clock moving; e.g. a report due in 50 ms is re-checked after 20.
        l_Wake = std::min(l_Wake, l_SteadyNow + std::min<std::chrono::milliseconds>(std::chrono::milliseconds(l_Due), g_ClockSlice));
      } else if (m_Pacing && l_SteadyNow < l_Device->NextRead) {
        // With pacing, a due report still waits until NextRead.
        l_Wake = std::min(l_Wake, l_Device->NextRead);
      } else {
        std::copy(l_Device->Outgoing.front().Report.begin(), l_Device->Outgoing.front().Report.end(), _Report);
        l_Device->Outgoing.pop_front();
        ++l_Device->ReportsSent;
        // Counting from now after the reader has been idle keeps a late reader from getting a
        // burst of reports at once.
        if (m_Pacing) l_Device->NextRead = std::max(l_SteadyNow, l_Device->NextRead) + g_ReportPeriod;
        return 1;
      }
    }
    // At least 1 ms, so an overdue log time cannot turn the loop into zero-length waits.
    if (m_SystemLogPeriodMs > 0)
      l_Wake = std::min(l_Wake, l_SteadyNow + std::chrono::milliseconds(std::max<qint64>(1, l_Device->NextSystemLogAt - l_Now)));
    // This is checked after the delivery attempt, so a zero time-out still returns a report that
    // is ready.
    if (l_SteadyNow >= l_Deadline) return 0;
    // Counted while waiting, so WaitForBlockedReaders can see a reader parked here.
    ++l_Device->BlockedReaders;
    m_ReaderBlocked.notify_all();
    m_Changed.wait_until(l_Lock, l_Wake);
    // Devices are never removed, so l_Device is still this one after the wait.
    --l_Device->BlockedReaders;
  }
}

bool TEmulatedHIDBackend::Write(int _Index, int _Generation, const uint8_t* _Report, uint32_t& _ErrorCode) {
  std::unique_lock l_Lock(m_Mutex);
  TDevice* l_Device = Live(_Index, _Generation);
  if (!l_Device) {
    _ErrorCode = HIDErrorDeviceNotConnected;
    return false;
  }
  // The slot is reserved before the lock is released, so concurrent writers take successive slots;
  // the device is checked again after the sleep because it may have been unplugged meanwhile.
  if (m_Pacing) {
    // An interrupt OUT transfer completes in the next free 1 ms frame.
    const auto l_Slot = std::max(TSteady::now(), l_Device->NextWrite);
    l_Device->NextWrite = l_Slot + g_ReportPeriod;
    l_Lock.unlock();
    std::this_thread::sleep_until(l_Slot);
    l_Lock.lock();
    l_Device = Live(_Index, _Generation);
    if (!l_Device) {
      _ErrorCode = HIDErrorDeviceNotConnected;
      return false;
    }
  }
  ++l_Device->ReportsReceived;
  // Feed gives back every frame the report completes, and they are handled in order.
  for (const auto& l_Frame : l_Device->Reader.Feed(_Report)) {
    // A fault may unplug the device while it answers one of the frames.
    if (!l_Device->Plugged) break;
    HandleFrame(*l_Device, l_Frame);
  }
  // Wakes readers for the queued replies and WaitForRequests for the new counts.
  m_Changed.notify_all();
  return true;
}

void TEmulatedHIDBackend::HandleFrame(TDevice& _Device, const SimFrames::TFrameReader::TReceived& _Frame) {
  // Each slot assembles its own text from its frames' data.
  TIncoming& l_In = _Device.Incoming[_Frame.Slot];
  // A gap in the sender's frame counter inside a text means a lost frame: the text is
  // incomplete and must not run. (A gap before a text's first frame cannot be told from a
  // sender that started counting afresh; such a fragment is refused as a command.)
  if (!l_In.Text.isEmpty() && _Frame.Counter != SimFrames::NextCounter(l_In.LastCounter)) {
    l_In.Text.clear();
    // Only the request slot skips: after a broken text it drops everything up to the next CRLF, so
    // no half request runs.
    l_In.Skipping = _Frame.Slot == g_SlotRequests;
    ++_Device.BrokenTexts;
  }
  l_In.LastCounter = _Frame.Counter;
  l_In.Text += _Frame.Data;

  if (_Frame.Slot == g_SlotRequests) {
    if (l_In.Skipping) {
      const qsizetype l_End = l_In.Text.indexOf("\r\n");
      if (l_End < 0) {
        // Keep a trailing CR: its LF may come in the next frame.
        l_In.Text = l_In.Text.endsWith('\r') ? QByteArray("\r") : QByteArray();
        return;
      }
      l_In.Text.remove(0, l_End + 2);
      l_In.Skipping = false;
    }
    qsizetype l_End;
    // Every CRLF-ended request runs on its own; e.g. a\r\nb runs a\r\n and keeps b for the next
    // frame.
    while ((l_End = l_In.Text.indexOf("\r\n")) >= 0) {
      const QString l_Request = QString::fromUtf8(l_In.Text.left(l_End + 2));
      l_In.Text.remove(0, l_End + 2);
      ++_Device.Requests[g_SlotRequests];
      // While SparedRequests is above 0, requests pass untouched; once it is spent, each request
      // is faulty and takes the other counters in turn. E.g. with Spared 2 and ErrorReplies 1, the
      // third request gets SimError and the fourth runs normally.
      const bool l_Faulty = !TakeFault(m_Faults.SparedRequests);
      // A flooded request gets no reply of its own; Read then sends flood lines.
      if (l_Faulty && m_Faults.FloodReplies) {
        _Device.Flooding = true;
        continue;
      }
      QByteArray l_Reply;
      // An error reply wins over a replacement, and either one keeps the request from reaching the
      // module.
      if (l_Faulty && TakeFault(m_Faults.ErrorReplies)) l_Reply = SimError(m_Faults.ErrorCode);
      else if (l_Faulty && TakeFault(m_Faults.ReplaceReplies)) l_Reply = m_ReplacementReply;
      else l_Reply = _Device.Module->Execute(l_Request, ssUSB);
      // A swallowed reply is counted but never queued.
      if (l_Faulty && TakeFault(m_Faults.SwallowReplies)) {
        ++m_RepliesSwallowed;
      } else {
        const bool l_Late = l_Faulty && TakeFault(m_Faults.LateReplies);
        if (l_Late) ++m_LateReplies;
        // A late reply waits LateReplyMs instead of ReplyDelayMs; a truncated one loses its last
        // frame.
        Queue(_Device, g_SlotRequests, l_Reply, l_Late ? m_Faults.LateReplyMs.load() : m_Faults.ReplyDelayMs.load(),
              l_Faulty && TakeFault(m_Faults.TruncatedReplies));
      }
      // Unplugged by the reply (UnplugAfterFrames): l_In has gone with the rest.
      if (!_Device.Plugged) return;
    }
  } else if (_Frame.Slot == g_SlotStatus) {
    qsizetype l_At;
    // Every occurrence of the status request in the text gets one status report, wherever the
    // frames split it.
    while ((l_At = l_In.Text.indexOf(g_StatusRequest)) >= 0) {
      l_In.Text.remove(0, l_At + g_StatusRequest.size());
      ++_Device.Requests[g_SlotStatus];
      Queue(_Device, g_SlotStatus, _Device.Module->StatusReport(), m_Faults.ReplyDelayMs);
      if (!_Device.Plugged) return;
    }
    // Unmatched text is cut back to the request's own length, so a request split over two frames
    // can still be found.
    if (l_In.Text.size() > 256) l_In.Text = l_In.Text.right(g_StatusRequest.size());
  } else {
    // Other slots are only counted, and their data is dropped.
    ++_Device.Requests[_Frame.Slot];
    l_In.Text.clear();
  }
}

void TEmulatedHIDBackend::Flood(TDevice& _Device, TSteady::time_point _Now) {
  if (_Now < _Device.NextFlood) return;
  // Lines as a window reply has them, so only their number tells them apart.
  static const QByteArray l_Line = "<1><Flood><+36301234567><><><1><0><0><0><0>\r\n";
  Queue(_Device, g_SlotRequests, l_Line, 0);
  // About one report per millisecond, as fast as a full-speed interrupt endpoint.
  const auto l_Reports = (l_Line.size() / SimFrames::FrameDataSize + 1) * SimFrames::FrameSize / SimFrames::PayloadSize + 1;
  _Device.NextFlood = _Now + l_Reports * g_ReportPeriod;
}

bool TEmulatedHIDBackend::TakeFault(std::atomic<int>& _Counter) {
  // Takes one from a positive counter atomically, retrying when another thread changed it in
  // between. A counter at 0 or below stays as it is and gives false; e.g. 1 gives true and leaves
  // 0.
  int l_Left = _Counter.load();
  while (l_Left > 0)
    if (_Counter.compare_exchange_weak(l_Left, l_Left - 1)) return true;
  return false;
}

void TEmulatedHIDBackend::SeedFaults(uint32_t _Seed) {
  std::lock_guard l_Lock(m_Mutex);
  // A fixed seed makes the drop and corruption chances repeat from run to run.
  m_Random.seed(_Seed);
}

bool TEmulatedHIDBackend::EveryNth(int _N, uint64_t& _Serial) {
  // An N of 0 or less turns the check off and resets the serial; otherwise every Nth call is true,
  // e.g. N 3 gives true on calls 3, 6 and 9.
  if (_N <= 0) {
    _Serial = 0;
    return false;
  }
  return ++_Serial % static_cast<uint64_t>(_N) == 0;
}

bool TEmulatedHIDBackend::Chance(double _Probability) {
  // A probability of 0 or less never draws, so m_Random is left alone.
  if (_Probability <= 0.0) return false;
  return std::uniform_real_distribution<double>(0.0, 1.0)(m_Random) < _Probability;
}

void TEmulatedHIDBackend::Queue(TDevice& _Device, uint16_t _Slot, const QByteArray& _Text, int _DelayMs,
                                bool _LoseLastFrame) {
  if (_Text.isEmpty() || !_Device.Plugged) return;
  // Frames are numbered from the slot's own counter, which carries on across texts.
  std::vector<SimFrames::TFrame> l_Frames = SimFrames::BuildFrames(_Slot, _Text, _Device.OutCounters[_Slot]);
  if (_LoseLastFrame) {
    // Numbered and then lost on the way, like any dropped frame.
    l_Frames.pop_back();
    ++m_FramesDropped;
  }
  const int l_FaultSlot = m_Faults.FrameFaultSlot;
  bool l_Unplug = false;
  // A FrameFaultSlot of 0 lets the frame faults hit every slot.
  if (l_FaultSlot == 0 || l_FaultSlot == _Slot) {
    std::vector<SimFrames::TFrame> l_Kept;
    for (SimFrames::TFrame& l_Frame : l_Frames) {
      // UnplugAfterFrames counts frames down and unplugs on the frame that brings it to 0, before
      // that frame goes out; -1 then keeps it from firing again. E.g. a value of 3 lets two frames
      // through.
      if (TakeFault(m_Faults.UnplugAfterFrames) && m_Faults.UnplugAfterFrames == 0) {
        m_Faults.UnplugAfterFrames = -1;
        l_Unplug = true;
        break;
      }
      // A plain | evaluates both sides, so the serial advances and the random draw happens for
      // every frame.
      const bool l_Drop = EveryNth(m_Faults.DropEveryNthFrame, m_DropSerial) | Chance(m_Faults.DropProbability);
      // A drop starts a burst of DropBurstFrames frames, at least 1, counting this one; the burst
      // can carry over into the next text.
      if (l_Drop) m_BurstLeft = std::max(1, m_Faults.DropBurstFrames.load());
      if (m_BurstLeft > 0) {
        --m_BurstLeft;
        ++m_FramesDropped;
        continue;
      }
      if (EveryNth(m_Faults.CorruptEveryNthFrame, m_CorruptSerial) | Chance(m_Faults.CorruptProbability)) {
        l_Frame[6] ^= 0x5A;  // a data byte: the checksum no longer holds
        ++m_FramesCorrupted;
      }
      l_Kept.push_back(l_Frame);
    }
    l_Frames.swap(l_Kept);
  }
  if (l_Unplug) {
    // The whole text is discarded, along with everything already queued.
    Disconnect(_Device);
    return;
  }
  // All reports of one text share one delivery time in TClock ms.
  const qint64 l_DeliverAt = TClock::Elapsed() + std::max(0, _DelayMs);
  for (const SimFrames::TReport& l_Report : SimFrames::PackReports(l_Frames)) _Device.Outgoing.push_back({l_Report, l_DeliverAt});
  ++_Device.Texts[_Slot];
}

uint64_t TEmulatedHIDBackend::ReportsReceived(int _Index) const {
  std::lock_guard l_Lock(m_Mutex);
  // std::vector::at throws for an index that was never added.
  return m_Devices.at(_Index)->ReportsReceived;
}

uint64_t TEmulatedHIDBackend::ReportsSent(int _Index) const {
  std::lock_guard l_Lock(m_Mutex);
  return m_Devices.at(_Index)->ReportsSent;
}

uint64_t TEmulatedHIDBackend::RequestsSeen(int _Index, int _Slot) const {
  std::lock_guard l_Lock(m_Mutex);
  const auto& l_Requests = m_Devices.at(_Index)->Requests;
  const auto l_It = l_Requests.find(_Slot);
  return l_It == l_Requests.end() ? 0 : l_It->second;
}

// Sums one slot's count over every device.
uint64_t TEmulatedHIDBackend::RequestsSeen(int _Slot) const {
  std::lock_guard l_Lock(m_Mutex);
  uint64_t l_Sum = 0;
  for (const auto& l_Device : m_Devices) {
    const auto l_It = l_Device->Requests.find(_Slot);
    if (l_It != l_Device->Requests.end()) l_Sum += l_It->second;
  }
  return l_Sum;
}

void TEmulatedHIDBackend::SetReplacementReply(const QByteArray& _Reply) {
  std::lock_guard l_Lock(m_Mutex);
  m_ReplacementReply = _Reply;
}

uint64_t TEmulatedHIDBackend::TextsSent(int _Index, int _Slot) const {
  std::lock_guard l_Lock(m_Mutex);
  const auto& l_Texts = m_Devices.at(_Index)->Texts;
  const auto l_It = l_Texts.find(_Slot);
  return l_It == l_Texts.end() ? 0 : l_It->second;
}

uint64_t TEmulatedHIDBackend::FramesDropped() const {
  std::lock_guard l_Lock(m_Mutex);
  return m_FramesDropped;
}

uint64_t TEmulatedHIDBackend::RepliesSwallowed() const {
  std::lock_guard l_Lock(m_Mutex);
  return m_RepliesSwallowed;
}

uint64_t TEmulatedHIDBackend::LateRepliesSent() const {
  std::lock_guard l_Lock(m_Mutex);
  return m_LateReplies;
}

uint64_t TEmulatedHIDBackend::FramesCorrupted() const {
  std::lock_guard l_Lock(m_Mutex);
  return m_FramesCorrupted;
}

uint64_t TEmulatedHIDBackend::CrcErrors(int _Index) const {
  std::lock_guard l_Lock(m_Mutex);
  return m_Devices.at(_Index)->Reader.CrcErrors();
}

uint64_t TEmulatedHIDBackend::BrokenTexts(int _Index) const {
  std::lock_guard l_Lock(m_Mutex);
  return m_Devices.at(_Index)->BrokenTexts;
}

bool TEmulatedHIDBackend::WaitForRequests(int _Index, int _Slot, uint64_t _Count, int _TimeoutMs) const {
  std::unique_lock l_Lock(m_Mutex);
  const auto& l_Requests = m_Devices.at(_Index)->Requests;
  // The predicate is rechecked on every notify of m_Changed; the result is true once the count is
  // reached within the time-out.
  return m_Changed.wait_for(l_Lock, std::chrono::milliseconds(_TimeoutMs), [&] {
    const auto l_It = l_Requests.find(_Slot);
    return l_It != l_Requests.end() && l_It->second >= _Count;
  });
}

bool TEmulatedHIDBackend::WaitForBlockedReaders(int _Index, int _Count, int _TimeoutMs) const {
  std::unique_lock l_Lock(m_Mutex);
  const TDevice& l_Device = *m_Devices.at(_Index);
  // Waits on m_ReaderBlocked, which Read notifies each time a reader is about to block.
  return m_ReaderBlocked.wait_for(l_Lock, std::chrono::milliseconds(_TimeoutMs),
                                  [&] { return l_Device.BlockedReaders >= _Count; });
}
