/*
 * Tests the holiday handling of the main data model: reading and formatting holiday dates, the id
 * sequence, the store's change notifications, and how toggling, deleting and actualizing move
 * entries between the locally added, in-module and marked-for-deletion states. The Holidays
 * fixture builds the model through the Settings fixture and captures its log. Its helpers drive
 * the model the way the calendar does: Toggle picks create or delete from IsFreeDay, and
 * OperationAt selects an entry with SetActualEvent before it asks for the pending operation. The
 * last test runs the whole cycle against a simulated module and compares the dates the module
 * holds with the store's.
 */
#include <gtest/gtest.h>

#include <limits>

#include "SettingsFixture.h"
#include "model/DateTimeValue.h"
#include "model/HolidayStore.h"
#include "model/records/HolidayRecord.h"
#include "module-sim/ModuleSim.h"

namespace {

// Fixture whose tests rely on the holiday store starting empty and the id counter starting at
// zero.
class Holidays : public Settings {
protected:
  // The scoped logger exists before Create() runs, so what the model logs from then on is
  // collected; UnreadableDatesAreReportedAndAddNothing counts failure lines in what Finish()
  // returns.
  void SetUp() override {
    Settings::SetUp();
    m_Log = std::make_unique<TScopedLogger>();
    Create();
    m_Log->Logger().SetParameters(false, false, true, false, false);  // errors only
  }
  // The logger is released only after the base fixture's teardown, so anything logged during that
  // teardown still reaches it.
  void TearDown() override {
    Settings::TearDown();
    m_Log.reset();
  }

  TdmMain& Dm() { return *m_Model; }
  const THolidayStore& Store() { return m_Model->Holidays(); }
  // What a double-click on a calendar day does.
  void Toggle(const QDate& _Date) {
    // IsFreeDay is true both for a day with no entry and for one marked for deletion. A second
    // toggle on a marked day therefore calls CreateHoliday, which takes the mark back instead of
    // adding an entry.
    int l_Event = -1;
    if (Dm().IsFreeDay(_Date, &l_Event)) Dm().CreateHoliday(_Date, false);
    else Dm().DeleteHoliday(_Date);
  }
  int IndexOf(const QDate& _Date) {
    for (int i = 0; i < Store().Count(); ++i)
      if (Store().Entry(i).m_Date == _Date) return i;
    return -1;
  }
  // The operation belongs to the model's current event, so the index is set first; an index
  // outside the store gives hoNone.
  THolidayOperation OperationAt(int _Index) {
    Dm().SetActualEvent(_Index);
    return Dm().GetHolidayOperation();
  }

  std::unique_ptr<TScopedLogger> m_Log;
};

const QDate g_Christmas(2026, 12, 24);
const QDate g_NewYear(2027, 1, 1);

// Counts HolidaysChanged calls so a test can tell which store operations notify listeners.
class TCountingListener : public THolidayStoreListener {
public:
  void HolidaysChanged() override { ++m_Count; }
  int m_Count = 0;
};

}  // namespace

// NextHolidayId returns last+1 while that stays below the int maximum. From max-1 or max, and from
// a negative id, it starts again at 1. For example, max-2 gives max-1, but max-1 gives 1.
TEST(HolidayIds, CountUpAndStartAgainAfterTheLargestButOne) {
  constexpr int c_Max = std::numeric_limits<int>::max();
  const std::pair<int, int> l_Cases[] = {{0, 1}, {1, 2}, {c_Max - 2, c_Max - 1}, {c_Max - 1, 1}, {c_Max, 1}, {-5, 1}};
  for (const auto& [l_Last, l_Next] : l_Cases) EXPECT_EQ(NextHolidayId(l_Last), l_Next) << l_Last;
}

// Accepted forms: a module record whose second bracketed field is a dotted year.month.day date,
// with or without a trailing dot, and a bare imported line whose text after a comma is ignored.
// Refused forms: impossible dates, empty fields, a time part, two-digit years, dashes and signed
// numbers. Each refusal must fill the error text.
TEST(HolidayDates, ReadFromModuleRecordsAndImportedLines) {
  struct TCase {
    QString Text;
    QDate Date;  // invalid: refused
  };
  const TCase l_Cases[] = {
      {"<4><2026.12.24>", g_Christmas},
      {"<4><2026.12.24.>", g_Christmas},
      {"2026.12.24", g_Christmas},
      {"2026.12.24,extra", g_Christmas},
      {"2027.1.1", g_NewYear},
      {"<4><2026.13.01>", {}},
      {"<4><2026.02.30>", {}},
      {"<4><>", {}},
      {"<4><2026.12.24 10:00>", {}},
      {"<4><26.12.24>", {}},
      {"<4><2026-12-24>", {}},
      {"<4><2026.12.+4>", {}},
      {"", {}},
      {"<4>", {}},
  };
  for (const TCase& l_Case : l_Cases) {
    QDate l_Date;
    QString l_Error;
    EXPECT_EQ(ReadHolidayRecord(l_Case.Text, &l_Date, &l_Error), l_Case.Date.isValid()) << l_Case.Text.toStdString();
    if (l_Case.Date.isValid()) EXPECT_EQ(l_Date, l_Case.Date) << l_Case.Text.toStdString();
    else EXPECT_FALSE(l_Error.isEmpty()) << l_Case.Text.toStdString();
  }
}

