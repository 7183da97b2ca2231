/*
 * Tests TLogger on the manual clock. By default it writes one file per day in CR LF lines: a
 * five-line start banner, then entries made of a fixed-width time, kind and sender column followed
 * by the text. The switches choose which kinds are recorded, while LogSimple lines are always
 * written, and control characters are escaped. Lines wait in a buffer that a background writer
 * flushes and the destructor empties, and a full buffer is replaced by a marker line. Each fixture
 * test gets its own temporary folder, and the clock returns to automatic mode afterwards.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <functional>
#include <memory>
#include <thread>
#include <time.h>

#include "base/Clock.h"
#include "base/Version.h"
#include "base/Logger.h"
#include "support/TempDir.h"
#include "support/WaitFor.h"

namespace {
// The fixture's manual start time; its date names the default log file the tests read.
const QDateTime g_Noon(QDate(2024, 3, 15), QTime(14, 3, 7, 215));
// The banner's line count: three dashed lines, the program path and the version.
constexpr int BannerLines = 5;

// Every line of a log file; the file must end with CR LF.
QList<QByteArray> Lines(const QByteArray& _File) {
  QList<QByteArray> l_Lines = _File.split('\n');
  // A file that ends in a line end splits into an empty last piece, which is dropped after this
  // check.
  EXPECT_TRUE(l_Lines.last().isEmpty()) << "file does not end with a line end";
  l_Lines.removeLast();
  for (QByteArray& l_Line : l_Lines) {
    EXPECT_TRUE(l_Line.endsWith('\r')) << l_Line.toStdString();
    // Drops the CR so that callers compare bare line text.
    l_Line.chop(1);
  }
  return l_Lines;
}

class LoggerTest : public ::testing::Test {
protected:
  void SetUp() override { TClock::SetManual(g_Noon); }
  void TearDown() override { TClock::SetAutomatic(); }

  // The entries after the start banner of the day's file.
  QList<QByteArray> Entries(const QString& _Name = "20240315.log") {
    QList<QByteArray> l_Lines = Lines(m_Dir.Read(_Name));
    EXPECT_GE(l_Lines.size(), BannerLines);
    return l_Lines.mid(BannerLines);
  }

  TTempDir m_Dir;
};

TEST_F(LoggerTest, SwitchesChooseTheKindsLogRecords) {
  const struct {
    bool Info, Warning, Error, Debug, Event;
    QList<QByteArray> Kinds;
  } l_Cases[] = {
      {false, false, false, false, false, {}},
      {true, false, false, false, false, {"ltInfo"}},
      {false, true, false, false, false, {"ltWarning"}},
      {false, false, true, false, false, {"ltError"}},
      {false, false, false, true, false, {"ltDebug"}},
      {false, false, false, false, true, {"ltEvent"}},
      {true, true, true, true, true, {"ltInfo", "ltWarning", "ltError", "ltDebug", "ltEvent"}},
  };
  for (const auto& l_Case : l_Cases) {
    TTempDir l_Dir;
    {
      TLogger l_Logger(l_Dir.Path());
      // With every switch off, SetParameters is not called, so the all-false row checks the
      // defaults: no kinds recorded.
      if (l_Case.Info || l_Case.Warning || l_Case.Error || l_Case.Debug || l_Case.Event)
        l_Logger.SetParameters(l_Case.Info, l_Case.Warning, l_Case.Error, l_Case.Debug, l_Case.Event);
      for (TLogType l_Type : {ltInfo, ltWarning, ltError, ltDebug, ltEvent}) l_Logger.Log(l_Type, "Sender", "text");
      l_Logger.LogSimple("simple line");
    }
    QList<QByteArray> l_Lines = Lines(l_Dir.Read("20240315.log")).mid(BannerLines);
    ASSERT_EQ(l_Lines.size(), l_Case.Kinds.size() + 1);
    for (qsizetype i = 0; i < l_Case.Kinds.size(); ++i)
      EXPECT_EQ(l_Lines[i].mid(15, 10).trimmed(), l_Case.Kinds[i]) << l_Lines[i].toStdString();
    // The simple line is written bare, after all the kind entries.
    EXPECT_EQ(l_Lines.last(), "simple line");
  }
}

TEST_F(LoggerTest, ShorthandsGoThroughTheProgramLog) {
  // With no program logger set, nothing is enabled and Log writes nothing.
  EXPECT_FALSE(LogEnabled(ltError));
  Log(ltError, "Nobody", "goes nowhere");
  {
    TLogger l_Logger(m_Dir.Path());
    l_Logger.SetParameters(false, false, true, false, false);
    g_Logger = &l_Logger;
    EXPECT_TRUE(LogEnabled(ltError));
    EXPECT_FALSE(LogEnabled(ltDebug));
    Log(ltError, "Program", "recorded");
    Log(ltDebug, "Program", "not recorded");
    // Reset before the logger is destroyed, so the shorthands never reach a dead logger.
    g_Logger = nullptr;
  }
  const QList<QByteArray> l_Entries = Entries();
  ASSERT_EQ(l_Entries.size(), 1);
  EXPECT_TRUE(l_Entries[0].endsWith("| recorded"));
}

TEST_F(LoggerTest, LineFormat) {
  {
    TLogger l_Logger(m_Dir.Path());
    l_Logger.SetParameters(true, true, true, true, true);
    l_Logger.Log(ltError, "ReadRecords #USER", "Access violation\r\nat 0041A2B3\r\n");
    l_Logger.Log(ltWarning, "A sender much longer than thirty characters", "");
    l_Logger.Log(ltEvent, QString::fromUtf8("Árvíztűrő"), QString::fromUtf8("tükörfúrógép"));
    l_Logger.LogSimple("system\r\nlog");
  }
  const QByteArray l_File = m_Dir.Read("20240315.log");
  EXPECT_TRUE(l_File.startsWith("-----")) << "no byte-order mark";
  const QList<QByteArray> l_Entries = Entries();
  ASSERT_EQ(l_Entries.size(), 4);
  // Line breaks in the text are escaped so the entry stays on one line, and the sender is padded
  // to thirty characters.
  EXPECT_EQ(l_Entries[0], "14:03:07:215 | ltError    | ReadRecords #USER              | Access violation\\r\\nat 0041A2B3\\r\\n");
  // A longer sender is cut to its first thirty characters.
  EXPECT_EQ(l_Entries[1], "14:03:07:215 | ltWarning  | A sender much longer than thir | ");
  // The sender column counts characters, not bytes.
  EXPECT_EQ(QString::fromUtf8(l_Entries[2]),
            QString::fromUtf8("14:03:07:215 | ltEvent    | Árvíztűrő                      | tükörfúrógép"));
  // LogSimple escapes too, but adds no stamp, kind or sender.
  EXPECT_EQ(l_Entries[3], "system\\r\\nlog");
}

// A text from outside (a relay reply, a module record) must not end its entry or forge
// the next: every control character is written as an escape.
TEST_F(LoggerTest, ControlCharactersAreEscaped) {
  const struct {
    QString Text;
    QByteArray Written;
  } l_Cases[] = {
      {QStringLiteral("a\rb"), "a\\rb"},
      {QStringLiteral("a\nb"), "a\\nb"},
      {QStringLiteral("a\n\rb"), "a\\n\\rb"},
      {QStringLiteral("x\n12:00:00:000 | ltError    | forged"), "x\\n12:00:00:000 | ltError    | forged"},
      {QStringLiteral("tab\tend"), "tab\\tend"},
      {QString::fromUtf8("frame\x1A\x1B\x7F\x01"), "frame\\x1A\\x1B\\x7F\\x01"},
      {QString(QChar(0)) + "zero", "\\x00zero"},
      {QString::fromUtf8("next\u0085line\u2028sep\u2029par"), "next\\x85line\\u2028sep\\u2029par"},
      {QString::fromUtf8("űő plain"), QByteArray("űő plain")},
  };
  {
    TLogger l_Logger(m_Dir.Path());
    l_Logger.SetParameters(true, true, true, true, true);
    for (const auto& l_Case : l_Cases) l_Logger.Log(ltInfo, "S", l_Case.Text);
    for (const auto& l_Case : l_Cases) l_Logger.LogSimple(l_Case.Text);
    l_Logger.Log(ltInfo, "Sender\r\nforged", "t");
  }
  const QList<QByteArray> l_Entries = Entries();
  const qsizetype l_Count = std::size(l_Cases);
  ASSERT_EQ(l_Entries.size(), 2 * l_Count + 1);
  for (qsizetype i = 0; i < l_Count; ++i) {
    // Offset 61 skips the twelve-character stamp, the ten-wide kind and thirty-wide sender columns
    // and their three separators; the simple lines follow the kind entries in the same order.
    EXPECT_EQ(l_Entries[i].mid(61), l_Cases[i].Written) << i;
    EXPECT_EQ(l_Entries[l_Count + i], l_Cases[i].Written) << i;
  }
  // The sender column is padded by its characters before escaping.
  EXPECT_EQ(l_Entries.last().mid(15), "ltInfo     | Sender\\r\\nforged" + QByteArray(16, ' ') + " | t");
}

TEST_F(LoggerTest, TimeStampHasLeadingZeros) {
  // Each time field is zero-padded to its width, with milliseconds padded to three digits.
  TClock::SetManual(QDateTime(QDate(2024, 3, 15), QTime(1, 2, 3, 4)));
  {
    TLogger l_Logger(m_Dir.Path());
    l_Logger.SetParameters(false, false, false, true, false);
    l_Logger.Log(ltDebug, "S", "t");
  }
  const QList<QByteArray> l_Entries = Entries();
  ASSERT_EQ(l_Entries.size(), 1);
  EXPECT_TRUE(l_Entries[0].startsWith("01:02:03:004 | ltDebug    | S ")) << l_Entries[0].toStdString();
}

// Outside the manual mode the stamp is the local wall-clock time; a zone with a
// half-hour offset shows that the offset is applied in full.
TEST_F(LoggerTest, TimeStampIsLocalTime) {
  TClock::SetAutomatic();
  // The writer reuses a zone offset within one wall-clock second; start in a fresh one.
  const qint64 l_Second = QDateTime::currentMSecsSinceEpoch() / 1000;
  ASSERT_TRUE(WaitFor([&] { return QDateTime::currentMSecsSinceEpoch() / 1000 != l_Second; }));
  const QByteArray l_OldZone = qgetenv("TZ");
  const bool l_HadZone = qEnvironmentVariableIsSet("TZ");
  // Kolkata's offset is five and a half hours, so an offset applied only in whole hours would put
  // the stamp outside the bounds below.
  qputenv("TZ", "Asia/Kolkata");
  // tzset makes the C library reread TZ for local-time conversion.
  tzset();
  QTime l_Before, l_After;
  QString l_FileName;
  {
    TLogger l_Logger(m_Dir.Path());
    l_Logger.SetParameters(true, false, false, false, false);
    l_Before = QDateTime::currentDateTime().time();
    l_Logger.Log(ltInfo, "S", "t");
    l_After = QDateTime::currentDateTime().time();
    // The file name is taken from the logger, because real time decides the day.
    l_FileName = QFileInfo(l_Logger.CurrentFileName()).fileName();
  }
  if (l_HadZone) qputenv("TZ", l_OldZone);
  else qunsetenv("TZ");
  tzset();
  // Time-of-day bounds only work within one day.
  if (l_After < l_Before) GTEST_SKIP() << "ran across midnight";
  const QList<QByteArray> l_Entries = Entries(l_FileName);
  ASSERT_EQ(l_Entries.size(), 1);
  const QTime l_Stamp = QTime::fromString(QString::fromLatin1(l_Entries[0].left(12)), "hh:mm:ss:zzz");
  ASSERT_TRUE(l_Stamp.isValid()) << l_Entries[0].toStdString();
  EXPECT_LE(l_Before, l_Stamp);
  EXPECT_LE(l_Stamp, l_After);
}

// The cases show which entries are held back: a sender or text naming #3 or #4 is not written,
// including text that begins "#34", while #6, #5 and a spaced "# 3" are written.
TEST_F(LoggerTest, StatusAndSystemLogSlotsAreNotWritten) {
  const struct {
    const char* Sender;
    const char* Text;
    bool Written;
  } l_Cases[] = {
      {"Write (HIDSlot) #3", "Data=x", false},
      {"GetDataFromBuffer (HIDSlot) #4", "Data=y", false},
      {"ReadRecords #USER", "slot #4 busy", false},
      {"Any", "#34", false},
      {"Write (HIDSlot) #6", "Data=z", true},
      {"Any", "# 3 and #5", true},
  };
  {
    TLogger l_Logger(m_Dir.Path());
    l_Logger.SetParameters(true, true, true, true, true);
    for (const auto& l_Case : l_Cases) l_Logger.Log(ltDebug, l_Case.Sender, l_Case.Text);
    // The system-log recorder's own lines are taken as they come.
    l_Logger.LogSimple("#3 system log line");
  }
  const QByteArray l_File = m_Dir.Read("20240315.log");
  for (const auto& l_Case : l_Cases)
    EXPECT_EQ(l_File.contains(QByteArray(" | ") + l_Case.Text + "\r\n"), l_Case.Written) << l_Case.Sender;
  // The two kept entries plus the simple line.
  EXPECT_EQ(Entries().size(), 3);
  EXPECT_TRUE(l_File.endsWith("\r\n#3 system log line\r\n"));
}

TEST_F(LoggerTest, StartBanner) {
  { TLogger l_Logger(m_Dir.Path()); }
  const QList<QByteArray> l_Lines = Lines(m_Dir.Read("20240315.log"));
  ASSERT_EQ(l_Lines.size(), BannerLines);
  // The middle banner line centres "start" in 83 characters, the width of the dashed lines around
  // it.
  EXPECT_EQ(l_Lines[0], QByteArray(83, '-'));
  EXPECT_EQ(l_Lines[1], "-------------------------------------- start --------------------------------------");
  EXPECT_EQ(l_Lines[1].size(), 83);
  EXPECT_EQ(l_Lines[2], QByteArray(83, '-'));
  EXPECT_EQ(l_Lines[3], "-> " + QCoreApplication::applicationFilePath().toUtf8());
  EXPECT_EQ(l_Lines[4], QByteArray("-> v") + VARNOK_VERSION);
}

TEST_F(LoggerTest, FilesAreAppendedNotTruncated) {
  { TLogger l_Logger(m_Dir.Path()); }
  {
    // A trailing slash on the folder names the same file, and the second run appends its banner
    // and line.
    TLogger l_Logger(m_Dir.Path() + "/");
    l_Logger.LogSimple("second run");
  }
  const QList<QByteArray> l_Lines = Lines(m_Dir.Read("20240315.log"));
  ASSERT_EQ(l_Lines.size(), 2 * BannerLines + 1);
  EXPECT_EQ(l_Lines[BannerLines + 1], l_Lines[1]);
  EXPECT_EQ(l_Lines.last(), "second run");
}

TEST_F(LoggerTest, MissingFoldersAreCreated) {
  const QString l_Path = m_Dir.File("Logs/Debug");
  {
    TLogger l_Logger(l_Path);
    EXPECT_EQ(l_Logger.CurrentFileName(), l_Path + "/20240315.log");
    l_Logger.LogSimple("deep");
  }
  EXPECT_TRUE(m_Dir.Read("Logs/Debug/20240315.log").endsWith("deep\r\n"));
}

TEST_F(LoggerTest, WriterMovesToTheNewDayFileAtMidnight) {
  TClock::SetManual(QDateTime(QDate(2024, 3, 15), QTime(23, 59, 40)));
  TLogger l_Logger(m_Dir.Path());
  l_Logger.SetParameters(true, false, false, false, false);
  l_Logger.Log(ltInfo, "Evening", "before midnight");
  // Eleven seconds moves past the writer's first flush, so the evening line reaches the old day's
  // file before the date changes.
  TClock::Advance(11000);  // past the first flush
  ASSERT_TRUE(WaitFor([&] { return m_Dir.Read("20240315.log").contains("before midnight"); }));

  // Twenty more seconds passes midnight, and the current file name follows the clock at once.
  TClock::Advance(20000);  // 00:00:11 of the next day
  EXPECT_EQ(l_Logger.CurrentFileName(), m_Dir.Path() + "/20240316.log");
  l_Logger.Log(ltInfo, "Morning", "after midnight");
  ASSERT_TRUE(WaitFor([&] { return m_Dir.Read("20240316.log").contains("after midnight"); }));
  EXPECT_FALSE(m_Dir.Read("20240315.log").contains("after midnight"));
  const QList<QByteArray> l_New = Lines(m_Dir.Read("20240316.log"));
  // The new day's file starts without a banner: its only line is the morning entry.
  ASSERT_EQ(l_New.size(), 1);
  EXPECT_TRUE(l_New[0].startsWith("00:00:11:000 | ltInfo     | Morning "));
}

// A line buffered before midnight but flushed after it goes to the file that is current at flush
// time: the new day's default name, or an unchanged fixed name. No file is created for the old
// day.
TEST_F(LoggerTest, LinesFlushedAfterMidnightGoToTheNewDay) {
  const struct {
    QString FileName;
    QString Expected;
  } l_Cases[] = {{"", "20240316.log"}, {"fixed.log", "fixed.log"}};
  for (const auto& l_Case : l_Cases) {
    TTempDir l_Dir;
    TClock::SetManual(QDateTime(QDate(2024, 3, 15), QTime(23, 59, 59)));
    {
      TLogger l_Logger(l_Dir.Path(), l_Case.FileName);
      l_Logger.LogSimple("logged before midnight");
      TClock::Advance(2000);  // short of the first flush: the destructor writes it
    }
    EXPECT_FALSE(QFile::exists(l_Dir.File("20240315.log")));
    EXPECT_TRUE(l_Dir.Read(l_Case.Expected).endsWith("logged before midnight\r\n")) << l_Case.Expected.toStdString();
  }
}

TEST_F(LoggerTest, OverfullBufferIsReplacedByAMarker) {
  TTempDir l_Dir;
  {
    TLogger l_Logger(l_Dir.Path());
    // Holds the writer's first flush off, as a stalled disk would.
    TClock::Advance(-10 * 60 * 1000);
    // The five banner lines count toward MaxBufferedLines, so the last of these lines overfills
    // the buffer by one. That line clears the buffer, banner included, and is lost with it; a
    // marker line stamped with the date takes their place, and only the three lines logged after
    // it remain.
    const size_t l_UntilFull = TLogger::MaxBufferedLines + 1 - BannerLines;
    for (size_t i = 0; i < l_UntilFull + 3; ++i) l_Logger.LogSimple(QString::number(i));
  }
  const QList<QByteArray> l_Lines = Lines(l_Dir.Read("20240315.log"));
  ASSERT_EQ(l_Lines.size(), 4);
  EXPECT_TRUE(l_Lines[0].startsWith("2024.03.15 ")) << l_Lines[0].toStdString();
  EXPECT_TRUE(l_Lines[0].endsWith("TLog.Buffer.Clear...")) << l_Lines[0].toStdString();
  const size_t l_FirstKept = TLogger::MaxBufferedLines + 1 - BannerLines;
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(l_Lines[1 + i], QByteArray::number(qulonglong(l_FirstKept + i)));
}

TEST_F(LoggerTest, DestructionWritesEveryLineFromManyThreads) {
  constexpr int Threads = 4;
  constexpr int PerThread = 20000;
  {
    TLogger l_Logger(m_Dir.Path());
    l_Logger.SetParameters(false, false, false, true, false);
    std::vector<std::thread> l_Workers;
    for (int t = 0; t < Threads; ++t)
      l_Workers.emplace_back([&l_Logger, t] {
        // Per-thread numbering lets the check below prove that every line arrived once and in its
        // thread's order, however the threads interleave.
        for (int i = 0; i < PerThread; ++i) l_Logger.Log(ltDebug, QString("Worker %1").arg(t), QString::number(i));
      });
    for (std::thread& l_Worker : l_Workers) l_Worker.join();
  }
  const QList<QByteArray> l_Entries = Entries();
  ASSERT_EQ(l_Entries.size(), Threads * PerThread);
  int l_Next[Threads] = {};
  for (const QByteArray& l_Entry : l_Entries) {
    const QList<QByteArray> l_Fields = l_Entry.split('|');
    ASSERT_EQ(l_Fields.size(), 4) << l_Entry.toStdString();
    // Field 2 is the padded sender "Worker N", and mid(7) leaves the thread number.
    const int l_Thread = l_Fields[2].trimmed().mid(7).toInt();
    ASSERT_TRUE(l_Thread >= 0 && l_Thread < Threads);
    EXPECT_EQ(l_Fields[3].trimmed().toInt(), l_Next[l_Thread]++) << "lines of one thread keep their order";
  }
  for (int t = 0; t < Threads; ++t) EXPECT_EQ(l_Next[t], PerThread);
}
}  // namespace
