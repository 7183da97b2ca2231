#pragma once
#include <QByteArray>
#include <array>
#include <cstdint>
#include <vector>

// The module's side of the USB report framing. Written apart from the program's codec
// (only the checksum is shared) so that neither can silently agree with the other's mistake.
namespace SimFrames {
inline constexpr int ReportSize = 65;
inline constexpr int PayloadOffset = 5;
inline constexpr int PayloadSize = 60;
inline constexpr int FrameSize = 24;
inline constexpr int FrameDataSize = 16;

using TReport = std::array<uint8_t, ReportSize>;
using TFrame = std::array<uint8_t, FrameSize>;

// 0x55 0xAA, counter, length, slot (LE), 16 data bytes padded with 0, CRC-16 over 22 bytes (LE).
TFrame BuildFrame(uint16_t _Slot, uint8_t _Counter, const uint8_t* _Data, int _Length);
// The counter after _Counter: 1 to 254, then 1 again.
uint8_t NextCounter(uint8_t _Counter);
// Cuts a text into frames; _Counter holds the last counter used and is advanced per frame.
std::vector<TFrame> BuildFrames(uint16_t _Slot, const QByteArray& _Text, uint8_t& _Counter);
// Lays frames back to back into the 60-byte payload areas of fresh reports.
std::vector<TReport> PackReports(const std::vector<TFrame>& _Frames);

// Picks valid frames out of the payload stream of the reports the program writes.
class TFrameReader {
public:
  struct TReceived {
    uint16_t Slot = 0;
    uint8_t Counter = 0;
    QByteArray Data;
  };
  // One 65-byte report; a report whose byte 1 is not 0x01 is ignored.
  std::vector<TReceived> Feed(const uint8_t* _Report);
  uint64_t CrcErrors() const { return m_CrcErrors; }
  void Reset() { m_Stream.clear(); }

private:
  QByteArray m_Stream;
  uint64_t m_CrcErrors = 0;
};
}  // namespace SimFrames
