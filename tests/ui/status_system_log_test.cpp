// The status page's system-message grid.
#include <QGroupBox>
#include <QHeaderView>

#include "MainWindowFixture.h"
#include "ui/StatusPage.h"
#include "ui/SystemLogGrid.h"

namespace {

// Starts the main window and keeps the status page's system-log grid for the tests.
class TStatusSystemLogTest : public TMainWindowTest {
protected:
  void SetUp() override {
    TMainWindowTest::SetUp();
    Start();
    m_Grid = m_Main->StatusPage()->SystemLogGrid();
  }

  // Appends one row to mdSystemLog. A failing ASSERT only returns from this helper.
  void AppendMessage(const QString& _Time, const QString& _Tag, const QString& _Message) {
    TdmMain& l_Dm = *m_DataModule;
    ASSERT_TRUE(l_Dm.mdSystemLog.Append());
    l_Dm.SystemLog.TIME.SetAsString(_Time);
    l_Dm.SystemLog.TAG.SetAsString(_Tag);
    l_Dm.SystemLog.MESSAGE.SetAsString(_Message);
    ASSERT_TRUE(l_Dm.mdSystemLog.Post());
  }

  // Looks up the column through ColumnOf, so the tests do not depend on the model's column order.
  QString Cell(int _Row, const TMemField& _Field) const {
    return m_Grid->model()->index(_Row, m_Grid->ColumnOf(_Field)).data().toString();
  }

  TSystemLogGrid* m_Grid = nullptr;
};

// The visual column order must be number, time, tag, message, and the number header must read "#".
TEST_F(TStatusSystemLogTest, NewestMessageFirstUnderNumberTimeTagMessage) {
  TSystemLogFields& l_Fields = m_DataModule->SystemLog;
  AppendMessage(QStringLiteral("12:00:01"), QStringLiteral("<G>"), QStringLiteral(" first"));
  AppendMessage(QStringLiteral("12:00:02"), QStringLiteral("<N>"), QStringLiteral(" second"));
  AppendMessage(QStringLiteral("12:00:03"), QStringLiteral("<G>"), QStringLiteral(" third"));
  ASSERT_EQ(m_Grid->model()->rowCount(), 3);
  const QHeaderView* l_Header = m_Grid->horizontalHeader();
  const TMemField* const l_Order[] = {&l_Fields.ID, &l_Fields.TIME, &l_Fields.TAG, &l_Fields.MESSAGE};
  for (int l_Visual = 0; l_Visual < 4; ++l_Visual)
    EXPECT_EQ(l_Header->logicalIndex(l_Visual), m_Grid->ColumnOf(*l_Order[l_Visual])) << l_Visual;
  EXPECT_EQ(m_Grid->model()->headerData(m_Grid->ColumnOf(l_Fields.ID), Qt::Horizontal).toString(), QStringLiteral("#"));
  // A header click sorts nothing.
  QTest::mouseClick(l_Header->viewport(), Qt::LeftButton, {},
                    QPoint(l_Header->sectionViewportPosition(m_Grid->ColumnOf(l_Fields.MESSAGE)) + 5, 5));
  // After the header click the rows are still newest first, so the click did not reorder them.
  const char* const l_Messages[] = {" third", " second", " first"};
  for (int l_Row = 0; l_Row < 3; ++l_Row) EXPECT_EQ(Cell(l_Row, l_Fields.MESSAGE), QString::fromLatin1(l_Messages[l_Row]));
  // The top row's number is higher, since numbers grow with each appended message.
  EXPECT_GT(Cell(0, l_Fields.ID).toInt(), Cell(1, l_Fields.ID).toInt());
  // A newer message goes on top.
  for (int l_Index = 0; l_Index < 10; ++l_Index)
    AppendMessage(QStringLiteral("12:01:00"), QStringLiteral("<T>"), QStringLiteral(" more %1").arg(l_Index));
  // Ten more appends put the last one, " more 9", on top.
  EXPECT_EQ(Cell(0, l_Fields.MESSAGE), QStringLiteral(" more 9"));
}

// Under the status groups at every size, across their width, never over them.
TEST_F(TStatusSystemLogTest, GridFitsTheGroupLayoutAtEverySize) {
  // Shows the status page so that its group layout gets real geometry.
  m_Main->Pages()->setCurrentIndex(mpDeviceStatus);
  QGroupBox* l_Log = m_Main->StatusPage()->SystemLogGroup();
  // The designed size, the minimum size and one size between them.
  const QSize l_Sizes[] = {{TfrmMain::DesignedWidth, TfrmMain::DesignedHeight},
                           {TfrmMain::MinimumWidth, TfrmMain::MinimumHeight},
                           {1100, 650}};
  for (const QSize& l_Size : l_Sizes) {
    m_Main->resize(l_Size);
    // QTRY_COMPARE waits until the window has the requested size; processEvents then lets the
    // layouts settle.
    QTRY_COMPARE(m_Main->size(), l_Size);
    QApplication::processEvents();
    int l_Left = INT_MAX, l_Right = 0, l_Bottom = 0;
    // Bounding box of the page's other direct-child group boxes, which the log group must line up
    // under.
    for (QGroupBox* l_Group : l_Log->parentWidget()->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) {
      if (l_Group == l_Log) continue;
      l_Left = std::min(l_Left, l_Group->geometry().left());
      l_Right = std::max(l_Right, l_Group->geometry().right());
      l_Bottom = std::max(l_Bottom, l_Group->geometry().bottom());
    }
    // Fails early if no other group was found, since left would still be INT_MAX and right 0.
    ASSERT_LT(l_Left, l_Right);
    EXPECT_EQ(l_Log->geometry().left(), l_Left) << l_Size.width();
    EXPECT_EQ(l_Log->geometry().right(), l_Right) << l_Size.width();
    EXPECT_GT(l_Log->geometry().top(), l_Bottom) << l_Size.width();
    // The grid must have room for at least three rows at the default row height.
    EXPECT_GE(m_Grid->viewport()->height(), 3 * m_Grid->verticalHeader()->defaultSectionSize()) << l_Size.width();
  }
}

}  // namespace
