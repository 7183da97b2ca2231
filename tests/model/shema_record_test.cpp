/*
 * Tests the model's two schema tables, access schemas and timed-control schemas, through one set
 * of fixture helpers that pick the access or timed-control table, field set, reader or record
 * builder by TShemaKind, so most tests loop over g_Kinds and run once per kind. Module lines are
 * built from g_Week by RecordLine and read with the Append readers. Import tests pass a header and
 * value list, and the record tests compare the text the model builds for the module. A
 * TSimRecordTransfer over the simulated module logs each call in m_Calls and stores written
 * records, which the import and round-trip tests read back.
 */
#include <QRegularExpression>
#include "model/records/ShemaRecord.h"

#include <gtest/gtest.h>

#include <QMap>
#include <vector>

#include "SettingsFixture.h"
#include "SimRecordTransfer.h"
#include "model/DateTimeValue.h"

namespace {

// Eight different windows, one per day slot, in the order mon to sun and then hol, as the expected
// module windows in RecordsForTheModule show. Because no two are equal, a test can tell which slot
// a value landed in; for example, slot 6 is "09:05-09:55".
const QString g_Week[ShemaDayCount] = {"07:00-18:00", "07:15-18:00", "07:00-18:30", "06:00-22:00",
                                       "07:00-16:00", "00:00-00:00", "09:05-09:55", "10:00-12:00"};

// A module record line "<index><name><mon>...<hol>" with optional extra parts.
QString RecordLine(int _Index, const QString& _Name, const QStringList& _Extra = {}) {
  // For example, RecordLine(4, "A", {"1", "0"}) gives "<4><A>" followed by the eight g_Week
  // windows in angle brackets, then "<1><0>". The timed-control tests read those two extra parts
  // as OUT1 and OUT2.
  QString l_Line = QStringLiteral("<%1><%2>").arg(_Index).arg(_Name);
  for (const QString& l_Window : g_Week) l_Line += QLatin1Char('<') + l_Window + QLatin1Char('>');
  for (const QString& l_Part : _Extra) l_Line += QLatin1Char('<') + l_Part + QLatin1Char('>');
  return l_Line;
}

QStringList DayTexts(const TShemaFieldSet& _Fields) {
  QStringList l_Texts;
  // Reads the current row's text of every day slot in m_Days order. The result can then be
  // compared whole against Week() or against ShemaDayCount copies of one window.
  for (const TShemaDayFields& l_Day : _Fields.m_Days) l_Texts << l_Day.m_Text.AsString();
  return l_Texts;
}

// The DayTexts a row should show after reading a plain RecordLine.
QStringList Week() { return QStringList(std::begin(g_Week), std::end(g_Week)); }

// The header and one line of an imported schema file.
QStringList ImportFields() {
  // Twelve column names that line up one to one with the twelve values ImportValues builds.
  return {"ID", "NAME", "MON_TEXT", "TUE_TEXT", "WED_TEXT", "THU_TEXT", "FRI_TEXT", "SAT_TEXT", "SUN_TEXT", "HOL_TEXT",
          "MON_BEGIN", "OUT1"};
}
QStringList ImportValues(const QString& _Name, const QString& _Monday = g_Week[0]) {
  QStringList l_Values{"99", _Name};
  l_Values << Week();
  // Slot 2 is the Monday text. Overriding it lets a test put in a bad window such as "07:00-25:00"
  // while the rest of the line stays valid.
  l_Values[2] = _Monday;
  // The MON_BEGIN value says 03:00 while the Monday text says 07:00, so the import test can show
  // which one the row keeps. The OUT1 "1" is the only value that is exactly "1", which is why the
  // "^1$" replace in RejectedImportLinesLeaveNoRow changes just that value.
  l_Values << "2000.01.01. 03:00:00" << "1";
  return l_Values;
}

class ShemaRecords : public Settings {
protected:
  void SetUp() override {
    Settings::SetUp();
    m_Log = std::make_unique<TScopedLogger>();
    Create();
    m_Log->Logger().SetParameters(false, false, true, false, false);  // errors only
    // The transfer is built from *m_Model, so it has to come after Create().
    m_Transfer = std::make_unique<TSimRecordTransfer>(*m_Model, m_Module);
  }
  void TearDown() override {
    // The transfer is dropped before the base fixture tears down, because it was built over the
    // model and m_Module.
    m_Transfer.reset();
    Settings::TearDown();
    m_Log.reset();
  }

