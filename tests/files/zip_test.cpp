/*
 * Tests the archive helpers. CreateZipFile writes flat, stored members in the order given and
 * leaves an existing file untouched unless the new archive is written in full. ExtractZipFile
 * unpacks into a private folder owned by a TExtractedFiles. The fixture helpers write archives
 * directly, patch their bytes and list folders, so each test can compare what is on disk before
 * and after. ExpectRefused collects the checks every rejected extraction must pass: failure with a
 * message, no folder, and nothing written beside the archive or in the given parent.
 */
#include "files/Zip.h"

#include "ZipFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QUuid>

#include <sys/stat.h>

using namespace ZipFixture;

namespace {

// Owner read and write only, compared with Mode().
constexpr int c_OwnerOnlyFile = 0600;
// Owner read, write and search only, for folders.
constexpr int c_OwnerOnlyFolder = 0700;

// Three files of different content: text, UTF-8 name, every byte value.
struct TSourceFiles {
  // Folder holding the sources; Paths and Contents run in parallel, one entry per Add.
  TTempDir Dir;
  QStringList Paths;
  std::vector<QByteArray> Contents;

  TSourceFiles() {
    QByteArray l_AllBytes;
    // 256 bytes with each value once; repeated 40 times this gives 10240 bytes, including zero
    // bytes and bytes that are not valid UTF-8.
    for (int l_Byte = 0; l_Byte < 256; ++l_Byte) l_AllBytes.append(char(l_Byte));
    Add(QStringLiteral("x_settings.csv"), "KEY;VALUE\r\nGATE:CMOD.MOD;1\r\n");
    Add(QStringLiteral("x_árvíztűrő.csv"), QStringLiteral("név;Ünnep\n").toUtf8());
    Add(QStringLiteral("x_binary.csv"), l_AllBytes.repeated(40));
  }
  void Add(const QString& _Name, const QByteArray& _Data) {
    Paths << Dir.File(_Name);
    Contents.push_back(_Data);
    // A write failure is recorded but does not stop the constructor.
    EXPECT_TRUE(WriteFile(Paths.back(), _Data));
  }
  // Bare file names in the order added, which is also the order expected for the members.
  QStringList Names() const {
    QStringList l_Names;
    for (const QString& l_Path : Paths) l_Names << QFileInfo(l_Path).fileName();
    return l_Names;
  }
};

TEST(Zip, RoundTripKeepsNamesBytesAndOrderFlatAndStored) {
  TSourceFiles l_Files;
  TTempDir l_Out;
  const QString l_Zip = l_Out.File(QStringLiteral("x.zip"));
  // A file that does not exist is left out.
  ASSERT_TRUE(CreateZipFile(l_Zip, QStringList(l_Files.Paths) << l_Files.Dir.File(QStringLiteral("missing.csv"))));

  const std::vector<TEntry> l_Entries = Entries(l_Zip);
  ASSERT_EQ(EntryNames(l_Zip), l_Files.Names());
  // ZIP_CM_STORE means every member is stored without compression.
  for (const TEntry& l_Entry : l_Entries) EXPECT_EQ(l_Entry.Method, ZIP_CM_STORE) << l_Entry.Name.toStdString();
  EXPECT_EQ(Listing(l_Out.Path()), QStringList{QStringLiteral("x.zip")});  // no temporary file left

  TExtractedFiles l_Extracted;
  QString l_Error;
  ASSERT_TRUE(ExtractZipFile(l_Zip, l_Extracted, &l_Error)) << l_Error.toStdString();
  EXPECT_EQ(l_Extracted.Names(), l_Files.Names());
  for (int l_Index = 0; l_Index < l_Files.Paths.size(); ++l_Index)
    EXPECT_EQ(ReadFile(l_Extracted.Path(l_Files.Names()[l_Index])), l_Files.Contents[l_Index]);
  QStringList l_Sorted = l_Files.Names();
  l_Sorted.sort();
  // The folder listing is compared sorted, while the member order is checked through Names().
  EXPECT_EQ(Listing(l_Extracted.Folder()), l_Sorted);  // nothing but the members
  // A name that is not a member gives an empty path.
  EXPECT_TRUE(l_Extracted.Path(QStringLiteral("missing.csv")).isEmpty());
}

TEST(Zip, ArchiveIsOwnerOnlyAlsoWhenItReplacesAReadableOne) {
  TSourceFiles l_Files;
  TTempDir l_Out;
  const QString l_New = l_Out.File(QStringLiteral("new.zip"));
  const QString l_Old = l_Out.File(QStringLiteral("old.zip"));
  // An existing archive opened to group and others with 0644, to show that replacing it does not
  // keep that mode.
  ASSERT_TRUE(WriteArchive(l_Old, {{"old.csv", "old"}}));
  ASSERT_EQ(::chmod(QFile::encodeName(l_Old).constData(), 0644), 0);

  for (const QString& l_Zip : {l_New, l_Old}) {
    ASSERT_TRUE(CreateZipFile(l_Zip, l_Files.Paths));
    EXPECT_EQ(Mode(l_Zip), c_OwnerOnlyFile) << l_Zip.toStdString();
  }
}

TEST(Zip, SameNameReplacesTheMemberOthersAreKeptAfterTheNewOnes) {
  TTempDir l_Dir;
  const QString l_Zip = l_Dir.File(QStringLiteral("b.zip"));
  // Three existing members; only b_settings.csv is given again.
  ASSERT_TRUE(WriteArchive(l_Zip, {{"b_users.csv", "old users"}, {"notes.txt", QByteArray(5000, 'n'), true},
                                   {"b_settings.csv", "old settings"}}));
  const QString l_Settings = l_Dir.File(QStringLiteral("src/b_settings.csv"));
  ASSERT_TRUE(QDir().mkpath(l_Dir.File(QStringLiteral("src"))));
  ASSERT_TRUE(WriteFile(l_Settings, "new settings"));

  ASSERT_TRUE(CreateZipFile(l_Zip, {l_Settings}));
  // The new member comes first, then the kept ones in their old order.
  EXPECT_EQ(EntryNames(l_Zip), (QStringList{QStringLiteral("b_settings.csv"), QStringLiteral("b_users.csv"),
                                            QStringLiteral("notes.txt")}));
  TExtractedFiles l_Extracted;
  ASSERT_TRUE(ExtractZipFile(l_Zip, l_Extracted));
  EXPECT_EQ(ReadFile(l_Extracted.Path(QStringLiteral("b_settings.csv"))), "new settings");
  EXPECT_EQ(ReadFile(l_Extracted.Path(QStringLiteral("b_users.csv"))), "old users");
  EXPECT_EQ(ReadFile(l_Extracted.Path(QStringLiteral("notes.txt"))), QByteArray(5000, 'n'));
}

TEST(Zip, AFailedWriteLeavesTheOldFileAsItWas) {
  struct TCase {
    const char* What;
    bool OldIsArchive;
    qint64 NewFileSize;
  };
  // The fields are used as in the cases below: 1000 bytes per member, 2000 in total, at most 4
  // members.
  const TZipLimits l_Limits{1000, 2000, 4};
  for (const TCase& l_Case : {TCase{"a file of the user that is no archive", false, 10},
                              TCase{"a new file over the limit", true, 1001},
                              TCase{"kept members over the total limit", true, 1000}}) {
    SCOPED_TRACE(l_Case.What);
    TTempDir l_Dir;
    const QString l_Zip = l_Dir.File(QStringLiteral("a.zip"));
    const QString l_New = l_Dir.File(QStringLiteral("a_users.csv"));
    if (l_Case.OldIsArchive) {
      ASSERT_TRUE(WriteArchive(l_Zip, {{"a_users.csv", "old"}, {"kept.bin", QByteArray(1001, 'k')}}));
    } else {
      ASSERT_TRUE(WriteFile(l_Zip, "my holiday photos"));
    }
    const QByteArray l_Before = ReadFile(l_Zip);
    ASSERT_TRUE(WriteFile(l_New, QByteArray(l_Case.NewFileSize, 'u')));

    QString l_Error;
    EXPECT_FALSE(CreateZipFile(l_Zip, {l_New}, &l_Error, {}, l_Limits));
    EXPECT_FALSE(l_Error.isEmpty());
    // The old file stays byte for byte as it was, and no temporary file remains beside it.
    EXPECT_EQ(ReadFile(l_Zip), l_Before);
    EXPECT_EQ(Listing(l_Dir.Path()), (QStringList{QStringLiteral("a.zip"), QStringLiteral("a_users.csv")}));
  }
}

TEST(Zip, NothingToArchiveIsAFailure) {
  TTempDir l_Dir;
  const QString l_Zip = l_Dir.File(QStringLiteral("a.zip"));
  // With no input that exists, no archive file is created at all.
  EXPECT_FALSE(CreateZipFile(l_Zip, {l_Dir.File(QStringLiteral("missing.csv"))}));
  EXPECT_FALSE(QFileInfo::exists(l_Zip));
}

TEST(Zip, ExtractionFolderIsPrivateAndGoesWithItsOwner) {
  TSourceFiles l_Files;
  TTempDir l_Out;
  const QString l_Zip = l_Out.File(QStringLiteral("x.zip"));
  ASSERT_TRUE(CreateZipFile(l_Zip, l_Files.Paths));

  TExtractedFiles l_Kept;
  QString l_Folder;
  {
    TExtractedFiles l_Extracted;
    // Extracts under l_Out instead of the default location.
    ASSERT_TRUE(ExtractZipFile(l_Zip, l_Extracted, nullptr, l_Out.Path()));
    l_Folder = l_Extracted.Folder();
    EXPECT_EQ(Mode(l_Folder), c_OwnerOnlyFolder);
    for (const QString& l_Name : l_Extracted.Names()) EXPECT_EQ(Mode(l_Extracted.Path(l_Name)), c_OwnerOnlyFile);
    l_Kept = std::move(l_Extracted);  // the caller keeps the files while it imports them
  }
  EXPECT_TRUE(QFileInfo::exists(l_Kept.Path(l_Files.Names().front())));
  // The moved-from object's destructor left the files in place; Clear removes the folder together
  // with its files.
  l_Kept.Clear();
  EXPECT_FALSE(QFileInfo::exists(l_Folder));
  EXPECT_EQ(Listing(l_Out.Path()), QStringList{QStringLiteral("x.zip")});
}

TEST(Zip, ExtractionNeverTouchesTheArchivesFolder) {
  TTempDir l_Dir;
  const QString l_Zip = l_Dir.File(QStringLiteral("u.zip"));
  ASSERT_TRUE(WriteArchive(l_Zip, {{"u_users.csv", "from the archive"}}));
  ASSERT_TRUE(WriteFile(l_Dir.File(QStringLiteral("u_users.csv")), "the user's own file"));

  TExtractedFiles l_Extracted;
  ASSERT_TRUE(ExtractZipFile(l_Zip, l_Extracted));
  EXPECT_EQ(ReadFile(l_Extracted.Path(QStringLiteral("u_users.csv"))), "from the archive");
  EXPECT_EQ(ReadFile(l_Dir.File(QStringLiteral("u_users.csv"))), "the user's own file");
  // The extraction folder's parent is not the archive's folder.
  EXPECT_NE(QFileInfo(l_Extracted.Folder()).absolutePath(), l_Dir.Path());
}

// Archives of a program that added a second backup to the first one.
TEST(Zip, RepeatedNameTakesTheNewestMemberInTheFirstPlace) {
  TTempDir l_Dir;
  const QString l_Zip = l_Dir.File(QStringLiteral("r.zip"));
  // libzip refuses a second member of the same name: the second is renamed in the bytes.
  ASSERT_TRUE(WriteArchive(l_Zip, {{"r_users.csv", "older"}, {"r_notes.txt", "notes"}, {"r_userz.csv", "newer"}}));
  QByteArray l_Bytes = ReadFile(l_Zip);
  // Both names have the same length, so the archive's offsets stay valid after the patch.
  l_Bytes.replace("r_userz.csv", "r_users.csv");
  ASSERT_TRUE(WriteFile(l_Zip, l_Bytes));

  TExtractedFiles l_Extracted;
  QString l_Error;
  ASSERT_TRUE(ExtractZipFile(l_Zip, l_Extracted, &l_Error)) << l_Error.toStdString();
  // One member with that name, in the first one's position, holding the later member's bytes.
  EXPECT_EQ(l_Extracted.Names(), (QStringList{QStringLiteral("r_users.csv"), QStringLiteral("r_notes.txt")}));
  EXPECT_EQ(ReadFile(l_Extracted.Path(QStringLiteral("r_users.csv"))), "newer");
}

// Extraction of a hostile archive fails whole: nothing is kept, nothing written anywhere.
void ExpectRefused(const QString& _Zip, const TZipLimits& _Limits = {}) {
  TTempDir l_Parent;
  // The archive folder's listing beforehand, to show that extraction wrote nothing there.
  const QStringList l_ArchiveFolder = Listing(QFileInfo(_Zip).absolutePath());
  TExtractedFiles l_Extracted;
  QString l_Error;
  // l_Parent starts empty, so anything left behind would show in its listing.
  EXPECT_FALSE(ExtractZipFile(_Zip, l_Extracted, &l_Error, l_Parent.Path(), _Limits));
  EXPECT_FALSE(l_Error.isEmpty());
  EXPECT_TRUE(l_Extracted.Names().isEmpty());
  EXPECT_TRUE(l_Extracted.Folder().isEmpty());
  EXPECT_EQ(Listing(l_Parent.Path()), QStringList());
  EXPECT_EQ(Listing(QFileInfo(_Zip).absolutePath()), l_ArchiveFolder);
}

TEST(Zip, MemberNamesOtherThanBareFileNamesAreRefused) {
  // An absolute path in the temporary folder with a random part, so it cannot already exist and
  // any file written there would be detected.
  const QString l_Absolute = QDir::tempPath() + QStringLiteral("/varnok-") + QUuid::createUuid().toString(QUuid::Id128);
  for (const QByteArray& l_Name : {QByteArray("../x.csv"), l_Absolute.toUtf8(), QByteArray("a/b.csv"),
                                   QByteArray("a\\b.csv"), QByteArray(".."), QByteArray("."), QByteArray("dir/"),
                                   QByteArray("bell\x07.csv")}) {
    SCOPED_TRACE(l_Name.toStdString());
    TTempDir l_Dir;
    const QString l_Zip = l_Dir.File(QStringLiteral("h.zip"));
    // A harmless member first: the refusal comes before anything is written.
    ASSERT_TRUE(WriteArchive(l_Zip, {{"ok.csv", "fine"}, {l_Name, "hostile"}}));
    ExpectRefused(l_Zip);
    EXPECT_FALSE(QFileInfo::exists(l_Absolute));
  }
}

TEST(Zip, OversizedMembersAreRefused) {
  struct TCase {
    const char* What;
    std::vector<TMember> Members;
    quint32 ForgedSize;  // 0: as written
    TZipLimits Limits;
  };
  const QByteArray l_Zeros(100000, '\0');
  // Sizes in the cases: 1 << 30, that is 1073741824 bytes, declared for a 4-byte member; 100000
  // zero bytes declared as 1000; 100000 bytes against a 50000 member limit; two 600-byte members,
  // 1200 in all, against a 1000 total; three members against a limit of 2.
  const std::vector<TCase> l_Cases{
      {"declares 1 GB", {{"big.csv", "tiny"}}, 1u << 30, {}},
      {"declares less than it holds", {{"bomb.csv", l_Zeros, true}}, 1000, {}},
      {"expands over the member limit", {{"bomb.csv", l_Zeros, true}}, 0, {50000, 1000000, 10}},
      {"over the total limit", {{"a.csv", QByteArray(600, 'a')}, {"b.csv", QByteArray(600, 'b')}}, 0, {1000, 1000, 10}},
      {"too many members", {{"a.csv", "a"}, {"b.csv", "b"}, {"c.csv", "c"}}, 0, {1000, 1000, 2}},
  };
  for (const TCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.What);
    TTempDir l_Dir;
    const QString l_Zip = l_Dir.File(QStringLiteral("s.zip"));
    ASSERT_TRUE(WriteArchive(l_Zip, l_Case.Members));
    if (l_Case.ForgedSize != 0) {
      ASSERT_TRUE(ForgeDeclaredSize(l_Zip, l_Case.ForgedSize));
    }
    ExpectRefused(l_Zip, l_Case.Limits);
  }
}

