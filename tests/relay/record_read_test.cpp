#include "RelayFixture.h"

#include "link/RecordRead.h"

namespace {
const QString g_Stuck = QStringLiteral("CM<5><a>\r\n<6><b>\r\n<0><c>\r\nOK\r\n");

// Reads USER through the Internet slot, collecting the records.
TRecordReadResult ReadUsers(QStringList& _Records, QString& _Error) {
  uint32_t l_ErrorCode = 0;
  return ReadAllRecords(
      *g_TCPSlot, false, QStringLiteral("USER"), QString(), [&](const QString& _Record) { _Records << _Record; },
      l_ErrorCode, _Error);
}
}  // namespace

TEST_F(TRelayTest, RecordReadTakesEveryWindowInTurn) {
  OpenSlot();
  ASSERT_TRUE(WaitForLogin());
  QStringList l_Records;
  QString l_Error;
  EXPECT_EQ(ReadUsers(l_Records, l_Error), rrSuccess);
  EXPECT_EQ(l_Records, m_Module->RecordLines("USER"));
  EXPECT_TRUE(l_Error.isEmpty());
  // Ten records in windows of three: four window requests, the next from after the last index.
  EXPECT_EQ(ReceivedCount("CMUSER::"), 4);
  EXPECT_EQ(ReceivedCount("CMUSER::${name}&c$''::[+9,3]"), 1);
}

// A reply whose last record does not lie past the window's start would have the same
// windows asked for without end: the read stops with an error instead.
TEST_F(TRelayTest, RecordReadStopsWhenThePositionDoesNotMoveForward) {
  OpenSlot();
  ASSERT_TRUE(WaitForLogin());
  m_Server.AnswerRequests(QStringLiteral("USER::"), g_Stuck);
  QStringList l_Records;
  QString l_Error;
  EXPECT_EQ(ReadUsers(l_Records, l_Error), rrStalled);
  EXPECT_EQ(ReceivedCount("CMUSER::"), 2);
  // The first window moved the read to 1; the second, the same again, is not taken.
  EXPECT_EQ(l_Records, (QStringList{"<5><a>", "<6><b>", "<0><c>"}));
  EXPECT_TRUE(l_Error.contains("does not move forward")) << l_Error.toStdString();
}

struct TWindowCase {
  const char* Name;
  bool UsbReply;
  int Begin;  // the window asked for
  QStringList Lines;
  TRecordReader::TStep Step;
  int Next;  // the next window's first index
};

void PrintTo(const TWindowCase& _Case, std::ostream* _Os) { *_Os << _Case.Name; }

class RecordWindow : public ::testing::TestWithParam<TWindowCase> {};

TEST_P(RecordWindow, MovesForwardOrStops) {
  const TWindowCase& l_Case = GetParam();
  TRecordReader l_Reader(QStringLiteral("USER"), QString(), l_Case.UsbReply);
  const int l_Size = l_Case.UsbReply ? TRecordReader::UsbWindowSize : TRecordReader::RelayWindowSize;
  QStringList l_Records;
  // Bring the reader to the window's start with a full window ending just before it.
  if (l_Case.Begin > 0) {
    QStringList l_Lead;
    for (int i = l_Case.Begin - l_Size; i < l_Case.Begin; ++i) l_Lead << QStringLiteral("<%1><lead>").arg(i);
    if (l_Case.UsbReply) l_Lead << QString();
    ASSERT_EQ(l_Reader.Take(l_Lead, l_Records), TRecordReader::rsMore);
  }
  ASSERT_EQ(l_Reader.NextIndex(), l_Case.Begin);
  EXPECT_EQ(l_Reader.Take(l_Case.Lines, l_Records), l_Case.Step) << l_Reader.Error().toStdString();
  EXPECT_EQ(l_Reader.NextIndex(), l_Case.Next);
  EXPECT_EQ(l_Reader.Error().isEmpty(), l_Case.Step != TRecordReader::rsStalled);
  if (l_Case.Step == TRecordReader::rsMore) {
    EXPECT_EQ(l_Reader.NextQuery(),
              TRecordReader::WindowQuery(QStringLiteral("USER"), QStringLiteral("${name}&c$''"), l_Case.Next, l_Size));
  }
}

QStringList UsbWindow(int _First, int _LastIndex) {
  QStringList l_Lines;
  for (int i = _First; i < _First + TRecordReader::UsbWindowSize - 1; ++i) l_Lines << QStringLiteral("<%1><u>").arg(i);
  l_Lines << QStringLiteral("<%1><u>").arg(_LastIndex) << QString();
  return l_Lines;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RecordWindow,
    ::testing::Values(
        TWindowCase{"RelayFullWindow", false, 0, {"<0><a>", "<1><b>", "<4><c>"}, TRecordReader::rsMore, 5},
        TWindowCase{"RelayShortWindowEnds", false, 3, {"<3><a>"}, TRecordReader::rsDone, 3},
        TWindowCase{"RelayEmptyReplyEnds", false, 3, {""}, TRecordReader::rsDone, 3},
        TWindowCase{"RelayIndexBehindStalls", false, 3, {"<5><a>", "<6><b>", "<0><c>"}, TRecordReader::rsStalled, 3},
        TWindowCase{"RelaySameWindowAgainStalls", false, 3, {"<0><a>", "<1><b>", "<2><c>"}, TRecordReader::rsStalled, 3},
        TWindowCase{"RelayIndexAtStartMoves", false, 3, {"<1><a>", "<2><b>", "<3><c>"}, TRecordReader::rsMore, 4},
        TWindowCase{"RelayNoIndexStalls", false, 0, {"<a><b>", "<b><c>", "record"}, TRecordReader::rsStalled, 0},
        TWindowCase{"RelayIndexPastTheLastStalls", false, 0, {"<1><a>", "<2><b>", "<65535><c>"}, TRecordReader::rsStalled, 0},
        TWindowCase{"RelayOverlongIndexStalls", false, 0, {"<1><a>", "<2><b>", "<99999999999><c>"}, TRecordReader::rsStalled, 0},
        TWindowCase{"UsbFullWindow", true, 0, UsbWindow(0, 30), TRecordReader::rsMore, 31},
        TWindowCase{"UsbIndexBehindStalls", true, 20, UsbWindow(20, 4), TRecordReader::rsStalled, 20},
        TWindowCase{"UsbShortWindowEnds", true, 20, {"<20><u>", ""}, TRecordReader::rsDone, 20}));

// A window answered with no lines at all is asked again, but not for ever.
TEST(RecordReader, EmptyWindowIsRepeatedOnlyAFewTimes) {
  TRecordReader l_Reader(QStringLiteral("LOG"), QString(), false);
  QStringList l_Records;
  for (int i = 0; i < TRecordReader::MaxRepeats; ++i) {
    ASSERT_EQ(l_Reader.Take({"CM"}, l_Records), TRecordReader::rsMore);
    EXPECT_EQ(l_Reader.NextIndex(), 0);
  }
  EXPECT_EQ(l_Reader.Take({"CM"}, l_Records), TRecordReader::rsStalled);
  EXPECT_FALSE(l_Reader.Error().isEmpty());
}
