// The holidays page: the multi-month calendar over the data module's holiday store.
#include <QImage>

#include "MainWindowFixture.h"
#include "ui/HolidayCalendar.h"
#include "ui/HolidaysPage.h"

namespace {

class THolidaysPageTest : public TMainWindowTest {
protected:
  // Starts the main window, fetches the holidays page controller and its calendar, and makes the
  // page current before setting the first month. The event pass lets the layout settle before
  // MonthCount is read. At least two months must be on view, because the tests use February days
  // such as 2025-02-03.
  void SetUp() override {
    TMainWindowTest::SetUp();
    Start();
    m_Page = static_cast<THolidaysPage*>(m_Main->PageController(mpHolidays));
    m_Calendar = m_Page->Calendar();
    m_Main->Pages()->setCurrentIndex(mpHolidays);
    m_Calendar->SetFirstMonth(m_First);
    QApplication::processEvents();
    ASSERT_GE(m_Calendar->MonthCount(), 2);
  }

  THolidayStore& Store() { return m_DataModule->Holidays(); }

  // The store's entry on _Day; null when none.
  const THolidayEntry* EntryOn(const QDate& _Day) {
    for (int l_Index = 0; l_Index < Store().Count(); ++l_Index)
      if (Store().Entry(l_Index).m_Date == _Day) return &Store().Entry(l_Index);
    return nullptr;
  }

  // Left button with no modifiers; _At is in the calendar's own coordinates, as DayRect returns
  // them.
  void DoubleClickOn(const QPoint& _At) { QTest::mouseDClick(m_Calendar, Qt::LeftButton, {}, _At); }

  // An Edit/Post round on the device settings record. The string is stored exactly as given, so
  // the tests can feed empty, unknown or upper-case values.
  void SetFirstWeekday(const QString& _Value) {
    ASSERT_TRUE(m_DataModule->mdDeviceSettings.Edit());
    m_DataModule->DeviceSettings.FIRST_WEEKDAY.SetAsString(_Value);
    ASSERT_TRUE(m_DataModule->mdDeviceSettings.Post());
  }

  // Switches to the connection page and back, so the holidays page is newly entered each time
  // instead of being set to the index it already has, which SetUp gave it.
  void EnterPage() {
    m_Main->Pages()->setCurrentIndex(mpConnection);
    m_Main->Pages()->setCurrentIndex(mpHolidays);
  }