  TdmMain& Dm() { return *m_Model; }
  TShemaFieldSet Access() { return ShemaFieldSet(m_Model->Shemas); }
  TShemaFieldSet Timed() { return ShemaFieldSet(m_Model->GlobalShemas); }
  // Each helper below maps skAccess to the access member. Any other kind falls to the
  // timed-control member.
  TMemTable& TableOf(TShemaKind _Kind) { return _Kind == skAccess ? m_Model->mdShemas : m_Model->mdGlobalShemas; }
  TShemaFieldSet FieldsOf(TShemaKind _Kind) { return _Kind == skAccess ? Access() : Timed(); }
  TMemField IdOf(TShemaKind _Kind) { return _Kind == skAccess ? m_Model->Shemas.ID : m_Model->GlobalShemas.ID; }
  bool Read(TShemaKind _Kind, const QString& _Line) {
    return _Kind == skAccess ? m_Model->AppendShema(_Line) : m_Model->AppendGlobalShema(_Line);
  }
  bool Import(TShemaKind _Kind, const QStringList& _Fields, const QStringList& _Values, bool _DeleteFirst) {
    return _Kind == skAccess ? m_Model->AppendShema(_Fields, _Values, _DeleteFirst)
                             : m_Model->AppendGlobalShema(_Fields, _Values, _DeleteFirst);
  }
  QString RecordOf(TShemaKind _Kind, TEditState _State, bool _Fast) {
    return _Kind == skAccess ? m_Model->GetShemaRecord(_State, _Fast) : m_Model->GetGlobalShemaRecord(_State, _Fast);
  }
  // The names under which m_Module stores records, used with FindRecord, RecordCount and
  // RecordLines.
  static QString ModuleTable(TShemaKind _Kind) { return _Kind == skAccess ? "SCHEMAS" : "FSCH"; }

  std::unique_ptr<TScopedLogger> m_Log;
  TModuleSim m_Module;
  std::unique_ptr<TSimRecordTransfer> m_Transfer;
};

const TShemaKind g_Kinds[] = {skAccess, skTimedControl};

}  // namespace

TEST(ShemaWindow, ParsesHoursAndMinutesAndRefusesTheRest) {
  struct TCase {
    QString Text;
    bool Ok;
    QTime Begin, End;
  };
  // Going by these cases, a window needs exactly two-digit hours of at most 23 and two-digit
  // minutes of at most 59. For example, "07:00-18:3" is one character short and fails. A sign, a
  // space or a non-ASCII digit is refused. A begin later than its end, as in 23:59-00:00, is
  // accepted.
  const TCase l_Cases[] = {
      {"07:05-18:30", true, QTime(7, 5), QTime(18, 30)},
      {"00:00-23:59", true, QTime(0, 0), QTime(23, 59)},
      {"23:59-00:00 and more", true, QTime(23, 59), QTime(0, 0)},  // only the eleven characters count
      {"24:00-23:00", false, {}, {}},
      {"07:60-08:00", false, {}, {}},
      {"07:00-08:75", false, {}, {}},
      {"07:00-18:3", false, {}, {}},
      {"", false, {}, {}},
      {"+7:00-18:00", false, {}, {}},
      {" 7:00-18:00", false, {}, {}},
      {QString::fromUtf8("\xd9\xa0\xd9\xa7:00-18:00"), false, {}, {}},  // Arabic-Indic digits
  };
  for (const TCase& l_Case : l_Cases) {
    TShemaWindow l_Window;
    QString l_Error;
    EXPECT_EQ(ParseShemaWindow(l_Case.Text, &l_Window, &l_Error), l_Case.Ok) << l_Case.Text.toStdString();
    // The error text is set exactly when parsing fails, so a caller may test either the result or
    // the text.
    EXPECT_EQ(l_Error.isEmpty(), l_Case.Ok) << l_Case.Text.toStdString();
    if (l_Case.Ok) {
      EXPECT_EQ(l_Window.m_Begin, l_Case.Begin) << l_Case.Text.toStdString();
      EXPECT_EQ(l_Window.m_End, l_Case.End) << l_Case.Text.toStdString();
    }
  }
}

