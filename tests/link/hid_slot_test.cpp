#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

#include "link/CRC.h"
#include "link/HIDConnection.h"
#include "link/HIDSlot.h"
#include "link/HIDTextCutter.h"
#include "link/MessageQueue.h"
#include "QtPrinters.h"

namespace {
// Feeds the reports of _Text, as sent on _SendSlot, into _Decoder the way the reader does.
// _Counter continues across calls like the module's counter of the slot.
void Feed(THIDSlot& _Decoder, uint16_t _SendSlot, const QByteArray& _Text, uint8_t& _Counter) {
  for (const THIDReport& l_Report : EncodeReports(_SendSlot, _Text, _Counter)) {
    const uint8_t* l_Payload = nullptr;
    int l_Count = 0;
    if (ReportPayload(l_Report.data(), l_Payload, l_Count)) _Decoder.ReadDataFromConnection(l_Payload, l_Count);
  }
}

void Feed(THIDSlot& _Decoder, uint16_t _SendSlot, const QByteArray& _Text) {
  uint8_t l_Counter = 1;
  Feed(_Decoder, _SendSlot, _Text, l_Counter);
}

QStringList Drain(THIDSlot& _Decoder) {
  QStringList l_Messages;
  QString l_Message;
  while (_Decoder.GetDataFromBuffer(l_Message)) l_Messages << l_Message;
  return l_Messages;
}

// The payload stream of a list of reports, each cut to its byte count.
QByteArray Stream(const std::vector<THIDReport>& _Reports) {
  QByteArray l_Stream;
  for (const THIDReport& l_Report : _Reports)
    l_Stream.append(reinterpret_cast<const char*>(l_Report.data()) + HIDPayloadOffset, l_Report[2]);
  return l_Stream;
}

// Feeds a payload stream the way the reader does: at most one report's 60 bytes at a time.
void FeedStream(THIDSlot& _Decoder, const QByteArray& _Stream) {
  for (qsizetype l_At = 0; l_At < _Stream.size(); l_At += HIDPayloadSize) {
    const QByteArray l_Part = _Stream.mid(l_At, HIDPayloadSize);
    _Decoder.ReadDataFromConnection(reinterpret_cast<const uint8_t*>(l_Part.constData()), static_cast<int>(l_Part.size()));
  }
}

// The 24-byte frames of _Text on _Slot, in sending order; _Counter goes on as in Feed.
QByteArrayList Frames(uint16_t _Slot, const QByteArray& _Text, uint8_t& _Counter) {
  const QByteArray l_Stream = Stream(EncodeReports(_Slot, _Text, _Counter));
  QByteArrayList l_Frames;
  for (qsizetype l_At = 0; l_At < l_Stream.size(); l_At += HIDFrameSize) l_Frames << l_Stream.mid(l_At, HIDFrameSize);
  return l_Frames;
}

// A frame whose checksum no longer holds.
QByteArray Corrupted(QByteArray _Frame) {
  _Frame[10] = static_cast<char>(_Frame[10] ^ 0x01);
  return _Frame;
}
}  // namespace

TEST(HIDFrame, SeventeenBytesMakeTwoFramesInOneReport) {
  uint8_t l_Counter = 1;
  const QByteArray l_Text = "0123456789ABCDEFG";
  const auto l_Reports = EncodeReports(6, l_Text, l_Counter);
  ASSERT_EQ(l_Reports.size(), 1u);
  const THIDReport& l_Report = l_Reports[0];
  EXPECT_EQ(l_Report[0], 0x00);
  EXPECT_EQ(l_Report[1], 0x01);
  EXPECT_EQ(l_Report[2], 48);
  EXPECT_EQ(l_Report[3], 0x00);
  EXPECT_EQ(l_Report[4], 0x00);
  for (int i = 5 + 48; i < HIDReportSize; ++i) EXPECT_EQ(l_Report[i], 0) << i;

  const uint8_t* l_First = l_Report.data() + 5;
  const uint8_t l_Header1[] = {0x55, 0xAA, 0x01, 0x10, 0x06, 0x00};
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(l_First), 6), QByteArray(reinterpret_cast<const char*>(l_Header1), 6));
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(l_First + 6), 16), l_Text.left(16));
  const uint16_t l_Crc1 = GetCRC16(l_First, 22, 0);
  EXPECT_EQ(l_First[22], l_Crc1 & 0xFF);
  EXPECT_EQ(l_First[23], l_Crc1 >> 8);

  const uint8_t* l_Second = l_First + 24;
  const uint8_t l_Header2[] = {0x55, 0xAA, 0x02, 0x01, 0x06, 0x00, 'G'};
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(l_Second), 7), QByteArray(reinterpret_cast<const char*>(l_Header2), 7));
  for (int i = 7; i < 22; ++i) EXPECT_EQ(l_Second[i], 0) << i;
  const uint16_t l_Crc2 = GetCRC16(l_Second, 22, 0);
  EXPECT_EQ(l_Second[22] | (l_Second[23] << 8), l_Crc2);
  EXPECT_EQ(l_Counter, 3);
}

