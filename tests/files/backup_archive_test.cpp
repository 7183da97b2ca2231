/*
 * Tests the archive-naming and archive-writing helpers directly, with no module involved. The
 * cases cover member names derived from the archive's file name, finding a kind's member among
 * names, and replacing an earlier backup inside an existing archive. They also cover the proposed
 * file name built from a time and a device identifier. Each test uses fixed names or a temporary
 * folder.
 */
#include "files/BackupArchive.h"

#include "files/Zip.h"

#include "ZipFixture.h"
#include "base/ProgramPaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace ZipFixture;

namespace {

// Only the file name matters to the naming tests; the folder is never created.
const QString c_Archive = QStringLiteral("/w/Backups/20240315_142530_ABC123.zip");

TEST(BackupArchive, MembersArePrefixedWithTheArchivesNameInTheirOrder) {
  QStringList l_Names;
  // Kinds are taken in c_BackupKinds order, which the expected list pins down: settings first,
  // appids last.
  for (TBackupKind l_Kind : c_BackupKinds) l_Names << BackupMemberName(c_Archive, l_Kind);
  EXPECT_EQ(l_Names, (QStringList{
                         QStringLiteral("20240315_142530_ABC123_settings.csv"),
                         QStringLiteral("20240315_142530_ABC123_customization.csv"),
                         QStringLiteral("20240315_142530_ABC123_events.csv"),
                         QStringLiteral("20240315_142530_ABC123_timings.csv"),
                         QStringLiteral("20240315_142530_ABC123_shemas.csv"),
                         QStringLiteral("20240315_142530_ABC123_users.csv"),
                         QStringLiteral("20240315_142530_ABC123_holidays.csv"),
                         QStringLiteral("20240315_142530_ABC123_appids.csv"),
                     }));
}

TEST(BackupArchive, PrefixDropsFolderAndTheLastExtensionOnly) {
  // Only the last extension is dropped, so a.b.zip keeps a.b; a dot in the folder name does not
  // count as an extension of a file that has none.
  const std::pair<QString, QString> l_Cases[] = {
      {QStringLiteral("/w/a.b.zip"), QStringLiteral("a.b_")},
      {QStringLiteral("/w/x.y/noext"), QStringLiteral("noext_")},
      {QStringLiteral("plain.zip"), QStringLiteral("plain_")},
  };
  for (const auto& [l_Zip, l_Prefix] : l_Cases) EXPECT_EQ(BackupMemberPrefix(l_Zip), l_Prefix) << l_Zip.toStdString();
}

TEST(BackupArchive, GetFileNameFindsTheFirstEntryHoldingTheFilter) {
  const QStringList l_Names{QStringLiteral("a_settings.csv"), QStringLiteral("a_users.csv"),
                            QStringLiteral("b_users.csv")};
  // Two names hold users.csv, and the first in list order wins, giving a_users.csv rather than
  // b_users.csv.
  EXPECT_EQ(GetFileName(l_Names, QStringLiteral("users.csv")), QStringLiteral("a_users.csv"));
  EXPECT_EQ(GetFileName(l_Names, QStringLiteral("settings.csv")), QStringLiteral("a_settings.csv"));
  // No match and an empty list both give an empty string.
  EXPECT_TRUE(GetFileName(l_Names, QStringLiteral("appids.csv")).isEmpty());
  EXPECT_TRUE(GetFileName({}, QStringLiteral("users.csv")).isEmpty());
}

// A second backup under the same name: every member of the older one that a restore could
// take for a kind is gone, also of a kind the new backup lacks; other members stay.
TEST(BackupArchive, ASecondBackupUnderTheSameNameReplacesTheOlderBackup) {
  TTempDir l_Dir;
  const QString l_Zip = l_Dir.File(QStringLiteral("20240315_142530_ABC123.zip"));
  const auto l_Member = [&](TBackupKind _Kind) { return BackupMemberName(l_Zip, _Kind); };
  // renamed_holidays.csv lacks this archive's prefix but still holds holidays.csv, so a lookup by
  // kind would find it; it is expected gone while readme.txt, matching no kind, stays.
  ASSERT_TRUE(WriteArchive(l_Zip, {{l_Member(bkSettings).toUtf8(), "old settings"},
                                   {l_Member(bkUsers).toUtf8(), "old users"},
                                   {"renamed_holidays.csv", "old holidays"},
                                   {"readme.txt", "the user's note"}}));
  ASSERT_TRUE(QDir().mkpath(l_Dir.File(QStringLiteral("new"))));
  QStringList l_Files;
  for (TBackupKind l_Kind : {bkSettings, bkHolidays}) {
    l_Files << l_Dir.File(QStringLiteral("new/") + l_Member(l_Kind));
    // Each new file holds "new " followed by its kind name, so the settings member must read "new
    // settings.csv" after extraction.
    ASSERT_TRUE(WriteFile(l_Files.back(), "new " + BackupKindName(l_Kind).toUtf8()));
  }

  QString l_Error;
  ASSERT_TRUE(CreateBackupArchive(l_Zip, l_Files, &l_Error)) << l_Error.toStdString();
  // The new members come first, in the order given, followed by the surviving unrelated member;
  // the old users member is dropped although the new backup has no users.
  EXPECT_EQ(EntryNames(l_Zip), (QStringList{l_Member(bkSettings), l_Member(bkHolidays), QStringLiteral("readme.txt")}));
  // The rewritten archive is readable and writable by its owner only.
  EXPECT_EQ(Mode(l_Zip), 0600);

  TExtractedFiles l_Extracted;
  ASSERT_TRUE(ExtractZipFile(l_Zip, l_Extracted));
  // Checks the extracted files too: no name left in the archive answers to the users kind.
  EXPECT_TRUE(GetFileName(l_Extracted.Names(), BackupKindName(bkUsers)).isEmpty());
  const QString l_Settings = GetFileName(l_Extracted.Names(), BackupKindName(bkSettings));
  EXPECT_EQ(ReadFile(l_Extracted.Path(l_Settings)), "new settings.csv");
}

TEST(BackupArchive, ProposedNameIsTimeAndSafeIdentifierInTheWorkFolder) {
  // A single-digit month and day and all time parts are zero-padded in the name: March 5 at
  // 14:25:30 gives 20240305_142530.
  const QDateTime l_Now(QDate(2024, 3, 5), QTime(14, 25, 30));
  struct TCase {
    QString Folder;
    QString DeviceId;
    QString Expected;
  };
  const TCase l_Cases[] = {
      {"/w/Backups", "ABC123", "/w/Backups/20240305_142530_ABC123.zip"},
      {"/w/Backups/", "", "/w/Backups/20240305_142530.zip"},
      {"/w//Backups//", "A-1_b", "/w/Backups/20240305_142530_A-1_b.zip"},
      // Identifiers that would make a path, or worse, are left out.
      {"/w", "../../etc/passwd", "/w/20240305_142530.zip"},
      {"/w", "..", "/w/20240305_142530.zip"},
      {"/w", "a/b", "/w/20240305_142530.zip"},
      {"/w", "a\\b", "/w/20240305_142530.zip"},
      {"/w", "x\ny", "/w/20240305_142530.zip"},
      {"/w", "x y", "/w/20240305_142530.zip"},
      {"/w", QString(65, 'A'), "/w/20240305_142530.zip"},
  };
  for (const TCase& l_Case : l_Cases) {
    EXPECT_EQ(ProposedBackupFileName(l_Case.Folder, l_Now, l_Case.DeviceId), l_Case.Expected)
        << l_Case.Folder.toStdString() << " " << l_Case.DeviceId.toStdString();
  }
}

TEST(BackupArchive, ProposedNameWithoutWorkFolderIsInTheBackupsFolder) {
  const QDateTime l_Now(QDate(2024, 12, 31), QTime(23, 59, 1));
  // With an empty folder the name falls back to the program's backups folder; the comparison goes
  // through cleanPath, so a trailing slash there makes no difference.
  const QString l_Name = ProposedBackupFileName({}, l_Now, QStringLiteral("M7"));
  EXPECT_EQ(QFileInfo(l_Name).absolutePath(), QDir::cleanPath(TProgramPaths::BackupsFolder()));
  EXPECT_EQ(QFileInfo(l_Name).fileName(), QStringLiteral("20241231_235901_M7.zip"));
}

}  // namespace
