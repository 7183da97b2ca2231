/*
 * Builds and parses the host's end of the emulated module's report framing, so tests can drive a
 * HID handle directly. Frames cuts a slot's text into 24-byte frames of at most 16 payload bytes,
 * each with a running counter and a CRC. Reports packs those frames back to back into 65-byte
 * reports carrying up to 60 bytes each, so a frame may straddle two reports. TReceiver reverses
 * this on incoming reports: it resynchronises byte by byte and collects each slot's text. Send
 * chains Frames and Reports, and the caller keeps the counter from one call to the next.
 */
#pragma once
// The host's side of the report framing, written plainly for the tests (bitwise CRC, no
// tables) so that the emulator's framing is checked against a third implementation.
#include <QByteArray>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "link/HIDDevice.h"

namespace HostSide {

// Shifts each byte in at the top and processes it most significant bit first, with polynomial
// 0x1021 and a start value of 0; empty input gives 0.
inline uint16_t Crc16(const uint8_t* _Data, int _Length) {
  uint16_t l_Crc = 0;
  for (int i = 0; i < _Length; ++i) {
    l_Crc ^= static_cast<uint16_t>(_Data[i] << 8);
    for (int b = 0; b < 8; ++b) l_Crc = (l_Crc & 0x8000) ? static_cast<uint16_t>((l_Crc << 1) ^ 0x1021) : static_cast<uint16_t>(l_Crc << 1);
  }
  return l_Crc;
}

using TReport = std::array<uint8_t, 65>;
using TFrame = std::array<uint8_t, 24>;

// The counter is advanced before each frame uses it and runs from 1 to 254, then wraps to 1, so 0
// is never sent. Empty text gives no frames. Example: 20 bytes give two frames with lengths 16 and
// 4, and the second frame's unused payload stays zero because the frame is value-initialised.
inline std::vector<TFrame> Frames(uint16_t _Slot, const QByteArray& _Text, uint8_t& _Counter) {
  std::vector<TFrame> l_Frames;
  for (int l_Pos = 0; l_Pos < _Text.size(); l_Pos += 16) {
    _Counter = _Counter >= 254 ? 1 : _Counter + 1;
    TFrame l_Frame{};
    const int l_Length = std::min<int>(16, _Text.size() - l_Pos);
    l_Frame[0] = 0x55;
    l_Frame[1] = 0xAA;
    l_Frame[2] = _Counter;
    l_Frame[3] = static_cast<uint8_t>(l_Length);
    l_Frame[4] = _Slot & 0xFF;
    l_Frame[5] = _Slot >> 8;
    for (int i = 0; i < l_Length; ++i) l_Frame[6 + i] = static_cast<uint8_t>(_Text[l_Pos + i]);
    // The CRC covers bytes 0 to 21, unused zero payload included, and is stored low byte first, as
    // the slot is.
    const uint16_t l_Crc = Crc16(l_Frame.data(), 22);
    l_Frame[22] = l_Crc & 0xFF;
    l_Frame[23] = l_Crc >> 8;
    l_Frames.push_back(l_Frame);
  }
  return l_Frames;
}

// Frames are concatenated, not aligned. Each report carries its bytes at offsets 5 to 64, with
// byte 1 set to 1 and byte 2 set to the count. Example: three frames, 72 bytes, give one report of
// 60 bytes and one of 12.
inline std::vector<TReport> Reports(const std::vector<TFrame>& _Frames) {
  std::vector<TReport> l_Reports;
  TReport l_Report{};
  int l_Used = 0;
  for (const TFrame& l_Frame : _Frames)
    for (uint8_t l_Byte : l_Frame) {
      l_Report[5 + l_Used++] = l_Byte;
      if (l_Used == 60) {
        l_Report[1] = 1;
        l_Report[2] = 60;
        l_Reports.push_back(l_Report);
        l_Report = TReport{};
        l_Used = 0;
      }
    }
  if (l_Used) {
    l_Report[1] = 1;
    l_Report[2] = static_cast<uint8_t>(l_Used);
    l_Reports.push_back(l_Report);
  }
  return l_Reports;
}

// Receives reports and keeps the text of every slot, checking each frame.
class TReceiver {
public:
  void Feed(const TReport& _Report) {
    // Only reports marked 1 in byte 1 are taken, and the count is clamped to 60 so a larger count
    // cannot read past the report.
    if (_Report[1] != 1) return;
    for (int i = 0; i < std::min<int>(_Report[2], 60); ++i) {
      m_Stream.push_back(_Report[5 + i]);
      while (m_Stream.size() >= 24) {
        const uint8_t* l_F = m_Stream.data();
        // A wrong marker or a length above 16 drops one byte and tries again, so the stream
        // realigns on the next marker; a CRC mismatch does the same but is also counted in
        // BadFrames.
        if (l_F[0] != 0x55 || l_F[1] != 0xAA || l_F[3] > 16) {
          m_Stream.erase(m_Stream.begin());
          continue;
        }
        if (Crc16(l_F, 22) != (l_F[22] | (l_F[23] << 8))) {
          ++BadFrames;
          m_Stream.erase(m_Stream.begin());
          continue;
        }
        const uint16_t l_Slot = static_cast<uint16_t>(l_F[4] | (l_F[5] << 8));
        // Only the declared length is kept, which drops the zero padding; each frame's counter is
        // recorded per slot so tests can check the sequence.
        Texts[l_Slot].append(reinterpret_cast<const char*>(l_F + 6), l_F[3]);
        Counters[l_Slot].push_back(l_F[2]);
        m_Stream.erase(m_Stream.begin(), m_Stream.begin() + 24);
      }
    }
  }
  // Reads until _Slot's text holds _Until or nothing more comes within _TimeoutMs.
  bool ReadUntil(THIDHandle& _Handle, int _Slot, const QByteArray& _Until, int _TimeoutMs = 2000) {
    TReport l_Report{};
    uint32_t l_Error = 0;
    while (!Texts[_Slot].contains(_Until)) {
      // A read that does not return 1 ends with false, and whatever was fed so far stays in Texts.
      if (_Handle.Read(l_Report.data(), _TimeoutMs, l_Error) != 1) return false;
      ++Reports;
      Feed(l_Report);
    }
    return true;
  }