// DatePartOfPattern drops the time part, and FormatDateByPattern writes the date with the given
// separator in place of slashes while dots stay. 'DD/MM/YYYY' with '-' gives '10-05-2016'.
// Lowercase letters act like uppercase, and D/M/YY drops leading zeros and shortens the year.
TEST(HolidayDates, ReportDatesFollowTheDatePartOfTheFormat) {
  const QDate l_Date(2016, 5, 10);
  struct TCase {
    QString Format;
    QString Text;
  };
  const TCase l_Cases[] = {
      {"YYYY.MM.DD. hh:mm:ss", "2016.05.10."},
      {"DD/MM/YYYY hh:mm:ss", "10-05-2016"},
      {"yyyy.mm.dd", "2016.05.10"},
      {"D/M/YY", "10-5-16"},
  };
  for (const TCase& l_Case : l_Cases)
    EXPECT_EQ(FormatDateByPattern(l_Date, DatePartOfPattern(l_Case.Format), QLatin1Char('-')), l_Case.Text)
        << l_Case.Format.toStdString();
}

// Only real changes notify: the add, the first label change, the state change and removing index
// 0, which makes 4.
TEST(HolidayStoreListeners, HearEveryChangeAndNothingElse) {
  THolidayStore l_Store;
  TCountingListener l_Listener;
  l_Store.AddListener(&l_Listener);
  THolidayEntry l_Entry;
  l_Entry.m_Date = g_Christmas;
  l_Store.Add(l_Entry);
  l_Store.SetLabel(0, hlMarkedForDeletion);
  l_Store.SetLabel(0, hlMarkedForDeletion);  // no change
  l_Store.SetState(0, hsInModule);
  l_Store.Remove(5);  // no such entry
  l_Store.Remove(0);
  l_Store.Clear();  // already empty
  EXPECT_EQ(l_Listener.m_Count, 4);
  l_Store.RemoveListener(&l_Listener);
  l_Store.Add(l_Entry);
  EXPECT_EQ(l_Listener.m_Count, 4);
}

// GetNewHolidayId advances the same counter CreateHoliday draws from, so after two direct calls
// the first entry gets id 3.
TEST_F(Holidays, IdentifiersCountFromOne) {
  EXPECT_EQ(Dm().GetNewHolidayId(), 1);
  EXPECT_EQ(Dm().GetNewHolidayId(), 2);
  ASSERT_TRUE(Dm().CreateHoliday(g_Christmas, true));
  EXPECT_EQ(Store().Entry(0).m_Id, 3);
}

// A record read from the module becomes an enabled all-day in-module entry with nothing to send.
// One toggle keeps the entry but marks it, so the day counts as free and IsFreeDay reports index
// 0. A second toggle clears the mark and keeps the id.
TEST_F(Holidays, TogglingADayTheModuleHasMarksItAndTakesTheMarkBack) {
  ASSERT_TRUE(Dm().CreateHoliday("<7><2026.12.24>", true));
  const THolidayEntry l_Read = Store().Entry(0);
  EXPECT_EQ(l_Read.m_State, hsInModule);
  EXPECT_TRUE(l_Read.m_AllDay);
  EXPECT_TRUE(l_Read.m_Enabled);
  EXPECT_EQ(OperationAt(0), hoNone);

  Toggle(g_Christmas);
  ASSERT_EQ(Store().Count(), 1);
  EXPECT_EQ(Store().Entry(0).m_Label, hlMarkedForDeletion);
  EXPECT_EQ(OperationAt(0), hoDelete);
  int l_Event = -1;
  EXPECT_TRUE(Dm().IsFreeDay(g_Christmas, &l_Event));
  EXPECT_EQ(l_Event, 0);

  Toggle(g_Christmas);
  ASSERT_EQ(Store().Count(), 1);
  EXPECT_EQ(Store().Entry(0).m_Label, hlNormal);
  EXPECT_EQ(Store().Entry(0).m_Id, l_Read.m_Id);
  EXPECT_FALSE(Dm().IsFreeDay(g_Christmas, &l_Event));
  EXPECT_EQ(OperationAt(0), hoNone);
}

