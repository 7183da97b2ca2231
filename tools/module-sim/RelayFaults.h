#pragma once
#include <atomic>

// Faults of the relay emulator, switchable per test while it runs.
struct TRelayFaults {
  // Close the connection instead of answering once this many more lines have arrived
  // (over all connections); -1: never. Counts down to -1 again after firing.
  std::atomic<int> DropAfterLines{-1};
  // Wait this long before every answer.
  std::atomic<int> ReplyDelayMs{0};
  // Leave the next N command-channel requests and server queries unanswered.
  std::atomic<int> SwallowReplies{0};
  // Send every line in two TCP segments with a pause between them.
  std::atomic<bool> SplitLines{false};
  // Send a few bytes of noise (no frame bytes) before every line.
  std::atomic<bool> GarbageBetweenLines{false};
  // Keep-alive lines are counted but not answered: a peer that has silently gone.
  std::atomic<bool> SwallowKeepAlive{false};
  // A drop (DropAfterLines, DropWhenReceived) of a command-channel line first lets the
  // module carry the command out: only its reply is lost.
  std::atomic<bool> RunBeforeDrop{false};
  // The next N command-channel requests are not run: the answer is a line that never
  // ends (no end byte), its record lines sent at about 1 MB/s until the client closes.
  std::atomic<int> FloodReplies{0};
};