TEST(HIDFrame, SlotNumberIsLittleEndian) {
  uint8_t l_Counter = 1;
  const auto l_Reports = EncodeReports(0x1234, "x", l_Counter);
  ASSERT_EQ(l_Reports.size(), 1u);
  EXPECT_EQ(l_Reports[0][5 + 4], 0x34);
  EXPECT_EQ(l_Reports[0][5 + 5], 0x12);
}

TEST(HIDFrame, ReportCountsFollowTheTextLength) {
  struct TCase {
    int Bytes;
    std::vector<int> Counts;
  };
  const TCase l_Cases[] = {{0, {}},          {1, {24}},          {16, {24}},
                           {17, {48}},       {61, {60, 36}},     {160, {60, 60, 60, 60}},
                           {161, {60, 60, 60, 60, 24}}};
  for (const TCase& l_Case : l_Cases) {
    uint8_t l_Counter = 1;
    const auto l_Reports = EncodeReports(6, QByteArray(l_Case.Bytes, 'a'), l_Counter);
    std::vector<int> l_Counts;
    for (const THIDReport& l_Report : l_Reports) l_Counts.push_back(l_Report[2]);
    EXPECT_EQ(l_Counts, l_Case.Counts) << l_Case.Bytes << " bytes";
  }
}

TEST(HIDFrame, CountersWrapFrom254To1) {
  THIDSlot l_Codec(6, TDataType2::Custom, nullptr);
  l_Codec.SetWriteCounter(253);
  const QByteArray l_Stream = Stream(l_Codec.Encode(QString(64, 'z')));
  ASSERT_EQ(l_Stream.size(), 4 * 24);
  std::vector<int> l_Counters;
  for (int i = 0; i < 4; ++i) l_Counters.push_back(static_cast<uint8_t>(l_Stream[i * 24 + 2]));
  EXPECT_EQ(l_Counters, (std::vector<int>{253, 254, 1, 2}));
  EXPECT_EQ(l_Codec.GetWriteCounter(), 3);
}

TEST(HIDSlot, ReassemblesUtf8SplitBetweenFrames) {
  THIDSlot l_Slot(6, TDataType2::Parenthetical, nullptr);
  // 16-byte frames cut the two-byte letters in the middle.
  const QString l_Value = QString::fromUtf8("Árvíztűrő tükörfúrógép – ÁÉÍÓÖŐÚÜŰ");
  Feed(l_Slot, 6, ("GATE:NAME=" + l_Value + "\r\nOK\r\n").toUtf8());
  EXPECT_EQ(Drain(l_Slot), QStringList{"GATE:NAME=" + l_Value});
}

TEST(HIDSlot, FramesOfAnotherSlotAreIgnored) {
  THIDSlot l_Requests(6, TDataType2::Parenthetical, nullptr);
  THIDSlot l_Status(4, TDataType2::KeyValuePair, nullptr);
  const QByteArray l_Text = "{DID=0A1B2C3D}\r\nOK\r\n";
  Feed(l_Requests, 4, l_Text);
  Feed(l_Status, 4, l_Text);
  EXPECT_TRUE(Drain(l_Requests).isEmpty());
  EXPECT_EQ(Drain(l_Status), QStringList{"DID=0A1B2C3D"});
}

