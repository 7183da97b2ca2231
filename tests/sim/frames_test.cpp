/*
 * Checks the simulator's framing against HostSide, the host's side of the link, and against
 * hand-computed bytes. A text is cut into 24-byte frames: 55 AA, a counter, the data length, the
 * slot in two little-endian bytes, 16 data bytes padded with zeros, then two checksum bytes.
 * Frames are packed back to back into 65-byte reports whose byte 1 is 0x01, byte 2 the payload
 * length (at most 60) and whose payload starts at byte 5. TFrameReader takes such reports and
 * gives back the frames whose checksums hold.
 */
#include <gtest/gtest.h>

#include <random>

#include "module-sim/SimFrames.h"
#include "sim/HostSide.h"

namespace {
// Renders bytes as upper-case hex pairs separated by spaces, the form the expected strings below
// are written in.
QByteArray Hex(const uint8_t* _Data, int _Length) {
  return QByteArray(reinterpret_cast<const char*>(_Data), _Length).toHex(' ').toUpper();
}
}  // namespace

TEST(SimFrames, ChecksumOfTheHostSideMatchesTheStandardCheckValue) {
  const QByteArray l_Text = "123456789";
  // 0x31C3 is the check value of the CRC-16 variant the host uses, taken over the nine ASCII
  // digits.
  EXPECT_EQ(HostSide::Crc16(reinterpret_cast<const uint8_t*>(l_Text.constData()), 9), 0x31C3);
}

TEST(SimFrames, FrameBytesAreExactlyTheHandComputedOnes) {
  struct TCase {
    QByteArray Text;
    uint8_t Counter;
    const char* Expected;
  };
  // Each expected frame reads: 55 AA, the counter, the text length (09, then 10 for a full 16
  // bytes, then 03), slot 6 as 06 00, the text padded with 00 to 16 bytes, and the two checksum
  // bytes.
  const TCase l_Cases[] = {
      {"123456789", 1, "55 AA 01 09 06 00 31 32 33 34 35 36 37 38 39 00 00 00 00 00 00 00 23 07"},
      {"PROP => GATE:UID", 1, "55 AA 01 10 06 00 50 52 4F 50 20 3D 3E 20 47 41 54 45 3A 55 49 44 7E 45"},
      {"?\r\n", 2, "55 AA 02 03 06 00 3F 0D 0A 00 00 00 00 00 00 00 00 00 00 00 00 00 4D E7"},
  };
  for (const TCase& l_Case : l_Cases) {
    const auto l_Frame = SimFrames::BuildFrame(6, l_Case.Counter, reinterpret_cast<const uint8_t*>(l_Case.Text.constData()),
                                               static_cast<int>(l_Case.Text.size()));
    EXPECT_EQ(Hex(l_Frame.data(), 24), QByteArray(l_Case.Expected)) << l_Case.Text.constData();
  }
}

TEST(SimFrames, TextsAreCutIntoSixteenByteFramesWithRunningCounters) {
  // Starting from 253, the counter is raised before each frame: 254, then 1 and 2 after the wrap.
  // BuildFrames writes the last value back.
  uint8_t l_Counter = 253;
  // 33 bytes give frames of 16, 16 and 1 bytes, so the last frame holds one 'y' in byte 6 and
  // padding after it.
  const auto l_Frames = SimFrames::BuildFrames(0x0104, QByteArray(17, 'x') + QByteArray(16, 'y'), l_Counter);
  ASSERT_EQ(l_Frames.size(), 3u);
  EXPECT_EQ(l_Frames[0][2], 254);
  EXPECT_EQ(l_Frames[1][2], 1);  // wraps from 254 to 1, never 0 or 255
  EXPECT_EQ(l_Frames[2][2], 2);
  EXPECT_EQ(l_Counter, 2);
  EXPECT_EQ(l_Frames[0][3], 16);
  EXPECT_EQ(l_Frames[1][3], 16);
  EXPECT_EQ(l_Frames[2][3], 1);
  EXPECT_EQ(l_Frames[2][4], 0x04);  // slot little-endian
  EXPECT_EQ(l_Frames[2][5], 0x01);
  for (int i = 7; i < 22; ++i) EXPECT_EQ(l_Frames[2][i], 0) << i;
  // The counter is set back to 253 inside the call, so the host's builder starts where BuildFrames
  // did.
  EXPECT_EQ(l_Frames, HostSide::Frames(0x0104, QByteArray(17, 'x') + QByteArray(16, 'y'), l_Counter = 253));
}

TEST(SimFrames, ReportsCarryFramesBackToBackAcrossTheirBoundaries) {
  uint8_t l_Counter = 0;
  // 61 bytes make four frames carrying 16, 16, 16 and 13 bytes, which is 96 frame bytes in all.
  const auto l_Frames = SimFrames::BuildFrames(6, QByteArray(61, 'a'), l_Counter);
  const auto l_Reports = SimFrames::PackReports(l_Frames);
  ASSERT_EQ(l_Reports.size(), 2u);  // 4 frames = 96 bytes
  EXPECT_EQ(l_Reports[0][1], 0x01);
  // 60 payload bytes fill the first report, and the remaining 36 go in the second.
  EXPECT_EQ(l_Reports[0][2], 60);
  EXPECT_EQ(l_Reports[1][2], 36);
  for (const auto& l_Report : l_Reports) {
    EXPECT_EQ(l_Report[0], 0);
    EXPECT_EQ(l_Report[3], 0);
    EXPECT_EQ(l_Report[4], 0);
  }
  // The third frame starts 48 bytes into the first report and ends in the second.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(l_Reports[0][5 + 48 + i], l_Frames[2][i]) << i;
  for (int i = 12; i < 24; ++i) EXPECT_EQ(l_Reports[1][5 + i - 12], l_Frames[2][i]) << i;
  // Past its 36 payload bytes, the second report is zero up to its 65th byte.
  for (int i = 5 + 36; i < 65; ++i) EXPECT_EQ(l_Reports[1][i], 0) << i;

  HostSide::TReceiver l_Host;
  // The host's receiver rebuilds the text of slot 6 from both reports without a single bad frame.
  for (const auto& l_Report : l_Reports) l_Host.Feed(l_Report);
  EXPECT_EQ(l_Host.Texts[6], QByteArray(61, 'a'));
  EXPECT_EQ(l_Host.BadFrames, 0);
}

