#include "BackupFixture.h"
#include "module-sim/SimFill.h"

// A module filled across several record windows of every table, backed up, emptied and
// restored, holds the same records field by field. The full capacity runs in
// bench/backup_bench.cpp.
namespace {
const char* const c_Codes[] = {"APP", "USR", "SCH", "TCN", "THL"};

QStringList Records(const TModuleSim& _Module) {
  QStringList l_Records;
  for (const char* l_Table : c_Tables) {
    const QString l_Name = QString::fromLatin1(l_Table);
    for (const QString& l_Line : _Module.RecordLines(l_Name)) l_Records << l_Name + QLatin1Char(' ') + l_Line;
  }
  return l_Records;
}
}  // namespace

class BackupCapacity : public Backup {
protected:
  void SetUp() override {
    Backup::SetUp();
    m_Model->mdSettings.Edit();
    m_Model->Settings.LEVEL.SetAsInteger(ml1000Users);
    m_Model->mdSettings.Post();
  }
};

TEST_F(BackupCapacity, ModuleFilledAcrossManyWindowsComesBackFieldByField) {
  // Users, app IDs and holidays over several windows of 20; schemas, timed-control schemas
  // and texts at the module's capacity.
  const TSimFill l_Fill{.Users = 130, .AppidsPerUser = 3, .Schemas = 50, .TimedSchemas = 10, .Holidays = 45,
                        .Events = 60, .Texts = 42};
  ASSERT_TRUE(FillModule(*m_Module, l_Fill));
  ASSERT_EQ(m_Module->RecordCount(QStringLiteral("APPIDS")), l_Fill.Users * l_Fill.AppidsPerUser);
  const QStringList l_Before = Records(*m_Module);
  const QStringList l_Events = m_Module->RecordLines(QStringLiteral("LOG"));

  const QString l_Archive = Archive();
  ASSERT_TRUE(RunBackupTo(l_Archive).Succeeded()) << Messages();
  for (const char* l_Code : c_Codes)
    ASSERT_TRUE(m_Module->Execute(QStringLiteral("VN => %1.RESET").arg(QString::fromLatin1(l_Code))).contains("OK"));
  for (const QString& l_Line : m_Module->RecordLines(QStringLiteral("TRANSL")))
    ASSERT_TRUE(m_Module->Execute(QStringLiteral("VN => CUS.MOD:<key=%1>*<val=Más>").arg(l_Line.section(u'>', 1, 1).mid(1))).contains("OK"));
  ASSERT_NE(Records(*m_Module), l_Before);

  ASSERT_TRUE(RunRestoreFrom(l_Archive).Succeeded()) << Messages();
  const QStringList l_After = Records(*m_Module);
  ASSERT_EQ(l_After.size(), l_Before.size());
  for (qsizetype i = 0; i < l_Before.size(); ++i) EXPECT_EQ(l_After[i], l_Before[i]);
  EXPECT_EQ(m_Module->RecordLines(QStringLiteral("LOG")), l_Events);
  EXPECT_EQ(Messages(), "");
}