TEST(HIDSlot, ReportWithoutMarkIsIgnored) {
  uint8_t l_Counter = 1;
  auto l_Reports = EncodeReports(6, "A=1\r\nOK\r\n", l_Counter);
  ASSERT_EQ(l_Reports.size(), 1u);
  const uint8_t* l_Payload = nullptr;
  int l_Count = 0;
  for (uint8_t l_Mark : {0x00, 0x02, 0xFF}) {
    l_Reports[0][1] = l_Mark;
    EXPECT_FALSE(ReportPayload(l_Reports[0].data(), l_Payload, l_Count)) << int(l_Mark);
  }
  l_Reports[0][1] = 0x01;
  ASSERT_TRUE(ReportPayload(l_Reports[0].data(), l_Payload, l_Count));
  EXPECT_EQ(l_Count, 24);
  l_Reports[0][2] = 200;
  ASSERT_TRUE(ReportPayload(l_Reports[0].data(), l_Payload, l_Count));
  EXPECT_EQ(l_Count, 60);
}

// A request answered by A (frames 0 to 2: "GPRS:APN1.APN=in", "ternet.example.c",
// "om\r\nOK\r\n"), asked again after a clear and answered by B (frames 3 and 4), then a
// clear and the next request's reply C (frames 5 and 6), as the request engine runs them.
// A text missing a frame is never delivered; a loss costs no text it cannot belong to.
TEST(HIDSlot, ALostFrameCostsOnlyTheTextsItMayBelongTo) {
  const QByteArray l_Replies[] = {"GPRS:APN1.APN=internet.example.com\r\nOK\r\n", "GPRS:APN1.APN=x\r\nOK\r\n",
                                  "GATE:UID=0A1B2C3D\r\nOK\r\n"};
  const QString l_A = "GPRS:APN1.APN=internet.example.com", l_B = "GPRS:APN1.APN=x", l_C = "GATE:UID=0A1B2C3D";
  struct TCase {
    const char* Name;
    std::vector<int> Lost;
    QStringList Delivered;
  };
  const TCase l_Cases[] = {
      {"nothing lost", {}, {l_A, l_B, l_C}},
      {"first frame of A", {0}, {l_B, l_C}},
      {"middle frame of A", {1}, {l_B, l_C}},
      {"last frame of A", {2}, {l_B, l_C}},
      // One more missing frame could be B's first.
      {"last two frames of A", {1, 2}, {l_C}},
      {"last frame of A and first of B", {2, 3}, {l_C}},
      {"first frame of B", {3}, {l_A, l_C}},
      {"last frame of B", {4}, {l_A, l_C}},
  };
  for (const TCase& l_Case : l_Cases) {
    for (bool l_Corrupt : {false, true}) {
      THIDSlot l_Slot(6, TDataType2::Parenthetical, nullptr);
      // The first frame after opening has nothing to be checked against; later ones have.
      uint8_t l_Counter = 1;
      Feed(l_Slot, 6, "GATE:UID=0A1B2C3D\r\nOK\r\n", l_Counter);
      ASSERT_EQ(Drain(l_Slot), QStringList{l_C});
      QStringList l_Delivered;
      int l_Index = 0;
      for (const QByteArray& l_Reply : l_Replies) {
        QByteArray l_Stream;
        for (const QByteArray& l_Frame : Frames(6, l_Reply, l_Counter)) {
          const bool l_Lost = std::count(l_Case.Lost.begin(), l_Case.Lost.end(), l_Index++) > 0;
          if (!l_Lost) l_Stream += l_Frame;
          else if (l_Corrupt) l_Stream += Corrupted(l_Frame);
        }
        FeedStream(l_Slot, l_Stream);
        l_Delivered << Drain(l_Slot);
        l_Slot.ClearOutBuffer();
      }
      EXPECT_EQ(l_Delivered, l_Case.Delivered) << l_Case.Name << (l_Corrupt ? ", corrupted" : ", dropped");
    }
  }
}

// A module may number every text from 1: such a frame starts a new text whatever the
// counter before it, and the text before it is delivered only when it was complete.
TEST(HIDSlot, CounterOneStartsAFreshText) {
  const QByteArray l_First = "GPRS:APN1.APN=internet.example.com\r\nOK\r\n";
  const QByteArray l_Second = "GPRS:APN1.UN=user\r\nOK\r\n";
  struct TCase {
    const char* Name;
    int LostOfFirst;  // -1: none
    bool ClearBetween;
    QStringList Delivered;
  };
  const TCase l_Cases[] = {
      {"both whole", -1, false, {"GPRS:APN1.APN=internet.example.com", "GPRS:APN1.UN=user"}},
      {"first lost its end", 2, false, {"GPRS:APN1.UN=user"}},
      {"first lost its end, request asked again", 2, true, {"GPRS:APN1.UN=user"}},
      {"first lost a middle frame", 1, false, {"GPRS:APN1.UN=user"}},
  };
  for (const TCase& l_Case : l_Cases) {
    THIDSlot l_Slot(6, TDataType2::Parenthetical, nullptr);
    uint8_t l_Counter = 1;
    const QByteArrayList l_Frames = Frames(6, l_First, l_Counter);
    QByteArray l_Stream;
    for (int i = 0; i < l_Frames.size(); ++i)
      if (i != l_Case.LostOfFirst) l_Stream += l_Frames[i];
    FeedStream(l_Slot, l_Stream);
    QStringList l_Delivered = Drain(l_Slot);
    if (l_Case.ClearBetween) l_Slot.ClearOutBuffer();
    Feed(l_Slot, 6, l_Second);
    l_Delivered << Drain(l_Slot);
    EXPECT_EQ(l_Delivered, l_Case.Delivered) << l_Case.Name;
  }
}