TEST_F(ShemaRecords, NewRowsTakeTheNextIdAndTheirKindsWindows) {
  struct TCase {
    TShemaKind Kind;
    QString Window;
  };
  // A new access row starts every slot at the whole day, 00:00-23:59. A new timed-control row
  // starts every slot at 00:00-00:00.
  for (const TCase& l_Case : {TCase{skAccess, "00:00-23:59"}, TCase{skTimedControl, "00:00-00:00"}}) {
    TMemTable& l_Table = TableOf(l_Case.Kind);
    TShemaFieldSet l_Fields = FieldsOf(l_Case.Kind);
    for (int l_Id = 1; l_Id <= 2; ++l_Id) {
      ASSERT_TRUE(l_Table.Append());
      // Within each table the IDs count up from 1: the first append gets 1 and the second gets 2.
      EXPECT_EQ(IdOf(l_Case.Kind).AsInteger(), l_Id);
      EXPECT_EQ(DayTexts(l_Fields), QStringList(ShemaDayCount, l_Case.Window));
      l_Fields.m_Name.SetAsString(QStringLiteral("S%1").arg(l_Id));
      ASSERT_TRUE(l_Table.Post());
      // Posting with only a name set keeps the default window texts.
      EXPECT_EQ(DayTexts(l_Fields), QStringList(ShemaDayCount, l_Case.Window));
    }
    if (l_Case.Kind == skTimedControl) {
      // A new timed-control row starts with both outputs at 0.
      EXPECT_EQ(Dm().GlobalShemas.OUT1.AsInteger(), 0);
      EXPECT_EQ(Dm().GlobalShemas.OUT2.AsInteger(), 0);
    }
  }
  // Identifiers are not reused within a run, even after a reset.
  Dm().ResetDatasets(true);
  ASSERT_TRUE(Dm().mdShemas.Append());
  // Access rows 1 and 2 were used before the reset, so the next new row gets 3.
  EXPECT_EQ(Dm().Shemas.ID.AsInteger(), 3);
}

TEST_F(ShemaRecords, PostDerivesTheDayTextsFromTheTimes) {
  for (TShemaKind l_Kind : g_Kinds) {
    TMemTable& l_Table = TableOf(l_Kind);
    TShemaFieldSet l_Fields = FieldsOf(l_Kind);
    ASSERT_TRUE(l_Table.Append());
    // Only Monday's begin and the holiday slot's end are set. After Post the test checks just the
    // half of each text it changed, since the other half still comes from the row's default.
    l_Fields.m_Days[0].m_Begin.SetAsDateTime(TimeOfDayToDateTimeValue(QTime(7, 5)));
    l_Fields.m_Days[7].m_End.SetAsDateTime(TimeOfDayToDateTimeValue(QTime(9, 30)));
    ASSERT_TRUE(l_Table.Post());
    EXPECT_EQ(l_Fields.m_Days[0].m_Text.AsString().left(6), "07:05-");
    EXPECT_EQ(l_Fields.m_Days[7].m_Text.AsString().right(6), "-09:30");
  }
}

