/*
 * Tests TMemTableModel, the Qt item model shown over a TMemTable. Its rows follow the table's
 * filtered and sorted order and its columns follow the fields. Single-row changes are reported as
 * fine-grained insert, remove, move and dataChanged signals. Filter and sort changes, re-enabled
 * controls and a destroyed table each produce a reset. QAbstractItemModelTester checks that the
 * signals stay consistent, and edits from the model go through the table's Edit and Post path,
 * where BeforePost can refuse them.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <memory>

#include "model/DateTimeValue.h"
#include "model/MemTable.h"
#include "model/MemTableModel.h"

namespace {

// Four stored fields and a calculated OLD, which is true for AGE 60 and above. SINCE has no label,
// so its header falls back to the field name.
void DefineRows(TMemTable& _Table) {
  _Table.AddField("NAME", ftString, 20).SetLabel(QStringLiteral("Név"));
  _Table.AddField("AGE", ftInteger).SetLabel(QStringLiteral("Kor"));
  _Table.AddField("RING", ftBoolean).SetLabel(QStringLiteral("Csengetés"));
  _Table.AddField("SINCE", ftDateTime);
  _Table.AddCalcField("OLD", ftBoolean);
  _Table.SetOnCalcFields([](TMemTable& _Self) {
    _Self.FieldByName("OLD").SetAsBoolean(_Self.FieldByName("AGE").AsInteger() >= 60);
  });
}

// The && chain stops at the first failing step and returns false; a failed Append skips the
// assignments and the Post.
bool AddRow(TMemTable& _Table, const QString& _Name, int _Age) {
  return _Table.Append() && _Table.FieldByName("NAME").SetAsString(_Name) &&
         _Table.FieldByName("AGE").SetAsInteger(_Age) && _Table.Post();
}

// The model shows exactly what the table holds.
void ExpectMirror(const TMemTableModel& _Model, TMemTable& _Table) {
  ASSERT_EQ(_Model.rowCount(), _Table.RecordCount());
  ASSERT_EQ(_Model.columnCount(), _Table.FieldCount());
  for (int l_Row = 0; l_Row < _Model.rowCount(); ++l_Row) {
    for (int l_Column = 0; l_Column < _Model.columnCount(); ++l_Column) {
      const QModelIndex l_Index = _Model.index(l_Row, l_Column);
      if (_Table.FieldDef(l_Column).m_Type == ftBoolean) {
        EXPECT_EQ(_Model.data(l_Index, Qt::CheckStateRole).toInt() == Qt::Checked,
                  _Table.ValueAt(l_Row, l_Column).toBool());
      } else {
        EXPECT_EQ(_Model.data(l_Index).toString(), _Table.DisplayTextAt(l_Row, l_Column)) << l_Row << "," << l_Column;
      }
    }
  }
}

class MemTableModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    DefineRows(m_Table);
    ASSERT_TRUE(m_Table.Open());
  }
  // Fields are defined in SetUp before Open, since the table is opened with the field list it has
  // at that moment.
  TMemTable m_Table{QStringLiteral("mdRows")};
};

TEST_F(MemTableModelTest, FollowsEveryKindOfTableChange) {
  TMemTableModel l_Model(&m_Table);
  QAbstractItemModelTester l_Tester(&l_Model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  int l_Age = 70;
  // l_Age drops by 10 before each use, so the five rows get ages 60, 50, 40, 30 and 20.
  for (const char* l_Name : {"Zoli", "Anna", "Misi", "Bea", "Kati"}) ASSERT_TRUE(AddRow(m_Table, l_Name, l_Age -= 10));
  ExpectMirror(l_Model, m_Table);

  ASSERT_TRUE(m_Table.SetSortByField("NAME"));
  ExpectMirror(l_Model, m_Table);
  ASSERT_TRUE(AddRow(m_Table, "Dani", 45));  // lands in the middle
  ExpectMirror(l_Model, m_Table);

  // Key changes move a row down and up; a plain change stays in place.
  for (const auto& [l_From, l_To] : {std::pair("Anna", "Xenia"), std::pair("Zoli", "Aladár"), std::pair("Bea", "Bea")}) {
    ASSERT_TRUE(m_Table.Locate("NAME", l_From));
    ASSERT_TRUE(m_Table.Edit());
    ASSERT_TRUE(m_Table.FieldByName("NAME").SetAsString(l_To));
    ASSERT_TRUE(m_Table.FieldByName("AGE").SetAsInteger(61));
    ExpectMirror(l_Model, m_Table);  // the pending edit shows in its row
    ASSERT_TRUE(m_Table.Post());
    ExpectMirror(l_Model, m_Table);
  }

  // With AGE > 30, only the row aged 20 is hidden at first. Later, RecNo equals RecordCount for
  // the row moved to the end, so both count visible rows only.
  m_Table.SetOnFilterRecord([](TMemTable& _Self) { return _Self.FieldByName("AGE").AsInteger() > 30; });
  ASSERT_TRUE(m_Table.SetFiltered(true));
  ExpectMirror(l_Model, m_Table);
  // Filtered and sorted: a visible row moves past hidden ones.
  ASSERT_TRUE(m_Table.Locate("NAME", "Misi"));
  ASSERT_TRUE(m_Table.Edit() && m_Table.FieldByName("NAME").SetAsString("Zsuzsa") && m_Table.Post());
  EXPECT_EQ(m_Table.RecNo(), m_Table.RecordCount());
  ExpectMirror(l_Model, m_Table);
  ASSERT_TRUE(m_Table.Edit() && m_Table.FieldByName("NAME").SetAsString("Bori") && m_Table.Post());
  EXPECT_EQ(m_Table.RecNo(), 3);  // after Aladár and Bea
  ExpectMirror(l_Model, m_Table);
  ASSERT_TRUE(m_Table.Locate("NAME", "Dani"));
  ASSERT_TRUE(m_Table.Edit() && m_Table.FieldByName("AGE").SetAsInteger(5) && m_Table.Post());  // now hidden
  ExpectMirror(l_Model, m_Table);
  ASSERT_TRUE(AddRow(m_Table, "Hidden", 1));
  ASSERT_TRUE(AddRow(m_Table, "Shown", 99));
  ExpectMirror(l_Model, m_Table);
  m_Table.First();
  ASSERT_TRUE(m_Table.Delete());
  ExpectMirror(l_Model, m_Table);

  m_Table.DisableControls();
  // While controls are disabled, the 20 rows aged 50 to 69 and the deletion produce no row
  // signals. ExpectMirror is called only after re-enabling.
  for (int l_Index = 0; l_Index < 20; ++l_Index) ASSERT_TRUE(AddRow(m_Table, QString::number(l_Index), 50 + l_Index));
  m_Table.Last();
  ASSERT_TRUE(m_Table.Delete());
  m_Table.EnableControls();
  ExpectMirror(l_Model, m_Table);

  ASSERT_TRUE(m_Table.SetFiltered(false));
  const QByteArray l_Saved = m_Table.SaveToBytes();
  ASSERT_TRUE(m_Table.EmptyTable());
  ExpectMirror(l_Model, m_Table);
  ASSERT_EQ(m_Table.LoadFromBytes(l_Saved), mfOk);
  ExpectMirror(l_Model, m_Table);
  // 5 rows, plus 1 added in the middle, plus 2 added while filtered, minus 1 deleted, plus 20,
  // minus 1 gives 26 rows once the filter is off.
  EXPECT_EQ(l_Model.rowCount(), 26);
  m_Table.Close();
  // A closed table shows as an empty model.
  EXPECT_EQ(l_Model.rowCount(), 0);
  ASSERT_TRUE(m_Table.Open());
  ExpectMirror(l_Model, m_Table);
}

TEST_F(MemTableModelTest, SignalsNameTheRowsThatChanged) {
  ASSERT_TRUE(m_Table.SetSortByField("AGE"));
  // Ages 10, 20 and 30 are kept in age order, so adding age 15 is inserted at 0-based row 1 and
  // the cursor signal reports row 1.
  for (int l_Age : {10, 20, 30}) ASSERT_TRUE(AddRow(m_Table, QString::number(l_Age), l_Age));
  TMemTableModel l_Model(&m_Table);
  QSignalSpy l_Inserted(&l_Model, &QAbstractItemModel::rowsInserted);
  QSignalSpy l_Removed(&l_Model, &QAbstractItemModel::rowsRemoved);
  QSignalSpy l_Moved(&l_Model, &QAbstractItemModel::rowsMoved);
  QSignalSpy l_Changed(&l_Model, &QAbstractItemModel::dataChanged);
  QSignalSpy l_Reset(&l_Model, &QAbstractItemModel::modelReset);
  QSignalSpy l_Cursor(&l_Model, &TMemTableModel::CurrentRowChanged);

  ASSERT_TRUE(AddRow(m_Table, "15", 15));
  ASSERT_EQ(l_Inserted.count(), 1);
  EXPECT_EQ(l_Inserted.at(0).at(1).toInt(), 1);
  EXPECT_EQ(l_Cursor.last().at(0).toInt(), 1);

  m_Table.First();  // "10" to the end: 15, 20, 30, 10 → moved from 0 to behind row 3
  ASSERT_TRUE(m_Table.Edit());
  // Clears earlier repaints so that only the signal caused by the pending field change is counted.
  l_Changed.clear();
  ASSERT_TRUE(m_Table.FieldByName("AGE").SetAsInteger(99));
  EXPECT_EQ(l_Changed.count(), 1) << "the pending edit repaints its row";
  ASSERT_TRUE(m_Table.Post());
  ASSERT_EQ(l_Moved.count(), 1);
  // In rowsMoved the source row is argument 1 and the destination is argument 4. Qt gives the
  // destination as the position before the move, so moving to the end of four rows reports 4.
  EXPECT_EQ(l_Moved.at(0).at(1).toInt(), 0);
  EXPECT_EQ(l_Moved.at(0).at(4).toInt(), 4);
  EXPECT_EQ(l_Model.index(3, 0).data().toString(), "10");
  EXPECT_EQ(l_Cursor.last().at(0).toInt(), 3);

  ASSERT_TRUE(m_Table.Locate("NAME", "20"));
  ASSERT_TRUE(m_Table.Delete());
  ASSERT_EQ(l_Removed.count(), 1);
  // After the move the order is 15, 20, 30, 10, so deleting age 20 removes 0-based row 1.
  EXPECT_EQ(l_Removed.at(0).at(1).toInt(), 1);

  EXPECT_EQ(l_Reset.count(), 0);
  m_Table.SetOnFilterRecord([](TMemTable&) { return true; });
  ASSERT_TRUE(m_Table.SetFiltered(true));
  ASSERT_TRUE(m_Table.SetSortByField("NAME"));
  // Turning on the filter and changing the sort field give one reset each and no row inserts.
  EXPECT_EQ(l_Reset.count(), 2);
  EXPECT_EQ(l_Inserted.count(), 1);
}

TEST_F(MemTableModelTest, DisabledControlsKeepTheOldShapeUntilOneReset) {
  ASSERT_TRUE(AddRow(m_Table, "a", 1));
  ASSERT_TRUE(AddRow(m_Table, "b", 2));
  TMemTableModel l_Model(&m_Table);
  QAbstractItemModelTester l_Tester(&l_Model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  QSignalSpy l_Reset(&l_Model, &QAbstractItemModel::modelReset);
  QSignalSpy l_Inserted(&l_Model, &QAbstractItemModel::rowsInserted);

  m_Table.DisableControls();
  ASSERT_TRUE(m_Table.EmptyTable());
  EXPECT_EQ(l_Model.rowCount(), 2) << "views keep the shape they were told";
  // The model still reports two rows after EmptyTable, but data for a row that no longer exists
  // comes back invalid.
  EXPECT_FALSE(l_Model.index(1, 0).data().isValid()) << "rows gone meanwhile read as empty";
  for (int l_Index = 0; l_Index < 50; ++l_Index) ASSERT_TRUE(AddRow(m_Table, QString::number(l_Index), l_Index));
  EXPECT_EQ(l_Model.rowCount(), 2);
  EXPECT_EQ(l_Reset.count(), 0);
  m_Table.EnableControls();
  // Re-enabling brings the model up to the table's current 50 rows with a single reset and no
  // inserts.
  EXPECT_EQ(l_Reset.count(), 1);
  EXPECT_EQ(l_Inserted.count(), 0);
  ExpectMirror(l_Model, m_Table);
}

TEST_F(MemTableModelTest, HeadersComeFromTheFieldLabels) {
  TMemTableModel l_Model(&m_Table);
  EXPECT_EQ(l_Model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Név"));
  EXPECT_EQ(l_Model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Csengetés"));
  EXPECT_EQ(l_Model.headerData(3, Qt::Horizontal).toString(), "SINCE") << "a blank label shows the name";
  // Column 9 is past the five fields, so its header is invalid. The vertical header is the 1-based
  // record number.
  EXPECT_FALSE(l_Model.headerData(9, Qt::Horizontal).isValid());
  ASSERT_TRUE(AddRow(m_Table, "a", 1));
  EXPECT_EQ(l_Model.headerData(0, Qt::Vertical).toInt(), 1);
}

TEST_F(MemTableModelTest, EditsRunThroughTheTablesPostPath) {
  for (const char* l_Name : {"a", "b", "c"}) ASSERT_TRUE(AddRow(m_Table, l_Name, 1));
  m_Table.FieldByName("SINCE").SetDisplayFormat("yyyy-MM-dd");
  QStringList l_Posted;
  bool l_Accept = true;
  // Records the NAME seen by each post and accepts or refuses it according to l_Accept.
  m_Table.SetBeforePost([&](TMemTable& _Self) {
    l_Posted << _Self.FieldByName("NAME").AsString();
    return l_Accept;
  });
  TMemTableModel l_Model(&m_Table);
  QAbstractItemModelTester l_Tester(&l_Model, QAbstractItemModelTester::FailureReportingMode::Fatal);

  EXPECT_TRUE(l_Model.setData(l_Model.index(1, 0), "bee"));
  EXPECT_EQ(l_Posted, QStringList({"bee"}));
  // setData on 0-based row 1 moves the table cursor to record 2, then edits and posts, leaving the
  // table browsing.
  EXPECT_EQ(m_Table.RecNo(), 2);
  EXPECT_EQ(m_Table.State(), tsBrowse);
  EXPECT_EQ(l_Model.index(1, 0).data().toString(), "bee");

  const QDateTime l_Moment(QDate(2020, 2, 2), QTime(10, 0));
  EXPECT_TRUE(l_Model.setData(l_Model.index(2, 3), l_Moment));
  // EditRole returns a QDateTime, the display uses the field's format, and UserRole gives the raw
  // stored double.
  EXPECT_EQ(l_Model.index(2, 3).data(Qt::EditRole).toDateTime(), l_Moment);
  EXPECT_EQ(l_Model.index(2, 3).data().toString(), "2020-02-02");
  EXPECT_DOUBLE_EQ(l_Model.index(2, 3).data(Qt::UserRole).toDouble(), QDateTimeToDateTimeValue(l_Moment));

  EXPECT_TRUE(l_Model.flags(l_Model.index(0, 2)).testFlag(Qt::ItemIsUserCheckable));
  EXPECT_TRUE(l_Model.setData(l_Model.index(0, 2), Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(l_Model.index(0, 2).data(Qt::CheckStateRole).toInt(), Qt::Checked);

  l_Accept = false;
  EXPECT_FALSE(l_Model.setData(l_Model.index(0, 0), "refused"));
  EXPECT_EQ(m_Table.State(), tsBrowse) << "the model cancels the edit it started";
  EXPECT_EQ(l_Model.index(0, 0).data().toString(), "a");
  l_Accept = true;
  // Text that does not parse as an integer is refused and leaves the stored value unchanged.
  EXPECT_FALSE(l_Model.setData(l_Model.index(0, 1), "not a number"));
  EXPECT_EQ(l_Model.index(0, 1).data().toString(), "1");

  EXPECT_FALSE(l_Model.flags(l_Model.index(0, 4)).testFlag(Qt::ItemIsUserCheckable)) << "calculated";
  EXPECT_FALSE(l_Model.setData(l_Model.index(0, 4), Qt::Checked, Qt::CheckStateRole));
  m_Table.FieldByName("AGE").SetReadOnly(true);
  EXPECT_FALSE(l_Model.flags(l_Model.index(0, 1)).testFlag(Qt::ItemIsEditable));
  EXPECT_FALSE(l_Model.setData(l_Model.index(0, 1), 5));
  l_Model.SetReadOnly(true);
  EXPECT_FALSE(l_Model.setData(l_Model.index(0, 0), "x"));
  // Four posts reach BeforePost: three accepted edits and the refused one. The unparsable number
  // and the calculated, read-only and model-read-only attempts are rejected before any post.
  EXPECT_EQ(l_Posted.size(), 4);
}

TEST(MemTableModelLifetimeTest, ATableDestroyedFirstLeavesAnEmptyModel) {
  auto l_Table = std::make_unique<TMemTable>(QStringLiteral("mdShort"));
  DefineRows(*l_Table);
  ASSERT_TRUE(l_Table->Open());
  ASSERT_TRUE(AddRow(*l_Table, "a", 1));
  TMemTableModel l_Model(l_Table.get());
  QSignalSpy l_Reset(&l_Model, &QAbstractItemModel::modelReset);
  // Destroying the table while the model is alive makes the model emit one reset, drop its table
  // pointer, report no rows or columns and refuse edits.
  l_Table.reset();
  EXPECT_EQ(l_Reset.count(), 1);
  EXPECT_EQ(l_Model.Table(), nullptr);
  EXPECT_EQ(l_Model.rowCount(), 0);
  EXPECT_EQ(l_Model.columnCount(), 0);
  EXPECT_FALSE(l_Model.setData(l_Model.index(0, 0), "x"));
}

}  // namespace
