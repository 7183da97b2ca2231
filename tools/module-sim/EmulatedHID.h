#pragma once
#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

#include "link/HIDDevice.h"
#include "module-sim/ModuleSim.h"
#include "module-sim/SimFaults.h"
#include "module-sim/SimFrames.h"

// In-process HID devices for the program's link: each speaks the module's side of the
// report framing (slot 6 requests and replies, slot 4 status, slot 3 system log) for one
// TModuleSim. Install with SetHIDBackend(&backend); the backend must outlive its handles.
class TEmulatedHIDBackend : public THIDBackend {
public:
  static constexpr uint16_t VendorId = 0x04D8;
  static constexpr uint16_t ProductId = 0x0054;

  TEmulatedHIDBackend();
  ~TEmulatedHIDBackend() override;

  // Plugs in a module; its device path is "sim:<index>", indexes counting from 0 in the
  // order of the calls, which is also the order of enumeration.
  int AddModule(std::shared_ptr<TModuleSim> _Module);
  std::shared_ptr<TModuleSim> Module(int _Index) const;
  // Unplugged: left out of enumeration, open handles fail with 1167, queued reports lost.
  // Replugged: present again; handles from before stay dead, as after a real unplug.
  void Unplug(int _Index);
  void Replug(int _Index);
  bool IsPlugged(int _Index) const;
  int OpenHandles(int _Index) const;

  TSimFaults& Faults() { return m_Faults; }
  // Restarts the generator behind the fault probabilities (seed 1 at construction).
  void SeedFaults(uint32_t _Seed);
  // Raw reply bytes for the ReplaceReplies fault, e.g. "valid=70000\r\nOK\r\n".
  void SetReplacementReply(const QByteArray& _Reply);
  // Full-speed USB interrupt endpoints: at most one report per millisecond each way.
  void SetPacing(bool _FullSpeedUSB);
  // Queues one system-log line on slot 3.
  void PushSystemLog(int _Index, const QString& _Tag, const QString& _Message);
  // Period of the module's own system-log lines while a handle is open (TClock
  // milliseconds; 0 switches them off). Default 5000.
  void SetSystemLogPeriod(int _Milliseconds);

  // Counters for tests.
  uint64_t ReportsReceived(int _Index) const;
  uint64_t ReportsSent(int _Index) const;
  // Complete requests seen on a slot ("get status" on 4, command texts on 6).
  uint64_t RequestsSeen(int _Index, int _Slot) const;
  // The same summed over every module.
  uint64_t RequestsSeen(int _Slot) const;
  // Texts the module queued on a slot (replies, status reports, log lines).
  uint64_t TextsSent(int _Index, int _Slot) const;
  uint64_t FramesDropped() const;
  uint64_t FramesCorrupted() const;
  // Replies the SwallowReplies fault kept back.
  uint64_t RepliesSwallowed() const;
  // Replies the LateReplies fault held back.
  uint64_t LateRepliesSent() const;
  uint64_t CrcErrors(int _Index) const;
  // Partial texts thrown away because a frame of theirs never arrived.
  uint64_t BrokenTexts(int _Index) const;
  // Waits (real time) until at least _Count requests were seen on the slot.
  bool WaitForRequests(int _Index, int _Slot, uint64_t _Count, int _TimeoutMs) const;
  // Waits (real time) until at least _Count reads of the device are blocked with nothing
  // to deliver, so a test acts on a reader that is surely waiting.
  bool WaitForBlockedReaders(int _Index, int _Count, int _TimeoutMs) const;

  THIDDeviceList Enumerate(uint16_t _VID, uint16_t _PID) override;
  std::unique_ptr<THIDHandle> Open(const QString& _SymLink) override;

  // Entry points of the handles (see THIDHandle).
  int Read(int _Index, int _Generation, uint8_t* _Report, int _TimeoutMs, uint32_t& _ErrorCode);
  bool Write(int _Index, int _Generation, const uint8_t* _Report, uint32_t& _ErrorCode);
  void Release(int _Index, int _Generation);

private:
  using TSteady = std::chrono::steady_clock;
  struct TQueued {
    SimFrames::TReport Report;
    qint64 DeliverAt = 0;  // TClock::Elapsed()
  };
  struct TIncoming {
    QByteArray Text;
    uint8_t LastCounter = 0;
    bool Skipping = false;  // the rest of a broken text is dropped up to its CR LF
  };
  struct TDevice {
    std::shared_ptr<TModuleSim> Module;
    bool Plugged = true;
    int Generation = 0;
    int OpenHandles = 0;
    std::deque<TQueued> Outgoing;
    SimFrames::TFrameReader Reader;
    std::map<uint16_t, TIncoming> Incoming;
    std::map<uint16_t, uint8_t> OutCounters;
    TSteady::time_point NextRead{}, NextWrite{}, NextFlood{};
    bool Flooding = false;  // a request came while FloodReplies was on
    qint64 NextSystemLogAt = 0;
    uint64_t ReportsReceived = 0, ReportsSent = 0, BrokenTexts = 0;
    int BlockedReaders = 0;
    std::map<int, uint64_t> Requests, Texts;
  };

  TDevice* Live(int _Index, int _Generation);
  void Boot(TDevice& _Device);
  void HandleFrame(TDevice& _Device, const SimFrames::TFrameReader::TReceived& _Frame);
  void Queue(TDevice& _Device, uint16_t _Slot, const QByteArray& _Text, int _DelayMs, bool _LoseLastFrame = false);
  // Unplugged under the lock: Unplug, and the UnplugAfterFrames fault.
  void Disconnect(TDevice& _Device);
  // Queues the next piece of an endless reply once its millisecond has come.
  void Flood(TDevice& _Device, TSteady::time_point _Now);
  bool TakeFault(std::atomic<int>& _Counter);
  static bool EveryNth(int _N, uint64_t& _Serial);
  bool Chance(double _Probability);

  mutable std::mutex m_Mutex;
  mutable std::condition_variable m_Changed;
  // Apart from m_Changed: a reader that blocks must not wake the others it would notify.
  mutable std::condition_variable m_ReaderBlocked;
  std::vector<std::unique_ptr<TDevice>> m_Devices;
  TSimFaults m_Faults;
  bool m_Pacing = false;
  int m_SystemLogPeriodMs = 5000;
  QByteArray m_ReplacementReply;
  uint64_t m_DropSerial = 0, m_CorruptSerial = 0, m_FramesDropped = 0, m_FramesCorrupted = 0;
  uint64_t m_RepliesSwallowed = 0, m_LateReplies = 0;
  int m_BurstLeft = 0;  // frames still to drop of the burst under way
  std::mt19937 m_Random{1};
};
