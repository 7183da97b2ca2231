/*
 * Cuts a slot's bytes into CRC-checked frames, packs the frames back to back into 65-byte reports,
 * and unpacks a received report's payload. Each report carries HIDReportMark in byte 1 and its
 * used payload length in byte 2.
 */
#include "link/HIDFrame.h"

#include <algorithm>

#include "link/CRC.h"

uint8_t NextFrameCounter(uint8_t& _Counter) {
  // The counter runs 1 to 254: 254 is returned and followed by 1, and an out-of-range start such
  // as 0 becomes 1.
  if (_Counter < 1 || _Counter > 254) _Counter = 1;
  const uint8_t l_Value = _Counter;
  _Counter = l_Value >= 254 ? 1 : static_cast<uint8_t>(l_Value + 1);
  return l_Value;
}

std::vector<THIDReport> EncodeReports(uint16_t _SlotID, const QByteArray& _Bytes, uint8_t& _Counter) {
  std::vector<THIDReport> l_Reports;
  if (_Bytes.isEmpty()) return l_Reports;
  // Rounded-up division: with a frame data size of D, 2D+1 bytes give three frames, the last
  // carrying one byte.
  const int l_Frames = static_cast<int>((_Bytes.size() + HIDFrameDataSize - 1) / HIDFrameDataSize);
  l_Reports.reserve((l_Frames * HIDFrameSize + HIDPayloadSize - 1) / HIDPayloadSize);
  THIDReport l_Report{};
  int l_Used = 0;
  auto l_StartReport = [&] {
    l_Report.fill(0);
    l_Report[1] = HIDReportMark;
    l_Used = 0;
  };
  l_StartReport();
  const auto* l_Data = reinterpret_cast<const uint8_t*>(_Bytes.constData());
  for (int l_Frame = 0; l_Frame < l_Frames; ++l_Frame) {
    const int l_Begin = l_Frame * HIDFrameDataSize;
    const int l_Length = std::min<int>(HIDFrameDataSize, static_cast<int>(_Bytes.size()) - l_Begin);
    std::array<uint8_t, HIDFrameSize> l_Bytes{};
    // Frame header: two marks, the counter, the data length, then the slot ID low byte first.
    l_Bytes[0] = HIDFrameMark0;
    l_Bytes[1] = HIDFrameMark1;
    l_Bytes[2] = NextFrameCounter(_Counter);
    l_Bytes[3] = static_cast<uint8_t>(l_Length);
    l_Bytes[4] = static_cast<uint8_t>(_SlotID & 0xFF);
    l_Bytes[5] = static_cast<uint8_t>(_SlotID >> 8);
    std::copy_n(l_Data + l_Begin, l_Length, l_Bytes.begin() + 6);
    // The CRC covers the first HIDFrameCRCOffset bytes and is stored low byte first at 22.
    const uint16_t l_Crc = GetCRC16(l_Bytes.data(), HIDFrameCRCOffset, 0);
    l_Bytes[22] = static_cast<uint8_t>(l_Crc & 0xFF);
    l_Bytes[23] = static_cast<uint8_t>(l_Crc >> 8);
    // Frames are copied byte by byte, so one may span two reports; a full report is stored and a
    // fresh one started.
    for (uint8_t l_Byte : l_Bytes) {
      l_Report[HIDPayloadOffset + l_Used] = l_Byte;
      l_Report[2] = static_cast<uint8_t>(++l_Used);
      if (l_Used == HIDPayloadSize) {
        l_Reports.push_back(l_Report);
        l_StartReport();
      }
    }
  }
  // Empty input gives no report; otherwise the partly filled last report is kept.
  if (l_Used > 0) l_Reports.push_back(l_Report);
  return l_Reports;
}

bool ReportPayload(const uint8_t* _Report, const uint8_t*& _Payload, int& _Count) {
  if (_Report[1] != HIDReportMark) return false;
  _Payload = _Report + HIDPayloadOffset;
  // A length byte above HIDPayloadSize is clamped so the payload never runs past the report.
  _Count = std::min<int>(_Report[2], HIDPayloadSize);
  return true;
}
