#include "BackupFixture.h"
#include "module-sim/SimFill.h"
#include "sim/ModuleContent.h"

using ModuleContent::Records;

// A module filled across several record windows of every table, and one filled to the
// capacity of every table, backed up, emptied and restored, holds the same records field by
// field.
class BackupCapacity : public Backup, public ::testing::WithParamInterface<TSimFill> {
protected:
  void SetUp() override {
    Backup::SetUp();
    m_Model->mdSettings.Edit();
    m_Model->Settings.LEVEL.SetAsInteger(ml1000Users);
    m_Model->mdSettings.Post();
  }
};

TEST_P(BackupCapacity, ModuleComesBackFieldByField) {
  const TSimFill l_Fill = GetParam();
  ASSERT_TRUE(FillModule(*m_Module, l_Fill));
  ASSERT_EQ(m_Module->RecordCount(QStringLiteral("APPIDS")), l_Fill.Users * l_Fill.AppidsPerUser);
  ASSERT_EQ(m_Module->RecordCount(QStringLiteral("HOL")), l_Fill.Holidays);
  const QStringList l_Before = Records(*m_Module);
  const QStringList l_Events = m_Module->RecordLines(QStringLiteral("LOG"));

  const QString l_Archive = Archive();
  ASSERT_TRUE(RunBackupTo(l_Archive).Succeeded()) << Messages();
  ASSERT_TRUE(ModuleContent::Scramble(*m_Module));
  ASSERT_NE(Records(*m_Module), l_Before);

  ASSERT_TRUE(RunRestoreFrom(l_Archive).Succeeded()) << Messages();
  const QStringList l_After = Records(*m_Module);
  ASSERT_EQ(l_After.size(), l_Before.size());
  for (qsizetype i = 0; i < l_Before.size(); ++i) EXPECT_EQ(l_After[i], l_Before[i]);
  EXPECT_EQ(m_Module->RecordLines(QStringLiteral("LOG")), l_Events);
  EXPECT_EQ(Messages(), "");
}

// Users, app IDs and holidays over several windows of 20, the rest at capacity; and a module
// full in every table.
INSTANTIATE_TEST_SUITE_P(Fills, BackupCapacity,
                         ::testing::Values(TSimFill{.Users = 130, .AppidsPerUser = 3, .Schemas = 50, .TimedSchemas = 10,
                                                    .Holidays = 45, .Events = 60, .Texts = 42},
                                           TSimFill::Full()),
                         [](const ::testing::TestParamInfo<TSimFill>& _Info) {
                           return _Info.index == 0 ? std::string("ManyWindows") : std::string("Full");
                         });