TEST_F(ShemaRecords, ModuleRecordsFillARowAndARepeatedNameIsIgnored) {
  for (TShemaKind l_Kind : g_Kinds) {
    TMemTable& l_Table = TableOf(l_Kind);
    TShemaFieldSet l_Fields = FieldsOf(l_Kind);
    ASSERT_TRUE(Read(l_Kind, RecordLine(4, "Munkaidő")));
    EXPECT_EQ(l_Fields.m_Name.AsString(), "Munkaidő");
    EXPECT_EQ(DayTexts(l_Fields), Week());
    // Reading also fills the begin and end times from each text; for example, slot 6 "09:05-09:55"
    // gives 9:05 and 9:55.
    EXPECT_EQ(DateTimeValueToTime(l_Fields.m_Days[6].m_Begin.AsDateTime()), QTime(9, 5));
    EXPECT_EQ(DateTimeValueToTime(l_Fields.m_Days[6].m_End.AsDateTime()), QTime(9, 55));

    QString l_Other = RecordLine(5, "Munkaidő");
    l_Other.replace("07:00-18:00", "01:00-02:00");
    // A second line with the same name, another index and a different Monday window still returns
    // true. It adds no row, and the first row's Monday text stays, so the repeat is skipped rather
    // than merged.
    EXPECT_TRUE(Read(l_Kind, l_Other));
    EXPECT_EQ(l_Table.RecordCount(), 1);
    EXPECT_EQ(l_Fields.m_Days[0].m_Text.AsString(), g_Week[0]);
    // Only the exact name is the same schema.
    EXPECT_TRUE(Read(l_Kind, RecordLine(6, "munkaidő")));
    EXPECT_EQ(l_Table.RecordCount(), 2);
  }
}

TEST_F(ShemaRecords, MalformedModuleRecordsFailAndLeaveNoRow) {
  struct TCase {
    TShemaKind Kind;
    QString Line;
  };
  // Each bad line differs from a valid RecordLine in one window: the thu window has hour 24, the
  // hol window has minute 60, and the fri window has a one-digit hour.
  QString l_BadHour = RecordLine(1, "X");
  l_BadHour.replace("06:00-22:00", "06:00-24:00");
  QString l_BadMinute = RecordLine(1, "X");
  l_BadMinute.replace("10:00-12:00", "10:60-12:00");
  QString l_Short = RecordLine(1, "X");
  l_Short.replace("07:00-16:00", "7:00-16:00");
  // The cases also cover a line with only two windows, an empty line, and timed-control output
  // parts "2" or "x".
  const TCase l_Cases[] = {
      {skAccess, l_BadHour},
      {skAccess, l_BadMinute},
      {skTimedControl, l_Short},
      {skAccess, "<1><X><07:00-18:00><07:00-18:00>"},
      {skAccess, ""},
      {skTimedControl, RecordLine(1, "X", {"2", "0"})},
      {skTimedControl, RecordLine(1, "X", {"1", "x"})},
  };
  for (const TCase& l_Case : l_Cases) {
    TMemTable& l_Table = TableOf(l_Case.Kind);
    EXPECT_FALSE(Read(l_Case.Kind, l_Case.Line)) << l_Case.Line.toStdString();
    // A failed read leaves no row and the table back in browse state, so a half-filled append must
    // not stay behind.
    EXPECT_EQ(l_Table.RecordCount(), 0) << l_Case.Line.toStdString();
    EXPECT_EQ(l_Table.State(), tsBrowse) << l_Case.Line.toStdString();
  }
  const QByteArray l_Log = m_Log->Finish();
  // Four access lines and three timed-control lines fail in the cases, and each failure is logged
  // once under its reader's name.
  EXPECT_EQ(l_Log.count("AppendShema # Failed"), 4);
  EXPECT_EQ(l_Log.count("AppendGlobalShema # Failed"), 3);
}

TEST_F(ShemaRecords, TimedControlRecordsCarryTheirOutputsWhenTheModuleSendsThem) {
  struct TCase {
    QStringList Extra;
    int Out1, Out2;
  };
  // With no extra parts both outputs stay 0. Two parts set OUT1 and then OUT2, in that order.
  const TCase l_Cases[] = {{{}, 0, 0}, {{"1", "0"}, 1, 0}, {{"0", "1"}, 0, 1}, {{"1", "1"}, 1, 1}};
  int l_Index = 0;
  for (const TCase& l_Case : l_Cases) {
    // Each line gets a new name, T1 to T4. A repeated name would be skipped, and the row would
    // keep the first case's outputs.
    const QString l_Name = QStringLiteral("T%1").arg(++l_Index);
    ASSERT_TRUE(Dm().AppendGlobalShema(RecordLine(l_Index, l_Name, l_Case.Extra)));
    EXPECT_EQ(Dm().GlobalShemas.NAME.AsString(), l_Name);
    EXPECT_EQ(Dm().GlobalShemas.OUT1.AsInteger(), l_Case.Out1) << l_Name.toStdString();
    EXPECT_EQ(Dm().GlobalShemas.OUT2.AsInteger(), l_Case.Out2) << l_Name.toStdString();
  }
}