TEST(HIDSlot, TextRunningThroughCounter254StaysWhole) {
  THIDSlot l_Slot(6, TDataType2::Parenthetical, nullptr);
  uint8_t l_Counter = 250;
  Feed(l_Slot, 6, "GATE:UID=0A1B2C3D\r\nOK\r\n", l_Counter);
  const QString l_Text = QString(80, 'v');
  Feed(l_Slot, 6, ("GATE:NAME=" + l_Text + "\r\nOK\r\n").toUtf8(), l_Counter);
  EXPECT_LT(l_Counter, 250);
  EXPECT_EQ(Drain(l_Slot), (QStringList{"GATE:UID=0A1B2C3D", "GATE:NAME=" + l_Text}));
}

// A module that counts on past 254: frames lost just before the numbering goes round leave
// the text broken, though the next frame carries a 1; the text after it is whole.
TEST(HIDSlot, FramesLostJustBeforeTheCounterGoesRoundBreakTheText) {
  const QByteArray l_Long = "USER=" + QByteArray(150, 'u') + "\r\nOK\r\n";
  const QString l_Next = QStringLiteral("GATE:UID=0A1B2C3D");
  struct TCase {
    const char* Name;
    std::vector<uint8_t> Lost;  // the counters of the lost frames
    QStringList Delivered;
  };
  const TCase l_Cases[] = {
      {"nothing lost", {}, {QString::fromUtf8(l_Long.chopped(6)), l_Next}},
      {"254 lost", {254}, {l_Next}},
      {"253 and 254 lost", {253, 254}, {l_Next}},
      {"252 lost", {252}, {l_Next}},
  };
  for (const TCase& l_Case : l_Cases) {
    for (bool l_Corrupt : {false, true}) {
      THIDSlot l_Slot(6, TDataType2::Parenthetical, nullptr);
      uint8_t l_Counter = 245;
      Feed(l_Slot, 6, "GATE:UID=0A1B2C3D\r\nOK\r\n", l_Counter);
      ASSERT_EQ(Drain(l_Slot), QStringList{l_Next});
      QByteArray l_Stream;
      uint8_t l_Numbered = l_Counter;
      for (const QByteArray& l_Frame : Frames(6, l_Long, l_Counter)) {
        const bool l_Lost = std::count(l_Case.Lost.begin(), l_Case.Lost.end(), l_Numbered) > 0;
        if (!l_Lost) l_Stream += l_Frame;
        else if (l_Corrupt) l_Stream += Corrupted(l_Frame);
        l_Numbered = l_Numbered == 254 ? 1 : l_Numbered + 1;
      }
      ASSERT_LT(l_Counter, 245) << "the text runs through 254";
      l_Stream += Frames(6, "GATE:UID=0A1B2C3D\r\nOK\r\n", l_Counter).join();
      FeedStream(l_Slot, l_Stream);
      EXPECT_EQ(Drain(l_Slot), l_Case.Delivered) << l_Case.Name << (l_Corrupt ? ", corrupted" : ", dropped");
    }
  }
}

