/*
 * Exercises the in-memory table through its public calls. The fixture defines one field of each
 * kind and opens an empty table. Each test then drives the cursor, the browse, edit and insert
 * states, field assignment, events, filtering, sorting, locate, bookmarks, calculated fields,
 * listeners and the file format, and checks what can be observed afterwards. Field handles from
 * FieldByName read and write the row under the cursor, so most checks depend on where the cursor
 * stands and on whether an edit is pending.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <stdexcept>

#include "model/DateTimeValue.h"
#include "model/MemTable.h"
#include "support/TempDir.h"

namespace {

// A small table of every field kind; NAME holds at most 10 characters.
void DefinePeople(TMemTable& _Table) {
  // NAME is the only field given a label. Its size of 10 is the limit that the cutting test
  // measures against, and the reload test expects the accented text cut to that length.
  _Table.AddField("NAME", ftString, 10).SetLabel(QStringLiteral("Név"));
  _Table.AddField("AGE", ftInteger);
  _Table.AddField("ROOM", ftSmallInt);
  _Table.AddField("ACTIVE", ftBoolean);
  _Table.AddField("BORN", ftDateTime);
  _Table.AddField("DATA", ftBlob);
}

// The && chain stops at the first refused step and returns false, leaving the table in whatever
// state that step left it. Callers wrap the call in ASSERT_TRUE.
bool AddPerson(TMemTable& _Table, const QString& _Name, int _Age) {
  return _Table.Append() && _Table.FieldByName("NAME").SetAsString(_Name) &&
         _Table.FieldByName("AGE").SetAsInteger(_Age) && _Table.Post();
}

// NAME of every visible row from the first, leaving the cursor on the first row.
QStringList Names(TMemTable& _Table) {
  QStringList l_Names;
  // The loop stops at Eof, so with a filter on only visible rows are listed. Moving the cursor
  // here can post a pending edit, as the navigation test shows.
  for (_Table.First(); !_Table.Eof(); _Table.Next()) l_Names << _Table.FieldByName("NAME").AsString();
  _Table.First();
  return l_Names;
}

class MemTableTest : public ::testing::Test {
protected:
  // AddField is refused while the table is open, so every field must be defined before Open.
  void SetUp() override {
    DefinePeople(m_Table);
    ASSERT_TRUE(m_Table.Open());
  }
  // Ages start at 10 and rise by one per name: A is 10, B is 11, C is 12, and so on. The filter,
  // lookup and locate tests rely on these numbers.
  void AddAll(const QStringList& _Names) {
    int l_Age = 10;
    // ASSERT_TRUE inside a void helper returns only from the helper, so the calling test goes on
    // after a failed append.
    for (const QString& l_Name : _Names) ASSERT_TRUE(AddPerson(m_Table, l_Name, l_Age++));
  }
  // Latin-1 conversion, so only plain ASCII field names go through this helper.
  TMemField F(const char* _Name) { return m_Table.FieldByName(QString::fromLatin1(_Name)); }

  TMemTable m_Table{QStringLiteral("mdPeople")};
};

TEST_F(MemTableTest, TextIsCutToTheFieldSize) {
  // A character outside the Basic Multilingual Plane takes two UTF-16 units. Nine digits plus the
  // pair would need eleven units against a limit of ten, so the pair is dropped whole. Eight
  // digits plus the pair fit exactly.
  const QString l_Clef = QString::fromUcs4(U"\U0001D11E");  // one character, two UTF-16 units
  struct TCase {
    QString m_Given;
    QString m_Stored;
  } l_Cases[] = {
      {"abcdefghijklmno", "abcdefghij"},
      {"exactly10!", "exactly10!"},
      {"short", "short"},
      {QStringLiteral("ŐŰőűÁÉÍÓÖÜxyz"), QStringLiteral("ŐŰőűÁÉÍÓÖÜ")},
      // The pair would be split at the limit: it is dropped whole.
      {"123456789" + l_Clef, "123456789"},
      {"12345678" + l_Clef, "12345678" + l_Clef},
  };
  // Each case appends its own row and reads the value after Post, so the check is on the stored
  // value and not only on the pending one.
  for (const TCase& l_Case : l_Cases) {
    ASSERT_TRUE(m_Table.Append());
    // Cutting is not a refusal: SetAsString still reports success for the fifteen-character text.
    EXPECT_TRUE(F("NAME").SetAsString(l_Case.m_Given));
    ASSERT_TRUE(m_Table.Post());
    EXPECT_EQ(F("NAME").AsString(), l_Case.m_Stored) << l_Case.m_Given.toStdString();
  }
}

TEST_F(MemTableTest, EmptyFieldsReadAsZeroEmptyTextAndFalse) {
  ASSERT_TRUE(m_Table.Append());
  // On a fresh append every field, the boolean and the date included, starts empty rather than
  // holding its zero value.
  for (int l_Field = 0; l_Field < m_Table.FieldCount(); ++l_Field) EXPECT_TRUE(m_Table.Field(l_Field).IsNull());
  EXPECT_EQ(F("AGE").AsInteger(), 0);
  EXPECT_EQ(F("NAME").AsString(), QString());
  EXPECT_FALSE(F("ACTIVE").AsBoolean());
  // An empty date reads as 0.0 and converts to an invalid QDateTime.
  EXPECT_EQ(F("BORN").AsDateTime(), 0.0);
  EXPECT_FALSE(F("BORN").AsQDateTime().isValid());

  ASSERT_TRUE(F("AGE").SetAsInteger(0));
  ASSERT_TRUE(F("NAME").SetAsString("x"));
  // Zero is kept as a value, unlike the empty string below, which cannot be told apart from an
  // empty text field.
  EXPECT_FALSE(F("AGE").IsNull()) << "zero is a value, not empty";
  ASSERT_TRUE(F("NAME").SetAsString(""));
  EXPECT_TRUE(F("NAME").IsNull()) << "the empty text is the empty field";
  ASSERT_TRUE(F("AGE").Clear());
  ASSERT_TRUE(m_Table.Post());
  EXPECT_TRUE(F("AGE").IsNull());
  // Column 1 is AGE by definition order. The cleared field is stored as an invalid QVariant.
  EXPECT_FALSE(m_Table.ValueAt(0, 1).isValid());
}

TEST_F(MemTableTest, AssignmentsConvertOrAreRefused) {
  ASSERT_TRUE(m_Table.Append());
  struct TCase {
    const char* m_Field;
    QVariant m_Value;
    bool m_Accepted;
    QString m_Text;  // AsString afterwards when accepted
  } l_Cases[] = {
      {"AGE", QString(" 42 "), true, "42"},
      {"AGE", QString("4x"), false, {}},
      {"AGE", 2.5, false, {}},
      {"AGE", QString(""), true, ""},
      {"ROOM", -32768, true, "-32768"},
      {"ROOM", 32768, false, {}},
      {"ACTIVE", QString("1"), true, "True"},
      {"ACTIVE", QString("false"), true, "False"},
      {"ACTIVE", QString("maybe"), false, {}},
      {"BORN", QString("2016.05.10. 14:03:00"), true, "2016.05.10. 14:03:00"},
      {"BORN", QString("2016.05.10"), true, "2016.05.10."},
      {"BORN", QString("10/05/2016"), false, {}},
      {"NAME", 123, true, "123"},
      {"DATA", QString("ő"), true, "ő"},
  };
  // Each case starts from a known value: the text "1", or the date value 1 for BORN, which reads
  // as 1899.12.31. A refusal can then be told apart from a clear.
  for (const TCase& l_Case : l_Cases) {
    TMemField l_Field = F(l_Case.m_Field);
    // A known value before each case.
    ASSERT_TRUE(l_Field.Type() == ftDateTime ? l_Field.SetAsDateTime(1) : l_Field.SetAsString("1"));
    // Integer text is trimmed and parsed as a decimal, and a fraction is refused rather than
    // rounded. ROOM accepts -32768 but refuses 32768. Empty text clears the field. A date without
    // a time reads back with only the date part.
    const bool l_Accepted = l_Field.SetAsVariant(l_Case.m_Value);
    EXPECT_EQ(l_Accepted, l_Case.m_Accepted) << l_Case.m_Field << " " << l_Case.m_Value.toString().toStdString();
    if (l_Accepted) {
      EXPECT_EQ(l_Field.AsString(), l_Case.m_Text) << l_Case.m_Field;
    } else {
      EXPECT_EQ(m_Table.LastError(), teBadValue);
      // ACTIVE expects "True" because its preset "1" was accepted as true. DATA took the text "1"
      // like the text fields.
      EXPECT_EQ(l_Field.AsString(), l_Field.Type() == ftBoolean ? "True" : (l_Field.Type() == ftDateTime ? "1899.12.31." : "1"))
          << "a refused value leaves the field as it was";
    }
  }
}

TEST_F(MemTableTest, EditCancelAndPostFollowTheStates) {
  AddAll({"Anna", "Béla"});
  m_Table.First();
  EXPECT_EQ(m_Table.State(), tsBrowse);

  // Post and field assignments both need edit or insert state. In browse state Post reports
  // teNotEditing and the value is unchanged.
  EXPECT_FALSE(m_Table.Post()) << "post in browse state";
  EXPECT_EQ(m_Table.LastError(), teNotEditing);
  EXPECT_FALSE(F("NAME").SetAsString("Zoé")) << "assignment in browse state";
  EXPECT_EQ(F("NAME").AsString(), "Anna");

  ASSERT_TRUE(m_Table.Edit());
  ASSERT_TRUE(F("NAME").SetAsString("Anikó"));
  EXPECT_EQ(m_Table.State(), tsEdit);
  EXPECT_TRUE(m_Table.Modified());
  // A pending value is readable before Post, and Cancel below throws it away.
  EXPECT_EQ(F("NAME").AsString(), "Anikó") << "the edit is readable before post";
  m_Table.Cancel();
  EXPECT_EQ(m_Table.State(), tsBrowse);
  EXPECT_EQ(F("NAME").AsString(), "Anna") << "cancel restores";

  ASSERT_TRUE(m_Table.Edit());
  ASSERT_TRUE(F("NAME").SetAsString("Anikó"));
  ASSERT_TRUE(m_Table.Post());
  EXPECT_EQ(Names(m_Table), QStringList({"Anikó", "Béla"}));

  // Appending then cancelling leaves nothing behind; delete in insert state cancels.
  ASSERT_TRUE(m_Table.Append());
  ASSERT_TRUE(F("NAME").SetAsString("Cili"));
  // RecordCount counts only posted rows while an append is pending.
  EXPECT_EQ(m_Table.RecordCount(), 2) << "an unposted row is not counted";
  m_Table.Cancel();
  ASSERT_TRUE(m_Table.Append());
  // Delete during an insert cancels the new row instead of removing a stored one. It still returns
  // true, and the count stays at two.
  EXPECT_TRUE(m_Table.Delete());
  EXPECT_EQ(m_Table.State(), tsBrowse);
  EXPECT_EQ(m_Table.RecordCount(), 2);
}

TEST_F(MemTableTest, EditOnAnEmptyTableAppendsAndClosedTablesRefuseEverything) {
  // Edit with no rows falls back to an append, so the state becomes insert.
  ASSERT_TRUE(m_Table.Edit());
  EXPECT_EQ(m_Table.State(), tsInsert);
  m_Table.Cancel();

  m_Table.Close();
  // On a closed table every row operation is refused with teNotActive, counts read zero and fields
  // read empty.
  EXPECT_FALSE(m_Table.Append());
  EXPECT_EQ(m_Table.LastError(), teNotActive);
  EXPECT_FALSE(m_Table.Delete());
  EXPECT_FALSE(m_Table.Locate("NAME", "x"));
  EXPECT_EQ(m_Table.RecordCount(), 0);
  EXPECT_TRUE(F("NAME").IsNull());
  // The field list can change only while the table is closed. An AddField on an open table returns
  // a handle whose Exists is false.
  EXPECT_TRUE(m_Table.AddField("LATE", ftInteger).Exists()) << "fields may be added while closed";
  ASSERT_TRUE(m_Table.Open());
  EXPECT_FALSE(m_Table.AddField("LATER", ftInteger).Exists()) << "but not while open";
  EXPECT_EQ(m_Table.LastError(), teActive);
}

TEST_F(MemTableTest, DeleteOnAnEmptyTableIsAnErrorResult) {
  EXPECT_FALSE(m_Table.Delete());
  // Deleting with no rows fails with teEmpty rather than doing nothing.
  EXPECT_EQ(m_Table.LastError(), teEmpty);
}

TEST_F(MemTableTest, RefusedBeforePostKeepsTheRowInEditState) {
  // Returning false from the before-post handler vetoes the post. Here it vetoes while NAME is
  // empty.
  m_Table.SetBeforePost([](TMemTable& _Table) { return !_Table.FieldByName("NAME").IsNull(); });
  ASSERT_TRUE(m_Table.Append());
  ASSERT_TRUE(F("AGE").SetAsInteger(33));
  // A vetoed Post reports teRefused and keeps the insert state with its pending values, so the row
  // can be fixed and posted again.
  EXPECT_FALSE(m_Table.Post());
  EXPECT_EQ(m_Table.LastError(), teRefused);
  EXPECT_EQ(m_Table.State(), tsInsert);
  EXPECT_EQ(F("AGE").AsInteger(), 33) << "the pending values survive the refusal";
  EXPECT_EQ(m_Table.RecordCount(), 0);

  ASSERT_TRUE(F("NAME").SetAsString("Dóra"));
  EXPECT_TRUE(m_Table.Post());
  EXPECT_EQ(m_Table.RecordCount(), 1);

  // A refused post also stops navigation, which would otherwise post implicitly.
  ASSERT_TRUE(AddPerson(m_Table, "Ede", 40));
  ASSERT_TRUE(m_Table.Edit());
  ASSERT_TRUE(F("NAME").Clear());
  // With NAME cleared, the implicit post that First would make is vetoed. The cursor therefore
  // stays on row 2 in edit state, and turning the filter on is refused as well.
  m_Table.First();
  EXPECT_EQ(m_Table.State(), tsEdit);
  EXPECT_EQ(m_Table.RecNo(), 2);
  EXPECT_FALSE(m_Table.SetFiltered(true));
}

TEST_F(MemTableTest, ExceptionsInHandlersLeaveTheTableConsistent) {
  AddAll({"Anna"});
  m_Table.SetBeforePost([](TMemTable&) -> bool { throw std::runtime_error("before post"); });
  ASSERT_TRUE(m_Table.Edit());
  ASSERT_TRUE(F("NAME").SetAsString("Bea"));
  // An exception from before-post counts as a veto: Post returns false and the edit state stays.
  EXPECT_FALSE(m_Table.Post());
  EXPECT_EQ(m_Table.State(), tsEdit);
  m_Table.Cancel();
  m_Table.SetBeforePost({});

  m_Table.SetOnNewRecord([](TMemTable&) { throw std::runtime_error("new record"); });
  // An exception from the new-record handler makes Append fail and drops the new row.
  EXPECT_FALSE(m_Table.Append());
  EXPECT_EQ(m_Table.State(), tsBrowse) << "a failed new-record event abandons the row";
  m_Table.SetOnNewRecord({});

  m_Table.SetAfterPost([](TMemTable&) { throw 42; });
  // An exception raised after the row is stored does not undo the post.
  EXPECT_TRUE(AddPerson(m_Table, "Csaba", 20)) << "the row is stored before the after-post event";
  m_Table.SetAfterPost({});

  F("AGE").SetOnChange([](TMemField) { throw std::logic_error("change"); });
  ASSERT_TRUE(m_Table.Edit());
  // An exception from a field's change handler does not refuse the assignment.
  EXPECT_TRUE(F("AGE").SetAsInteger(77));
  EXPECT_EQ(F("AGE").AsInteger(), 77);
  ASSERT_TRUE(m_Table.Post());

  m_Table.SetBeforeDelete([](TMemTable&) -> bool { throw std::runtime_error("before delete"); });
  // An exception from before-delete vetoes the delete.
  EXPECT_FALSE(m_Table.Delete());
  m_Table.SetBeforeDelete({});

  m_Table.SetOnFilterRecord([](TMemTable&) -> bool { throw std::runtime_error("filter"); });
  // An exception from the filter handler shows the row, so both rows stay visible.
  EXPECT_TRUE(m_Table.SetFiltered(true));
  EXPECT_EQ(m_Table.RecordCount(), 2) << "a failing filter hides nothing";
  EXPECT_EQ(Names(m_Table), QStringList({"Anna", "Csaba"}));
}

TEST_F(MemTableTest, EventsRunInTheirOrder) {
  QStringList l_Log;
  m_Table.SetOnNewRecord([&](TMemTable& _Table) {
    l_Log << "new-record";
    _Table.FieldByName("ACTIVE").SetAsBoolean(true);
  });
  m_Table.SetBeforePost([&](TMemTable&) {
    l_Log << "before-post";
    return true;
  });
  m_Table.SetAfterPost([&](TMemTable&) { l_Log << "after-post"; });
  m_Table.SetBeforeDelete([&](TMemTable&) {
    l_Log << "before-delete";
    return true;
  });
  m_Table.SetAfterDelete([&](TMemTable&) { l_Log << "after-delete"; });
  // RecNo is logged at each scroll, which shows where the cursor stands at that moment.
  m_Table.SetAfterScroll([&](TMemTable& _Table) { l_Log << "scroll:" + QString::number(_Table.RecNo()); });
  F("NAME").SetOnChange([&](TMemField _Field) { l_Log << "change:" + _Field.AsString(); });
  F("ACTIVE").SetOnChange([&](TMemField _Field) { l_Log << "change:" + _Field.Name(); });

  ASSERT_TRUE(AddPerson(m_Table, "Anna", 30));
  ASSERT_TRUE(AddPerson(m_Table, "Béla", 31));
  m_Table.First();
  m_Table.Next();
  m_Table.Next();  // at the end: no scroll
  ASSERT_TRUE(m_Table.Delete());
  // Each append logs new-record, the ACTIVE change caused by the handler's default, and a scroll
  // to the new row. That scroll reads RecNo 0 on the empty table and 1 on the second append. Then
  // come the NAME change, before-post and after-post. First logs scroll:1 and Next logs scroll:2.
  // The Next at the end logs nothing. Deleting row 2 is bracketed by its two events and followed
  // by a scroll to row 1.
  EXPECT_EQ(l_Log, QStringList({"new-record", "change:ACTIVE", "scroll:0", "change:Anna", "before-post", "after-post",
                                "new-record", "change:ACTIVE", "scroll:1", "change:Béla", "before-post", "after-post",
                                "scroll:1", "scroll:2", "before-delete", "after-delete", "scroll:1"}));
}

TEST_F(MemTableTest, NavigationSetsBeginAndEndFlags) {
  // On an empty table Bof and Eof are both true and RecNo is 0.
  m_Table.First();
  EXPECT_TRUE(m_Table.Bof());
  EXPECT_TRUE(m_Table.Eof());
  EXPECT_EQ(m_Table.RecNo(), 0);

  AddAll({"A", "B", "C"});
  m_Table.First();
  EXPECT_TRUE(m_Table.Bof());
  EXPECT_FALSE(m_Table.Eof());
  QStringList l_Backwards;
  // Prior on the first row sets Bof without leaving the row. The loop therefore reads C, B, A and
  // ends on row 1.
  for (m_Table.Last(); !m_Table.Bof(); m_Table.Prior()) l_Backwards << F("NAME").AsString();
  EXPECT_EQ(l_Backwards, QStringList({"C", "B", "A"}));
  EXPECT_EQ(m_Table.RecNo(), 1);
  EXPECT_TRUE(m_Table.SetRecNo(3));
  EXPECT_EQ(F("NAME").AsString(), "C");
  // RecNo is 1-based. SetRecNo past the count fails and leaves the cursor on row 3.
  EXPECT_FALSE(m_Table.SetRecNo(4));
  EXPECT_EQ(m_Table.RecNo(), 3);
}

TEST_F(MemTableTest, MovingThePointerPostsModifiedEditsAndDropsUntouchedNewRows) {
  AddAll({"A", "B"});
  m_Table.SetOnNewRecord([](TMemTable& _Table) { _Table.FieldByName("AGE").SetAsInteger(1); });
  m_Table.First();
  ASSERT_TRUE(m_Table.Edit());
  ASSERT_TRUE(F("NAME").SetAsString("A2"));
  // Leaving a modified edit posts it.
  m_Table.Next();
  EXPECT_EQ(m_Table.State(), tsBrowse);
  EXPECT_EQ(Names(m_Table), QStringList({"A2", "B"}));

  // An appended row that holds only values set by the new-record handler counts as untouched, so
  // leaving it drops the row.
  ASSERT_TRUE(m_Table.Append());  // only the new-record default is set
  m_Table.First();
  EXPECT_EQ(m_Table.RecordCount(), 2);
}

TEST_F(MemTableTest, InsertGoesBeforeTheCurrentRow) {
  AddAll({"A", "C"});
  m_Table.Last();
  // Insert places the new row before the cursor's row. Inserting at C, row 2, puts B at row 2 and
  // moves C to row 3.
  ASSERT_TRUE(m_Table.Insert());
  ASSERT_TRUE(F("NAME").SetAsString("B"));
  ASSERT_TRUE(m_Table.Post());
  EXPECT_EQ(m_Table.RecNo(), 2);
  EXPECT_EQ(Names(m_Table), QStringList({"A", "B", "C"}));
}

TEST_F(MemTableTest, FilterHidesRowsAndKeepsTheCursorWhereItCan) {
  AddAll({"A", "B", "C", "D", "E", "F"});  // ages 10..15
  int l_Parity = 0;
  // The filter reads the captured l_Parity, so changing that value only takes effect at
  // RefreshFilter.
  m_Table.SetOnFilterRecord([&](TMemTable& _Table) { return _Table.FieldByName("AGE").AsInteger() % 2 == l_Parity; });

  ASSERT_TRUE(m_Table.Locate("NAME", "C"));  // age 12: stays visible
  // C is 12 and passes the even test, so the cursor stays on it. It is now row 2 among A, C and E.
  ASSERT_TRUE(m_Table.SetFiltered(true));
  EXPECT_EQ(m_Table.RecordCount(), 3);
  EXPECT_EQ(F("NAME").AsString(), "C");
  EXPECT_EQ(m_Table.RecNo(), 2);
  EXPECT_FALSE(m_Table.Locate("NAME", "B")) << "hidden rows are not found";
  EXPECT_EQ(Names(m_Table), QStringList({"A", "C", "E"}));

  // The filter reads outside state: a refresh judges every row again.
  l_Parity = 1;
  m_Table.Last();
  // With odd ages wanted, E, the cursor's row after Last, is hidden, so the cursor goes to the
  // first visible row, B.
  ASSERT_TRUE(m_Table.RefreshFilter());
  EXPECT_EQ(F("NAME").AsString(), "B") << "the cursor's row was hidden: back to the first";
  EXPECT_EQ(Names(m_Table), QStringList({"B", "D", "F"}));

  // A row changed so that it fails the filter disappears when posted.
  ASSERT_TRUE(m_Table.Locate("NAME", "D"));
  ASSERT_TRUE(m_Table.Edit());
  ASSERT_TRUE(F("AGE").SetAsInteger(100));
  // D at 100 is even and fails the filter, so after Post it disappears and the cursor lands on the
  // next visible row, F.
  ASSERT_TRUE(m_Table.Post());
  EXPECT_EQ(m_Table.RecordCount(), 2);
  EXPECT_EQ(F("NAME").AsString(), "F");
  // A new row that fails it is stored but not shown.
  ASSERT_TRUE(AddPerson(m_Table, "G", 2));
  EXPECT_EQ(m_Table.RecordCount(), 2);

  ASSERT_TRUE(m_Table.SetFiltered(false));
  EXPECT_EQ(F("NAME").AsString(), "F") << "switching off keeps the row";
  // F is row 6 of the seven rows once all are shown.
  EXPECT_EQ(m_Table.RecNo(), 6);
  EXPECT_EQ(Names(m_Table), QStringList({"A", "B", "C", "D", "E", "F", "G"}));
}

TEST_F(MemTableTest, SortedTableKeepsKeyOrderAndPostOrderAmongEquals) {
  // Sorting is set before any row exists, so each post places its row by key.
  ASSERT_TRUE(m_Table.SetSortByField("AGE"));
  const std::pair<const char*, int> l_Rows[] = {{"d", 30}, {"a", 10}, {"c", 20}, {"b", 10}, {"e", -5}};
  for (const auto& [l_Name, l_Age] : l_Rows) {
    ASSERT_TRUE(AddPerson(m_Table, l_Name, l_Age));
    EXPECT_EQ(F("NAME").AsString(), l_Name) << "the cursor follows the new row";
  }
  // a and b share age 10 and keep their post order.
  EXPECT_EQ(Names(m_Table), QStringList({"e", "a", "b", "c", "d"}));

  // A changed key moves the row; the cursor moves with it.
  ASSERT_TRUE(m_Table.Locate("NAME", "e"));
  ASSERT_TRUE(m_Table.Edit());
  // e moves from -5 to 20. It ties with c and was posted later, so it lands after c at row 4.
  ASSERT_TRUE(F("AGE").SetAsInteger(20));
  ASSERT_TRUE(m_Table.Post());
  EXPECT_EQ(F("NAME").AsString(), "e");
  EXPECT_EQ(m_Table.RecNo(), 4);
  EXPECT_EQ(Names(m_Table), QStringList({"a", "b", "c", "e", "d"}));

  // Two fields, and switching the order keeps the cursor's row.
  ASSERT_TRUE(m_Table.Locate("NAME", "c"));
  // ROOM is empty in every row, so this order is decided by NAME. The cursor stays on c through
  // the reordering.
  ASSERT_TRUE(m_Table.SetSortByField("ROOM;NAME"));
  EXPECT_EQ(F("NAME").AsString(), "c");
  // Field names may be separated by a semicolon followed by a space. With NAME added as a
  // tie-break, c still comes before e.
  ASSERT_TRUE(m_Table.SetSortByField("AGE; NAME"));
  EXPECT_EQ(Names(m_Table), QStringList({"a", "b", "c", "e", "d"}));
  // An unknown field refuses the change and keeps the previous sort text.
  EXPECT_FALSE(m_Table.SetSortByField("NOPE"));
  EXPECT_EQ(m_Table.SortByField(), "AGE; NAME");
}

TEST_F(MemTableTest, LocateFindsTheFirstMatchingRow) {
  struct TCase {
    const char* m_Fields;
    QVariantList m_Values;
    TLocateOptions m_Options;
    // Names are looked up in l_Rows by this number, so the expectations come from the insertion
    // list and not from the sorted order.
    int m_Row;        // the matching row in insertion order, 1-based; 0: none
    int m_SortedRow;  // the same when the table is sorted by NAME
  };
  // Without options the match is exact and case-sensitive. loPartialKey compares prefixes. Several
  // fields are separated by semicolons, with one value each. Sorting changes the result only where
  // two rows qualify: for a prefix of Kovács with age 40, row 3 comes first in insertion order,
  // but row 4 sorts first. An AGE given as text 40 behaves the same way. A null NAME matches the
  // empty name in row 5.
  const TCase l_Cases[] = {
      {"NAME", {"Kovács Éva"}, {}, 2, 2},
      {"NAME", {"kovács éva"}, {}, 6, 6},
      {"NAME", {"kovács éva"}, loCaseInsensitive, 2, 2},
      {"NAME", {"Kovács"}, {}, 0, 0},
      {"NAME", {"Kovács"}, loPartialKey, 2, 2},
      {"NAME", {"KOVÁCS"}, loPartialKey | loCaseInsensitive, 2, 2},
      {"NAME;AGE", {"Kovács Éva", 40}, {}, 4, 4},
      // Sorted, "Kovács Éva" comes before "Kovácsné".
      {"NAME;AGE", {"Kovács", 40}, loPartialKey, 3, 4},
      {"AGE", {QString("40")}, {}, 3, 4},
      {"AGE", {"forty"}, {}, 0, 0},
      {"NAME", {QVariant()}, {}, 5, 5},
      {"ACTIVE", {true}, {}, 4, 4},
      {"NAME", {"Kovács Éva and more"}, {}, 0, 0},
  };
  // Run once on insertion order and once sorted by NAME, where locate searches by key.
  for (const char* l_Sort : {"", "NAME"}) {
    TMemTable l_Table("mdSearch");
    DefinePeople(l_Table);
    l_Table.AddField("WIDE", ftString, 40);
    ASSERT_TRUE(l_Table.Open());
    const std::pair<const char*, int> l_Rows[] = {
        {"Kiss Ádám", 30}, {"Kovács Éva", 20}, {"Kovácsné", 40}, {"Kovács Éva", 40}, {"", 50}, {"kovács éva", 60}};
    for (const auto& [l_Name, l_Age] : l_Rows) ASSERT_TRUE(AddPerson(l_Table, l_Name, l_Age));
    ASSERT_TRUE(l_Table.SetRecNo(4));
    // Row 4 is the only active row, which the ACTIVE case expects.
    ASSERT_TRUE(l_Table.Edit() && l_Table.FieldByName("ACTIVE").SetAsBoolean(true) && l_Table.Post());
    ASSERT_TRUE(l_Table.SetSortByField(l_Sort));
    for (const TCase& l_Case : l_Cases) {
      // Every search starts from the last row. A match earlier in the table shows that Locate
      // scans from the start and not from the cursor.
      l_Table.Last();
      const int l_Row = *l_Sort ? l_Case.m_SortedRow : l_Case.m_Row;
      // "-" only marks the no-match case in failure messages.
      const QString l_Expected = l_Row > 0 ? QString::fromUtf8(l_Rows[l_Row - 1].first) : QStringLiteral("-");
      const int l_ExpectedAge = l_Row > 0 ? l_Rows[l_Row - 1].second : -1;
      const bool l_Found = l_Table.Locate(l_Case.m_Fields, l_Case.m_Values, l_Case.m_Options);
      EXPECT_EQ(l_Found, l_Row > 0) << l_Sort << " " << l_Case.m_Fields << " "
                                            << l_Case.m_Values.front().toString().toStdString();
      if (l_Found) {
        EXPECT_EQ(l_Table.FieldByName("NAME").AsString(), l_Expected) << l_Case.m_Fields;
        EXPECT_EQ(l_Table.FieldByName("AGE").AsInteger(), l_ExpectedAge) << l_Case.m_Fields;
      } else {
        // On no match the cursor stays on the last row, so RecNo equals RecordCount.
        EXPECT_EQ(l_Table.RecNo(), l_Table.RecordCount()) << "a failed locate leaves the cursor";
      }
    }
  }
}

TEST_F(MemTableTest, SortedLocateFindsTheFirstInOrderAmongCaseVariants) {
  AddAll({"bob", "Bob", "BOB", "alice", "Bobby"});
  ASSERT_TRUE(m_Table.SetSortByField("NAME"));
  // Among case variants, upper case sorts before lower case, and all of them come before the
  // longer Bobby.
  EXPECT_EQ(Names(m_Table), QStringList({"alice", "BOB", "Bob", "bob", "Bobby"}));
  ASSERT_TRUE(m_Table.Locate("NAME", "bob"));
  // An exact search finds bob at row 4. A case-insensitive one takes the first variant in order,
  // BOB at row 2. A partial key of Bobb reaches Bobby at row 5. No name begins with c.
  EXPECT_EQ(m_Table.RecNo(), 4);
  ASSERT_TRUE(m_Table.Locate("NAME", "bob", loCaseInsensitive));
  EXPECT_EQ(m_Table.RecNo(), 2);
  ASSERT_TRUE(m_Table.Locate("NAME", "Bobb", loPartialKey));
  EXPECT_EQ(m_Table.RecNo(), 5);
  EXPECT_FALSE(m_Table.Locate("NAME", "c", loPartialKey | loCaseInsensitive));
}

TEST_F(MemTableTest, LookupReadsAnotherRowWithoutMovingTheCursor) {
  AddAll({"A", "B", "C"});
  m_Table.First();
  int l_Scrolls = 0;
  m_Table.SetAfterScroll([&](TMemTable&) { ++l_Scrolls; });
  // C has age 12. Lookup returns an invalid QVariant for a missing row or an unknown result field,
  // and it neither moves the cursor nor fires after-scroll.
  EXPECT_EQ(m_Table.Lookup("NAME", {"C"}, "AGE").toInt(), 12);
  EXPECT_FALSE(m_Table.Lookup("NAME", {"Z"}, "AGE").isValid());
  EXPECT_FALSE(m_Table.Lookup("NAME", {"C"}, "NOPE").isValid());
  EXPECT_EQ(m_Table.RecNo(), 1);
  EXPECT_EQ(l_Scrolls, 0);
}

TEST_F(MemTableTest, BookmarksFollowTheirRowAcrossOtherChanges) {
  AddAll({"A", "B", "C", "D"});
  ASSERT_TRUE(m_Table.Locate("NAME", "C"));
  const TMemBookmark l_C = m_Table.GetBookmark();
  ASSERT_TRUE(m_Table.Locate("NAME", "D"));
  const TMemBookmark l_D = m_Table.GetBookmark();

  m_Table.First();
  ASSERT_TRUE(m_Table.Delete());  // A
  ASSERT_TRUE(m_Table.Insert());  // before B
  ASSERT_TRUE(F("NAME").SetAsString("X"));
  ASSERT_TRUE(m_Table.Post());
  ASSERT_TRUE(m_Table.SetSortByField("NAME"));
  ASSERT_TRUE(AddPerson(m_Table, "0", 1));

  ASSERT_TRUE(m_Table.GotoBookmark(l_C));
  EXPECT_EQ(F("NAME").AsString(), "C");
  // After A is deleted and X is inserted before B, the order is X, B, C, D. Sorting by NAME gives
  // B, C, D, X, and adding "0" gives 0, B, C, D, X, so the bookmark finds C at row 3.
  EXPECT_EQ(m_Table.RecNo(), 3);

  ASSERT_TRUE(m_Table.Delete());
  // A bookmark to a deleted row becomes invalid. A default-constructed bookmark is never
  // reachable.
  EXPECT_FALSE(m_Table.BookmarkValid(l_C));
  EXPECT_FALSE(m_Table.GotoBookmark(l_C));
  EXPECT_FALSE(m_Table.GotoBookmark(TMemBookmark()));

  // A bookmark to a filtered-out row cannot be reached until the filter is off.
  m_Table.SetOnFilterRecord([](TMemTable& _Table) { return _Table.FieldByName("NAME").AsString() != "D"; });
  ASSERT_TRUE(m_Table.SetFiltered(true));
  // D is hidden by the filter, so its still-valid bookmark fails until the filter is off.
  EXPECT_FALSE(m_Table.GotoBookmark(l_D));
  ASSERT_TRUE(m_Table.SetFiltered(false));
  ASSERT_TRUE(m_Table.GotoBookmark(l_D));
  EXPECT_EQ(F("NAME").AsString(), "D");
}

TEST_F(MemTableTest, CalculatedFieldsComeFromTheCalcEventAndAreNeverStored) {
  TMemTable l_Table("mdCalc");
  DefinePeople(l_Table);
  // Calculated fields hold no stored data and are filled only by the calc event.
  l_Table.AddCalcField("LABEL", ftString, 30);
  l_Table.AddCalcField("ADULT", ftBoolean);
  int l_Calls = 0;
  l_Table.SetOnCalcFields([&](TMemTable& _Table) {
    ++l_Calls;
    const int l_Age = _Table.FieldByName("AGE").AsInteger();
    _Table.FieldByName("LABEL").SetAsString(_Table.FieldByName("NAME").AsString() + "/" + QString::number(l_Age));
    _Table.FieldByName("ADULT").SetAsBoolean(l_Age >= 18);
    // Inside the calc event stored fields refuse assignment.
    EXPECT_FALSE(_Table.FieldByName("AGE").SetAsInteger(1)) << "stored fields are read-only in the calc event";
  });
  ASSERT_TRUE(l_Table.Open());
  ASSERT_TRUE(AddPerson(l_Table, "Kata", 17));
  ASSERT_TRUE(AddPerson(l_Table, "Laci", 30));

  EXPECT_EQ(l_Table.FieldByName("LABEL").AsString(), "Laci/30");
  EXPECT_TRUE(l_Table.FieldByName("ADULT").AsBoolean());
  // Reading row 0 while the cursor is on row 2 still yields that row's computed value.
  EXPECT_EQ(l_Table.DisplayTextAt(0, l_Table.FieldIndex("LABEL")), "Kata/17");
  EXPECT_FALSE(l_Table.FieldByName("LABEL").SetAsString("x")) << "calculated fields are not assignable";

  // While editing, the calc event sees the pending values.
  ASSERT_TRUE(l_Table.Edit());
  ASSERT_TRUE(l_Table.FieldByName("AGE").SetAsInteger(12));
  // While editing, the calc event works from the pending AGE of 12.
  EXPECT_EQ(l_Table.FieldByName("LABEL").AsString(), "Laci/12");
  EXPECT_FALSE(l_Table.FieldByName("ADULT").AsBoolean());
  l_Table.Cancel();
  const int l_Before = l_Calls;
  EXPECT_EQ(l_Table.FieldByName("LABEL").AsString(), "Laci/30");
  EXPECT_EQ(l_Table.FieldByName("LABEL").AsString(), "Laci/30");
  // The two reads after Cancel trigger exactly one calc call.
  EXPECT_EQ(l_Calls, l_Before + 1) << "repeated reads of one row compute once";

  // Calculated fields are left out of the saved bytes.
  EXPECT_FALSE(l_Table.SaveToBytes().contains("LABEL"));
  // Locate does not search calculated fields and reports teUnknownField.
  EXPECT_TRUE(l_Table.Locate("LABEL", "Laci/30") == false);
  EXPECT_EQ(l_Table.LastError(), teUnknownField);

  l_Table.SetOnCalcFields([](TMemTable& _Table) {
    _Table.FieldByName("LABEL").SetAsString("half");
    throw std::runtime_error("calc");
  });
  l_Table.First();
  // When the calc handler throws, LABEL is left empty, and the value assigned just before the
  // throw is discarded.
  EXPECT_TRUE(l_Table.FieldByName("LABEL").IsNull()) << "a failed calc leaves no half values";
}

TEST_F(MemTableTest, ReadOnlyFieldsRefuseAssignmentsUntilReleased) {
  F("NAME").SetReadOnly(true);
  ASSERT_TRUE(m_Table.Append());
  // A read-only field refuses assignment with teReadOnly even in insert state.
  EXPECT_FALSE(F("NAME").SetAsString("x"));
  EXPECT_EQ(m_Table.LastError(), teReadOnly);
  F("NAME").SetReadOnly(false);
  EXPECT_TRUE(F("NAME").SetAsString("x"));
}

TEST_F(MemTableTest, UnknownFieldNamesGiveAnEmptyHandle) {
  // An unknown name gives a handle that reads as null, refuses every assignment and sets
  // teUnknownField.
  TMemField l_Field = m_Table.FieldByName("MISSING");
  EXPECT_FALSE(l_Field.Exists());
  EXPECT_EQ(m_Table.LastError(), teUnknownField);
  EXPECT_TRUE(l_Field.IsNull());
  ASSERT_TRUE(m_Table.Append());
  EXPECT_FALSE(l_Field.SetAsString("x"));
  EXPECT_FALSE(m_Table.FindField("missing").Exists());
  // FindField matches names regardless of case, unlike the lookup of "missing".
  EXPECT_TRUE(m_Table.FindField("name").Exists()) << "names match without regard to case";
}

// Counts what an attached view hears.
class TRecorder : public TMemTableListener {
public:
  void TableChanged(const TMemTableChange& _Change) override {
    if (_Change.m_Kind != ckCursor) m_Kinds.push_back(_Change.m_Kind);
  }
  std::vector<TMemTableChangeKind> m_Kinds;
};

TEST_F(MemTableTest, DisabledControlsHearOneResetAfterChanges) {
  TRecorder l_Recorder;
  m_Table.AddListener(&l_Recorder);
  ASSERT_TRUE(AddPerson(m_Table, "A", 1));
  EXPECT_EQ(l_Recorder.m_Kinds, std::vector<TMemTableChangeKind>({ckInsert}));

  l_Recorder.m_Kinds.clear();
  // Disabling nests: two disables need two enables. Changes made in between are reported as one
  // ckReset rather than one change each.
  m_Table.DisableControls();
  m_Table.DisableControls();
  AddAll({"B", "C", "D"});
  m_Table.First();
  ASSERT_TRUE(m_Table.Delete());
  m_Table.EnableControls();
  EXPECT_TRUE(l_Recorder.m_Kinds.empty()) << "still disabled once";
  m_Table.EnableControls();
  EXPECT_EQ(l_Recorder.m_Kinds, std::vector<TMemTableChangeKind>({ckReset}));

  l_Recorder.m_Kinds.clear();
  m_Table.DisableControls();
  for (m_Table.First(); !m_Table.Eof(); m_Table.Next()) {
  }
  m_Table.EnableControls();
  // Walking the rows only moves the cursor, so nothing reaches the recorder.
  EXPECT_TRUE(l_Recorder.m_Kinds.empty()) << "walking the rows changes nothing";
  m_Table.EnableControls();  // unbalanced: ignored
  m_Table.RemoveListener(&l_Recorder);
}

TEST_F(MemTableTest, SaveAndLoadRoundTripEveryKindOfValue) {
  TTempDir l_Dir;
  // The length is given explicitly because the bytes contain a NUL.
  const QByteArray l_Blob("\x00\x01\xff\xfe binary\r\n", 13);
  const QString l_Accented = QStringLiteral("Árvíztűrő ŐŰ");
  const double l_Moment = EncodeDateTimeValue(QDate(2024, 2, 29), QTime(23, 59, 58, 123));
  ASSERT_TRUE(m_Table.Append());
  ASSERT_TRUE(F("NAME").SetAsString(l_Accented));
  // The lowest 32-bit integer, written so that no literal overflows int.
  ASSERT_TRUE(F("AGE").SetAsInteger(-2147483647 - 1));
  ASSERT_TRUE(F("ROOM").SetAsInteger(-7));
  ASSERT_TRUE(F("ACTIVE").SetAsBoolean(false));
  ASSERT_TRUE(F("BORN").SetAsDateTime(l_Moment));
  ASSERT_TRUE(F("DATA").SetAsBytes(l_Blob));
  ASSERT_TRUE(m_Table.Post());
  ASSERT_TRUE(m_Table.Append());  // all empty
  // The second row holds only ACTIVE, set to true, so every other field must come back empty.
  ASSERT_TRUE(F("ACTIVE").SetAsBoolean(true));
  ASSERT_TRUE(m_Table.Post());
  ASSERT_EQ(m_Table.SaveToFile(l_Dir.File("people.dat")), mfOk);

  // Another layout of the same fields plus one the file lacks.
  TMemTable l_Copy("mdCopy");
  // The copy declares the fields in another order, adds EXTRA, which the file lacks, and narrows
  // NAME to 5, so loading matches columns by name.
  l_Copy.AddField("EXTRA", ftInteger);
  l_Copy.AddField("DATA", ftBlob);
  l_Copy.AddField("BORN", ftDateTime);
  l_Copy.AddField("ACTIVE", ftBoolean);
  l_Copy.AddField("ROOM", ftSmallInt);
  l_Copy.AddField("AGE", ftInteger);
  l_Copy.AddField("NAME", ftString, 5);
  int l_Scrolls = 0;
  l_Copy.SetAfterScroll([&](TMemTable&) { ++l_Scrolls; });
  QString l_Error;
  // Loading opens the closed table and moves the cursor to row 1, which fires at least one scroll.
  ASSERT_EQ(l_Copy.LoadFromFile(l_Dir.File("people.dat"), &l_Error), mfOk) << l_Error.toStdString();
  EXPECT_TRUE(l_Copy.Active()) << "loading opens a closed table";
  ASSERT_EQ(l_Copy.RecordCount(), 2);
  EXPECT_EQ(l_Copy.RecNo(), 1);
  EXPECT_GT(l_Scrolls, 0);
  EXPECT_EQ(l_Copy.FieldByName("NAME").AsString(), l_Accented.left(5)) << "cut to the new size";
  EXPECT_EQ(l_Copy.FieldByName("AGE").AsInteger(), -2147483647 - 1);
  EXPECT_EQ(l_Copy.FieldByName("ROOM").AsInteger(), -7);
  // A stored false reloads as a value, not as empty.
  EXPECT_FALSE(l_Copy.FieldByName("ACTIVE").IsNull());
  EXPECT_FALSE(l_Copy.FieldByName("ACTIVE").AsBoolean());
  EXPECT_EQ(l_Copy.FieldByName("BORN").AsDateTime(), l_Moment);
  EXPECT_EQ(l_Copy.FieldByName("DATA").AsBytes(), l_Blob);
  EXPECT_TRUE(l_Copy.FieldByName("EXTRA").IsNull());
  l_Copy.Next();
  for (const char* l_Name : {"NAME", "AGE", "ROOM", "BORN", "DATA", "EXTRA"})
    EXPECT_TRUE(l_Copy.FieldByName(l_Name).IsNull()) << l_Name;
  EXPECT_TRUE(l_Copy.FieldByName("ACTIVE").AsBoolean());

  // Loading into the original (with a pending edit) replaces its rows.
  ASSERT_TRUE(AddPerson(m_Table, "third", 3));
  ASSERT_TRUE(m_Table.Edit());
  ASSERT_TRUE(F("NAME").SetAsString("pending"));
  // Loading drops the pending edit and the three existing rows and returns to browse state.
  ASSERT_EQ(m_Table.LoadFromFile(l_Dir.File("people.dat")), mfOk);
  EXPECT_EQ(m_Table.State(), tsBrowse);
  // The fixture's NAME is 10 wide, so the accented text comes back cut to 10.
  EXPECT_EQ(Names(m_Table), QStringList({l_Accented.left(10), ""}));
}

TEST_F(MemTableTest, BadFilesFailClearlyAndKeepTheRows) {
  TTempDir l_Dir;
  AddAll({"keep", "me"});
  m_Table.Last();
  const QByteArray l_Good = m_Table.SaveToBytes();
  // A valid header with NAME as text, AGE as integer and DATA as blob. Each value case appends
  // only a rows array and the closing brace. Broken structure yields mfBadFormat; a wrong value in
  // a well-formed row yields mfBadValue.
  const QByteArray l_Head = R"({"format":"VarnokTable","version":1,"table":"t","fields":[{"name":"NAME","type":"text"},{"name":"AGE","type":"integer"},{"name":"DATA","type":"blob"}],"rows":)";
  struct TCase {
    const char* m_What;
    QByteArray m_Content;
    TMemFileResult m_Result;
  } l_Cases[] = {
      {"empty file", "", mfBadFormat},
      {"not JSON", "NAME;AGE\r\nx;1\r\n", mfBadFormat},
      {"truncated", l_Good.left(l_Good.size() / 2), mfBadFormat},
      {"binary noise", QByteArray("\x00\xff\x13\x37", 4), mfBadFormat},
      {"a JSON array", "[1,2,3]", mfBadFormat},
      {"other format", R"({"format":"Other","version":1,"fields":[],"rows":[]})", mfBadFormat},
      {"newer version", R"({"format":"VarnokTable","version":2,"fields":[],"rows":[]})", mfBadFormat},
      {"rows missing", R"({"format":"VarnokTable","version":1,"fields":[]})", mfBadFormat},
      {"unknown type", R"({"format":"VarnokTable","version":1,"fields":[{"name":"A","type":"x"}],"rows":[]})", mfBadFormat},
      {"short row", l_Head + R"([["a",1]]})", mfBadFormat},
      {"row not an array", l_Head + R"([{"a":1}]})", mfBadFormat},
      {"text in a number", l_Head + R"([["a","1",null]]})", mfBadValue},
      {"fraction in an integer", l_Head + R"([["a",1.5,null]]})", mfBadValue},
      {"out of range", l_Head + R"([["a",1e12,null]]})", mfBadValue},
      {"bad Base64", l_Head + R"([["a",1,"@@@"]]})", mfBadValue},
      {"number in a text", l_Head + R"([[5,1,null]]})", mfBadValue},
  };
  // Every case rewrites the same file. Each failure must return a message and leave the two
  // existing rows in place.
  for (const TCase& l_Case : l_Cases) {
    const QString l_Path = l_Dir.File("bad.dat");
    QFile l_File(l_Path);
    ASSERT_TRUE(l_File.open(QIODevice::WriteOnly | QIODevice::Truncate));
    l_File.write(l_Case.m_Content);
    l_File.close();
    QString l_Error;
    EXPECT_EQ(m_Table.LoadFromFile(l_Path, &l_Error), l_Case.m_Result) << l_Case.m_What;
    EXPECT_FALSE(l_Error.isEmpty()) << l_Case.m_What;
    EXPECT_EQ(Names(m_Table), QStringList({"keep", "me"})) << l_Case.m_What;
  }
  EXPECT_EQ(m_Table.LoadFromFile(l_Dir.File("missing.dat")), mfNotFound);
  // Saving to a path where a directory stands fails with mfWriteError.
  EXPECT_EQ(m_Table.SaveToFile(l_Dir.Path()), mfWriteError) << "a folder stands at the path";
  // A valid header with no rows loads and replaces the rows, leaving the table empty.
  EXPECT_EQ(m_Table.LoadFromBytes(l_Head + "[]}"), mfOk) << "a valid empty table";
  EXPECT_TRUE(m_Table.IsEmpty());
}

TEST_F(MemTableTest, EmptyTableAndCloseDiscardRows) {
  AddAll({"A", "B"});
  ASSERT_TRUE(m_Table.Edit());
  // EmptyTable discards the pending edit along with every row and returns to browse state.
  EXPECT_TRUE(m_Table.EmptyTable());
  EXPECT_EQ(m_Table.State(), tsBrowse);
  EXPECT_TRUE(m_Table.IsEmpty());
  EXPECT_TRUE(m_Table.Eof());
  AddAll({"C"});
  // Close discards the rows too, so the table reopens empty.
  m_Table.Close();
  EXPECT_FALSE(m_Table.Active());
  ASSERT_TRUE(m_Table.Open());
  EXPECT_TRUE(m_Table.IsEmpty());
}

}  // namespace
