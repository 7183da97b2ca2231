/*
 * Tests the relay line layer piece by piece. FrameRelayLine wraps text between the bytes 0x1A and
 * 0x1B. TRelayLineCutter takes raw byte chunks and returns whole unframed lines in order, keeping
 * an unfinished frame pending across calls. ProcessRelayLine sorts a received line into a queue,
 * with its cleaned text and a module-lost flag. RedactRelayText masks secret values before they
 * are logged.
 */
#include <gtest/gtest.h>

#include "link/RelayLine.h"

TEST(RelayLine, KeepAliveFrame) {
  // The frame is 0x1A, the text, two further characters and then 0x1B.
  EXPECT_EQ(FrameRelayLine(QStringLiteral("SRPING=90")), QByteArray("\x1ASRPING=90DC\x1B"));
}

TEST(RelayLine, ChecksumRunsOverUtf8Bytes) {
  // Two bytes per accented letter; the framing carries them unchanged.
  const QByteArray l_Line = FrameRelayLine(QStringLiteral("CMPROP => GATE:NAME=Kapu Ő"));
  EXPECT_TRUE(l_Line.contains(QStringLiteral("Kapu Ő").toUtf8()));
  TRelayLineCutter l_Cutter;
  // Framing and then cutting gives back the UTF-8 text alone, without the framing bytes or the two
  // trailing characters.
  EXPECT_EQ(l_Cutter.Feed(l_Line), QList<QByteArray>{QStringLiteral("CMPROP => GATE:NAME=Kapu Ő").toUtf8()});
}

TEST(RelayLineCutter, TwoLinesInOneChunkComeInOrder) {
  TRelayLineCutter l_Cutter;
  const QByteArray l_Chunk = FrameRelayLine("SRSID=1234ABCD") + FrameRelayLine("CMGATE:UID=0A1B2C3D\r\nOK\r\n");
  EXPECT_EQ(l_Cutter.Feed(l_Chunk), (QList<QByteArray>{"SRSID=1234ABCD", "CMGATE:UID=0A1B2C3D\r\nOK\r\n"}));
  // Both frames were complete, so nothing stays buffered for the next Feed.
  EXPECT_FALSE(l_Cutter.HasPending());
}

TEST(RelayLineCutter, LineCutOverChunksIsKeptUntilItsEnd) {
  TRelayLineCutter l_Cutter;
  const QByteArray l_Whole = FrameRelayLine("SRSID=1234ABCD") + FrameRelayLine("CMvalid=12\r\nOK\r\n");
  // The last seven bytes are "OK\r\n", the two trailing characters and 0x1B. Cutting there leaves
  // the first frame whole and the second open.
  const qsizetype l_Cut = l_Whole.size() - 7;
  EXPECT_EQ(l_Cutter.Feed(l_Whole.left(l_Cut)), QList<QByteArray>{"SRSID=1234ABCD"});
  EXPECT_TRUE(l_Cutter.HasPending());
  EXPECT_EQ(l_Cutter.Feed(l_Whole.mid(l_Cut)), QList<QByteArray>{"CMvalid=12\r\nOK\r\n"});
}

TEST(RelayLineCutter, NoiseOutsideLinesAndCutOffLinesAreDropped) {
  TRelayLineCutter l_Cutter;
  QByteArray l_Stream = "noise\r\n";
  // This unfinished frame is dropped when the next 0x1A arrives.
  l_Stream += QByteArray("\x1ASRSTA");  // cut off: a new line starts before its end
  // The "tail" bytes and the lone 0x1B between frames lie outside any frame, so they are
  // discarded.
  l_Stream += FrameRelayLine("SRPING=OK") + "tail" + "\x1B" + FrameRelayLine("STx");
  EXPECT_EQ(l_Cutter.Feed(l_Stream), (QList<QByteArray>{"SRPING=OK", "STx"}));
}

TEST(RelayLineCutter, EndlessLineIsDropped) {
  TRelayLineCutter l_Cutter;
  // The bytes without an end marker exceed MaxPendingBytes, so the pending data is thrown away
  // rather than kept growing.
  l_Cutter.Feed("\x1A" + QByteArray(TRelayLineCutter::MaxPendingBytes + 10, 'x'));
  EXPECT_FALSE(l_Cutter.HasPending());
  EXPECT_EQ(l_Cutter.Feed(FrameRelayLine("CMOK")), QList<QByteArray>{"CMOK"});
}

