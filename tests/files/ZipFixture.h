#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <sys/stat.h>
#include <zip.h>

#include <utility>
#include <vector>

// Archives built member by member with libzip, as hostile as a test needs them, and what
// a test reads back from one.
namespace ZipFixture {

struct TMember {
  QByteArray Name;  // raw, so that any name can be written
  QByteArray Data;
  bool Compressed = false;
};

inline bool WriteArchive(const QString& _Path, const std::vector<TMember>& _Members) {
  int l_Code = 0;
  zip_t* l_Archive = zip_open(QFile::encodeName(_Path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &l_Code);
  if (!l_Archive) return false;
  for (const TMember& l_Member : _Members) {
    zip_source_t* l_Source = zip_source_buffer(l_Archive, l_Member.Data.constData(), l_Member.Data.size(), 0);
    const zip_int64_t l_Index = l_Source ? zip_file_add(l_Archive, l_Member.Name.constData(), l_Source, ZIP_FL_ENC_RAW) : -1;
    // A source the archive did not take stays the caller's to free (a repeated name, say).
    if (l_Index < 0 && l_Source) zip_source_free(l_Source);
    if (l_Index < 0 ||
        zip_set_file_compression(l_Archive, zip_uint64_t(l_Index), l_Member.Compressed ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) != 0) {
      zip_discard(l_Archive);
      return false;
    }
  }
  return zip_close(l_Archive) == 0;
}

// Rewrites the uncompressed size of the only member in both its headers, so the archive
// stays consistent while it lies about the size.
inline bool ForgeDeclaredSize(const QString& _Path, quint32 _Size) {
  QFile l_File(_Path);
  if (!l_File.open(QIODevice::ReadOnly)) return false;
  QByteArray l_Bytes = l_File.readAll();
  l_File.close();
  constexpr int c_LocalSizeOffset = 22;
  constexpr int c_CentralSizeOffset = 24;
  const qsizetype l_Central = l_Bytes.indexOf(QByteArray("PK\x01\x02", 4));
  if (!l_Bytes.startsWith(QByteArray("PK\x03\x04", 4)) || l_Central < 0) return false;
  qToLittleEndian<quint32>(_Size, l_Bytes.data() + c_LocalSizeOffset);
  qToLittleEndian<quint32>(_Size, l_Bytes.data() + l_Central + c_CentralSizeOffset);
  return l_File.open(QIODevice::WriteOnly | QIODevice::Truncate) && l_File.write(l_Bytes) == l_Bytes.size();
}

struct TEntry {
  QString Name;
  zip_uint16_t Method;
};

// The members of an archive as libzip sees them, in order.
inline std::vector<TEntry> Entries(const QString& _Path) {
  std::vector<TEntry> l_Entries;
  int l_Code = 0;
  zip_t* l_Archive = zip_open(QFile::encodeName(_Path).constData(), ZIP_RDONLY, &l_Code);
  if (!l_Archive) return l_Entries;
  for (zip_int64_t l_Index = 0; l_Index < zip_get_num_entries(l_Archive, 0); ++l_Index) {
    zip_stat_t l_Stat;
    if (zip_stat_index(l_Archive, zip_uint64_t(l_Index), 0, &l_Stat) == 0)
      l_Entries.push_back({QString::fromUtf8(l_Stat.name), l_Stat.comp_method});
  }
  zip_discard(l_Archive);
  return l_Entries;
}

inline QStringList EntryNames(const QString& _Path) {
  QStringList l_Names;
  for (const TEntry& l_Entry : Entries(_Path)) l_Names << l_Entry.Name;
  return l_Names;
}

inline bool WriteFile(const QString& _Path, const QByteArray& _Data) {
  QFile l_File(_Path);
  return l_File.open(QIODevice::WriteOnly | QIODevice::Truncate) && l_File.write(_Data) == _Data.size();
}

inline QByteArray ReadFile(const QString& _Path) {
  QFile l_File(_Path);
  return l_File.open(QIODevice::ReadOnly) ? l_File.readAll() : QByteArray();
}

// Permission bits of a path, -1 when it is missing.
inline int Mode(const QString& _Path) {
  struct stat l_Status {};
  return ::stat(QFile::encodeName(_Path).constData(), &l_Status) == 0 ? int(l_Status.st_mode & 07777) : -1;
}

inline QStringList Listing(const QString& _Folder) {
  return QDir(_Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace ZipFixture
