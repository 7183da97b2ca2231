#pragma once
#include <QByteArray>
#include <array>
#include <cstdint>
#include <vector>

#include "link/HIDDevice.h"

// Layout of the USB link: 65-byte reports whose 60-byte payload areas carry a stream of
// 24-byte frames; a frame may straddle two reports.
inline constexpr int HIDPayloadOffset = 5;
inline constexpr int HIDPayloadSize = 60;
inline constexpr int HIDFrameSize = 24;
inline constexpr int HIDFrameDataSize = 16;
inline constexpr int HIDFrameCRCOffset = 22;
inline constexpr uint8_t HIDFrameMark0 = 0x55;
inline constexpr uint8_t HIDFrameMark1 = 0xAA;
inline constexpr uint8_t HIDReportMark = 0x01;
// The byte count of a text is sent in frames of 16 bytes but bounded by the link's 16-bit sizes.
inline constexpr int HIDMaxTextBytes = 0xFFFF;

using THIDReport = std::array<uint8_t, HIDReportSize>;

// Returns the counter and advances it: 1 to 254, then 1 again.
uint8_t NextFrameCounter(uint8_t& _Counter);

// Cuts _Bytes into frames of slot _SlotID and packs them into reports, in sending order.
// Empty input gives no reports; the caller refuses texts over HIDMaxTextBytes.
std::vector<THIDReport> EncodeReports(uint16_t _SlotID, const QByteArray& _Bytes, uint8_t& _Counter);

// The payload of an incoming report: false when byte 1 is not the report mark, so the
// report must be ignored; otherwise _Payload points at the payload area and _Count holds
// the number of valid bytes (at most 60).
bool ReportPayload(const uint8_t* _Report, const uint8_t*& _Payload, int& _Count);
