/*
 * Tests conversion between QDateTime and the double values used for dates and times. The whole
 * part of a value counts days and the fraction is the time of day; values of zero or below count
 * as unset. The text form "YYYY.MM.DD. hh:mm:ss" reads back to the same value.
 */
#include <gtest/gtest.h>

#include "model/DateTimeValue.h"

namespace {

// 1899-12-31 converts to 1.0, and six hours add 0.25 of a day. 2016-05-10 at 14:03 is day 42500
// plus 843/1440.
TEST(DateTimeValueTest, DayCountsMatchTheCalendar) {
  struct TCase {
    QDateTime m_Moment;
    double m_Value;
  } l_Cases[] = {
      {QDateTime(QDate(1899, 12, 31), QTime(0, 0)), 1.0},
      {QDateTime(QDate(1900, 1, 1), QTime(6, 0)), 2.25},
      {QDateTime(QDate(2000, 1, 1), QTime(12, 0)), 36526.5},
      {QDateTime(QDate(2016, 5, 10), QTime(14, 3)), 42500.0 + (14 * 60 + 3) / 1440.0},
  };
  for (const TCase& l_Case : l_Cases) {
    EXPECT_DOUBLE_EQ(QDateTimeToDateTimeValue(l_Case.m_Moment), l_Case.m_Value);
    EXPECT_EQ(DateTimeValueToQDateTime(l_Case.m_Value), l_Case.m_Moment);
  }
  // Zero and negative values are unset: they give an invalid QDateTime and empty text.
  for (double l_Unset : {0.0, -1.5}) {
    EXPECT_FALSE(IsDateTimeSet(l_Unset));
    EXPECT_FALSE(DateTimeValueToQDateTime(l_Unset).isValid());
    EXPECT_EQ(DateTimeValueToText(l_Unset), QString());
  }
  EXPECT_EQ(QDateTimeToDateTimeValue(QDateTime()), 0.0);
  // Milliseconds survive the round trip; a value a hair below midnight rounds up.
  const QDateTime l_Precise(QDate(2031, 7, 4), QTime(8, 9, 10, 987));
  EXPECT_EQ(DateTimeValueToQDateTime(QDateTimeToDateTimeValue(l_Precise)), l_Precise);
  EXPECT_EQ(DateTimeValueToQDateTime(36526.9999999999), QDateTime(QDate(2000, 1, 2), QTime(0, 0)));
  // A time of day on its own converts to a value whose date part reads as 2000-01-01.
  EXPECT_EQ(DateTimeValueToDate(TimeOfDayToDateTimeValue(QTime(7, 30))), QDate(2000, 1, 1));
  EXPECT_EQ(DateTimeValueToTime(TimeOfDayToDateTimeValue(QTime(7, 30))), QTime(7, 30));
}

// Parsing accepts single-digit parts and a date without a time, and the written form pads them. It
// rejects impossible dates and hours, day-first order, empty text and 1899.12.30, which would be
// the unset value of zero.
TEST(DateTimeValueTest, TextFormsReadBackToTheSameValue) {
  struct TCase {
    const char* m_Text;
    bool m_Valid;
    const char* m_Written;
  } l_Cases[] = {
      {"2016.05.10. 14:03:00", true, "2016.05.10. 14:03:00"},
      {"2016.5.1 7:03", true, "2016.05.01. 07:03:00"},
      {"2016.05.10.", true, "2016.05.10."},
      {"2016.02.30.", false, ""},
      {"2016.05.10. 25:00", false, ""},
      {"1899.12.30.", false, ""},
      {"10.05.2016", false, ""},
      {"", false, ""},
  };
  for (const TCase& l_Case : l_Cases) {
    double l_Value = -1;
    EXPECT_EQ(TextToDateTimeValue(l_Case.m_Text, &l_Value), l_Case.m_Valid) << l_Case.m_Text;
    if (l_Case.m_Valid) {
      EXPECT_EQ(DateTimeValueToText(l_Value), l_Case.m_Written) << l_Case.m_Text;
    }
  }
}

}  // namespace
