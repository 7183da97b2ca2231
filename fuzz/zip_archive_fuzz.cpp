// Backup archives read back (libzip), and archives written and read again.
//
// Properties: files archived come back with their names, bytes and order; any file at all
// either extracts to bare-named members within the limits, each in the private folder, or
// is refused leaving nothing behind.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "FuzzCheck.h"
#include "files/Zip.h"

namespace {
QTemporaryDir& Folder() {
  static QTemporaryDir* l_Folder = new QTemporaryDir;  // lives to the end of the process
  return *l_Folder;
}

void Write(const QString& _Path, const QByteArray& _Content) {
  QFile l_File(_Path);
  FUZZ_CHECK(l_File.open(QIODevice::WriteOnly | QIODevice::Truncate));
  FUZZ_CHECK(l_File.write(_Content) == _Content.size());
}

QByteArray Read(const QString& _Path) {
  QFile l_File(_Path);
  FUZZ_CHECK(l_File.open(QIODevice::ReadOnly));
  return l_File.readAll();
}

bool IsBareName(const QString& _Name) {
  if (_Name.isEmpty() || _Name == QLatin1String(".") || _Name == QLatin1String("..")) return false;
  for (QChar l_Char : _Name)
    if (l_Char == u'/' || l_Char == u'\\' || l_Char.unicode() < 0x20 || l_Char.unicode() == 0x7F) return false;
  return true;
}

// The extraction folders below _Parent.
int Entries(const QString& _Parent) {
  return static_cast<int>(QDir(_Parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _Data, size_t _Size) {
  TFuzzInput l_Input(_Data, _Size);
  const QString l_Parent = Folder().filePath(QStringLiteral("out"));
  QDir().mkpath(l_Parent);
  const QString l_Zip = Folder().filePath(QStringLiteral("archive.zip"));
  TZipLimits l_Limits;
  l_Limits.MaxMemberSize = 16 * 1024;
  l_Limits.MaxTotalSize = 64 * 1024;
  l_Limits.MaxMembers = 8;

  // Files named MEMBER0.csv... with bytes from the input: archived and extracted again.
  QFile::remove(l_Zip);
  QStringList l_Paths;
  QList<QByteArray> l_Contents;
  const int l_Count = 1 + l_Input.Byte() % 3;
  for (int i = 0; i < l_Count; ++i) {
    const QString l_Path = Folder().filePath(QStringLiteral("MEMBER%1.csv").arg(i));
    l_Contents << l_Input.Piece(64);
    Write(l_Path, l_Contents.last());
    l_Paths << l_Path;
  }
  QString l_Error;
  FUZZ_CHECK(CreateZipFile(l_Zip, l_Paths, &l_Error, {}, l_Limits));
  {
    TExtractedFiles l_Extracted;
    FUZZ_CHECK(ExtractZipFile(l_Zip, l_Extracted, &l_Error, l_Parent, l_Limits));
    FUZZ_CHECK(l_Extracted.Names().size() == l_Count);
    for (int i = 0; i < l_Count; ++i) {
      FUZZ_CHECK(l_Extracted.Names()[i] == QFileInfo(l_Paths[i]).fileName());
      FUZZ_CHECK(Read(l_Extracted.Path(l_Extracted.Names()[i])) == l_Contents[i]);
    }
  }
  FUZZ_CHECK(Entries(l_Parent) == 0);

  // The rest as an archive of unknown origin.
  Write(l_Zip, l_Input.Rest());
  TExtractedFiles l_Extracted;
  if (!ExtractZipFile(l_Zip, l_Extracted, &l_Error, l_Parent, l_Limits)) {
    FUZZ_CHECK(!l_Error.isEmpty());
    FUZZ_CHECK(Entries(l_Parent) == 0);
    return 0;
  }
  FUZZ_CHECK(!l_Extracted.Names().isEmpty() && l_Extracted.Names().size() <= l_Limits.MaxMembers);
  FUZZ_CHECK(QFileInfo(l_Extracted.Folder()).absolutePath() == QFileInfo(l_Parent).absoluteFilePath());
  qint64 l_Total = 0;
  for (const QString& l_Name : l_Extracted.Names()) {
    FUZZ_CHECK(IsBareName(l_Name));
    const QFileInfo l_File(l_Extracted.Path(l_Name));
    FUZZ_CHECK(l_File.isFile() && l_File.absolutePath() == QFileInfo(l_Extracted.Folder()).absoluteFilePath());
    FUZZ_CHECK(l_File.size() <= l_Limits.MaxMemberSize);
    l_Total += l_File.size();
  }
  FUZZ_CHECK(l_Total <= l_Limits.MaxTotalSize);
  l_Extracted.Clear();
  FUZZ_CHECK(Entries(l_Parent) == 0);
  return 0;
}
