/*
 * Tests how the model turns module system-log lines into table rows and file lines. The first two
 * tests call the plain functions ParseSystemLogLine and SystemLogFileLine directly. The fixture
 * builds the data module over the emulated USB link, with a temporary home folder, automatic
 * clock, headless interface and one simulated module. It then calls RefreshSystemLog repeatedly to
 * check the row limit, which calls take lines, the file switched by LOG_SYSTEM_EVENT, and the
 * running row numbers. The backend and connection are set up before the model, and teardown
 * destroys the model before the connection.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "base/Clock.h"
#include "base/Logger.h"
#include "base/ProgramPaths.h"
#include "base/UserInterface.h"
#include "link/DataTransfer.h"
#include "link/HIDConnection.h"
#include "model/MainDM.h"
#include "model/SystemLog.h"
#include "module-sim/EmulatedHID.h"
#include "support/TempDir.h"
#include "support/WaitFor.h"

namespace {

// A line as the slot delivers it: the characters the model skips, then _Rest.
QString Line(const QString& _Rest) { return QString(SystemLogSkippedCharacters, QLatin1Char('#')) + _Rest; }

TEST(SystemLogLine, TagTimeAndMessage) {
  struct TCase {
    QString Line;
    bool Kept;
    QString Tag, Time, Message;
  };
  const QString l_Pad254 = QString(249, 'x');  // with "(1) m" before it, ">" is the 255th character
  // Going by the cases: the tag runs up to and including the first ">" when that lies within the
  // first 255 characters after the skipped ones, and is empty when no ">" comes before the time.
  // The time lies between the first "(" and the next ")" and may be at most 250 characters long.
  // The message is all text after ")", leading space kept, and must not be empty.
  const TCase l_Cases[] = {
      {Line("<G>(12:00:01) ready"), true, "<G>", "12:00:01", " ready"},
      {Line("<GSM>(12:00:01) signal (-63) > low"), true, "<GSM>", "12:00:01", " signal (-63) > low"},
      {Line("(12:00:01) ready"), true, "", "12:00:01", " ready"},  // no tag
      {Line("<G>12:00:01) ready"), false, {}, {}, {}},                         // no "("
      {Line("<G>(12:00:01 ready"), false, {}, {}, {}},                         // no ")"
      {Line("<G>) ready (12:00:01"), false, {}, {}, {}},                       // ")" before "("
      {Line("<G>(12:00:01)"), false, {}, {}, {}},                              // no message
      {Line("<G>() ready"), false, {}, {}, {}},                                // no time
      {"<G>(12:00:01) ready", false, {}, {}, {}},                              // all of it is skipped
      {Line("(1) m" + l_Pad254 + ">"), true, "(1) m" + l_Pad254 + ">", "1", " m" + l_Pad254 + ">"},
      {Line("(1) m" + l_Pad254 + "x>"), false, {}, {}, {}},  // ">" beyond the 255th character
      {Line("<G>(" + QString(250, '1') + ") m"), true, "<G>", QString(250, '1'), " m"},
      {Line("<G>(" + QString(251, '1') + ") m"), false, {}, {}, {}},
      {Line(QString(1 << 20, 'x') + "<G>(12:00:01) ready"), false, {}, {}, {}},
  };
  for (const TCase& l_Case : l_Cases) {
    TSystemLogLine l_Parsed;
    const std::string l_Shown = l_Case.Line.left(60).toStdString();
    ASSERT_EQ(ParseSystemLogLine(l_Case.Line, &l_Parsed), l_Case.Kept) << l_Shown;
    // The fields of a refused line are not checked.
    if (!l_Case.Kept) continue;
    EXPECT_EQ(l_Parsed.m_Tag, l_Case.Tag) << l_Shown;
    EXPECT_EQ(l_Parsed.m_Time, l_Case.Time) << l_Shown;
    EXPECT_EQ(l_Parsed.m_Message, l_Case.Message) << l_Shown;
  }
}

TEST(SystemLogLine, FileLineHasFixedColumns) {
  struct TCase {
    QString Time, Tag, Message, Expected;
  };
  // The time column is padded or cut to 10 characters and the tag column to 25, joined by " | ".
  // The message follows as it is; for example, "12:00:01.250" becomes "12:00:01.2" and a
  // 30-character tag keeps 25.
  const TCase l_Cases[] = {
      {"12:00:01", "<G>", " ready", "12:00:01  " + QString(" | ") + "<G>" + QString(22, ' ') + " |  ready"},
      {"12:00:01.250", "<G>", "x", "12:00:01.2" + QString(" | ") + "<G>" + QString(22, ' ') + " | x"},
      {"", QString(30, 'T'), "", QString(10, ' ') + " | " + QString(25, 'T') + " | "},
  };
  for (const TCase& l_Case : l_Cases)
    EXPECT_EQ(SystemLogFileLine(l_Case.Time, l_Case.Tag, l_Case.Message), l_Case.Expected) << l_Case.Time.toStdString();
}

// The data module as the program creates it, with the USB link to one emulated module.
class SystemLog : public ::testing::Test {
protected:
  void SetUp() override {
    // The home variable is set before the model is created and is removed in TearDown.
    qputenv("VARNOK_HOME", m_Home.Path().toUtf8());
    TClock::SetAutomatic();
    SetUserInterface(&m_Ui);
    m_Module = std::make_shared<TModuleSim>();
    m_Backend.SetSystemLogPeriod(0);
    m_Backend.AddModule(m_Module);
    SetHIDBackend(&m_Backend);
    CreateHIDConnection();
    m_Model = std::make_unique<TdmMain>();
    m_Model->DataModuleCreate();
    // USB mode, so refreshes read through the emulated HID link.
    AssignSetting(m_Model->Settings.CONNECTION_MODE, cmUSB);
  }

  void TearDown() override {
    m_Model.reset();
    DestroyHIDConnection();
    // Pending events from the closed connection run while the backend and interface are still set.
    QCoreApplication::processEvents();
    SetHIDBackend(nullptr);
    SetUserInterface(nullptr);
    qunsetenv("VARNOK_HOME");
  }

  void AssignSetting(TMemField _Field, const QVariant& _Value) {
    // The settings table is put into edit only when it is not editing already.
    // FileGetsEveryRowWhileSwitchedOn shows the new value taking effect without a Post.
    if (!m_Model->mdSettings.IsEditing()) m_Model->mdSettings.Edit();
    ASSERT_TRUE(_Field.SetAsVariant(_Value));
  }

  // Refreshes as the status timer does until the newest row carries _Message; the index
  // of every call that took rows goes to _TakingCalls.
  bool RefreshUntil(const QString& _Message, std::vector<int>* _TakingCalls = nullptr) {
    return WaitFor([&] {
      const int l_Before = m_Model->mdSystemLog.RecordCount();
      m_Model->RefreshSystemLog();
      // m_Calls counts calls across the whole test, not per wait. This lets
      // LinesAreTakenOnEverySecondCall check the rhythm over all eight waits.
      if (m_Model->mdSystemLog.RecordCount() != l_Before && _TakingCalls) _TakingCalls->push_back(m_Calls);
      ++m_Calls;
      return !m_Model->mdSystemLog.IsEmpty() && m_Model->SystemLog.MESSAGE.AsString() == _Message;
    });
  }

  void AddRow(const QString& _Tag, const QString& _Time, const QString& _Message) {
    TMemTable& l_Table = m_Model->mdSystemLog;
    ASSERT_TRUE(l_Table.Append());
    m_Model->SystemLog.TAG.SetAsString(_Tag);
    m_Model->SystemLog.TIME.SetAsString(_Time);
    m_Model->SystemLog.MESSAGE.SetAsString(_Message);
    ASSERT_TRUE(l_Table.Post());
  }

  QStringList FileLines() {
    TLogger* l_Logger = m_Model->SystemLogLogger();
    if (!l_Logger) return {};
    // Sync makes buffered lines reach the file before it is read. Splitting on CRLF and skipping
    // empty parts drops the empty piece after the last line. No logger or an unreadable file gives
    // an empty list.
    l_Logger->Sync();
    QFile l_File(l_Logger->CurrentFileName());
    if (!l_File.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(l_File.readAll()).split("\r\n", Qt::SkipEmptyParts);
  }

  TTempDir m_Home;
  TEmulatedHIDBackend m_Backend;
  std::shared_ptr<TModuleSim> m_Module;
  THeadlessUserInterface m_Ui;
  std::unique_ptr<TdmMain> m_Model;
  int m_Calls = 0;
};

TEST_F(SystemLog, KeepsTheNewest200RowsWithTheCursorOnTheNewest) {
  ASSERT_TRUE(g_HIDConnection->Open(false));
  constexpr int c_Lines = 250;
  for (int l_Line = 1; l_Line <= c_Lines; ++l_Line)
    m_Backend.PushSystemLog(0, "G", QStringLiteral("line %1").arg(l_Line));
  // The expected message has a leading space because the parser keeps the space after ")".
  ASSERT_TRUE(RefreshUntil(QStringLiteral(" line %1").arg(c_Lines)));

  TMemTable& l_Table = m_Model->mdSystemLog;
  ASSERT_EQ(l_Table.RecordCount(), SystemLogRows);
  EXPECT_EQ(l_Table.RecNo(), SystemLogRows);
  EXPECT_EQ(m_Model->SystemLog.ID.AsInteger(), c_Lines);
  l_Table.First();
  EXPECT_EQ(m_Model->SystemLog.MESSAGE.AsString(), QStringLiteral(" line %1").arg(c_Lines - SystemLogRows + 1));
  EXPECT_EQ(m_Model->SystemLog.ID.AsInteger(), c_Lines - SystemLogRows + 1);
  EXPECT_EQ(m_Model->SystemLog.TAG.AsString(), "<G>");
  EXPECT_EQ(m_Model->SystemLog.TIME.AsString().size(), 8);
}

// The status timer ticks every 500 ms; the lines are taken once a second, on every
// second call from the first.
TEST_F(SystemLog, LinesAreTakenOnEverySecondCall) {
  ASSERT_TRUE(g_HIDConnection->Open(false));
  std::vector<int> l_TakingCalls;
  for (int l_Line = 1; l_Line <= 8; ++l_Line) {
    m_Backend.PushSystemLog(0, "G", QStringLiteral("line %1").arg(l_Line));
    ASSERT_TRUE(RefreshUntil(QStringLiteral(" line %1").arg(l_Line), &l_TakingCalls));
  }
  // Each of the eight waits ends on exactly one call that took rows.
  ASSERT_EQ(l_TakingCalls.size(), 8u);
  for (const int l_Call : l_TakingCalls) EXPECT_EQ(l_Call % 2, 0) << "call " << l_Call;
  EXPECT_EQ(m_Model->mdSystemLog.RecordCount(), 8);
}

TEST_F(SystemLog, FileGetsEveryRowWhileSwitchedOn) {
  // Until LOG_SYSTEM_EVENT is switched on there is no file logger.
  EXPECT_EQ(m_Model->SystemLogLogger(), nullptr);
  AssignSetting(m_Model->Settings.LOG_SYSTEM_EVENT, true);
  ASSERT_NE(m_Model->SystemLogLogger(), nullptr);
  EXPECT_EQ(QFileInfo(m_Model->SystemLogLogger()->CurrentFileName()).absolutePath(),
            QFileInfo(TProgramPaths::LogsFolder()).absoluteFilePath());
  // The file sits in the logs folder and is named after today's date.
  EXPECT_EQ(QFileInfo(m_Model->SystemLogLogger()->CurrentFileName()).fileName(),
            TClock::Now().date().toString("yyyyMMdd") + ".log");

  AddRow("<G>", "12:00:01", " ready");
  AddRow(QString(25, 'T'), "9:01", "long");
  const QStringList l_Lines = FileLines();
  ASSERT_GE(l_Lines.size(), 2);
  // "12:00:01" is padded to ten characters. A tag of exactly 25 characters fills its column with
  // no padding.
  EXPECT_EQ(l_Lines[l_Lines.size() - 2], "12:00:01   | <G>" + QString(22, ' ') + " |  ready");
  EXPECT_EQ(l_Lines.last(), "9:01       | " + QString(25, 'T') + " | long");

  const QString l_File = m_Model->SystemLogLogger()->CurrentFileName();
  AssignSetting(m_Model->Settings.LOG_SYSTEM_EVENT, false);
  EXPECT_EQ(m_Model->SystemLogLogger(), nullptr);
  const qint64 l_Size = QFileInfo(l_File).size();
  AddRow("<G>", "12:00:02", " after");
  // After switching off, a new row leaves the file size unchanged.
  EXPECT_EQ(QFileInfo(l_File).size(), l_Size);
}

TEST_F(SystemLog, RowsGetRunningNumbers) {
  for (int l_Row = 1; l_Row <= 3; ++l_Row) {
    AddRow("<G>", "12:00:01", "x");
    // Rows added straight to the table also get IDs 1, 2, 3, the same as rows taken by a refresh.
    EXPECT_EQ(m_Model->SystemLog.ID.AsInteger(), l_Row);
  }
}

}  // namespace
