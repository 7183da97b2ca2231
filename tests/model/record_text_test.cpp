/*
 * Checks the text helpers for records written as angle-bracket groups. SplitRecord and
 * SplitRecordOrCommaList break a definition into parts. The module date-time functions format and
 * parse moments as year.month.day text, and ParseRecordInteger reads decimals. TRecordBuilder
 * joins name=value groups after a command prefix and refuses a whole record when any value holds a
 * character that could end a group or a line.
 */
#include <gtest/gtest.h>

#include "model/DateTimeValue.h"
#include "model/MemTable.h"
#include "model/TextBuffer.h"
#include "model/records/RecordText.h"

namespace {
// Each character that refuses a value, paired with the form a refusal message shows it in. CR and
// LF are shown by name.
const struct {
  const char* Text;
  TUnsafeCharacter Character;
  const char* Shown;
} g_Unsafe[] = {
    {"<", TUnsafeCharacter::ucLess, "<"},
    {">", TUnsafeCharacter::ucGreater, ">"},
    {"\r", TUnsafeCharacter::ucCarriageReturn, "CR"},
    {"\n", TUnsafeCharacter::ucLineFeed, "LF"},
};
}  // namespace

// Every < is removed and every > ends a part. Nested text such as <a<b>c> therefore yields ab and
// c, and the text after the last > always forms the final part.
TEST(RecordText, SplitRecordDropsEveryOpeningAndSplitsAtEveryClosing) {
  const struct {
    const char* Definition;
    QStringList Parts;
  } l_Cases[] = {
      {"<3><Kovács Éva><+36301112233>", {"3", "Kovács Éva", "+36301112233", ""}},
      {"<0>", {"0", ""}},
      {"", {""}},
      {"no groups", {"no groups"}},
      {"<a<b>c>", {"ab", "c", ""}},
      {"<7><><x>", {"7", "", "x", ""}},
  };
  for (const auto& l_Case : l_Cases)
    EXPECT_EQ(SplitRecord(QString::fromUtf8(l_Case.Definition)), l_Case.Parts) << l_Case.Definition;
}

// Without any < the text is split at commas, and an empty part is placed in front. HU,EN,DE
// therefore yields an empty part followed by HU, EN and DE.
TEST(RecordText, SplitRecordOrCommaListReadsACommaListWhenThereAreNoGroups) {
  const struct {
    const char* Definition;
    QStringList Parts;
  } l_Cases[] = {
      {"<3><HU>", {"3", "HU", ""}},
      {"HU,EN,DE", {"", "HU", "EN", "DE"}},
      {"HU", {"", "HU"}},
      {"", {"", ""}},
      {"a,,b", {"", "a", "", "b"}},
  };
  for (const auto& l_Case : l_Cases)
    EXPECT_EQ(SplitRecordOrCommaList(QString::fromUtf8(l_Case.Definition)), l_Case.Parts) << l_Case.Definition;
}

TEST(RecordText, ModuleDateTimeTextRoundTrips) {
  for (const QDateTime& l_Moment : {QDateTime(QDate(2026, 3, 2), QTime(10, 4, 5)), QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)),
                                    QDateTime(QDate(2028, 2, 29), QTime(0, 0, 0)), QDateTime(QDate(1900, 1, 1), QTime(0, 0, 1))}) {
    const QString l_Text = ModuleDateTimeText(EncodeDateTimeValue(l_Moment.date(), l_Moment.time()));
    // The text has the form yyyy.MM.dd. HH:mm:ss, with a dot after the day, and parsing it gives
    // back the same moment.
    EXPECT_EQ(l_Text, l_Moment.toString("yyyy.MM.dd. HH:mm:ss"));
    double l_Value = 0;
    ASSERT_TRUE(ParseModuleDateTime(l_Text, &l_Value)) << l_Text.toStdString();
    EXPECT_EQ(ModuleDateTimeText(l_Value), l_Text);
    EXPECT_EQ(DateTimeValueToQDateTime(l_Value), DateTimeValueToQDateTime(EncodeDateTimeValue(l_Moment.date(), l_Moment.time())));
  }
  // Unset moments travel as the empty text.
  EXPECT_EQ(ModuleDateTimeText(0), QString());
  // Zero and negative values count as unset and give empty text.
  EXPECT_EQ(ModuleDateTimeText(-2.5), QString());
}

TEST(RecordText, ParseModuleDateTimeRefusesWhatIsNotAMoment) {
  for (const char* l_Text : {"", "2026-03-02 10:04:05", "2026.02.30.", "2026.03.02. 24:00:00", "2026.03.02. 10:60",
                             "26.03.02.", "2026.03.02.x", "1899.12.30. 00:00:00"}) {
    double l_Value = 42;
    EXPECT_FALSE(ParseModuleDateTime(QString::fromLatin1(l_Text), &l_Value)) << l_Text;
    // A refused text leaves the output value untouched.
    EXPECT_EQ(l_Value, 42) << l_Text;
  }
  double l_Value = 0;
  // A date without its trailing dot and time is accepted as midnight.
  ASSERT_TRUE(ParseModuleDateTime(QStringLiteral("2026.03.02"), &l_Value));
  EXPECT_EQ(ModuleDateTimeText(l_Value), QStringLiteral("2026.03.02. 00:00:00"));
}

TEST(RecordText, ParseRecordIntegerTakesDecimalsOnly) {
  const struct {
    const char* Text;
    bool Ok;
    qint32 Value;
  } l_Cases[] = {{"42", true, 42},   {" 17 ", true, 17},         {"-5", true, -5}, {"4x", false, 0},
                 {"", false, 0},     {"2147483648", false, 0}, {"0x10", false, 0}};
  for (const auto& l_Case : l_Cases) {
    qint32 l_Value = 0;
    EXPECT_EQ(ParseRecordInteger(QString::fromLatin1(l_Case.Text), &l_Value), l_Case.Ok) << l_Case.Text;
    EXPECT_EQ(l_Value, l_Case.Value) << l_Case.Text;
  }
}