  // Reads until _Slot holds a complete module reply ("\r\nOK\r\n" or "\r\nERROR(n)\r\n").
  bool ReadReply(THIDHandle& _Handle, int _Slot, int _TimeoutMs = 2000) {
    TReport l_Report{};
    uint32_t l_Error = 0;
    for (;;) {
      const QByteArray& l_Text = Texts[_Slot];
      // An ERROR reply is taken only once its closing ")\r\n" has arrived, so a reply split across
      // frames is never read half-way.
      if (l_Text.contains("\r\nOK\r\n") || (l_Text.contains("\r\nERROR(") && l_Text.endsWith(")\r\n"))) return true;
      if (_Handle.Read(l_Report.data(), _TimeoutMs, l_Error) != 1) return false;
      ++Reports;
      Feed(l_Report);
    }
  }

  std::map<int, QByteArray> Texts;
  std::map<int, std::vector<uint8_t>> Counters;
  int BadFrames = 0;
  int Reports = 0;

private:
  std::vector<uint8_t> m_Stream;
};

// Stops at the first failed write; by then the counter has already advanced for every frame that
// was built, written or not.
inline bool Send(THIDHandle& _Handle, uint16_t _Slot, const QByteArray& _Text, uint8_t& _Counter) {
  uint32_t l_Error = 0;
  for (const TReport& l_Report : Reports(Frames(_Slot, _Text, _Counter)))
    if (!_Handle.Write(l_Report.data(), l_Error)) return false;
  return true;
}

}  // namespace HostSide
