/*
 * Runs whole backups and restores against the emulated module through the Backup fixture. Each
 * test checks the archive, the stage texts, the module's records, the requests the module
 * received, the messages shown and the temporary folder. The cases are a round trip with sparse
 * tables, and a repeated backup under one name. They also cover a cancel during the user read, a
 * restore refused over one bad line and a failing module reset. The last are archives that cannot
 * be used and a round trip across several record windows of every table.
 */
#include "BackupFixture.h"

TEST_F(Backup, EmptyEventLogAndNoAppIdsLeaveTheirMembersOutAndTheArchiveRestores) {
  // Three users over two schemas, with no events, timers or app IDs.
  Seed(3, 2);
  const QString l_Archive = Archive();
  ASSERT_TRUE(RunBackupTo(l_Archive).Succeeded());
  // Only the five kinds with content appear, so events.csv, timings.csv and appids.csv are absent.
  EXPECT_EQ(MemberNames(l_Archive), "settings.csv customization.csv shemas.csv users.csv holidays.csv");
  EXPECT_EQ(m_Stages.Position, TBackupOperation::c_ProcessMaximum);
  // Texts[0] and everything between the fourth text and the last are left unchecked; only the
  // three stages after the opening one and the final zip stage are pinned.
  EXPECT_EQ(std::vector<std::string>(m_Stages.Texts.begin() + 1, m_Stages.Texts.begin() + 4),
            (std::vector<std::string>{Text("pnlDownloadSettings"), Text("pnlSaveSettings"), Text("pnlSaveCustomization")}));
  EXPECT_EQ(m_Stages.Texts.back(), Text("pnlZip"));
  // Neither group nor others may read the archive.
  EXPECT_EQ(QFile::permissions(l_Archive) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
  EXPECT_TRUE(TemporaryFilesGone());
  // A completed backup sets this flag; the cancel test expects it still false.
  EXPECT_TRUE(m_Model->Settings.CAN_WRITE_DEVICE_SETTINGS.AsBoolean());

  const std::string l_Before = ModuleContent();
  // Clears the backup's stages so the restore's texts are checked on their own.
  m_Stages = {};
  ASSERT_TRUE(RunRestoreFrom(l_Archive).Succeeded());
  // After the first text, the restore's stages must come in exactly this order, and none of them
  // is for events, timings or app IDs.
  EXPECT_EQ(std::vector<std::string>(m_Stages.Texts.begin() + 1, m_Stages.Texts.end()),
            (std::vector<std::string>{Text("pnlResetAll"), Text("pnlImportSettings"), Text("pnlRestoreSettings"),
                                      Text("pnlRestoreCustomizations"), Text("pnlRestoreGlobalShemas"),
                                      Text("pnlRestoreShemas"), Text("pnlRestoreUsers"), Text("pnlRestoreHolidays")}));
  EXPECT_EQ(m_Stages.Position, TRestoreOperation::c_ProcessMaximum);
  EXPECT_EQ(ModuleContent(), l_Before);
  EXPECT_EQ(Messages(), "");
  // The restore leaves the module unlocked again.
  EXPECT_FALSE(m_Module->IsLocked());
  EXPECT_TRUE(TemporaryFilesGone());
}

TEST_F(Backup, ASecondBackupUnderTheSameNameIsTheOneRestored) {
  Seed(3, 2);
  const QString l_Archive = Archive();
  ASSERT_TRUE(RunBackupTo(l_Archive).Succeeded());
  // Two more users are added after the first backup, so only a second backup that replaces the
  // first one's members lets the restore bring them back.
  m_Module->AddUsers(2, QStringLiteral("Later"));
  const std::string l_Later = ModuleContent();
  ASSERT_TRUE(RunBackupTo(l_Archive).Succeeded());
  EXPECT_EQ(MemberNames(l_Archive), "settings.csv customization.csv shemas.csv users.csv holidays.csv");
  // Empties the users on the module directly, so l_Later can only come back through the restore.
  ASSERT_EQ(m_Module->Execute(QStringLiteral("VN => USR.RESET")).contains("OK"), true);
  ASSERT_TRUE(RunRestoreFrom(l_Archive).Succeeded());
  EXPECT_EQ(ModuleContent(), l_Later);
}

TEST_F(Backup, AStopDuringTheUserReadEndsTheBackupWithoutMessageOrFiles) {
  Seed(60, 2);  // three windows of users
  // The text the user read shows as its description, which the hook below compares against.
  const QString l_UserRead = TextBuffer().Text(RecordTableInfo(g_User)->m_ReadText);
  m_Bar.OnProgress = [&](const TOperation& _Operation) {
    // Cancelling from inside the progress hook, once the user read is past position 0, stops the
    // current operation before all three user windows are asked for.
    if (_Operation.Description() == l_UserRead && _Operation.Position() > 0) OperationRunner().CancelCurrent();
  };
  const QString l_Archive = Archive();
  EXPECT_EQ(RunBackupTo(l_Archive).Status, TOperationStatus::osCancelled);
  // The user download is the last stage shown, so no later stage began.
  EXPECT_EQ(m_Stages.Texts.back(), Text("pnlDownloadUSers"));
  // No holiday or app ID request went out after the cancel.
  EXPECT_EQ(RequestsWith(QStringLiteral("HOL::")) + RequestsWith(QStringLiteral("APPIDS::")), 0);
  EXPECT_LT(RequestsWith(QStringLiteral("USER::")), 3);
  // A cancelled backup leaves no archive, no temporary files, no message, and the settings flag
  // false.
  EXPECT_FALSE(QFileInfo::exists(l_Archive));
  EXPECT_TRUE(TemporaryFilesGone());
  EXPECT_EQ(Messages(), "");
  EXPECT_FALSE(m_Model->Settings.CAN_WRITE_DEVICE_SETTINGS.AsBoolean());
}

TEST_F(Backup, ARejectedUserLineRefusesTheRestoreBeforeTheModuleIsTouched) {
  Seed(3, 2);
  const QString l_Archive = Archive();
  ASSERT_TRUE(RunBackupTo(l_Archive).Succeeded());
  TExtractedFiles l_Files;
  ASSERT_TRUE(ExtractZipFile(l_Archive, l_Files));
  std::vector<ZipFixture::TMember> l_Members;
  for (const QString& l_Name : l_Files.Names()) {
    QByteArray l_Data = ZipFixture::ReadFile(l_Files.Path(l_Name));
    if (l_Name.endsWith(QLatin1String("users.csv"))) l_Data.replace("+36200000002", "not a phone");
    l_Members.push_back({l_Name.toUtf8(), l_Data});
  }
  // Rewrites the archive with the same member names and the altered users data.
  ASSERT_TRUE(ZipFixture::WriteArchive(l_Archive, l_Members));

  m_Ui.Clear();
  const std::string l_Before = ModuleContent();
  // The request count taken here must not grow, since the bad line has to be refused before
  // anything is sent.
  const uint64_t l_Requests = m_Module->RequestCount();
  const TOperationResult l_Result = RunRestoreFrom(l_Archive);
  EXPECT_EQ(l_Result.Status, TOperationStatus::osBadInput);
  // The reason names the member file, carrying the default archive's prefix, and the line.
  EXPECT_TRUE(l_Result.Reason.startsWith(QStringLiteral("20240315_142530_0A1B2C3D_users.csv line 3:"))) << l_Result.Reason.toStdString();
  EXPECT_EQ(m_Module->RequestCount(), l_Requests);
  EXPECT_EQ(ModuleContent(), l_Before);
  EXPECT_EQ(Messages(), Text("pnlRestoreFailed"));
  EXPECT_TRUE(TemporaryFilesGone());
}

TEST_F(Backup, AFailedFirstResetWritesNothingAndUnlocks) {
  Seed(3, 2);
  const QString l_Archive = Archive();
  ASSERT_TRUE(RunBackupTo(l_Archive).Succeeded());
  // Makes the emulated module answer APP.RESET with error 7.
  m_Module->SetCommandError(QStringLiteral("APP.RESET"), 7);
  // Clears the flag so the test can see that the failed restore leaves it false.
  ForgetSettingsRead();
  const std::string l_Before = ModuleContent();
  const uint64_t l_Requests = m_Module->RequestCount();
  // Starts capturing the log that is searched below for the reset error.
  StartLog();
  EXPECT_EQ(RunRestoreFrom(l_Archive).Status, TOperationStatus::osModuleError);
  EXPECT_GE(RequestsWith(QStringLiteral("APP.RESET"), l_Requests), 1);
  // Once APP.RESET failed, no user reset, record add or property write may follow.
  EXPECT_EQ(RequestsWith(QStringLiteral("USR.RESET"), l_Requests) + RequestsWith(QStringLiteral(".ADD"), l_Requests) +
                RequestsWith(QStringLiteral("PROP =>"), l_Requests),
            0);
  EXPECT_EQ(ModuleContent(), l_Before);
  EXPECT_EQ(Messages(), Text("pnlRestoreFailed"));
  EXPECT_FALSE(m_Module->IsLocked());
  EXPECT_TRUE(LogText().contains(QStringLiteral("Reset error=7")));
  EXPECT_FALSE(m_Model->Settings.CAN_WRITE_DEVICE_SETTINGS.AsBoolean());
}

TEST_F(Backup, AnArchiveThatIsNoneOrHostileFailsWithoutARequest) {
  struct TCase {
    const char* Name;
    std::function<bool(const QString&)> Write;
  };
  // Each case writes a file at its path, except missing, which writes nothing. Every case must end
  // as bad input with no request sent, the failure message shown and no temporary files left.
  const std::vector<TCase> l_Cases{
      {"missing", [](const QString&) { return true; }},
      {"not an archive", [](const QString& _Path) { return ZipFixture::WriteFile(_Path, "users.csv\r\n"); }},
      {"empty archive", [](const QString& _Path) { return ZipFixture::WriteFile(_Path, QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0')); }},
      {"member outside its folder",
       [](const QString& _Path) { return ZipFixture::WriteArchive(_Path, {{"../x_users.csv", "NAME\r\nA\r\n"}}); }},
  };
  for (const TCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Name);
    const QString l_Archive = Archive(QStringLiteral("in/%1.zip").arg(QString::fromLatin1(l_Case.Name)));
    QDir().mkpath(QFileInfo(l_Archive).path());
    ASSERT_TRUE(l_Case.Write(l_Archive));
    // Messages are cleared per case, so each case's failure message is checked alone.
    m_Ui.Clear();
    const uint64_t l_Requests = m_Module->RequestCount();
    EXPECT_EQ(RunRestoreFrom(l_Archive).Status, TOperationStatus::osBadInput);
    EXPECT_EQ(m_Module->RequestCount(), l_Requests);
    EXPECT_EQ(Messages(), Text("pnlRestoreFailed"));
    EXPECT_TRUE(TemporaryFilesGone());
  }
}

// Several record windows of every table: the module emptied after the backup holds the
// same records, field by field, after the restore.
TEST_F(Backup, ModuleEmptiedAfterABackupIsTheSameAfterTheRestore) {
  m_Module->SetLevel(1000);
  m_Model->mdSettings.Edit();
  m_Model->Settings.LEVEL.SetAsInteger(1);
  m_Model->mdSettings.Post();
  for (int i = 1; i <= 4; ++i)
    ASSERT_EQ(m_Module->AddRecord(QStringLiteral("FSCH"), TSimRecord{{"name", QStringLiteral("Timer%1").arg(i)},
                                                                      {"mon", "06:00-07:30"},
                                                                      {"sat", "10:00-11:00"},
                                                                      // Every combination of the outputs.
                                                                      {"o1", QString::number(i % 2)},
                                                                      {"o2", QString::number(i / 2 % 2)}}),
              seNone);
  // 45 users over 25 schemas.
  Seed(45, 25);
  for (int i = 1; i <= 30; ++i)
    ASSERT_EQ(m_Module->AddRecord(QStringLiteral("APPIDS"), TSimRecord{{"uname", QStringLiteral("User%1").arg(i, 4, 10, QLatin1Char('0'))},
                                                                        {"appid", QStringLiteral("app%1").arg(i)},
                                                                        {"hwname", QStringLiteral("Phone %1").arg(i)}}),
              seNone);
  for (int i = 0; i < 24; ++i)
    ASSERT_EQ(m_Module->AddRecord(QStringLiteral("HOL"), TSimRecord{{"date", QDate(2027, 1, 1).addDays(i * 9).toString("yyyy.MM.dd")}}),
              seNone);
  for (int i = 0; i < 30; ++i)
    m_Module->AddEvent(QStringLiteral("Vezérlés"), QStringLiteral("User0001"), QStringLiteral("+36200000001"),
                       QDateTime(QDate(2026, 3, 1), QTime(8, i)), QStringLiteral("Nyitás"));
  // A customized text whose value is changed below, so it can only return to Kapu nyitva from the
  // archive.
  ASSERT_TRUE(m_Module->Execute(QStringLiteral("VN => CUS.MOD:<key=gent_Open>*<val=Kapu nyitva>")).contains("OK"));
  const std::string l_Before = ModuleContent();

  const QString l_Archive = Archive();
  ASSERT_TRUE(RunBackupTo(l_Archive).Succeeded());
  EXPECT_EQ(MemberNames(l_Archive),
            "settings.csv customization.csv events.csv timings.csv shemas.csv users.csv holidays.csv appids.csv");
  // Resets these tables and changes the customized text, but leaves the event log alone; after the
  // restore the log must hold exactly the 30 events, not more.
  for (const char* l_Code : {"APP", "USR", "SCH", "TCN", "THL"})
    ASSERT_TRUE(m_Module->Execute(QStringLiteral("VN => %1.RESET").arg(QString::fromLatin1(l_Code))).contains("OK"));
  ASSERT_TRUE(m_Module->Execute(QStringLiteral("VN => CUS.MOD:<key=gent_Open>*<val=Mas>")).contains("OK"));
  // Guards against a trivially passing comparison: the module must really differ before the
  // restore.
  ASSERT_NE(ModuleContent(), l_Before);

  ASSERT_TRUE(RunRestoreFrom(l_Archive).Succeeded());
  EXPECT_EQ(ModuleContent(), l_Before);
  EXPECT_EQ(m_Module->RecordCount(QStringLiteral("LOG")), 30);
  EXPECT_EQ(Messages(), "");
}
