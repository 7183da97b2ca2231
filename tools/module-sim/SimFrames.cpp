/*
 * Builds the frames and reports the emulated module sends and recovers frames from the reports it
 * receives. BuildFrames cuts text into frames of up to 16 data bytes, each numbered from the
 * running counter. PackReports lays them end to end across 60-byte payloads, so a frame may
 * straddle two reports, which is why TFrameReader keeps leftover bytes in m_Stream between Feed
 * calls.
 */
#include "module-sim/SimFrames.h"

#include "link/CRC.h"

namespace SimFrames {

TFrame BuildFrame(uint16_t _Slot, uint8_t _Counter, const uint8_t* _Data, int _Length) {
  TFrame l_Frame{};
  l_Frame[0] = 0x55;
  l_Frame[1] = 0xAA;
  l_Frame[2] = _Counter;
  l_Frame[3] = static_cast<uint8_t>(_Length);
  l_Frame[4] = static_cast<uint8_t>(_Slot & 0xFF);
  l_Frame[5] = static_cast<uint8_t>(_Slot >> 8);
  // Copying stops at 16 bytes; the rest of the data area stays zero.
  for (int i = 0; i < _Length && i < FrameDataSize; ++i) l_Frame[6 + i] = _Data[i];
  const uint16_t l_Crc = GetCRC16(l_Frame.data(), 22, 0);
  l_Frame[22] = static_cast<uint8_t>(l_Crc & 0xFF);
  l_Frame[23] = static_cast<uint8_t>(l_Crc >> 8);
  return l_Frame;
}

// Never yields 0 or 255: 253 gives 254, and 254 or above gives 1.
uint8_t NextCounter(uint8_t _Counter) { return _Counter >= 254 ? 1 : static_cast<uint8_t>(_Counter + 1); }

std::vector<TFrame> BuildFrames(uint16_t _Slot, const QByteArray& _Text, uint8_t& _Counter) {
  std::vector<TFrame> l_Frames;
  const auto* l_Bytes = reinterpret_cast<const uint8_t*>(_Text.constData());
  // A 40-byte text gives frames of 16, 16 and 8 bytes; an empty one gives none and leaves the
  // counter alone.
  for (qsizetype l_Pos = 0; l_Pos < _Text.size(); l_Pos += FrameDataSize) {
    _Counter = NextCounter(_Counter);
    const int l_Length = static_cast<int>(std::min<qsizetype>(FrameDataSize, _Text.size() - l_Pos));
    l_Frames.push_back(BuildFrame(_Slot, _Counter, l_Bytes + l_Pos, l_Length));
  }
  return l_Frames;
}

std::vector<TReport> PackReports(const std::vector<TFrame>& _Frames) {
  std::vector<TReport> l_Reports;
  TReport l_Report{};
  int l_Used = 0;
  auto l_Flush = [&] {
    // Byte 1 is the marker Feed looks for and byte 2 the payload length: three frames (72 bytes)
    // make reports of 60 and 12.
    l_Report[1] = 0x01;
    l_Report[2] = static_cast<uint8_t>(l_Used);
    l_Reports.push_back(l_Report);
    l_Report = TReport{};
    l_Used = 0;
  };
  for (const TFrame& l_Frame : _Frames) {
    for (uint8_t l_Byte : l_Frame) {
      l_Report[PayloadOffset + l_Used++] = l_Byte;
      if (l_Used == PayloadSize) l_Flush();
    }
  }
  if (l_Used > 0) l_Flush();
  return l_Reports;
}

std::vector<TFrameReader::TReceived> TFrameReader::Feed(const uint8_t* _Report) {
  std::vector<TReceived> l_Frames;
  if (_Report[1] != 0x01) return l_Frames;
  // Capped so a bad count byte cannot read past the payload area.
  const int l_Count = std::min<int>(_Report[2], PayloadSize);
  m_Stream.append(reinterpret_cast<const char*>(_Report + PayloadOffset), l_Count);

  // Resynchronise byte by byte: a frame starts at a 55 AA header whose checksum holds.
  qsizetype l_Pos = 0;
  while (m_Stream.size() - l_Pos >= FrameSize) {
    const auto* l_Bytes = reinterpret_cast<const uint8_t*>(m_Stream.constData()) + l_Pos;
    if (l_Bytes[0] != 0x55 || l_Bytes[1] != 0xAA || l_Bytes[3] > FrameDataSize) {
      ++l_Pos;
      continue;
    }
    const uint16_t l_Crc = static_cast<uint16_t>(l_Bytes[22] | (l_Bytes[23] << 8));
    // A failed checksum skips one byte only, since a real frame may begin inside the false one.
    if (GetCRC16(l_Bytes, 22, 0) != l_Crc) {
      ++m_CrcErrors;
      ++l_Pos;
      continue;
    }
    TReceived l_Frame;
    l_Frame.Counter = l_Bytes[2];
    l_Frame.Slot = static_cast<uint16_t>(l_Bytes[4] | (l_Bytes[5] << 8));
    l_Frame.Data = QByteArray(reinterpret_cast<const char*>(l_Bytes + 6), l_Bytes[3]);
    l_Frames.push_back(std::move(l_Frame));
    l_Pos += FrameSize;
  }
  // Keep the unfinished tail, but never more than one frame's worth of bytes.
  m_Stream.remove(0, l_Pos);
  return l_Frames;
}

}  // namespace SimFrames
