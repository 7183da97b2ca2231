#pragma once
#include <atomic>
#include <cstdint>

// Faults of the emulated USB device, switchable per test while the device runs.
// Frame faults act on the frames the module sends; 0 switches a fault off. "Every Nth"
// counts the frames sent since the fault was switched on.
struct TSimFaults {
  std::atomic<int> DropEveryNthFrame{0};
  std::atomic<int> CorruptEveryNthFrame{0};
  // Per-frame chances (0..1), drawn from the generator TEmulatedHIDBackend::SeedFaults seeds.
  std::atomic<double> DropProbability{0.0};
  std::atomic<double> CorruptProbability{0.0};
  // Every drop above takes this many consecutive frames with it (1: the frame alone), a
  // burst of noise on the cable rather than a single lost frame.
  std::atomic<int> DropBurstFrames{1};
  // Restricts the frame faults to one slot (0: every slot).
  std::atomic<int> FrameFaultSlot{0};
  // Every reply on slots 4 and 6 is held back this long (TClock milliseconds).
  std::atomic<int> ReplyDelayMs{0};
  // The next N requests on slot 6 are answered as usual before the reply faults below
  // (error, replacement, swallowed, truncated) start counting.
  std::atomic<int> SparedRequests{0};
  // The next N requests on slot 6 are answered "\r\nERROR(ErrorCode)\r\n" without being run.
  std::atomic<int> ErrorReplies{0};
  std::atomic<int> ErrorCode{5};
  // The next N requests on slot 6 are run and answered LateReplyMs late (TClock
  // milliseconds), the others on time: a module busy for a while.
  std::atomic<int> LateReplies{0};
  std::atomic<int> LateReplyMs{0};
  // The next N requests on slot 6 are run but their replies never sent.
  std::atomic<int> SwallowReplies{0};
  // The next N requests on slot 6 are answered with the raw text given to
  // TEmulatedHIDBackend::SetReplacementReply instead of their own reply (not run).
  std::atomic<int> ReplaceReplies{0};
  // The next N replies on slot 6 lose their last frame (a one-frame reply goes whole).
  std::atomic<int> TruncatedReplies{0};
  // The device unplugs itself at the Nth frame it sends from now on (on FrameFaultSlot):
  // that frame and every report not yet read are lost, as by Unplug. -1: never.
  std::atomic<int> UnplugAfterFrames{-1};
  // While on, requests on slot 6 are not run: the module answers with record lines that
  // never end in "OK", one report per millisecond for as long as the device is read.
  std::atomic<bool> FloodReplies{false};

  void Clear() {
    DropEveryNthFrame = 0;
    CorruptEveryNthFrame = 0;
    DropProbability = 0.0;
    CorruptProbability = 0.0;
    DropBurstFrames = 1;
    FrameFaultSlot = 0;
    ReplyDelayMs = 0;
    SparedRequests = 0;
    ErrorReplies = 0;
    ErrorCode = 5;
    LateReplies = 0;
    LateReplyMs = 0;
    SwallowReplies = 0;
    ReplaceReplies = 0;
    TruncatedReplies = 0;
    UnplugAfterFrames = -1;
    FloodReplies = false;
  }
};
