/*
 * Loads the shipped time-zone data file into an in-memory table that has an ID, a NAME and twelve
 * integer rule fields, then checks what the file holds. It checks that there are 102 distinct,
 * named zones, that chosen zones carry the expected standard and daylight rules, and that every
 * rule stays within valid ranges. SetUp must add all columns, then open the table, then load the
 * file. Tests either walk every record with First and Next, or move to one zone with Rule, and
 * read the current record through Value.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "model/MemTable.h"

namespace {

const QString g_TimeZonesFile = QStringLiteral(VARNOK_RESOURCES_DIR "/Resources/Data/TimeZones.dat");

// Each half is a bias in minutes followed by the month, weekday, occurrence, hour and minute of a
// transition. The STD_ fields give the switch to standard time and the DLT_ fields the switch to
// daylight time, as Central Europe shows with STD_MONTH 10 and DLT_MONTH 3.
const char* const g_RuleFields[] = {"STD_BIAS", "STD_MONTH", "STD_DAY_OF_WEEK", "STD_DAY", "STD_HOUR", "STD_MIN",
                                    "DLT_BIAS", "DLT_MONTH", "DLT_DAY_OF_WEEK", "DLT_DAY", "DLT_HOUR", "DLT_MIN"};

// The shipped file loaded into a table laid out like mdTimeZones.
class TimeZones : public ::testing::Test {
protected:
  void SetUp() override {
    m_Table.AddField(QStringLiteral("ID"), ftInteger);
    m_Table.AddField(QStringLiteral("NAME"), ftString, 100);
    for (const char* l_Name : g_RuleFields)
      m_Table.AddField(QString::fromLatin1(l_Name), ftInteger);
    ASSERT_TRUE(m_Table.Open());
    QString l_Error;
    ASSERT_EQ(m_Table.LoadFromFile(g_TimeZonesFile, &l_Error), mfOk) << l_Error.toStdString();
  }

  // The rule fields of one zone, in the order of g_RuleFields.
  std::vector<int> Rule(int _Id) {
    std::vector<int> l_Rule;
    // An unknown ID yields an empty vector, which never equals the twelve-value vector a test
    // expects, so the comparison fails.
    if (!m_Table.Locate(QStringLiteral("ID"), _Id))
      return l_Rule;
    for (const char* l_Name : g_RuleFields)
      l_Rule.push_back(m_Table.FieldByName(QString::fromLatin1(l_Name)).AsInteger());
    return l_Rule;
  }

  int Value(const char* _Field) { return m_Table.FieldByName(QString::fromLatin1(_Field)).AsInteger(); }

  TMemTable m_Table{QStringLiteral("mdTimeZones")};
};

}  // namespace

TEST_F(TimeZones, HoldsEveryZoneOnce) {
  EXPECT_EQ(m_Table.RecordCount(), 102);
  QSet<int> l_Ids;
  for (m_Table.First(); !m_Table.Eof(); m_Table.Next()) {
    l_Ids.insert(Value("ID"));
    EXPECT_FALSE(m_Table.FieldByName(QStringLiteral("NAME")).AsString().isEmpty());
  }
  EXPECT_EQ(l_Ids.size(), 102);
  EXPECT_TRUE(l_Ids.contains(0));
  EXPECT_TRUE(l_Ids.contains(101));
}

TEST_F(TimeZones, CentralEuropeFollowsTheEuropeanRule) {
  // Daylight time from the last Sunday of March 2:00 to the last Sunday of October 3:00.
  const std::vector<int> l_Europe{-60, 10, 0, 5, 3, 0, -60, 3, 0, 5, 2, 0};
  EXPECT_EQ(Rule(20), l_Europe);
  EXPECT_EQ(Rule(98), l_Europe);
}

TEST_F(TimeZones, SouthernHemisphereDaylightSpansTheNewYear) {
  // Sydney: from the first Sunday of October 2:00 to the first Sunday of April 3:00.
  EXPECT_EQ(Rule(8), (std::vector<int>{-600, 4, 0, 1, 3, 0, -60, 10, 0, 1, 2, 0}));
}

TEST_F(TimeZones, ZonesWithoutDaylightTimeHaveNoTransitions) {
  // A zone without daylight time stores only its standard bias; every other rule field, DLT_BIAS
  // included, is zero.
  const struct {
    int Id, Bias;
  } l_Cases[] = {{0, -270}, {28, -600}, {42, -330}, {61, -345}, {89, 420}, {90, 0}, {26, 720}};
  for (const auto& l_Case : l_Cases) {
    std::vector<int> l_Expected(12, 0);
    l_Expected[0] = l_Case.Bias;
    EXPECT_EQ(Rule(l_Case.Id), l_Expected) << "zone " << l_Case.Id;
  }
}

TEST_F(TimeZones, EveryRuleIsWellFormed) {
  for (m_Table.First(); !m_Table.Eof(); m_Table.Next()) {
    const int l_Id = Value("ID");
    // Biases are minutes and must lie between -840 and 720.
    EXPECT_GE(Value("STD_BIAS"), -14 * 60) << l_Id;
    EXPECT_LE(Value("STD_BIAS"), 12 * 60) << l_Id;
    // A zero DLT_MONTH marks a zone without daylight time, where STD_MONTH and DLT_BIAS must be
    // zero too. A zone with daylight time must have a DLT_BIAS of -60 and both transitions filled
    // in.
    const bool l_Daylight = Value("DLT_MONTH") != 0;
    EXPECT_EQ(Value("STD_MONTH") != 0, l_Daylight) << l_Id;
    EXPECT_EQ(Value("DLT_BIAS"), l_Daylight ? -60 : 0) << l_Id;
    if (!l_Daylight)
      continue;
    for (const char* l_Prefix : {"STD_", "DLT_"}) {
      // Builds the field name from the prefix, so each range check runs once for the standard
      // transition and once for the daylight one.
      const auto l_Field = [&](const char* _Name) { return Value((std::string(l_Prefix) + _Name).c_str()); };
      EXPECT_GE(l_Field("MONTH"), 1) << l_Id;
      EXPECT_LE(l_Field("MONTH"), 12) << l_Id;
      EXPECT_GE(l_Field("DAY_OF_WEEK"), 0) << l_Id;
      EXPECT_LE(l_Field("DAY_OF_WEEK"), 6) << l_Id;
      // DAY counts the occurrence of the weekday within the month, with 5 standing for the last
      // one, as in the European rule.
      EXPECT_GE(l_Field("DAY"), 1) << l_Id;
      EXPECT_LE(l_Field("DAY"), 5) << l_Id;
      EXPECT_GE(l_Field("HOUR"), 0) << l_Id;
      EXPECT_LE(l_Field("HOUR"), 23) << l_Id;
      EXPECT_GE(l_Field("MIN"), 0) << l_Id;
      EXPECT_LE(l_Field("MIN"), 59) << l_Id;
    }
  }
}