TEST_F(ShemaRecords, RecordsForTheModule) {
  ASSERT_TRUE(Dm().AppendShema(RecordLine(0, "Iroda")));
  ASSERT_TRUE(Dm().AppendGlobalShema(RecordLine(0, "Kapu", {"1", "0"})));
  const QString l_Windows =
      "<mon=07:00-18:00><tue=07:15-18:00><wed=07:00-18:30><thu=06:00-22:00><fri=07:00-16:00><sat=00:00-00:00>"
      "<sun=09:05-09:55><hol=10:00-12:00>";
  struct TCase {
    TShemaKind Kind;
    TEditState State;
    bool Fast;
    QString Record;
  };
  // Insert builds ADD, with an R added when _Fast is set. Edit builds MOD with a "*" after the
  // name whether or not _Fast is set. Access records start with SCH and timed-control records with
  // TCN, and only the latter end with <o1=..><o2=..>.
  const TCase l_Cases[] = {
      {skAccess, StateInsert, true, "SCH.ADDR:<name=Iroda>" + l_Windows},
      {skAccess, StateInsert, false, "SCH.ADD:<name=Iroda>" + l_Windows},
      {skAccess, StateEdit, true, "SCH.MOD:<name=Iroda>*" + l_Windows},
      {skTimedControl, StateInsert, true, "TCN.ADDR:<name=Kapu>" + l_Windows + "<o1=1><o2=0>"},
      {skTimedControl, StateEdit, false, "TCN.MOD:<name=Kapu>*" + l_Windows + "<o1=1><o2=0>"},
  };
  for (const TCase& l_Case : l_Cases) EXPECT_EQ(RecordOf(l_Case.Kind, l_Case.State, l_Case.Fast), l_Case.Record);
  TRecordRefusal l_Refusal;
  // A delete record carries only the name. A name holding ">" yields an empty record and marks
  // l_Refusal.
  EXPECT_EQ(BuildShemaDeleteRecord(skAccess, "Iroda", &l_Refusal), "SCH.DEL:<name=Iroda>");
  EXPECT_EQ(BuildShemaDeleteRecord(skTimedControl, "Kapu", &l_Refusal), "TCN.DEL:<name=Kapu>");
  EXPECT_TRUE(BuildShemaDeleteRecord(skTimedControl, "Ka>pu", &l_Refusal).isEmpty());
  EXPECT_TRUE(l_Refusal.IsRefused());
}

TEST_F(ShemaRecords, GettingARecordPostsTheRowAndAValueThatWouldEndAGroupRefusesIt) {
  EXPECT_TRUE(Dm().GetShemaRecord(StateInsert, false).isEmpty());  // no row, no record
  EXPECT_TRUE(Dm().GetGlobalShemaRecord(StateInsert, false).isEmpty());
  ASSERT_TRUE(Dm().mdShemas.Append());
  Dm().Shemas.NAME.SetAsString("Reggel");
  Dm().Shemas.MON_BEGIN.SetAsDateTime(TimeOfDayToDateTimeValue(QTime(6, 0)));
  // Only MON_BEGIN is set, so the Monday window keeps the new row's default end of 23:59, giving
  // 06:00-23:59.
  EXPECT_TRUE(Dm().GetShemaRecord(StateInsert, false).startsWith("SCH.ADD:<name=Reggel><mon=06:00-23:59>"));
  // After the record is built the table is back in browse, meaning the row was posted.
  EXPECT_EQ(Dm().mdShemas.State(), tsBrowse);
  EXPECT_FALSE(Dm().LastRecordRefusal().IsRefused());

  ASSERT_TRUE(Dm().mdShemas.Edit());
  Dm().Shemas.NAME.SetAsString("Reg<gel");
  // A "<" in the name empties the record, and the refusal names the NAME field.
  EXPECT_TRUE(Dm().GetShemaRecord(StateEdit, false).isEmpty());
  EXPECT_TRUE(Dm().LastRecordRefusal().IsRefused());
  EXPECT_TRUE(Dm().LastRecordRefusal().m_Field.contains("NAME"));
}