// Only a slot's own frames count: other slots' frames between them, with their own
// numbering and their own losses, break nothing.
TEST(HIDSlot, OtherSlotsDoNotShowAsLostFrames) {
  THIDSlot l_Requests(6, TDataType2::Parenthetical, nullptr);
  uint8_t l_Counter6 = 1, l_Counter4 = 1;
  Feed(l_Requests, 6, "GATE:UID=0A1B2C3D\r\nOK\r\n", l_Counter6);
  const QByteArrayList l_Reply = Frames(6, "GPRS:APN1.APN=internet.example.com\r\nOK\r\n", l_Counter6);
  const QByteArrayList l_Status = Frames(4, "{DID=0A1B2C3D}{TPv=VARNOK GSM}{HWv=2.1}{FWv=3.07.12}", l_Counter4);
  const QByteArray l_Stream = l_Status[0] + l_Reply[0] + l_Status[2] + l_Reply[1] + l_Status[3] + l_Reply[2];
  FeedStream(l_Requests, l_Stream);
  EXPECT_EQ(Drain(l_Requests), (QStringList{"GATE:UID=0A1B2C3D", "GPRS:APN1.APN=internet.example.com"}));
}

// The streams of the status and the system log have no requests: after a lost frame
// they take up again where a message can begin.
TEST(HIDSlot, ALostFrameInAStreamCostsOnlyItsOwnGroupOrLine) {
  struct TCase {
    TDataType2 Kind;
    QByteArray Text;
    int Lost;
    QStringList Delivered;
  };
  const TCase l_Cases[] = {
      // Frames: "{DID=0A1B2C3D}{T", "Pv=VARNOK GSM}{H", "Wv=2.1}{FWv=3.07", ".12}".
      {TDataType2::KeyValuePair, "{DID=0A1B2C3D}{TPv=VARNOK GSM}{HWv=2.1}{FWv=3.07.12}", 1,
       {"DID=0A1B2C3D", "FWv=3.07.12"}},
      // One group per frame: the group after the lost one is whole.
      {TDataType2::KeyValuePair, "{A=111111111111}{B=222222222222}{C=333333333333}", 1,
       {"A=111111111111", "C=333333333333"}},
      // Frames: "first line\r\nseco", "nd line that is ", "long\r\nthird\r\n".
      {TDataType2::Line, "first line\r\nsecond line that is long\r\nthird\r\n", 1, {"first line", "\nthird"}},
  };
  for (const TCase& l_Case : l_Cases) {
    THIDSlot l_Slot(3, l_Case.Kind, nullptr);
    uint8_t l_Counter = 1;
    const QByteArrayList l_Frames = Frames(3, l_Case.Text, l_Counter);
    QByteArray l_Stream;
    for (int i = 0; i < l_Frames.size(); ++i)
      if (i != l_Case.Lost) l_Stream += l_Frames[i];
    FeedStream(l_Slot, l_Stream);
    EXPECT_EQ(Drain(l_Slot), l_Case.Delivered) << l_Case.Text.toStdString();
  }
}

// A text that never ends is not kept without bound: past the limit it is dropped, and
// whatever finally ends it is no message; the next message comes through.
TEST(HIDSlot, OverLongTextIsDroppedAndTheNextMessageArrives) {
  const QByteArray l_Long(HIDSlotTextLimit + 100000, 'a');
  struct TCase {
    TDataType2 Kind;
    QByteArray Opening;
    QByteArray End;
    QByteArray Next;
    QStringList Delivered;
  };
  const TCase l_Cases[] = {
      {TDataType2::Line, "", "\r\n", "next\r\n", {"\nnext"}},
      {TDataType2::KeyValuePair, "{", "}", "{K=v}", {"K=v"}},
      {TDataType2::Parenthetical, "", "\r\nOK\r\n", "B=1\r\nOK\r\n", {"B=1"}},
      // The line end after an error line stays, as after any error reply.
      {TDataType2::Parenthetical, "\r\nERROR(", ")\r\n", "B=1\r\nOK\r\n", {"\r\nB=1"}},
  };
  for (const TCase& l_Case : l_Cases) {
    THIDSlot l_Slot(3, l_Case.Kind, nullptr);
    uint8_t l_Counter = 1;
    Feed(l_Slot, 3, l_Case.Opening + l_Long + l_Case.End, l_Counter);
    Feed(l_Slot, 3, l_Case.Next, l_Counter);
    EXPECT_EQ(Drain(l_Slot), l_Case.Delivered) << l_Case.Opening.toStdString() << "..." << l_Case.End.toStdString();
  }
}

