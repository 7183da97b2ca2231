#include "link/HIDFrameSequence.h"

#include "link/HIDFrame.h"

namespace {
constexpr uint8_t c_FirstCounter = 1;
constexpr uint8_t c_LastCounter = 254;
constexpr int c_CounterValues = c_LastCounter - c_FirstCounter + 1;
}  // namespace

TFrameOrder TFrameSequence::Next(uint8_t _Counter) {
  const uint8_t l_Expected = m_Expected;
  const bool l_CutOff = m_CutOff;
  const bool l_Owed = m_Owed;
  m_CutOff = m_Owed = false;
  if (_Counter < c_FirstCounter || _Counter > c_LastCounter) {
    // Outside the numbering: nothing can be told from it, nor checked against it.
    m_Expected = 0;
    return TFrameOrder::Continues;
  }
  uint8_t l_Next = _Counter;
  NextFrameCounter(l_Next);
  m_Expected = l_Next;
  if (l_Expected == 0) return TFrameOrder::Continues;
  if (_Counter == l_Expected) return l_CutOff ? TFrameOrder::RestOfCleared : TFrameOrder::Continues;
  const int l_Missing = (_Counter - l_Expected + c_CounterValues) % c_CounterValues;
  // A 1 after a few missing frames may as well be the numbering going on past 254 as a
  // text numbered afresh: the text being assembled may have lost them, so it is broken.
  if (_Counter == c_FirstCounter && l_Missing >= c_CounterValues / 2) return TFrameOrder::Starts;
  return l_Owed && l_Missing == 1 ? TFrameOrder::Starts : TFrameOrder::AfterLoss;
}

void TFrameSequence::Cleared(bool _CutOff, bool _Unanswered) {
  m_CutOff = m_CutOff || _CutOff;
  m_Owed = m_Owed || _CutOff || _Unanswered;
}

void TFrameSequence::Reset() {
  m_Expected = 0;
  m_CutOff = m_Owed = false;
}