TEST_F(ShemaRecords, AreValidShemasCountsNamesAsWritten) {
  for (const char* l_Name : {"A", "Bee", "Cé"}) ASSERT_TRUE(Dm().AppendShema(RecordLine(0, l_Name)));
  struct TCase {
    QString Names;
    bool Valid;
  };
  // Names is a comma-separated list matched without regard to case, as "a,bEE,cé," shows. A lone
  // name is checked ("Zed" fails), and so is every name followed by a comma. Empty text, an empty
  // name between commas and a lone comma are all invalid.
  const TCase l_Cases[] = {
      {"A,Bee,", true},  {"A,Zed,", false}, {"Zed,A,", false}, {"A,Zed", true},  // without the comma the last name is not checked
      {"A", true},       {"Zed", false},    {"", false},       {"a,bEE,cé,", true},
      {"A,,", false},    {",", false},
  };
  Dm().mdShemas.SetRecNo(2);
  for (const TCase& l_Case : l_Cases) {
    EXPECT_EQ(Dm().AreValidShemas(l_Case.Names), l_Case.Valid) << l_Case.Names.toStdString();
    // Each check must leave the cursor on row 2, the row set before the loop.
    EXPECT_EQ(Dm().mdShemas.RecNo(), 2) << l_Case.Names.toStdString();
  }
}

TEST_F(ShemaRecords, AnImportedSchemaIsWrittenToTheModuleAndKeepsTheProgramsOwnFields) {
  for (TShemaKind l_Kind : g_Kinds) {
    // With _DeleteFirst set, the last two transfer calls must be "empty <prefix>" and then "write
    // <table>", so the module table is emptied before the write.
    ASSERT_TRUE(Import(l_Kind, ImportFields(), ImportValues("Iroda"), true));
    const QString l_Prefix = ShemaRecordPrefix(l_Kind);
    TMemTable& l_Table = TableOf(l_Kind);
    EXPECT_EQ(l_Table.RecordCount(), 1);
    // The file's ID of 99 is not kept; the row gets the table's own number.
    EXPECT_NE(IdOf(l_Kind).AsInteger(), 99);
    // Monday begins at 07:00, taken from MON_TEXT, not the 03:00 given in MON_BEGIN.
    EXPECT_EQ(DateTimeValueToTime(FieldsOf(l_Kind).m_Days[0].m_Begin.AsDateTime()), QTime(7, 0));
    const TSimRecord l_Stored = m_Module.FindRecord(ModuleTable(l_Kind), {{"name", "Iroda"}});
    if (l_Kind == skTimedControl) {
      EXPECT_EQ(Dm().GlobalShemas.OUT1.AsInteger(), 1) << "the file is the only copy of a timed control's outputs";
      EXPECT_EQ(l_Stored.value("o1"), "1");
    }
    EXPECT_EQ(l_Stored.value("sun"), g_Week[6]);
    EXPECT_EQ(m_Transfer->m_Calls.mid(m_Transfer->m_Calls.size() - 2),
              QStringList({"empty " + l_Prefix, "write " + ModuleTable(l_Kind)}));
  }
}

