/*
 * Tests how user records move between the module's text form, the in-memory mdUser table and the
 * commands written back to the module. Module lines of seventeen angle-bracketed fields come in
 * through AppendUser(line). Imported rows of a header, values and an app-ID list come in through
 * AppendUser(header, values, deleteFirst), which also writes to the simulated module.
 * GetUserRecord and BuildUserDeleteRecord build the USR.ADD, USR.ADDR, USR.MOD and USR.DEL
 * commands. Other tests cover new-row defaults, lookups that follow scrolling, uniqueness checks
 * and the user capacity.
 */
#include <gtest/gtest.h>

#include "RecordFixture.h"
#include "base/Clock.h"
#include "model/DateTimeValue.h"
#include "model/TextBuffer.h"
#include "model/records/UserRecord.h"

namespace {

// The 17 fields of a user as the module lists them.
QStringList UserFields(const QString& _Name, const QString& _Phone = QStringLiteral("+36301234567")) {
  // By index the fields are: 0 name, 1 phone, 2 recorder phone, 3 schema list in module form, 4
  // role, 5 callback, 6 SMS reply, 7 and 8 the outputs, 9 rule setter, 10 rule type, 11 and 12
  // rule begin and end, 13 ring, 14 and 15 the cameras, 16 push error. Tests overwrite single
  // entries by these indexes.
  return {_Name, _Phone, QStringLiteral("+36209876543"), QStringLiteral(";A;B;"), QStringLiteral("M"), QStringLiteral("1"),
          QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("+36201112233"), QStringLiteral("A"),
          QStringLiteral("2016.05.10. 14:03:00"), QStringLiteral("2016.06.01. 00:00:00"), QStringLiteral("1"),
          QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1")};
}

// A record line: the module's index, then each field in its group.
QString Line(const QStringList& _Fields, int _Index = 3) {
  // For index 3 and fields a and b the line is "<3><a><b>".
  QString l_Line = QStringLiteral("<%1>").arg(_Index);
  for (const QString& l_Field : _Fields) l_Line += QLatin1Char('<') + l_Field + QLatin1Char('>');
  return l_Line;
}

// Date-time values are compared as the doubles EncodeDateTimeValue gives; hour and minute default
// to midnight.
double Moment(int _Y, int _M, int _D, int _H = 0, int _Min = 0) { return EncodeDateTimeValue(QDate(_Y, _M, _D), QTime(_H, _Min)); }

class Users : public RecordTest {
protected:
  TUserFields& U() { return Dm().User; }

  // A user row as the user dialog leaves it, posted.
  void AddUser(const QString& _Name, const QString& _Phone, const QString& _Shemas = {}) {
    // Only name, phone and schemas are set, so the other fields keep a new row's defaults, such as
    // USER_ROLE "U" and zero flags. The row is posted locally only and is not sent to the module.
    ASSERT_TRUE(Dm().mdUser.Append());
    U().NAME.SetAsString(_Name);
    U().PHONE_NUMBER.SetAsString(_Phone);
    U().SHEMA_CAPTION.SetAsString(_Shemas);
    ASSERT_TRUE(Dm().mdUser.Post());
  }

  // The header and values of an imported user row.
  static QStringList Header() {
    // The column order differs from the module line: CALLBACK follows RECORDER_PHONENUMBER,
    // SHEMA_CAPTION follows OUT2, and USER_ROLE comes after OVR_END.
    return {"NAME", "PHONE_NUMBER", "RECORDER_PHONENUMBER", "CALLBACK", "CONTROL_SMS_REPLY", "OUT1", "OUT2", "SHEMA_CAPTION",
            "OVR_ID", "OVR_TYPE", "OVR_BEGIN", "OVR_END", "USER_ROLE", "RING", "CAM1", "CAM2", "PUSH_ERROR"};
  }
  // The values of the header's fields, then the app-ID list.
  static QStringList Row(const QString& _Name, const QString& _Phone, const QString& _Shemas = {}, const QString& _Appids = {}) {
    // The first seventeen values match Header, with CALLBACK at index 3. The eighteenth is the
    // app-ID list, whose entries are split by '|' and whose hardware name may itself hold a comma.
    return {_Name, _Phone, "+36209876543", "1", "0", "1", "0", _Shemas, "+36201112233", "D", "2024.03.01. 08:00:00",
            "2024.03.02. 08:00:00", "U", "1", "0", "0", "1", _Appids};
  }
  static QStringList With(QStringList _Values, int _Index, const QString& _Value) {
    // The list is taken by value, so the copy is changed and returned.
    _Values[_Index] = _Value;
    return _Values;
  }
};

TEST(UserShemaList, ModuleAndTableFormsConvertBothWays) {
  struct TCase {
    const char* Module;
    const char* Table;
  };
  // The module wraps each schema in ';' on both sides, while the table ends each with ','; an
  // empty list stays empty both ways.
  const TCase l_Cases[] = {{";A;B;", "A,B,"}, {";A;", "A,"}, {";;", ","}, {"", ""}};
  for (const TCase& l_Case : l_Cases) {
    EXPECT_EQ(ShemaCaptionFromModule(l_Case.Module), QString(l_Case.Table)) << l_Case.Module;
    EXPECT_EQ(ShemaListForModule(l_Case.Table), QString(l_Case.Module)) << l_Case.Table;
  }
  // The table may also hold a list without the trailing comma.
  EXPECT_EQ(ShemaListForModule("A"), QString(";A;"));
  EXPECT_EQ(ShemaListForModule("A,B"), QString(";A;B;"));
}

TEST_F(Users, ModuleRecordFillsEveryField) {
  // Index 3 holds ";A;B;" and is stored in table form as "A,B,"; the row is left posted, in browse
  // state.
  ASSERT_TRUE(Dm().AppendUser(Line(UserFields("Kovács Anna"))));
  ASSERT_EQ(Dm().mdUser.RecordCount(), 1);
  EXPECT_EQ(Dm().mdUser.State(), tsBrowse);
  EXPECT_EQ(U().NAME.AsString(), "Kovács Anna");
  EXPECT_EQ(U().PHONE_NUMBER.AsString(), "+36301234567");
  EXPECT_EQ(U().RECORDER_PHONENUMBER.AsString(), "+36209876543");
  EXPECT_EQ(U().SHEMA_CAPTION.AsString(), "A,B,");
  EXPECT_EQ(U().USER_ROLE.AsString(), "M");
  EXPECT_EQ(U().CALLBACK.AsInteger(), 1);
  EXPECT_EQ(U().CONTROL_SMS_REPLY.AsInteger(), 0);
  EXPECT_EQ(U().OUT1.AsInteger(), 1);
  EXPECT_EQ(U().OUT2.AsInteger(), 0);
  // Who set the rule is the module's word, not the program's.
  EXPECT_EQ(U().OVR_ID.AsString(), "+36201112233");
  EXPECT_EQ(U().OVR_TYPE.AsString(), "A");
  EXPECT_DOUBLE_EQ(U().OVR_BEGIN.AsDateTime(), Moment(2016, 5, 10, 14, 3));
  EXPECT_DOUBLE_EQ(U().OVR_END.AsDateTime(), Moment(2016, 6, 1));
  EXPECT_TRUE(U().RING.AsBoolean());
  EXPECT_FALSE(U().CAM1.AsBoolean());
  EXPECT_TRUE(U().CAM2.AsBoolean());
  EXPECT_TRUE(U().PUSH_ERROR.AsBoolean());
}

TEST_F(Users, RulePeriodIsReadOnlyWhenBothDatesArePresent) {
  struct TCase {
    const char* Begin;
    const char* End;
    bool Set;
  };
  // Begin and end go into indexes 11 and 12. A period is stored only when both are given;
  // otherwise neither date is set.
  const TCase l_Cases[] = {{"2016.05.10. 14:03:00", "", false}, {"", "2016.05.10. 14:03:00", false}, {"", "", false},
                           {"2016.05.10. 14:03:00", "2016.05.11. 14:03:00", true}};
  int l_Index = 0;
  for (const TCase& l_Case : l_Cases) {
    // Each case uses a new name, because a repeated name would be skipped.
    QStringList l_Fields = UserFields(QStringLiteral("User %1").arg(++l_Index));
    l_Fields[11] = l_Case.Begin;
    l_Fields[12] = l_Case.End;
    ASSERT_TRUE(Dm().AppendUser(Line(l_Fields))) << l_Case.Begin << "|" << l_Case.End;
    EXPECT_EQ(IsDateTimeSet(U().OVR_BEGIN.AsDateTime()), l_Case.Set) << l_Case.Begin << "|" << l_Case.End;
    EXPECT_EQ(IsDateTimeSet(U().OVR_END.AsDateTime()), l_Case.Set) << l_Case.Begin << "|" << l_Case.End;
  }
}

// A lone LF of the module's reply can put a line break into a name: the user is shown as
// the module holds it, and only a write of it is refused (no record may carry a line break).
TEST_F(Users, ANameWithALineBreakIsShownButNeverWrittenBack) {
  ASSERT_TRUE(Dm().AppendUser(Line(UserFields(QStringLiteral("Kovács\nAnna")))));
  ASSERT_EQ(Dm().mdUser.RecordCount(), 1);
  EXPECT_EQ(U().NAME.AsString(), "Kovács\nAnna");
  // GetUserRecord returns an empty string and records the refusal instead of building a record.
  EXPECT_TRUE(Dm().GetUserRecord(StateEdit, false).isEmpty());
  EXPECT_TRUE(Dm().LastRecordRefusal().IsRefused());
}

TEST_F(Users, UnreadableModuleRecordFailsAndLeavesNoRow) {
  struct TCase {
    const char* What;
    int Field;  // -1: the record ends before this many fields
    const char* Value;
  };
  // Fields 5 and 8 must be numbers, and an empty field does not count as one; fields 11 and 12
  // must be readable dates. The last case keeps only the first 15 fields, losing the last two
  // flags.
  const TCase l_Cases[] = {{"callback not a number", 5, "x"}, {"second output not a number", 8, ""},
                           {"unreadable begin", 11, "2016.13.40."}, {"unreadable end", 12, "tomorrow"},
                           {"flags missing", -1, "15"}};
  for (const TCase& l_Case : l_Cases) {
    QStringList l_Fields = UserFields("Broken");
    // The truncation length is read from the case's Value text.
    if (l_Case.Field < 0) l_Fields = l_Fields.mid(0, QString(l_Case.Value).toInt());
    else l_Fields[l_Case.Field] = l_Case.Value;
    // Each failure must leave no row and the table in browse state, so no half-filled append stays
    // open.
    EXPECT_FALSE(Dm().AppendUser(Line(l_Fields))) << l_Case.What;
    EXPECT_EQ(Dm().mdUser.RecordCount(), 0) << l_Case.What;
    EXPECT_EQ(Dm().mdUser.State(), tsBrowse) << l_Case.What;
  }
}

TEST_F(Users, RepeatedNamesAndShortRecordsAreSkipped) {
  // A second record with a taken name is skipped yet reported as success, and the first row keeps
  // its phone. A record cut to 9 fields is skipped the same way, unlike the 15-field record above,
  // which fails.
  ASSERT_TRUE(Dm().AppendUser(Line(UserFields("Kovács Anna", "+361"))));
  EXPECT_TRUE(Dm().AppendUser(Line(UserFields("Kovács Anna", "+362"))));
  EXPECT_TRUE(Dm().AppendUser(Line(UserFields("Nagy Béla").mid(0, 9))));
  ASSERT_EQ(Dm().mdUser.RecordCount(), 1);
  Dm().mdUser.First();
  EXPECT_EQ(U().PHONE_NUMBER.AsString(), "+361");
}

TEST_F(Users, RecordsForTheModule) {
  AddUser("Kovács Anna", "+36301234567", "A,B,");
  Dm().mdUser.Edit();
  U().CALLBACK.SetAsInteger(1);
  U().RING.SetAsBoolean(true);
  U().PUSH_ERROR.SetAsBoolean(true);
  // mphnr and ovrm hold RECORDER_PHONENUMBER and OVR_ID. With no rule type, the rule groups go out
  // empty, and master carries USER_ROLE's default "U". %1 marks where the name group goes in an
  // add record.
  const QString l_Values =
      "<mphnr=Szoftver><phnr=+36301234567>%1<schem=;A;B;><master=U><callb=1><csmsr=0><out1=0><out2=0><ovrm=><ovrt=><ovrs=><ovre=>"
      "<ring=1><cam1=0><cam2=0><pushe=1>";
  const QString l_Name = "<name=Kovács Anna>";
  struct TCase {
    TEditState State;
    bool Fast;
    QString Record;
  };
  // An insert gives USR.ADD, or USR.ADDR when Fast is set. Edit and browse both give USR.MOD, with
  // the name group before '*' and the remaining groups after it.
  const TCase l_Cases[] = {{StateInsert, false, "USR.ADD:" + l_Values.arg(l_Name)},
                           {StateInsert, true, "USR.ADDR:" + l_Values.arg(l_Name)},
                           {StateEdit, true, "USR.MOD:" + l_Name + "*" + QString(l_Values).replace("%1", "")},
                           {StateBrowse, false, "USR.MOD:" + l_Name + "*" + QString(l_Values).replace("%1", "")}};
  for (const TCase& l_Case : l_Cases) EXPECT_EQ(Dm().GetUserRecord(l_Case.State, l_Case.Fast), l_Case.Record) << l_Case.State;
  // Building the records leaves the table in browse state.
  EXPECT_EQ(Dm().mdUser.State(), tsBrowse);
  EXPECT_EQ(BuildUserDeleteRecord(U()).Text(), "USR.DEL:" + l_Name);
}

TEST_F(Users, RecordOfARuleAndOfNoSchemas) {
  AddUser("Nagy Béla", "+3620");
  Dm().mdUser.Edit();
  U().OVR_TYPE.SetAsString("D");
  U().OVR_BEGIN.SetAsDateTime(Moment(2024, 3, 1, 8));
  U().OVR_END.SetAsDateTime(Moment(2024, 3, 2, 17, 30));
  const QString l_Record = Dm().GetUserRecord(StateInsert, false);
  // An empty schema list is sent as an empty group, not as ";;".
  EXPECT_TRUE(l_Record.contains("<schem=><master=U>")) << l_Record.toStdString();
  // Choosing rule type D fills OVR_ID, which is sent as ovrm, and the dates go out as "yyyy.MM.dd.
  // hh:mm:ss".
  EXPECT_TRUE(l_Record.contains("<ovrm=Szoftver><ovrt=D><ovrs=2024.03.01. 08:00:00><ovre=2024.03.02. 17:30:00>"))
      << l_Record.toStdString();
}

TEST_F(Users, ValueThatWouldEndAGroupRefusesTheRecord) {
  AddUser("Kovács Anna", "+3630");
  Dm().mdUser.Edit();
  // A '>' inside a value would close its group early, so the record is refused and the refusal
  // names the field.
  U().OVR_ID.SetAsString("a>b");
  EXPECT_EQ(Dm().GetUserRecord(StateInsert, true), QString());
  EXPECT_TRUE(Dm().LastRecordRefusal().IsRefused());
  EXPECT_TRUE(Dm().LastRecordRefusal().m_Field.contains("OVR_ID"));
  Dm().mdUser.Edit();
  U().OVR_ID.SetAsString("ok");
  // A later call that succeeds clears the earlier refusal.
  EXPECT_FALSE(Dm().GetUserRecord(StateInsert, true).isEmpty());
  EXPECT_FALSE(Dm().LastRecordRefusal().IsRefused());
}

TEST_F(Users, NewRowDefaultsAndRuleType) {
  // The manual clock fixes the current day for the rule dates, and SetAutomatic at the end returns
  // to the real clock.
  TClock::SetManual(QDateTime(QDate(2024, 2, 28), QTime(15, 20)));
  ASSERT_TRUE(Dm().mdUser.Append());
  EXPECT_EQ(U().USER_ROLE.AsString(), "U");
  EXPECT_EQ(U().RECORDER_PHONENUMBER.AsString(), TextBuffer().Text("pnlRemoter"));
  EXPECT_TRUE(U().OVR_TYPE.AsString().isEmpty());
  // The four numeric flags start at 0, not null.
  for (TMemField l_Field : {U().CALLBACK, U().CONTROL_SMS_REPLY, U().OUT1, U().OUT2}) {
    EXPECT_FALSE(l_Field.IsNull()) << l_Field.Name().toStdString();
    EXPECT_EQ(l_Field.AsInteger(), 0) << l_Field.Name().toStdString();
  }
  // Setting a rule type fills the setter with the pnlRemoter text. It also sets the period from
  // midnight of the clock's day to midnight of the following day, which here crosses into a leap
  // day.
  U().OVR_TYPE.SetAsString("A");
  EXPECT_EQ(U().OVR_ID.AsString(), TextBuffer().Text("pnlRemoter"));
  EXPECT_DOUBLE_EQ(U().OVR_BEGIN.AsDateTime(), Moment(2024, 2, 28));
  EXPECT_DOUBLE_EQ(U().OVR_END.AsDateTime(), Moment(2024, 2, 29));
  // Clearing the type nulls the setter and both dates again.
  U().OVR_TYPE.SetAsString("");
  for (TMemField l_Field : {U().OVR_ID, U().OVR_BEGIN, U().OVR_END}) EXPECT_TRUE(l_Field.IsNull()) << l_Field.Name().toStdString();
  TClock::SetAutomatic();
}

TEST_F(Users, ScrollMovesTheLookupsOnlyWhileAllowed) {
  Dm().InitUserRoles();
  Dm().InitOVRTypes();
  AddUser("Első", "+1");
  Dm().mdUser.Edit();
  U().USER_ROLE.SetAsString("A");
  U().OVR_TYPE.SetAsString("D");
  ASSERT_TRUE(Dm().mdUser.Post());
  AddUser("Második", "+2");
  // With scrolling off, moving through users leaves the role and rule-type lookups where First put
  // them. With it on, they follow the current user and land on "A" and "D" for the first user
  // after Last and then First.
  for (bool l_CanScroll : {false, true}) {
    Dm().mdUserRole.First();
    Dm().mdOVRTypes.First();
    const QString l_Role = Dm().UserRole.CODE.AsString();
    const QString l_Type = Dm().OVRTypes.CODE.AsString();
    Dm().SetUserCanScroll(l_CanScroll);
    Dm().mdUser.Last();
    Dm().mdUser.First();
    EXPECT_EQ(Dm().UserRole.CODE.AsString(), l_CanScroll ? QString("A") : l_Role);
    EXPECT_EQ(Dm().OVRTypes.CODE.AsString(), l_CanScroll ? QString("D") : l_Type);
  }
  Dm().SetUserCanScroll(false);
}

TEST_F(Users, UniqueNameAndPhoneNumber) {
  AddUser("Anna", "+361");
  AddUser("Béla", "+362");
  AddUser("Béla", "+362");
  AddShema("A");
  struct TCase {
    const char* Table;
    const char* Name;
    bool Unique;
  };
  // A name is unique only when exactly one row of the chosen table holds it, compared
  // case-sensitively. "Anna" (once) is unique, while "Béla" (twice), "Cecil" (absent) and "anna"
  // are not; FSCH and HOL hold no such name.
  const TCase l_Cases[] = {{"USER", "Anna", true}, {"USER", "anna", false}, {"USER", "Béla", false},
                           {"USER", "Cecil", false}, {"SCHEMAS", "A", true},   {"FSCH", "A", false},
                           {"HOL", "Anna", false}};
  for (const TCase& l_Case : l_Cases) EXPECT_EQ(Dm().IsUniqueName(l_Case.Table, l_Case.Name), l_Case.Unique) << l_Case.Table << " " << l_Case.Name;
  // Phone numbers follow the same rule of exactly one occurrence.
  EXPECT_TRUE(Dm().IsUniquePhoneNumber("+361"));
  EXPECT_FALSE(Dm().IsUniquePhoneNumber("+362"));

  // The dialog's row is posted for the count and handed back in edit state.
  ASSERT_TRUE(Dm().mdUser.Append());
  U().NAME.SetAsString("Dóra");
  EXPECT_TRUE(Dm().IsUniqueName("USER", "Dóra"));
  EXPECT_EQ(Dm().mdUser.State(), tsEdit);
  EXPECT_EQ(U().NAME.AsString(), "Dóra");
  // Cancelling the edit keeps the posted row, so four users remain.
  Dm().mdUser.Cancel();
  EXPECT_EQ(Dm().mdUser.RecordCount(), 4);
}

TEST_F(Users, CapacityFollowsTheLevel) {
  // The LEVEL setting alone sets the capacity and selects the matching message text.
  SetSetting(Dm().Settings.LEVEL, int(ml20Users));
  EXPECT_EQ(Dm().UserCapacity(), 20);
  EXPECT_EQ(Dm().UserCapacityMessage(), TextBuffer().Text("pnlMaxCountOfUser20"));
  SetSetting(Dm().Settings.LEVEL, int(ml1000Users));
  EXPECT_EQ(Dm().UserCapacity(), 1000);
  EXPECT_EQ(Dm().UserCapacityMessage(), TextBuffer().Text("pnlMaxCountOfUser1000"));
}

TEST_F(Users, ImportedRowIsStoredAndWrittenWithItsAppids) {
  AddShema("A");
  // The schema list is given in table form, and the app-ID list holds two entries.
  const QStringList l_Values = Row("Kovács Anna", "+36301234567", "A,", "i1,T1,1,0|i2,Telefon, régi,0,1");
  // On failure the collected error messages are printed.
  ASSERT_TRUE(Dm().AppendUser(Header(), l_Values, false)) << Errors().join('\n').toStdString();
  ASSERT_EQ(Dm().mdUser.RecordCount(), 1);
  EXPECT_EQ(U().OVR_ID.AsString(), "+36201112233");
  EXPECT_DOUBLE_EQ(U().OVR_BEGIN.AsDateTime(), Moment(2024, 3, 1, 8));
  // An import is written to the module as a USR.ADDR record.
  EXPECT_TRUE(m_Transfer->m_Written.first().startsWith("USR.ADDR:"));
  const TSimRecord l_Stored = m_Module.FindRecord("USER", {{"name", "Kovács Anna"}});
  // The module stores the schema list in its own ';' form and keeps the row's rule and flags.
  EXPECT_EQ(l_Stored.value("schem"), ";A;");
  EXPECT_EQ(l_Stored.value("ovrt"), "D");
  EXPECT_EQ(l_Stored.value("ovre"), "2024.03.02. 08:00:00");
  EXPECT_EQ(l_Stored.value("pushe"), "1");
  // Each app-ID entry becomes its own APPIDS record, found by user name and ID, with the comma
  // inside the hardware name kept.
  EXPECT_EQ(m_Module.RecordCount("APPIDS"), 2);
  EXPECT_EQ(m_Module.FindRecord("APPIDS", {{"uname", "Kovács Anna"}, {"appid", "i2"}}).value("hwname"), "Telefon, régi");
  // The app-ID list reads back in the form it was given.
  EXPECT_EQ(Dm().GettAppiddForUser(), "i1,T1,1,0|i2,Telefon, régi,0,1");
}

TEST_F(Users, ImportRejectionsRemoveTheRow) {
  AddShema("A");
  AddUser("Nagy Béla", "+3620");
  struct TCase {
    const char* What;
    QStringList Values;
    const char* Message;  // entry shown, with %s filled by Argument
    QString Argument;
  };
  const QString l_Label = Dm().User.NAME.DisplayLabel();
  // Cases with a message expect exactly that one entry, with its %s replaced by Argument; the
  // other cases expect no message.
  const TCase l_Cases[] = {
      {"recurring phone number", Row("Kiss Cecil", "+3620"), "pnlRecurringPhoneNumber", "+3620"},
      {"unknown schema", Row("Kiss Cecil", "+3630", "A,X,"), "pnlInvalidShema", {}},
      {"repeated name", Row("Nagy Béla", "+3630"), "pnlNotUniqueKey", l_Label},
      {"name with a forbidden character", Row("Kiss<Cecil", "+3630"), nullptr, {}},
      {"phone number with a letter", Row("Kiss Cecil", "+36x"), nullptr, {}},
      {"callback not a number", With(Row("Kiss Cecil", "+3630"), 3, "egy"), nullptr, {}},
  };
  for (const TCase& l_Case : l_Cases) {
    // The UI log is cleared so each case sees only its own messages.
    m_Ui.Clear();
    EXPECT_FALSE(Dm().AppendUser(Header(), l_Case.Values, false)) << l_Case.What;
    EXPECT_EQ(Dm().mdUser.RecordCount(), 1) << l_Case.What;
    EXPECT_EQ(Dm().mdUser.State(), tsBrowse) << l_Case.What;
    Dm().mdUser.First();
    EXPECT_EQ(U().NAME.AsString(), "Nagy Béla") << l_Case.What;
    const QStringList l_Expected =
        l_Case.Message ? QStringList{TextBuffer().Text(l_Case.Message).replace("%s", l_Case.Argument)} : QStringList{};
    EXPECT_EQ(Errors(), l_Expected) << l_Case.What;
  }
  // No rejected import reaches the module: nothing is written, and the locally added row was never
  // sent either.
  EXPECT_EQ(m_Module.UserCount(), 0);
  EXPECT_TRUE(m_Transfer->m_Written.isEmpty());
}

TEST_F(Users, ImportDeletesFirstWhenAsked) {
  m_Module.AddUsers(3);
  AddUser("Helyi", "+3699");
  // With deleteFirst, the module's app IDs and then its users are emptied before the import, and
  // the local table keeps only the imported row.
  ASSERT_TRUE(Dm().AppendUser(Header(), Row("Kovács Anna", "+3630"), true));
  EXPECT_EQ(m_Transfer->m_Emptied, QStringList({"APP", "USR"}));
  EXPECT_EQ(m_Module.UserCount(), 1);
  EXPECT_EQ(Dm().mdUser.RecordCount(), 1);
}

TEST_F(Users, ImportWithoutRoomOrWithAShortAppidListFails) {
  SetSetting(Dm().Settings.LEVEL, int(ml20Users));
  // Twenty local rows fill the 20-user level, so the import is refused with the capacity message
  // and no row is added.
  for (int i = 0; i < Dm().UserCapacity(); ++i) AddUser(QStringLiteral("User %1").arg(i), QStringLiteral("+36%1").arg(i));
  EXPECT_FALSE(Dm().AppendUser(Header(), Row("Kovács Anna", "+3630"), false));
  EXPECT_EQ(Errors(), QStringList{TextBuffer().Text("pnlMaxCountOfUser20")});
  EXPECT_EQ(Dm().mdUser.RecordCount(), 20);

  SetSetting(Dm().Settings.LEVEL, int(ml1000Users));
  // The header's values without the app-ID list that follows them.
  EXPECT_FALSE(Dm().AppendUser(Header(), Row("Kovács Anna", "+3630").mid(0, Header().size()), false));
  EXPECT_EQ(m_Module.UserCount(), 1);
}

TEST_F(Users, RoundTripThroughTheModule) {
  AddShema("A");
  AddShema("B");
  AddUser("Kovács Anna", "+36301234567", "A,B,");
  Dm().mdUser.Edit();
  U().OVR_TYPE.SetAsString("A");
  U().OVR_BEGIN.SetAsDateTime(Moment(2024, 3, 1, 8));
  U().OVR_END.SetAsDateTime(Moment(2024, 3, 9, 18, 45));
  U().OUT1.SetAsInteger(1);
  for (TMemField l_Flag : {U().RING, U().CAM1, U().PUSH_ERROR}) l_Flag.SetAsBoolean(false);
  U().CAM2.SetAsBoolean(true);
  // The insert record, built in fast mode, is executed by the simulated module, which answers with
  // an OK line.
  ASSERT_EQ(m_Module.Execute("VN => " + Dm().GetUserRecord(StateInsert, true)), QByteArray("\r\nOK\r\n"));

  // Changed values go out in a modify record.
  Dm().mdUser.Edit();
  U().PHONE_NUMBER.SetAsString("+36307654321");
  U().SHEMA_CAPTION.SetAsString("B,");
  U().RING.SetAsBoolean(true);
  ASSERT_EQ(m_Module.Execute("VN => " + Dm().GetUserRecord(StateEdit, false)), QByteArray("\r\nOK\r\n"));

  // After the modify the module holds one user line. Reading it back into an emptied table must
  // reproduce every field value captured from the local row, so no field is lost either way.
  const QStringList l_Lines = m_Module.RecordLines("USER");
  ASSERT_EQ(l_Lines.size(), 1);
  Dm().mdUser.First();
  std::vector<QVariant> l_Sent;
  for (int i = 0; i < Dm().mdUser.FieldCount(); ++i) l_Sent.push_back(Dm().mdUser.Field(i).AsVariant());
  Dm().mdUser.EmptyTable();
  ASSERT_TRUE(Dm().AppendUser(l_Lines.first()));
  for (int i = 0; i < Dm().mdUser.FieldCount(); ++i)
    EXPECT_EQ(Dm().mdUser.Field(i).AsVariant(), l_Sent[i]) << Dm().mdUser.Field(i).Name().toStdString();

  // The delete record removes the user from the module.
  ASSERT_EQ(m_Module.Execute("VN => " + BuildUserDeleteRecord(U()).Text()), QByteArray("\r\nOK\r\n"));
  EXPECT_EQ(m_Module.UserCount(), 0);
}

}  // namespace
