/*
 * Tests the CSV text helpers: writing values and lines into file bytes, and reading them back with
 * a status and an error line. They also cover the byte order mark, the line and file size limits,
 * date-time parsing, and mapping a line of the older user format onto the user fields. Writing and
 * reading are checked as a round trip and, where the exact bytes matter, byte for byte.
 */
#include <gtest/gtest.h>

#include "files/CsvText.h"
#include "files/ImportFile.h"
#include "files/TableCsv.h"
#include "model/DateTimeValue.h"

TEST(CsvText, ValuesThatNeedQuotesComeBackAsTheyWent) {
  // The values include a separator, a leading quote, an inner quote, each kind of line break, an
  // empty value and non-ASCII letters. Each must survive a write and a read unchanged, on two
  // lines so the line boundary is exercised too.
  const QStringList l_Values{QStringLiteral("plain"),      QStringLiteral("a;b"),       QStringLiteral("\"lead"),
                             QStringLiteral("mid\"quote"), QStringLiteral("cr\rx"),     QStringLiteral("lf\nx"),
                             QStringLiteral("crlf\r\nx"),  QString(),                   QStringLiteral("ő ű")};
  const QByteArray l_File = CsvFileBytes({CsvLineText(l_Values), CsvLineText(l_Values)});
  const TCsvReadResult l_Read = ReadCsvBytes(l_File);
  ASSERT_EQ(l_Read.Status, TCsvReadResult::crOk) << l_Read.Reason.toStdString();
  ASSERT_EQ(l_Read.Lines.size(), 2);
  EXPECT_EQ(l_Read.Lines[0], l_Values);
  EXPECT_EQ(l_Read.Lines[1], l_Values);
  // A quote inside a value is written as it is unless the value starts with one.
  EXPECT_EQ(CsvValueText(QStringLiteral("mid\"quote")), QStringLiteral("mid\"quote"));
  // A leading quote makes the whole value quoted, with that quote doubled.
  EXPECT_EQ(CsvValueText(QStringLiteral("\"lead")), QStringLiteral("\"\"\"lead\""));
}

TEST(CsvText, AFileWithoutSpecialValuesIsWrittenByteForByte) {
  const QByteArray l_File = CsvFileBytes({CsvLineText({QStringLiteral("NAME"), QStringLiteral("ÁRVÍZ")}),
                                          CsvLineText({QStringLiteral("x"), QString()})});
  // A UTF-8 byte order mark comes first, semicolons separate values, CRLF ends every line
  // including the last, and an empty value is nothing after its separator.
  EXPECT_EQ(l_File, QByteArray("\xEF\xBB\xBFNAME;\xC3\x81RV\xC3\x8DZ\r\nx;\r\n"));
}

TEST(CsvText, ReadsWithAndWithoutByteOrderMarkAndRefusesOtherEncodings) {
  const QByteArray l_Body("NAME;PHONE\r\n\xC3\xA9va;+36\r\n");
  // The mark is optional on read: with and without it, the lines are the same.
  const TCsvReadResult l_WithBom = ReadCsvBytes(QByteArray("\xEF\xBB\xBF") + l_Body);
  const TCsvReadResult l_WithoutBom = ReadCsvBytes(l_Body);
  ASSERT_EQ(l_WithBom.Status, TCsvReadResult::crOk);
  EXPECT_EQ(l_WithBom.Lines, l_WithoutBom.Lines);
  EXPECT_EQ(l_WithBom.Lines[1][0], QStringLiteral("éva"));
  // A lone E9 byte is not valid UTF-8, so the file is refused rather than read in another
  // encoding.
  EXPECT_EQ(ReadCsvBytes(QByteArray("NAME\r\n\xE9va\r\n")).Status, TCsvReadResult::crNotUtf8);
}

TEST(CsvText, AZeroWidthNoBreakSpaceThatBeginsTheDataIsKept) {
  // Only the file's own mark is skipped; the same character as the first data is a value's.
  const QStringList l_Values{QStringLiteral("\uFEFFname"), QStringLiteral("x")};
  const TCsvReadResult l_Read = ReadCsvBytes(CsvFileBytes({CsvLineText(l_Values)}));
  ASSERT_EQ(l_Read.Status, TCsvReadResult::crOk);
  ASSERT_EQ(l_Read.Lines.size(), 1);
  EXPECT_EQ(l_Read.Lines[0], l_Values);
  QString l_Text;
  // With two marks, only the first is dropped and the second stays as data.
  ASSERT_TRUE(DecodeStrictUtf8(QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "a"), &l_Text));
  EXPECT_EQ(l_Text, QStringLiteral("\uFEFFa"));
  ASSERT_TRUE(DecodeStrictUtf8(QByteArray("\xEF\xBB\xBF" "a"), &l_Text));
  EXPECT_EQ(l_Text, QStringLiteral("a"));
}