TEST_F(ShemaRecords, RejectedImportLinesLeaveNoRow) {
  struct TCase {
    std::vector<TShemaKind> Kinds;
    QStringList Values;
    bool DeleteFirst;
    bool RefuseEmpty;
    bool Written;
    const char* Logged;
  };
  // Written says whether the failing import reached a write to the module. A bad window, a
  // repeated name, OUT1 of 2 or a refused emptying stop it before any write. Logged is the text
  // expected once in the log for each kind the case runs with, or nullptr when nothing is counted.
  const TCase l_Cases[] = {
      {{skAccess}, ImportValues("Ir|oda"), false, false, false, "Field=NAME Value=Ir|oda"},  // the name rule
      {{skTimedControl}, ImportValues("Ir<oda"), false, false, true, nullptr},  // no name rule; the record is refused
      {{skAccess, skTimedControl}, ImportValues("Kert", "07:00-25:00"), false, false, false, "Invalid window: 07:00-25:00"},
      {{skAccess, skTimedControl}, ImportValues("Iroda"), false, false, false, "Not unique key=Megnevezés"},
      {{skTimedControl}, ImportValues("Kert").replaceInStrings(QRegularExpression("^1$"), "2"), false, false, false,
       "Field=OUT1 Value=2"},  // an output is 0 or 1
      {{skAccess, skTimedControl}, ImportValues(""), false, false, true, nullptr},  // the module refuses an empty name
      {{skAccess, skTimedControl}, ImportValues("Kert"), true, true, false, nullptr},
  };
  QMap<QByteArray, int> l_Expected;
  for (const TCase& l_Case : l_Cases) {
    for (TShemaKind l_Kind : l_Case.Kinds) {
      const std::string l_Name = l_Case.Values[1].toStdString();
      // Each run first imports a valid "Iroda". This gives the repeated-name case something to
      // clash with and lets every case show that the earlier row survives.
      ASSERT_TRUE(Import(l_Kind, ImportFields(), ImportValues("Iroda"), false)) << l_Name;
      // Calls are cleared after the valid import, so only the failing import's calls are checked.
      m_Transfer->m_Calls.clear();
      m_Transfer->m_RefuseEmpty = l_Case.RefuseEmpty;
      EXPECT_FALSE(Import(l_Kind, ImportFields(), l_Case.Values, l_Case.DeleteFirst)) << l_Name;
      EXPECT_EQ(m_Transfer->m_Calls.contains("write " + ModuleTable(l_Kind)), l_Case.Written) << l_Name;
      EXPECT_EQ(TableOf(l_Kind).State(), tsBrowse) << l_Name;
      // Rows that were never written are gone again; the schema imported before stays.
      if (!l_Case.Written) {
        EXPECT_EQ(TableOf(l_Kind).RecordCount(), 1) << l_Name;
        EXPECT_EQ(FieldsOf(l_Kind).m_Name.AsString(), "Iroda") << l_Name;
      }
      // The simulated module still holds only the valid record, whether or not the failing one was
      // written.
      EXPECT_EQ(m_Module.RecordCount(ModuleTable(l_Kind)), 1) << l_Name;
      // Expectations add up per kind. For example, the bad-window case runs for both kinds and
      // expects its message twice.
      if (l_Case.Logged) ++l_Expected[l_Case.Logged];
      m_Transfer->m_RefuseEmpty = false;
      // The table, the module table and the refusal flag are all reset, so the next case starts
      // from empty.
      TableOf(l_Kind).EmptyTable();
      ASSERT_TRUE(m_Transfer->Send(ShemaRecordPrefix(l_Kind) + ".RESET"));
    }
  }
  const QByteArray l_Log = m_Log->Finish();
  for (auto l_It = l_Expected.cbegin(); l_It != l_Expected.cend(); ++l_It)
    EXPECT_EQ(l_Log.count(l_It.key()), l_It.value()) << l_It.key().constData();
}

TEST_F(ShemaRecords, ARepeatedImportedNameIsShownToTheUser) {
  ASSERT_TRUE(Dm().AppendShema(ImportFields(), ImportValues("Iroda"), false));
  // The first import's messages are cleared, so only the refusal's message is counted.
  m_Ui.Clear();
  EXPECT_FALSE(Dm().AppendShema(ImportFields(), ImportValues("Iroda"), false));
  const auto l_Messages = m_Ui.Messages();
  ASSERT_EQ(l_Messages.size(), 1u);
  EXPECT_EQ(l_Messages[0].Type, mtError);
  // The shown text is the pnlNotUniqueKey entry with its %s filled by "Megnevezés".
  EXPECT_EQ(l_Messages[0].Text, TextBuffer().Text("pnlNotUniqueKey").replace("%s", "Megnevezés"));
  EXPECT_EQ(Dm().mdShemas.RecordCount(), 1);
}