TEST(Zip, WhatIsNoArchiveWithMembersIsRefused) {
  struct TCase {
    const char* What;
    QByteArray Bytes;
  };
  // The end record of an archive without members.
  const QByteArray l_EmptyArchive = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
  for (const TCase& l_Case : {TCase{"a text file", "KEY;VALUE\r\n"}, TCase{"an empty file", {}},
                              TCase{"an archive without members", l_EmptyArchive}}) {
    SCOPED_TRACE(l_Case.What);
    TTempDir l_Dir;
    const QString l_Zip = l_Dir.File(QStringLiteral("n.zip"));
    ASSERT_TRUE(WriteFile(l_Zip, l_Case.Bytes));
    ExpectRefused(l_Zip);
  }
  TTempDir l_Dir;
  // A path that does not exist is refused the same way.
  ExpectRefused(l_Dir.File(QStringLiteral("missing.zip")));
  const QString l_Fifo = l_Dir.File(QStringLiteral("fifo.zip"));
  // A named pipe is not a regular file, and opening it for reading would wait for a writer, so the
  // extraction has to refuse it without blocking.
  ASSERT_EQ(::mkfifo(QFile::encodeName(l_Fifo).constData(), 0600), 0);
  ExpectRefused(l_Fifo);
}

}  // namespace