  // A month that starts on a Wednesday, so its first week row has leading empty cells.
  const QDate m_First{2025, 1, 1};
  THolidaysPage* m_Page = nullptr;
  THolidayCalendar* m_Calendar = nullptr;
};

// Covers three kinds of holiday: a local one (false), one from the module (true), and one from the
// module that is then deleted. The free day expects an invalid QColor and the calendar's Base
// colour on screen.
TEST_F(THolidaysPageTest, DaysArePaintedInTheColourOfTheirFirstHoliday) {
  const QDate l_Local(2025, 1, 6), l_FromModule(2025, 1, 14), l_Marked(2025, 2, 3), l_Free(2025, 1, 20);
  m_DataModule->CreateHoliday(l_Local, false);
  m_DataModule->CreateHoliday(l_FromModule, true);
  m_DataModule->CreateHoliday(l_Marked, true);
  // Deleting a day that came from the module returns true, yet the day is still expected in
  // silver. The entry therefore stays, marked, instead of going away.
  ASSERT_TRUE(m_DataModule->DeleteHoliday(l_Marked));
  const QColor l_Holiday(255, 179, 179), l_Silver(192, 192, 192);
  const std::pair<QDate, QColor> l_Cases[] = {
      {l_Local, l_Holiday}, {l_FromModule, l_Holiday}, {l_Marked, l_Silver}, {l_Free, QColor()}};
  // Holiday colours are compared with fixed RGB values in both themes, so they must not change
  // with the theme. The free day is compared with the palette of whichever theme is applied.
  for (const char* l_Theme : {TTheme::DefaultTheme, TTheme::DarkTheme}) {
    TTheme::Apply(QString::fromLatin1(l_Theme));
    QApplication::processEvents();
    const QImage l_Picture = m_Calendar->grab().toImage();
    // grab() yields device pixels, so logical cell points are scaled: at ratio 2 a cell whose top
    // left is (40,60) is sampled at (86,126).
    const qreal l_Scale = l_Picture.devicePixelRatio();
    for (const auto& [l_Day, l_Colour] : l_Cases) {
      // The colour the calendar reports is checked beside the painted pixel, so a matching paint
      // with a wrong lookup still fails.
      EXPECT_EQ(m_Calendar->GetHolidayColor(l_Day), l_Colour) << qPrintable(l_Day.toString(Qt::ISODate));
      const QRect l_Cell = m_Calendar->DayRect(l_Day);
      ASSERT_FALSE(l_Cell.isEmpty());
      // Inside the cell, clear of its number and of the chosen-day frame.
      const QPoint l_Corner = (l_Cell.topLeft() + QPoint(3, 3)) * l_Scale;
      const QColor l_Painted = l_Picture.pixelColor(l_Corner);
      if (l_Colour.isValid()) EXPECT_EQ(l_Painted, l_Colour) << l_Theme << ' ' << qPrintable(l_Day.toString(Qt::ISODate));
      else EXPECT_EQ(l_Painted, m_Calendar->palette().color(QPalette::Base)) << l_Theme;
    }
  }
}

// The steps run in order and each depends on the one before. Step two removes the entry step one
// created, and the last step undoes the mark made by step four.
TEST_F(THolidaysPageTest, DoubleClickTogglesADayEachWay) {
  const QDate l_Free(2025, 1, 8), l_FromModule(2025, 1, 9), l_Local(2025, 1, 10);
  m_DataModule->CreateHoliday(l_FromModule, true);
  m_DataModule->CreateHoliday(l_Local, false);
  // State and Label are checked only when Present is true; absent days skip them.
  struct TStep {
    QDate Day;
    bool Present;  // an entry on the day afterwards
    THolidayState State;
    THolidayLabel Label;
  };
  const TStep l_Steps[] = {
      {l_Free, true, hsAddedLocally, hlNormal},         // free → new local holiday
      {l_Free, false, hsAddedLocally, hlNormal},        // local → deleted
      {l_Local, false, hsAddedLocally, hlNormal},       // local → deleted
      {l_FromModule, true, hsInModule, hlMarkedForDeletion},  // module → marked
      {l_FromModule, true, hsInModule, hlNormal},       // marked → holiday again
  };
  for (const TStep& l_Step : l_Steps) {
    DoubleClickOn(m_Calendar->DayRect(l_Step.Day).center());
    const THolidayEntry* l_Entry = EntryOn(l_Step.Day);
    ASSERT_EQ(l_Entry != nullptr, l_Step.Present) << qPrintable(l_Step.Day.toString(Qt::ISODate));
    if (l_Entry == nullptr) continue;
    EXPECT_EQ(l_Entry->m_State, l_Step.State);
    EXPECT_EQ(l_Entry->m_Label, l_Step.Label);
  }
  // Of the three days only the module's entry remains: the free and local days ended deleted, and
  // the module day went back to normal.
  EXPECT_EQ(Store().Count(), 1);  // no duplicate for the day taken back
}

// The points are derived from the cell size, so they land outside the day cells at any scale. The
// ASSERT on DayAt checks each point's premise before clicking, so a point that hit a day would
// fail instead of passing by accident.
TEST_F(THolidaysPageTest, DoubleClickOutsideTheDayCellsDoesNothing) {
  const QRect l_FirstDay = m_Calendar->DayRect(m_First);
  const QRect l_LastDay = m_Calendar->DayRect(QDate(2025, 1, 31));
  const QPoint l_Points[] = {
      l_FirstDay.center() - QPoint(2 * l_FirstDay.width(), 0),   // an empty cell before the 1st
      l_LastDay.center() + QPoint(2 * l_LastDay.width(), 0),     // an empty cell after the 31st
      l_FirstDay.center() - QPoint(0, l_FirstDay.height()),      // the week-day names
      l_FirstDay.center() - QPoint(0, 2 * l_FirstDay.height() + 2),  // the month's name
      QPoint(1, m_Calendar->height() - 2),                        // the margin
  };
  for (const QPoint& l_At : l_Points) {
    ASSERT_FALSE(m_Calendar->DayAt(l_At).isValid()) << l_At.x() << ',' << l_At.y();
    DoubleClickOn(l_At);
    EXPECT_EQ(Store().Count(), 0);
    // An off-cell double click must not scroll the calendar either.
    EXPECT_EQ(m_Calendar->FirstMonth(), m_First);
  }
}

// The 15th plus Right gives the 16th, and Down, one week row, gives the 23rd. Space adds an entry
// and Return removes it again. Each PageDown keeps day 23 and moves a month, so with three months
// on view (January to March) three presses reach April 23, the first month past the view.
TEST_F(THolidaysPageTest, KeysMoveTheChosenDayAndToggleIt) {
  EXPECT_TRUE(m_Calendar->toolTip().contains(QStringLiteral("Enter")));
  m_Calendar->SetSelectedDate(QDate(2025, 1, 15));
  QTest::keyClick(m_Calendar, Qt::Key_Right);
  QTest::keyClick(m_Calendar, Qt::Key_Down);
  EXPECT_EQ(m_Calendar->SelectedDate(), QDate(2025, 1, 23));
  QTest::keyClick(m_Calendar, Qt::Key_Space);
  ASSERT_NE(EntryOn(QDate(2025, 1, 23)), nullptr);
  QTest::keyClick(m_Calendar, Qt::Key_Return);
  EXPECT_EQ(EntryOn(QDate(2025, 1, 23)), nullptr);
  // Moving past the last month on view brings the chosen day's month into view.
  const QDate l_Beyond = m_First.addMonths(m_Calendar->MonthCount());
  for (int l_Step = 0; l_Step < m_Calendar->MonthCount(); ++l_Step) QTest::keyClick(m_Calendar, Qt::Key_PageDown);
  EXPECT_EQ(m_Calendar->SelectedDate(), QDate(l_Beyond.year(), l_Beyond.month(), 23));
  // A non-empty cell shows that the view followed the chosen day.
  EXPECT_FALSE(m_Calendar->DayRect(m_Calendar->SelectedDate()).isEmpty());
}

TEST_F(THolidaysPageTest, EnteringThePageFocusesTheCalendarAndAppliesTheFirstWeekday) {
  struct TCase {
    const char* Setting;
    Qt::DayOfWeek First;
  };
  // Values other than "mon" and "sun" leave the week as it was.
  const TCase l_Cases[] = {{"sun", Qt::Sunday}, {"", Qt::Sunday}, {"mon", Qt::Monday}, {"tue", Qt::Monday},
                           {"sun", Qt::Sunday}, {"MON", Qt::Sunday}};
  // The cases run in sequence, so each value that is left alone keeps the previous result. The
  // empty string after "sun" stays Sunday, "tue" after "mon" stays Monday, and "MON" after "sun"
  // stays Sunday, so the match is case-sensitive.
  for (const TCase& l_Case : l_Cases) {
    SetFirstWeekday(QString::fromLatin1(l_Case.Setting));
    EnterPage();
    EXPECT_EQ(m_Calendar->FirstDayOfWeek(), l_Case.First) << l_Case.Setting;
    // The first day of the week stands leftmost among any seven days in a row.
    QDate l_Leftmost;
    // The 13th to the 19th of January 2025 run Monday to Sunday. With Sunday first, the 19th opens
    // the next row and so has the smallest x.
    for (QDate l_Day(2025, 1, 13); l_Day < QDate(2025, 1, 20); l_Day = l_Day.addDays(1))
      if (!l_Leftmost.isValid() || m_Calendar->DayRect(l_Day).left() < m_Calendar->DayRect(l_Leftmost).left())
        l_Leftmost = l_Day;
    EXPECT_EQ(l_Leftmost.dayOfWeek(), l_Case.First) << l_Case.Setting;
  }
  // Focus can arrive after the page switch returns, so it is retried until it holds.
  QTRY_VERIFY(m_Calendar->hasFocus());
}

// The current month count is taken at the fixture's size before the window is shrunk to its
// minimum. The resize is waited for, since the window system applies it asynchronously.
TEST_F(THolidaysPageTest, AsManyMonthsAsFitAndEachWhole) {
  const int l_Large = m_Calendar->MonthCount();
  m_Main->resize(TfrmMain::MinimumWidth, TfrmMain::MinimumHeight);
  QTRY_COMPARE(m_Main->width(), TfrmMain::MinimumWidth);
  QApplication::processEvents();
  const int l_Small = m_Calendar->MonthCount();
  EXPECT_GE(l_Small, 1);
  EXPECT_LT(l_Small, l_Large);
  for (int l_Month = 0; l_Month < l_Small; ++l_Month) {
    const QDate l_Start = m_First.addMonths(l_Month);
    // The first and last day of every month counted must lie inside the widget, so no month is cut
    // off.
    for (const QDate& l_Day : {l_Start, l_Start.addDays(l_Start.daysInMonth() - 1)})
      EXPECT_TRUE(m_Calendar->rect().contains(m_Calendar->DayRect(l_Day))) << qPrintable(l_Day.toString(Qt::ISODate));
  }
  // The month after the last fitting one has no cell at all.
  EXPECT_TRUE(m_Calendar->DayRect(m_First.addMonths(l_Small)).isEmpty());
}

}  // namespace