TEST(RecordText, BuilderJoinsGroupsAndTheKeyEnd) {
  TRecordBuilder l_Add(QStringLiteral("USR.ADD:"));
  l_Add.Group("name", QString::fromUtf8("Kovács Éva"), "NAME").Group("phnr", "+36301112233", "PHONE_NUMBER");
  EXPECT_FALSE(l_Add.IsRefused());
  EXPECT_EQ(l_Add.Text(), QString::fromUtf8("USR.ADD:<name=Kovács Éva><phnr=+36301112233>"));

  TRecordBuilder l_Modify(QStringLiteral("USR.MOD:"));
  // KeyEnd puts a * between the groups. An = inside a value is kept as it is, and an empty value
  // gives an empty group.
  l_Modify.Group("name", "A = B", "NAME").KeyEnd().Group("ring", "", "RING");
  EXPECT_EQ(l_Modify.Text(), QStringLiteral("USR.MOD:<name=A = B>*<ring=>"));
}

// Any of the four characters anywhere in a value refuses the whole record and names the
// first such field.
TEST(RecordText, BuilderRefusesAValueThatWouldEndItsGroupOrTheCommand) {
  // Message text comes from TextBuffer. Restoring its defaults gives fixed wording, whose %s
  // placeholders must all be filled in.
  TextBuffer().RestoreDefaults();
  for (const auto& l_Unsafe : g_Unsafe) {
    const QString l_Character = QString::fromLatin1(l_Unsafe.Text);
    for (const QString& l_Value : {l_Character + "Kapu", "Ka" + l_Character + "pu", "Kapu" + l_Character}) {
      SCOPED_TRACE(std::string(l_Unsafe.Shown) + " in " + l_Value.toStdString());
      TRecordBuilder l_Builder(QStringLiteral("USR.ADD:"));
      // The third group also contains an LF, yet the refusal names PHONE_NUMBER, the first
      // offending field. No text at all is produced.
      l_Builder.Group("name", "Kapu", "NAME").Group("phnr", l_Value, "PHONE_NUMBER").Group("out1", "a\nb", "OUT1");
      EXPECT_TRUE(l_Builder.IsRefused());
      EXPECT_TRUE(l_Builder.Text().isEmpty());
      EXPECT_EQ(l_Builder.Refusal().m_Field, QStringLiteral("PHONE_NUMBER"));
      EXPECT_EQ(l_Builder.Refusal().m_Character, l_Unsafe.Character);
      const QString l_Message = l_Builder.Refusal().Message();
      EXPECT_TRUE(l_Message.contains(QString::fromUtf8("„PHONE_NUMBER”"))) << l_Message.toStdString();
      EXPECT_TRUE(l_Message.contains(QString::fromUtf8("„") + l_Unsafe.Shown + QString::fromUtf8("”")))
          << l_Message.toStdString();
      EXPECT_FALSE(l_Message.contains("%s")) << l_Message.toStdString();
    }
  }
}

TEST(RecordText, FieldGroupsUseTheValueTextAndNameTheFieldByLabelAndName) {
  TMemTable l_Table(QStringLiteral("mdRecord"));
  l_Table.AddField("NAME", ftString, 40).SetLabel(QString::fromUtf8("Név"));
  l_Table.AddField("NOTE", ftString, 40);
  l_Table.AddField("ACTIVE", ftBoolean);
  l_Table.AddField("SINCE", ftDateTime);
  ASSERT_TRUE(l_Table.Open());
  ASSERT_TRUE(l_Table.Append());
  const double l_Since = EncodeDateTimeValue(QDate(2026, 3, 2), QTime(7, 30));
  ASSERT_TRUE(l_Table.FieldByName("NAME").SetAsString("Kapu"));
  ASSERT_TRUE(l_Table.FieldByName("ACTIVE").SetAsBoolean(true));
  ASSERT_TRUE(l_Table.FieldByName("SINCE").SetAsDateTime(l_Since));

  TRecordBuilder l_Sound(QStringLiteral("X.ADD:"));
  l_Sound.Group("name", l_Table.FieldByName("NAME"))
      .Group("note", l_Table.FieldByName("NOTE"))
      .Group("act", l_Table.FieldByName("ACTIVE"))
      .Group("since", l_Table.FieldByName("SINCE"));
  // The field overload uses each field's value text: true becomes 1, the empty NOTE an empty
  // value, and the date its module text.
  EXPECT_EQ(l_Sound.Text(), "X.ADD:<name=Kapu><note=><act=1><since=" + ModuleDateTimeText(l_Since) + ">");

  for (const char* l_Field : {"NAME", "NOTE"}) {
    ASSERT_TRUE(l_Table.FieldByName(l_Field).SetAsString("Kapu\r\nVN => USR.RESET"));
    TRecordBuilder l_Refused(QStringLiteral("X.ADD:"));
    l_Refused.Group("f", l_Table.FieldByName(l_Field));
    // A labelled field is named as its label followed by its name in parentheses, and an
    // unlabelled one by its name alone. CR is reported because it is the first unsafe character in
    // the value.
    EXPECT_EQ(l_Refused.Refusal().m_Field,
              QString::fromLatin1(l_Field) == "NAME" ? QString::fromUtf8("Név (NAME)") : QStringLiteral("NOTE"));
    EXPECT_EQ(l_Refused.Refusal().m_Character, TUnsafeCharacter::ucCarriageReturn);
  }
}