TEST(CsvText, MalformedAndOverlongLinesAreErrorsOfTheirLine) {
  struct TCase {
    QByteArray Data;
    TCsvReadResult::TStatus Status;
    int Line;
  };
  const QByteArray l_Long = "A\r\n" + QByteArray(c_MaxCsvLineChars + 1, 'x') + "\r\n";
  for (const TCase& l_Case : {TCase{"A;B\r\n\"open;x\r\n", TCsvReadResult::crMalformed, 2},
                              TCase{"A\r\nx\r\n\"q\"z;1\r\n", TCsvReadResult::crMalformed, 3},
                              TCase{l_Long, TCsvReadResult::crTooLarge, 2}}) {
    const TCsvReadResult l_Read = ReadCsvBytes(l_Case.Data);
    EXPECT_EQ(l_Read.Status, l_Case.Status) << l_Case.Data.left(20).toStdString();
    EXPECT_EQ(l_Read.ErrorLine, l_Case.Line);
    EXPECT_TRUE(l_Read.Lines.isEmpty());
  }
  // A file one byte over c_MaxCsvFileBytes is too large.
  EXPECT_EQ(ReadCsvBytes(QByteArray(c_MaxCsvFileBytes + 1, 'a')).Status, TCsvReadResult::crTooLarge);
}

TEST(CsvText, DateTimesAreReadInEveryCommonForm) {
  const double l_Expected = EncodeDateTimeValue(QDate(2024, 3, 7), QTime(8, 5, 9));
  const double l_Midnight = EncodeDateTimeValue(QDate(2024, 3, 7));
  struct TCase {
    const char* Text;
    double Value;
  };
  // Dotted and dashed dates, with or without a trailing dot, with a space or T before the time,
  // all give the same encoded value; a date alone gives midnight.
  for (const TCase& l_Case : {TCase{"2024.03.07. 08:05:09", l_Expected}, TCase{"2024.03.07 08:05:09", l_Expected},
                              TCase{"2024-03-07T08:05:09", l_Expected}, TCase{"2024-03-07 08:05:09", l_Expected},
                              TCase{"2024-03-07", l_Midnight}, TCase{"2024.03.07.", l_Midnight}}) {
    double l_Value = 0;
    ASSERT_TRUE(ParseFileDateTime(QString::fromLatin1(l_Case.Text), &l_Value)) << l_Case.Text;
    EXPECT_DOUBLE_EQ(l_Value, l_Case.Value) << l_Case.Text;
  }
  // An empty text, a day-first date, month 13 and a word are all rejected.
  for (const char* l_Bad : {"", "07/03/2024", "2024-13-01", "yesterday"}) {
    double l_Value = 0;
    EXPECT_FALSE(ParseFileDateTime(QString::fromLatin1(l_Bad), &l_Value)) << l_Bad;
  }
}

TEST(CsvText, OldVersionUserLineIsMappedOntoTheUserFields) {
  // The older format maps onto eight fields.
  EXPECT_EQ(MigrationFieldList().size(), 8);
  const TMigrationShemas l_Shemas{QStringLiteral("General"), QStringLiteral("Always")};
  QStringList l_Values;
  // From the first line to the second, the first, fourth, fifth and sixth fields differ. Positions
  // 2 to 5 of the result change from 1, 1, M, General, to 0, 1, U, Always,.
  ASSERT_TRUE(MapMigrationLine(QStringLiteral("7,+36000000001,User1,AB,X,"), l_Shemas, &l_Values));
  EXPECT_EQ(l_Values, (QStringList{QStringLiteral("+36000000001"), QStringLiteral("User1"), QStringLiteral("1"),
                                   QStringLiteral("1"), QStringLiteral("M"), QStringLiteral("General,"),
                                   QStringLiteral("Szoftver"), QString()}));
  ASSERT_TRUE(MapMigrationLine(QStringLiteral("1,+3612,U2,B,,X"), l_Shemas, &l_Values));
  EXPECT_EQ(l_Values.mid(2, 4), (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("U"), QStringLiteral("Always,")}));
  // The same line with five fields instead of six is refused.
  EXPECT_FALSE(MapMigrationLine(QStringLiteral("1,+3612,U2,B,X"), l_Shemas, &l_Values));
}