TEST(SimFrames, ReaderTakesValidFramesSkipsNoiseAndDropsBadChecksums) {
  uint8_t l_Counter = 0;
  // 19 bytes give two frames: 16 bytes with counter 1, and "?\r\n" with counter 2.
  auto l_Frames = HostSide::Frames(6, "PROP => GATE:UID?\r\n", l_Counter);
  // Flipping a data bit breaks the first frame's checksum, so the reader must drop it and count
  // one CRC error.
  l_Frames[0][10] ^= 0x01;  // the first frame is damaged
  std::vector<uint8_t> l_Stream = {0x00, 0x55, 0x13};  // noise, including a lone 0x55
  for (const auto& l_Frame : l_Frames) l_Stream.insert(l_Stream.end(), l_Frame.begin(), l_Frame.end());

  // Fed in reports of 7 bytes so that every frame straddles reports.
  SimFrames::TFrameReader l_Reader;
  std::vector<SimFrames::TFrameReader::TReceived> l_Got;
  // The 51 stream bytes go out as seven reports of 7 bytes and one of 2.
  for (size_t l_Pos = 0; l_Pos < l_Stream.size(); l_Pos += 7) {
    HostSide::TReport l_Report{};
    l_Report[1] = 1;
    l_Report[2] = static_cast<uint8_t>(std::min<size_t>(7, l_Stream.size() - l_Pos));
    std::copy_n(l_Stream.begin() + l_Pos, l_Report[2], l_Report.begin() + 5);
    for (auto& l_Frame : l_Reader.Feed(l_Report.data())) l_Got.push_back(l_Frame);
  }
  ASSERT_EQ(l_Got.size(), 1u);
  EXPECT_EQ(l_Got[0].Slot, 6);
  EXPECT_EQ(l_Got[0].Counter, 2);
  EXPECT_EQ(l_Got[0].Data, QByteArray("?\r\n"));
  EXPECT_EQ(l_Reader.CrcErrors(), 1u);
}

TEST(SimFrames, ReportsNotMarkedAsDataAreIgnored) {
  uint8_t l_Counter = 0;
  auto l_Reports = HostSide::Reports(HostSide::Frames(6, "x", l_Counter));
  // A report whose byte 1 is not 0x01 gives no frames; the same bytes marked 0x01 give the one
  // frame.
  l_Reports[0][1] = 0x02;
  SimFrames::TFrameReader l_Reader;
  EXPECT_TRUE(l_Reader.Feed(l_Reports[0].data()).empty());
  l_Reports[0][1] = 0x01;
  EXPECT_EQ(l_Reader.Feed(l_Reports[0].data()).size(), 1u);
}

TEST(SimFrames, FramesSurviveRandomNoiseBetweenThemAndNoFrameIsInvented) {
  std::mt19937 l_Random(7);
  std::vector<uint8_t> l_Stream;
  QByteArray l_Expected;
  uint8_t l_Counter = 0;
  for (int l_Text = 0; l_Text < 200; ++l_Text) {
    // Up to 39 noise bytes come before each text. Every fifth noise byte is 0x55, so the reader
    // keeps meeting false frame starts.
    const int l_Noise = static_cast<int>(l_Random() % 40);
    for (int i = 0; i < l_Noise; ++i) l_Stream.push_back(i % 5 == 0 ? 0x55 : static_cast<uint8_t>(l_Random()));
    // Right-justifying to 16 with dots makes each text fill exactly one frame; for example, 42
    // becomes fourteen dots followed by 42.
    const QByteArray l_Text16 = QByteArray::number(l_Text).rightJustified(16, '.');
    l_Expected += l_Text16;
    for (const auto& l_Frame : HostSide::Frames(6, l_Text16, l_Counter)) l_Stream.insert(l_Stream.end(), l_Frame.begin(), l_Frame.end());
  }
  SimFrames::TFrameReader l_Reader;
  QByteArray l_Got;
  // 60-byte reports cut across frame and noise boundaries wherever the stream happens to fall.
  for (size_t l_Pos = 0; l_Pos < l_Stream.size(); l_Pos += 60) {
    HostSide::TReport l_Report{};
    l_Report[1] = 1;
    l_Report[2] = static_cast<uint8_t>(std::min<size_t>(60, l_Stream.size() - l_Pos));
    std::copy_n(l_Stream.begin() + l_Pos, l_Report[2], l_Report.begin() + 5);
    for (const auto& l_Frame : l_Reader.Feed(l_Report.data())) l_Got += l_Frame.Data;
  }
  // An exact match means no frame was lost and none was read out of the noise.
  EXPECT_EQ(l_Got, l_Expected);
}
