/*
 * Checks how event-log records of the form "<number><type><user><id><time>description" become rows
 * of the data module's event-log table, and how the event-type list is kept in step with them.
 * ParseEventLogRecord's three outcomes are tested directly. The EventLog fixture creates the data
 * module in a temporary folder, and records are fed in through AppendEventLog. The tests then
 * inspect row order, event types and the type cursor, ending with the records the module simulator
 * produces for its LOG.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <memory>

#include "model/MainDM.h"
#include "model/records/EventLogRecord.h"
#include "module-sim/ModuleSim.h"
#include "support/TempDir.h"

namespace {

struct TParseCase {
  const char* Definition;
  TEventLogParse Expected;
};

// A record is ignored when it is empty or stops before its type is closed. It fails when a field
// is missing, the number is not an integer, or the time is not a valid "yyyy.MM.dd. hh:mm:ss".
// Text after the last ">" is the description, so a record without a final "<>" still parses.
TEST(EventLogRecord, RecordsAreReadIgnoredOrRefused) {
  const TParseCase l_Cases[] = {
      {"<7><Vezérlés><Kovács Éva><+36301112233><2016.05.10. 14:03:00><Nyitás>", eprParsed},
      {"<7><Vezérlés><><><2016.05.10. 14:03:00><>", eprParsed},
      {"< 7 ><Vezérlés><><><2016.05.10. 14:03:00><>", eprParsed},  // blanks around the number
      {"<7><Vezérlés><><><2016.05.10. 14:03:00>", eprParsed},      // the part after the last ">" is the description
      {"", eprIgnored},
      {"<7>", eprIgnored},
      {"<7><Vezérlés", eprIgnored},
      {"<7><Vezérlés><Kovács Éva>", eprFailed},                      // the rest is missing
      {"<7><Vezérlés><><>", eprFailed},                               // time and description missing
      {"<x7><Vezérlés><><><2016.05.10. 14:03:00><>", eprFailed},      // record number
      {"<><Vezérlés><><><2016.05.10. 14:03:00><>", eprFailed},
      {"<7><Vezérlés><><><><>", eprFailed},                           // no time
      {"<7><Vezérlés><><><10.05.2016 14:03:00><>", eprFailed},        // day first
      {"<7><Vezérlés><><><2016.13.10. 14:03:00><>", eprFailed},       // no 13th month
      {"<7><Vezérlés><><><2016.05.10. 25:03:00><>", eprFailed},
  };
  for (const TParseCase& l_Case : l_Cases) {
    TEventLogEntry l_Entry;
    QString l_Error;
    EXPECT_EQ(ParseEventLogRecord(QString::fromUtf8(l_Case.Definition), &l_Entry, &l_Error), l_Case.Expected)
        << l_Case.Definition;
    // An error text must be given for a failure, and only for a failure.
    EXPECT_EQ(l_Error.isEmpty(), l_Case.Expected != eprFailed) << l_Case.Definition;
  }
}

// A created data module in a program folder of its own.
class EventLog : public ::testing::Test {
protected:
  void SetUp() override {
    qputenv("VARNOK_HOME", m_Home.Path().toUtf8());
    m_Model = std::make_unique<TdmMain>();
    m_Model->DataModuleCreate();
  }

  void TearDown() override {
    m_Model.reset();
    qunsetenv("VARNOK_HOME");
  }

  // Walks mdEventType from first to last, so it also moves the type cursor.
  QStringList EventTypeCodes() {
    QStringList l_Codes;
    TMemTable& l_Types = m_Model->mdEventType;
    for (l_Types.First(); !l_Types.Eof(); l_Types.Next()) l_Codes << m_Model->EventType.CODE.AsString();
    return l_Codes;
  }

  // Builds a complete record with a fixed user, id and description, where only the number, type
  // and time vary.
  static QString Event(int _Index, const QString& _Type, const QString& _Time = "2016.05.10. 14:03:00") {
    return QStringLiteral("<%1><%2><Kovács Éva><+36301112233><%3><Nyitás>").arg(_Index).arg(_Type, _Time);
  }

  TTempDir m_Home;
  std::unique_ptr<TdmMain> m_Model;
};

// Record 8 is appended first but has the later time, so First lands on record 7: rows are ordered
// by TIME, not by arrival.
TEST_F(EventLog, EventFillsARowSortedByTime) {
  ASSERT_TRUE(m_Model->AppendEventLog(Event(8, "Bejövő SMS", "2016.05.10. 15:00:00")));
  ASSERT_TRUE(m_Model->AppendEventLog(
      QStringLiteral("<7><Vezérlés><Kovács Éva><+36301112233><2016.05.10. 14:03:00><Nyitás (0-24 séma alapján)>")));
  TMemTable& l_Log = m_Model->mdEventLog;
  TEventLogFields& l_Fields = m_Model->EventLog;
  ASSERT_EQ(l_Log.RecordCount(), 2);
  EXPECT_EQ(l_Log.State(), tsBrowse);
  l_Log.First();
  EXPECT_EQ(l_Fields.RECORD_ID.AsInteger(), 7);
  EXPECT_EQ(l_Fields.TYPE.AsString(), QString::fromUtf8("Vezérlés"));
  EXPECT_EQ(l_Fields.UNAME.AsString(), QString::fromUtf8("Kovács Éva"));
  EXPECT_EQ(l_Fields.EID.AsString(), "+36301112233");
  EXPECT_EQ(l_Fields.TIME.AsQDateTime(), QDateTime(QDate(2016, 5, 10), QTime(14, 3, 0)));
  EXPECT_EQ(l_Fields.DESCRIPTION.AsString(), QString::fromUtf8("Nyitás (0-24 séma alapján)"));
  l_Log.Next();
  EXPECT_EQ(l_Fields.RECORD_ID.AsInteger(), 8);
}

// Each failing record leaves the log empty and browsing, and adds no event type. A record too
// short to be an event is ignored, which returns true but adds nothing.
TEST_F(EventLog, UnreadableRecordFailsAndAddsNothing) {
  const int l_Types = m_Model->mdEventType.RecordCount();
  for (const QString& l_Record : {Event(1, "Ismeretlen", "tegnap"), QStringLiteral("<1><Ismeretlen><x>"),
                                  QStringLiteral("<egy><Ismeretlen><><><2016.05.10. 14:03:00><>")}) {
    EXPECT_FALSE(m_Model->AppendEventLog(l_Record)) << l_Record.toStdString();
    EXPECT_EQ(m_Model->mdEventLog.RecordCount(), 0);
    EXPECT_EQ(m_Model->mdEventLog.State(), tsBrowse);
    EXPECT_EQ(m_Model->mdEventType.RecordCount(), l_Types);
  }
  EXPECT_TRUE(m_Model->AppendEventLog(QStringLiteral("<1><Ismeretlen"))) << "too short to be an event";
  EXPECT_EQ(m_Model->mdEventLog.RecordCount(), 0);
}

// Two new types, each appended twice, add exactly two entries. The long one is stored cut to the
// CODE size, while CAPTION on the last row keeps more of it. Rebuilding from the log gives the
// same list.
TEST_F(EventLog, UnknownTypeJoinsTheEventTypesOnce) {
  // The four types of the localisation texts, still empty.
  const QStringList l_Before = EventTypeCodes();
  ASSERT_EQ(l_Before.size(), 4);
  // Longer than an event-type code: it must still be found the second time.
  const QString l_Long = QString::fromUtf8("Jogosulatlan vezérlési kísérlet");
  ASSERT_GT(l_Long.size(), m_Model->EventType.CODE.Size());
  for (const QString& l_Type : {QStringLiteral("Riasztás"), l_Long, QStringLiteral("Riasztás"), l_Long}) {
    // Using the current row count as the number gives each record a new number.
    ASSERT_TRUE(m_Model->AppendEventLog(Event(m_Model->mdEventLog.RecordCount(), l_Type)));
  }
  const QStringList l_After = EventTypeCodes();
  ASSERT_EQ(l_After.size(), 6);
  EXPECT_EQ(l_After.mid(0, 4), l_Before);
  EXPECT_EQ(l_After[4], QString::fromUtf8("Riasztás"));
  EXPECT_TRUE(l_Long.startsWith(l_After[5]));
  m_Model->mdEventType.Last();
  EXPECT_TRUE(l_Long.startsWith(m_Model->EventType.CAPTION.AsString()));
  EXPECT_GT(m_Model->EventType.CAPTION.AsString().size(), m_Model->EventType.CODE.Size());
  m_Model->InitEventType();
  EXPECT_EQ(EventTypeCodes(), l_After) << "rebuilt from the event log, each type once";
}

// Once the localisation supplies "Vezérlés" as a type text, an event of that type adds no second
// entry, and the count stays at 4.
TEST_F(EventLog, TypeOfALocalisedTextIsNotAddedAgain) {
  ASSERT_TRUE(m_Model->SetLocalization(QString::fromUtf8("<0><ltType_gcall><Vezérlés>")));
  m_Model->InitEventType();
  ASSERT_TRUE(m_Model->AppendEventLog(Event(0, QString::fromUtf8("Vezérlés"))));
  EXPECT_EQ(EventTypeCodes().count(QString::fromUtf8("Vezérlés")), 1);
  EXPECT_EQ(EventTypeCodes().size(), 4);
}

// With scrolling off, moving through the log leaves the type cursor on the first type. With it on,
// the cursor follows the type of the current log row.
TEST_F(EventLog, EventTypeListFollowsTheCursorWhenAllowed) {
  ASSERT_TRUE(m_Model->AppendEventLog(Event(0, "Riasztás", "2016.05.10. 10:00:00")));
  ASSERT_TRUE(m_Model->AppendEventLog(Event(1, "Bejövő SMS", "2016.05.10. 11:00:00")));
  TMemTable& l_Types = m_Model->mdEventType;
  for (const bool l_CanScroll : {false, true}) {
    m_Model->SetEventLogCanScroll(l_CanScroll);
    l_Types.First();
    const QString l_First = m_Model->EventType.CODE.AsString();
    for (m_Model->mdEventLog.First(); !m_Model->mdEventLog.Eof(); m_Model->mdEventLog.Next()) {
      const QString l_Expected = l_CanScroll ? m_Model->EventLog.TYPE.AsString() : l_First;
      EXPECT_EQ(m_Model->EventType.CODE.AsString(), l_Expected) << "can scroll: " << l_CanScroll;
    }
  }
}

// Events are added to the simulator, read as LOG record lines and appended. Their times increase,
// so the rows come back in the same order. Each row's RECORD_ID must match the number at the start
// of its line.
TEST_F(EventLog, EventsOfTheModuleReadBackAsStored) {
  TModuleSim l_Module;
  struct TEvent {
    QString Type, User, Id;
    QDateTime Time;
    QString Description;
  };
  const TEvent l_Events[] = {
      {QString::fromUtf8("Vezérlés"), QString::fromUtf8("Kovács Éva"), "+36301112233",
       QDateTime(QDate(2026, 12, 10), QTime(9, 2, 3)), QString::fromUtf8("Nyitás (belépési séma alapján)")},
      {QString::fromUtf8("Bejövő SMS"), "", "+36705556677", QDateTime(QDate(2026, 12, 11), QTime(23, 59, 59)), "OUT1=1"},
      {QString::fromUtf8("Bemeneti esemény"), "", "", QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0)), "IN2"},
  };
  for (const TEvent& l_Event : l_Events)
    l_Module.AddEvent(l_Event.Type, l_Event.User, l_Event.Id, l_Event.Time, l_Event.Description);
  const QStringList l_Lines = l_Module.RecordLines(QStringLiteral("LOG"));
  ASSERT_EQ(l_Lines.size(), std::size(l_Events));
  for (const QString& l_Line : l_Lines) ASSERT_TRUE(m_Model->AppendEventLog(l_Line)) << l_Line.toStdString();

  TMemTable& l_Log = m_Model->mdEventLog;
  TEventLogFields& l_Fields = m_Model->EventLog;
  l_Log.First();
  for (const TEvent& l_Event : l_Events) {
    ASSERT_FALSE(l_Log.Eof());
    EXPECT_EQ(l_Fields.TYPE.AsString(), l_Event.Type);
    EXPECT_EQ(l_Fields.UNAME.AsString(), l_Event.User);
    EXPECT_EQ(l_Fields.EID.AsString(), l_Event.Id);
    EXPECT_EQ(l_Fields.TIME.AsQDateTime(), l_Event.Time);
    EXPECT_EQ(l_Fields.DESCRIPTION.AsString(), l_Event.Description);
    EXPECT_TRUE(l_Lines[l_Log.RecNo() - 1].startsWith(QStringLiteral("<%1>").arg(l_Fields.RECORD_ID.AsInteger())));
    l_Log.Next();
  }
}

}  // namespace