TEST(HIDSlot, TailOfAClearedTextIsNotTakenForTheNextReply) {
  THIDSlot l_Slot(6, TDataType2::Parenthetical, nullptr);
  uint8_t l_Counter = 1;
  Feed(l_Slot, 6, "GATE:UID=0A1B2C3", l_Counter);
  l_Slot.ClearOutBuffer();
  Feed(l_Slot, 6, "D\r\nOK\r\n", l_Counter);
  EXPECT_TRUE(Drain(l_Slot).isEmpty());
  Feed(l_Slot, 6, "GPRS:APN1.UN=u\r\nOK\r\n", l_Counter);
  EXPECT_EQ(Drain(l_Slot), QStringList{"GPRS:APN1.UN=u"});
}

TEST(HIDSlot, TextsNumberedFromOneEachAreAccepted) {
  THIDSlot l_Slot(6, TDataType2::Parenthetical, nullptr);
  Feed(l_Slot, 6, "A=first reply, two frames\r\nOK\r\n");
  Feed(l_Slot, 6, "B=second\r\nOK\r\n");
  EXPECT_EQ(Drain(l_Slot), (QStringList{"A=first reply, two frames", "B=second"}));
}

TEST(HIDSlot, GarbageBetweenFramesIsShiftedOut) {
  THIDSlot l_Slot(6, TDataType2::Parenthetical, nullptr);
  uint8_t l_Counter = 1;
  QByteArray l_Stream = QByteArray("\x55\xAA\x55\x00\x06", 5) + Stream(EncodeReports(6, "V=1\r\nOK\r\n", l_Counter));
  FeedStream(l_Slot, l_Stream);
  EXPECT_EQ(Drain(l_Slot), QStringList{"V=1"});
}

TEST(HIDSlot, ParentheticalReplies) {
  struct TCase {
    QByteArray Reply;
    QStringList Messages;
  };
  const TCase l_Cases[] = {
      {"GATE:UID=0A1B2C\r\nOK\r\n", {"GATE:UID=0A1B2C"}},
      {"A=x=y\r\nOK\r\n", {"A=x=y"}},
      {"\r\nOK\r\n", {""}},
      {"<0><a>\r\n<1><b>\r\n\r\nOK\r\n", {"<0><a>\r\n<1><b>\r\n"}},
      {"PROP => X=1\r\nERROR(12)\r\n", {"#ERROR#12#"}},
      {"\r\nERROR(7)\r\n", {"#ERROR#7#"}},
      {"\r\nERROR\r\n", {"#ERROR#0#"}},
      {"\r\nERROR(x1)\r\n", {"#ERROR#0#"}},
      {"no end marker yet", {}},
      {"\r\nOK", {}},
  };
  for (const TCase& l_Case : l_Cases) {
    THIDSlot l_Slot(6, TDataType2::Parenthetical, nullptr);
    Feed(l_Slot, 6, l_Case.Reply);
    EXPECT_EQ(Drain(l_Slot), l_Case.Messages) << l_Case.Reply.toStdString();
  }
}

TEST(HIDSlot, ErrorCodeSplitOverTwoFramesIsKept) {
  // "\r\nERROR" ends the first frame; "(12)\r\n" comes in the second.
  THIDSlot l_Slot(6, TDataType2::Parenthetical, nullptr);
  Feed(l_Slot, 6, "123456789\r\nERROR(12)\r\n");
  EXPECT_EQ(Drain(l_Slot), QStringList{"#ERROR#12#"});
}

TEST(HIDSlot, KeyValuePairsAndLines) {
  struct TCase {
    TDataType2 Kind;
    QByteArray Text;
    QStringList Messages;
    QByteArray More;
    QStringList Later;
  };
  const TCase l_Cases[] = {
      {TDataType2::KeyValuePair, "{DID=0A1B}{FWv=1.2}{TP", {"DID=0A1B", "FWv=1.2"}, "v=VN}", {"TPv=VN"}},
      {TDataType2::KeyValuePair, "}{A=1}", {"", "A=1"}, "{", {}},
      {TDataType2::Line, "first\r\nsecond\r\nthi", {"first", "\nsecond"}, "rd\r", {"\nthird"}},
      {TDataType2::Custom, "{A=1}\r\nOK\r\n", {}, "\r", {}},
  };
  for (const TCase& l_Case : l_Cases) {
    THIDSlot l_Slot(3, l_Case.Kind, nullptr);
    uint8_t l_Counter = 1;
    Feed(l_Slot, 3, l_Case.Text, l_Counter);
    EXPECT_EQ(Drain(l_Slot), l_Case.Messages) << l_Case.Text.toStdString();
    Feed(l_Slot, 3, l_Case.More, l_Counter);
    EXPECT_EQ(Drain(l_Slot), l_Case.Later) << l_Case.More.toStdString();
  }
}

