#pragma once
#include <cstdint>

// What the counter of an incoming frame says about the text it carries.
enum class TFrameOrder {
  // The next frame of the stream: its data continue the text being assembled.
  Continues,
  // A new text begins here; whatever was being assembled lost its end.
  Starts,
  // Frames were lost just before this one: the text it belongs to is incomplete.
  AfterLoss,
  // The rest of a text that a clear cut off: it belongs to no request still waiting.
  RestOfCleared,
};

// Follows the frame counters of one slot (1 to 254, then 1 again, per slot). Only this
// slot's frames are given to it, so other slots' traffic never looks like a gap.
//
// The judgement is conservative in both directions: a text that may have lost a frame is
// never passed on, and a loss costs only the texts it could have belonged to. A counter of
// 1 starts afresh, so a module that numbers every text from 1 is followed as well as one
// that counts on, unless fewer than half the numbering's frames are missing before it:
// then it may continue a text that lost frames just before the numbering went round. After a clear whose request got no complete reply, one missing
// frame is that reply's lost end (or the whole of a one-frame reply), so the next frame
// starts the reply to the new request; more missing frames may include that reply's own
// first frame.
class TFrameSequence {
public:
  TFrameOrder Next(uint8_t _Counter);
  // Pending text was thrown away before a new request. _CutOff: it was an unfinished text
  // whose rest may still arrive. _Unanswered: nothing at all came for the request before.
  void Cleared(bool _CutOff, bool _Unanswered);
  // A new stream: nothing to check the next frame against.
  void Reset();

private:
  // Counter the next frame should carry; 0 while there is nothing to check against.
  uint8_t m_Expected = 0;
  bool m_CutOff = false;
  // A reply did not complete before the last clear: a frame missing next is its own.
  bool m_Owed = false;
};