struct TProcessCase {
  const char* Line;
  bool FullLogin;
  TRelayQueue Queue;
  const char* Text;
  bool ModuleLost;
};

class RelayLineProcessing : public ::testing::TestWithParam<TProcessCase> {};

TEST_P(RelayLineProcessing, FollowsTheReceiveRules) {
  const TProcessCase& l_Case = GetParam();
  const TRelayLine l_Line = ProcessRelayLine(QString::fromUtf8(l_Case.Line), l_Case.FullLogin);
  EXPECT_EQ(l_Line.Queue, l_Case.Queue);
  EXPECT_EQ(l_Line.Text, QString::fromUtf8(l_Case.Text));
  EXPECT_EQ(l_Line.ModuleLost, l_Case.ModuleLost);
}

// CM replies lose their "\r\nOK\r\n". A CM line with neither OK nor ERROR becomes "#ERROR#255#",
// and an ERROR without a number gives code 0. SRPING and unknown prefixes go to no queue.
// ModuleLost is set only with FullLogin.
INSTANTIATE_TEST_SUITE_P(
    Table, RelayLineProcessing,
    ::testing::Values(TProcessCase{"CMGATE:UID=0A1B2C3D\r\nOK\r\n", true, rqCommand, "CMGATE:UID=0A1B2C3D", false},
                      TProcessCase{"CMOK", true, rqCommand, "", false},
                      TProcessCase{"CMGATE:UID=0A1B", true, rqCommand, "#ERROR#255#", false},
                      TProcessCase{"CM\r\nERROR(7)\r\n", true, rqCommand, "#ERROR#7#", false},
                      TProcessCase{"CM\r\nERROR\r\n", true, rqCommand, "#ERROR#0#", false},
                      TProcessCase{"SRSID=1234ABCD", true, rqCommand, "SRSID=1234ABCD", false},
                      TProcessCase{"SRPING=OK", true, rqNone, "SRPING=OK", false},
                      TProcessCase{"ST{IN1=1}{IN2=0}", true, rqStatus, "ST{IN1=1}{IN2=0}", false},
                      TProcessCase{"XXhello", true, rqNone, "XXhello", false},
                      TProcessCase{"SROPENECHO=FAILED", true, rqCommand, "SROPENECHO=FAILED", true},
                      TProcessCase{"SRSTATUS=3", true, rqCommand, "SRSTATUS=3", true},
                      TProcessCase{"SRSTATUS=0", true, rqCommand, "SRSTATUS=0", false},
                      TProcessCase{"SRSTATUS=3", false, rqCommand, "SRSTATUS=3", false}));

struct TRedactCase {
  const char* Text;
  const char* Expected;
};

class RelayRedaction : public ::testing::TestWithParam<TRedactCase> {};

TEST_P(RelayRedaction, HidesSecrets) {
  EXPECT_EQ(RedactRelayText(QString::fromUtf8(GetParam().Text)), QString::fromUtf8(GetParam().Expected));
}

// For SRID, everything after the third comma field is masked, including the rest of the line.
// "SRTOKEN=?" stays as it is because it is a request, not a value. SRURL is not masked.
INSTANTIATE_TEST_SUITE_P(
    Table, RelayRedaction,
    ::testing::Values(
        TRedactCase{"Data=SRID=CLIENT,1234ABCD,VarnokPro,0123456789ABCDEF0123456789ABCDEF IsConnected=true",
                    "Data=SRID=CLIENT,1234ABCD,VarnokPro,***"},
        TRedactCase{"\x1ASRCAUTH=FEDCBA98765432100123456789ABCDEF4C\x1B\x1ASRSID=1\x1B", "\x1ASRCAUTH=***\x1B\x1ASRSID=1\x1B"},
        TRedactCase{"SRTOKEN=?", "SRTOKEN=?"},
        TRedactCase{"<- SRTOKEN=ya29.abc|1//def", "<- SRTOKEN=***"},
        TRedactCase{"CMPROP => GPRS:APN1.PIN=1234\r\n", "CMPROP => GPRS:APN1.PIN=***\r\n"},
        TRedactCase{"SRURL=https://x|CODE|dev", "SRURL=https://x|CODE|dev"}));