// A day added from the calendar is hsAddedLocally with hoAdd pending. Toggling it again removes it
// outright, IsFreeDay then sets the event index to -1, and a further delete has nothing to remove.
TEST_F(Holidays, TogglingALocallyAddedDayRemovesIt) {
  Toggle(g_NewYear);
  ASSERT_EQ(Store().Count(), 1);
  EXPECT_EQ(Store().Entry(0).m_State, hsAddedLocally);
  EXPECT_EQ(OperationAt(0), hoAdd);
  Toggle(g_NewYear);
  EXPECT_TRUE(Store().IsEmpty());
  int l_Event = 5;
  EXPECT_TRUE(Dm().IsFreeDay(g_NewYear, &l_Event));
  EXPECT_EQ(l_Event, -1);
  EXPECT_FALSE(Dm().DeleteHoliday(g_NewYear));
}

// A second create for a stored date still succeeds but keeps the single entry and its module
// state.
TEST_F(Holidays, ADayAlreadyAHolidayIsNotAddedTwice) {
  ASSERT_TRUE(Dm().CreateHoliday(g_Christmas, true));
  ASSERT_TRUE(Dm().CreateHoliday("2026.12.24", false));
  ASSERT_EQ(Store().Count(), 1);
  EXPECT_EQ(Store().Entry(0).m_State, hsInModule);
}

// The three unreadable texts each log a CreateHoliday failure; the invalid QDate is refused
// without adding to that count.
TEST_F(Holidays, UnreadableDatesAreReportedAndAddNothing) {
  for (const char* l_Text : {"<1><2026.02.30>", "<1><x>", ""}) EXPECT_FALSE(Dm().CreateHoliday(QString(l_Text), true)) << l_Text;
  EXPECT_FALSE(Dm().CreateHoliday(QDate(), false));
  EXPECT_TRUE(Store().IsEmpty());
  EXPECT_EQ(m_Log->Finish().count("CreateHoliday # Failed"), 3);
}

// With one entry, indices -1, 1 and 100 give hoNone and empty records; only index 0 builds the add
// and delete records.
TEST_F(Holidays, OperationsOutsideTheStoreDoNothing) {
  ASSERT_TRUE(Dm().CreateHoliday(g_Christmas, false));
  for (int l_Index : {-1, 1, 100}) {
    EXPECT_EQ(OperationAt(l_Index), hoNone) << l_Index;
    EXPECT_TRUE(Dm().GetHolidayRecord().isEmpty()) << l_Index;
    EXPECT_TRUE(Dm().GetHolidayDeleteRecord().isEmpty()) << l_Index;
  }
  Dm().SetActualEvent(0);
  EXPECT_EQ(Dm().GetHolidayRecord(), "THL.ADD:<date=2026.12.24>");
  EXPECT_EQ(Dm().GetHolidayDeleteRecord(), "THL.DEL:<date=2026.12.24>");
}

// ActualizeHolidays drops the marked entries and turns the locally added one into an in-module
// entry with no label, keeping the order.
TEST_F(Holidays, ActualizingSettlesAddedAndMarkedEntries) {
  const QDate l_Kept(2026, 5, 1), l_Marked(2026, 8, 20), l_Added(2026, 10, 23), l_MarkedToo(2026, 11, 1);
  for (const QDate& l_Date : {l_Kept, l_Marked, l_MarkedToo}) ASSERT_TRUE(Dm().CreateHoliday(l_Date, true));
  ASSERT_TRUE(Dm().CreateHoliday(l_Added, false));
  ASSERT_TRUE(Dm().DeleteHoliday(l_Marked));
  ASSERT_TRUE(Dm().DeleteHoliday(l_MarkedToo));
  Dm().ActualizeHolidays();
  ASSERT_EQ(Store().Count(), 2);
  EXPECT_EQ(Store().Entry(0).m_Date, l_Kept);
  EXPECT_EQ(Store().Entry(1).m_Date, l_Added);
  for (int i = 0; i < Store().Count(); ++i) {
    EXPECT_EQ(Store().Entry(i).m_State, hsInModule);
    EXPECT_EQ(Store().Entry(i).m_Label, hlNormal);
    EXPECT_EQ(OperationAt(i), hoNone);
  }
}

