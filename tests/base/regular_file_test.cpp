/*
 * Checks ReadRegularFile and OpenRegularFile. They accept a path only when it names a regular
 * file, directly or through a symbolic link, and refuse FIFOs, folders and missing paths with an
 * error that names the path. ReadRegularFile also refuses any file larger than its byte limit.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>

#include "base/RegularFile.h"
#include "support/TempDir.h"

namespace {

bool MakeFile(const QString& _Path, const QByteArray& _Content) {
  QFile l_File(_Path);
  // True only when the file opened and every byte was written, so a short write fails the ASSERT
  // that calls it.
  return l_File.open(QIODevice::WriteOnly) && l_File.write(_Content) == _Content.size();
}

// A FIFO without a writer, a folder and a missing file are refused at once; a regular
// file is read whole up to the limit, also one that reports no size.
TEST(RegularFile, OnlyARegularFileWithinTheLimitIsRead) {
  TTempDir l_Dir;
  ASSERT_TRUE(MakeFile(l_Dir.File("small.txt"), "four"));
  ASSERT_TRUE(MakeFile(l_Dir.File("empty.txt"), ""));
  ASSERT_EQ(::mkfifo(QFile::encodeName(l_Dir.File("pipe")).constData(), 0600), 0);
  ASSERT_TRUE(QDir().mkpath(l_Dir.File("folder")));
  ASSERT_TRUE(QFile::link(l_Dir.File("pipe"), l_Dir.File("link-to-pipe")));
  ASSERT_TRUE(QFile::link(l_Dir.File("small.txt"), l_Dir.File("link-to-file")));
  const struct {
    QString Path;
    qint64 Limit;
    bool Read;
    QByteArray Data;
  } l_Cases[] = {
      {l_Dir.File("small.txt"), 4, true, "four"},
      {l_Dir.File("small.txt"), 3, false, {}},
      {l_Dir.File("empty.txt"), 4, true, {}},
      {l_Dir.File("link-to-file"), 4, true, "four"},
      {l_Dir.File("pipe"), 4, false, {}},
      {l_Dir.File("link-to-pipe"), 4, false, {}},
      {l_Dir.File("folder"), 4, false, {}},
      {l_Dir.File("missing"), 4, false, {}},
  };
  for (const auto& l_Case : l_Cases) {
    // Seeded with text, so the expectations show that the output is replaced on success and
    // cleared on failure.
    QByteArray l_Data("left over");
    QString l_Error;
    EXPECT_EQ(ReadRegularFile(l_Case.Path, l_Case.Limit, l_Data, &l_Error), l_Case.Read) << l_Case.Path.toStdString();
    EXPECT_EQ(l_Data, l_Case.Data) << l_Case.Path.toStdString();
    EXPECT_EQ(l_Error.isEmpty(), l_Case.Read) << l_Case.Path.toStdString();
    if (!l_Case.Read) {
      EXPECT_TRUE(l_Error.contains(l_Case.Path)) << l_Error.toStdString();
    }
  }

  QByteArray l_Proc;
  // /proc/self/status reports a size of zero yet has content, so the read must go on to end of
  // file within the 1 MiB limit.
  ASSERT_TRUE(ReadRegularFile(QStringLiteral("/proc/self/status"), 1 << 20, l_Proc));
  EXPECT_TRUE(l_Proc.contains("Name:"));
}

TEST(RegularFile, AnOpenedRegularFileReadsLikeAnyOther) {
  TTempDir l_Dir;
  // At 200000 bytes, the file checks that the opened file yields its whole content, not just a
  // first chunk.
  const QByteArray l_Content(200000, 'x');
  ASSERT_TRUE(MakeFile(l_Dir.File("big.bin"), l_Content));
  QFile l_File(l_Dir.File("big.bin"));
  ASSERT_TRUE(OpenRegularFile(l_File));
  EXPECT_TRUE(l_File.isOpen());
  EXPECT_EQ(l_File.readAll(), l_Content);

  ASSERT_EQ(::mkfifo(QFile::encodeName(l_Dir.File("pipe")).constData(), 0600), 0);
  QFile l_Pipe(l_Dir.File("pipe"));
  QString l_Error;
  EXPECT_FALSE(OpenRegularFile(l_Pipe, &l_Error));
  // On refusal the QFile is left closed, and the reason goes to the error string.
  EXPECT_FALSE(l_Pipe.isOpen());
  EXPECT_TRUE(l_Error.contains(QStringLiteral("not a regular file"))) << l_Error.toStdString();
}

}  // namespace