TEST(HIDSlot, ClearOutBufferDropsWaitingMessages) {
  THIDSlot l_Slot(6, TDataType2::Parenthetical, nullptr);
  uint8_t l_Counter = 1;
  Feed(l_Slot, 6, "OLD=1\r\nOK\r\n", l_Counter);
  l_Slot.ClearOutBuffer();
  Feed(l_Slot, 6, "NEW=2\r\nOK\r\n", l_Counter);
  EXPECT_EQ(Drain(l_Slot), QStringList{"NEW=2"});
}

// Messages nobody takes stay within the queue's bounds, in messages and in characters;
// the oldest give way, the newest is always kept.
TEST(HIDSlot, UnreadMessagesStayWithinTheQueuesBounds) {
  struct TCase {
    int Messages;
    int Length;
  };
  const int l_OverCount = static_cast<int>(MaxQueuedMessages) + 100;
  const int l_Long = 60000;
  const int l_OverSize = static_cast<int>(MaxQueuedCharacters / l_Long) + 10;
  for (const TCase& l_Case : {TCase{l_OverCount, 8}, TCase{l_OverSize, l_Long}}) {
    SCOPED_TRACE(l_Case.Messages);
    THIDSlot l_Slot(6, TDataType2::Parenthetical, nullptr);
    uint8_t l_Counter = 1;
    for (int i = 0; i < l_Case.Messages; ++i)
      Feed(l_Slot, 6, "N=" + QByteArray::number(i).rightJustified(l_Case.Length, '0') + "\r\nOK\r\n", l_Counter);
    const QStringList l_Kept = Drain(l_Slot);
    ASSERT_FALSE(l_Kept.isEmpty());
    qsizetype l_Characters = 0;
    for (const QString& l_Message : l_Kept) l_Characters += l_Message.size();
    EXPECT_LE(static_cast<size_t>(l_Kept.size()), MaxQueuedMessages);
    EXPECT_LE(l_Characters, MaxQueuedCharacters);
    EXPECT_EQ(l_Kept.last(), "N=" + QString::number(l_Case.Messages - 1).rightJustified(l_Case.Length, '0'));
    // Only as many as needed went: the oldest kept is the one right after the dropped ones.
    EXPECT_EQ(l_Kept.first(), "N=" + QString::number(l_Case.Messages - l_Kept.size()).rightJustified(l_Case.Length, '0'));
  }
}

// The queue's character count follows messages out (taken, cleared) as well as in: a count
// that only grew would start dropping messages of a queue far from full.
TEST(MessageQueue, CharacterCountFollowsMessagesOutAndIn) {
  const qsizetype l_Long = 60000;
  const size_t l_Fitting = static_cast<size_t>(MaxQueuedCharacters / l_Long);
  TMessageQueue l_Queue;
  const auto l_Fill = [&](size_t _Count) {
    size_t l_Dropped = 0;
    for (size_t i = 0; i < _Count; ++i) l_Dropped += l_Queue.Add(QString(l_Long, QLatin1Char('a' + i % 26)));
    return l_Dropped;
  };
  EXPECT_EQ(l_Fill(l_Fitting), 0u);
  while (!l_Queue.empty()) EXPECT_EQ(l_Queue.TakeFront().size(), l_Long);
  EXPECT_EQ(l_Fill(l_Fitting), 0u);
  l_Queue.clear();
  EXPECT_EQ(l_Fill(l_Fitting), 0u);
  EXPECT_EQ(l_Fill(1), 1u);
  EXPECT_EQ(l_Queue.size(), l_Fitting);
}

TEST(HIDSlot, TextOver65535BytesIsRefusedBeforeEncoding) {
  THIDSlot l_Slot(6, TDataType2::Parenthetical, nullptr);
  uint32_t l_ErrorCode = 0;
  EXPECT_FALSE(l_Slot.Write(QString(65536, 'a'), l_ErrorCode));
  EXPECT_EQ(l_ErrorCode, LinkErrorTextTooLong);
  EXPECT_TRUE(l_Slot.Encode(QString(65536, 'a')).empty());
  // Two-byte letters count as two bytes.
  EXPECT_TRUE(l_Slot.Encode(QString(32768, QChar(0xE1))).empty());
  EXPECT_EQ(l_Slot.Encode(QString(65535, 'a')).size(), size_t((4096 * 24 + 59) / 60));
}