// The expected slash-format text uses the system date separator, because the report writes that in
// place of the pattern's slashes.
TEST_F(Holidays, TheReportListsEveryEntryInTheDateFormat) {
  struct TCase {
    QString Format;
    QString First;
  };
  const QString l_Separator(SystemDateSeparator());
  const TCase l_Cases[] = {{"YYYY.MM.DD. hh:mm:ss", "2016.05.10."},
                           {"DD/MM/YYYY hh:mm:ss", "10" + l_Separator + "05" + l_Separator + "2016"}};
  ASSERT_TRUE(Dm().CreateHoliday(QDate(2016, 5, 10), true));
  ASSERT_TRUE(Dm().CreateHoliday(QDate(2016, 12, 24), true));
  ASSERT_TRUE(Dm().DeleteHoliday(QDate(2016, 12, 24)));  // marked days are listed too
  for (const TCase& l_Case : l_Cases) {
    // Edit is called only when the settings are not already being edited.
    if (!Dm().mdDeviceSettings.IsEditing()) {
      ASSERT_TRUE(Dm().mdDeviceSettings.Edit());
    }
    ASSERT_TRUE(Dm().DeviceSettings.DATE_FORMAT.SetAsString(l_Case.Format));
    Dm().PrepareHolidayReport();
    ASSERT_EQ(Dm().mdPrintHolidays.RecordCount(), 2);
    Dm().mdPrintHolidays.First();
    EXPECT_EQ(Dm().PrintHolidays.DATE.AsString(), l_Case.First);
  }
  // A report of no holidays shows none, not the last report's.
  Dm().ClearHolidays();
  Dm().PrepareHolidayReport();
  EXPECT_TRUE(Dm().mdPrintHolidays.IsEmpty());
}

// ResetDatasets(true) clears the holiday store as well.
TEST_F(Holidays, AResetEmptiesTheStore) {
  ASSERT_TRUE(Dm().CreateHoliday(g_Christmas, true));
  Dm().ResetDatasets(true);
  EXPECT_TRUE(Store().IsEmpty());
}

// Two dates are stored in the simulated module and read back as in-module entries. Then one is
// toggled for deletion and a new one is toggled in. Only entries with a pending operation are
// sent, so exactly 2 records go out, and after actualizing the module and the store must hold the
// same dates.
TEST_F(Holidays, RoundTripThroughTheModule) {
  TModuleSim l_Module;
  const auto l_Send = [&](const QString& _Record) {
    // The module has accepted a record only when its answer ends with an OK line.
    return l_Module.Execute(QStringLiteral("VN => ") + _Record).endsWith("\r\nOK\r\n");
  };
  const QDate l_Staying(2026, 3, 15), l_Leaving(2026, 8, 20), l_Coming(2026, 10, 23);
  for (const QDate& l_Date : {l_Staying, l_Leaving}) ASSERT_TRUE(l_Send(BuildHolidayAddRecord(l_Date)));
  for (const QString& l_Line : l_Module.RecordLines("HOL")) ASSERT_TRUE(Dm().CreateHoliday(l_Line, true));
  ASSERT_EQ(Store().Count(), 2);

  Toggle(l_Leaving);
  Toggle(l_Coming);
  int l_Sent = 0;
  for (int i = 0; i < Store().Count(); ++i) {
    Dm().SetActualEvent(i);
    const THolidayOperation l_Operation = Dm().GetHolidayOperation();
    if (l_Operation == hoNone) continue;
    ASSERT_TRUE(l_Send(l_Operation == hoAdd ? Dm().GetHolidayRecord() : Dm().GetHolidayDeleteRecord()));
    ++l_Sent;
  }
  EXPECT_EQ(l_Sent, 2);
  Dm().ActualizeHolidays();

  QStringList l_ModuleDates;
  for (const QString& l_Line : l_Module.RecordLines("HOL")) {
    QDate l_Date;
    ASSERT_TRUE(ReadHolidayRecord(l_Line, &l_Date, nullptr));
    l_ModuleDates << HolidayDateText(l_Date);
  }
  QStringList l_StoreDates;
  for (int i = 0; i < Store().Count(); ++i) l_StoreDates << HolidayDateText(Store().Entry(i).m_Date);
  l_ModuleDates.sort();
  l_StoreDates.sort();
  EXPECT_EQ(l_StoreDates, QStringList({"2026.03.15", "2026.10.23"}));
  EXPECT_EQ(l_ModuleDates, l_StoreDates);
}