TEST_F(ShemaRecords, RoundTripThroughTheModule) {
  for (TShemaKind l_Kind : g_Kinds) {
    TMemTable& l_Table = TableOf(l_Kind);
    TShemaFieldSet l_Fields = FieldsOf(l_Kind);
    ASSERT_TRUE(l_Table.Append());
    l_Fields.m_Name.SetAsString("Hétvége");
    l_Fields.m_Days[5].m_Begin.SetAsDateTime(TimeOfDayToDateTimeValue(QTime(8, 30)));
    l_Fields.m_Days[5].m_End.SetAsDateTime(TimeOfDayToDateTimeValue(QTime(12, 0)));
    // Only OUT2 is set on the timed row, so the read-back can tell the two outputs apart.
    if (l_Kind == skTimedControl) l_Fields.m_Out2.SetAsInteger(1);
    ASSERT_TRUE(m_Transfer->Send(RecordOf(l_Kind, StateInsert, true)));
    // These texts are taken after building the record, which posts the row. They are what the
    // module line must give back.
    const QStringList l_Written = DayTexts(l_Fields);

    // Emptying the table makes the read rebuild the row from the module's stored line alone.
    l_Table.EmptyTable();
    const QStringList l_Lines = m_Module.RecordLines(ModuleTable(l_Kind));
    ASSERT_EQ(l_Lines.size(), 1);
    ASSERT_TRUE(Read(l_Kind, l_Lines[0]));
    EXPECT_EQ(l_Fields.m_Name.AsString(), "Hétvége");
    EXPECT_EQ(DayTexts(l_Fields), l_Written);
    EXPECT_EQ(l_Fields.m_Days[5].m_Text.AsString(), "08:30-12:00");
    if (l_Kind == skTimedControl) {
      EXPECT_EQ(l_Fields.m_Out2.AsInteger(), 1);
    }

    // A changed window goes back; the outputs read with the record go back unchanged.
    ASSERT_TRUE(l_Table.Edit());
    // Only Monday's end changes, so the stored sat window must still be the one read back.
    l_Fields.m_Days[0].m_End.SetAsDateTime(TimeOfDayToDateTimeValue(QTime(17, 45)));
    ASSERT_TRUE(m_Transfer->Send(RecordOf(l_Kind, StateEdit, false)));
    const TSimRecord l_Stored = m_Module.FindRecord(ModuleTable(l_Kind), {{"name", "Hétvége"}});
    EXPECT_EQ(l_Stored.value("mon").right(6), "-17:45");
    EXPECT_EQ(l_Stored.value("sat"), "08:30-12:00");
    if (l_Kind == skTimedControl) {
      EXPECT_EQ(l_Stored.value("o1"), "0");
      EXPECT_EQ(l_Stored.value("o2"), "1");
    }
  }
}

TEST_F(ShemaRecords, OutputsSetInTheModuleSurviveAReadAndAWriteBack) {
  // The record is put straight into the module with both outputs on, so the program never set them
  // itself.
  ASSERT_TRUE(m_Transfer->Send("TCN.ADD:<name=Reggel><mon=06:30-08:00><o1=1><o2=1>"));
  const QStringList l_Lines = m_Module.RecordLines("FSCH");
  ASSERT_EQ(l_Lines.size(), 1);
  ASSERT_TRUE(Dm().AppendGlobalShema(l_Lines[0]));
  ASSERT_TRUE(Dm().mdGlobalShemas.Edit());
  // Only Tuesday's begin changes. The edit record must still carry o1, o2 and the Monday window as
  // they were read.
  Dm().GlobalShemas.TUE_BEGIN.SetAsDateTime(TimeOfDayToDateTimeValue(QTime(5, 0)));
  ASSERT_TRUE(m_Transfer->Send(Dm().GetGlobalShemaRecord(StateEdit, false)));
  const TSimRecord l_Stored = m_Module.FindRecord("FSCH", {{"name", "Reggel"}});
  EXPECT_EQ(l_Stored.value("o1"), "1");
  EXPECT_EQ(l_Stored.value("o2"), "1");
  EXPECT_EQ(l_Stored.value("mon"), "06:30-08:00");
  EXPECT_EQ(l_Stored.value("tue").left(6), "05:00-");
}
