/*
 * Writes and reads zip archives through libzip, within limits on member count and size.
 * CreateZipFile reads the new files into memory and opens any archive already at the target. It
 * then builds a whole new archive in a memory buffer, new members first and the kept old members
 * copied still compressed, writes it beside the target and renames it over the target.
 * ExtractZipFile opens the archive through a regular-file descriptor and checks every member
 * before creating any folder: bare name, no encryption, declared sizes within limits, and repeated
 * names collapsed to the last. It then streams each member into a temporary folder, refusing any
 * member that gives more or fewer bytes than it declares. TExtractedFiles owns that folder and the
 * member names once extraction succeeds, and releasing it removes the files.
 */
#include "files/Zip.h"

#include "base/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <zip.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr qint64 c_ReadBlockSize = 64 * 1024;
// Appended to the parent folder; QTemporaryDir replaces the X's with a unique part.
constexpr const char* c_ExtractFolderTemplate = "/varnok-archive-XXXXXX";

// Discard rather than close: an archive released this way writes nothing back.
struct TZipDiscard {
  void operator()(zip_t* _Archive) const { zip_discard(_Archive); }
};
struct TZipFileClose {
  void operator()(zip_file_t* _File) const { zip_fclose(_File); }
};
struct TZipSourceFree {
  void operator()(zip_source_t* _Source) const { zip_source_free(_Source); }
};
using TZipArchive = std::unique_ptr<zip_t, TZipDiscard>;

// Always returns false so that callers can return it directly; the reason is prefixed with the
// path.
bool Fail(const QString& _Path, const QString& _Reason, QString* _Error) {
  if (_Error) *_Error = _Path + QStringLiteral(": ") + _Reason;
  return false;
}

QString ZipErrorText(zip_error_t* _Error) { return QString::fromLocal8Bit(zip_error_strerror(_Error)); }

// Turns a bare libzip code, such as the one zip_fdopen reports, into text through a temporary
// zip_error_t.
QString ZipErrorText(int _Code) {
  zip_error_t l_Error;
  zip_error_init_with_code(&l_Error, _Code);
  const QString l_Text = ZipErrorText(&l_Error);
  zip_error_fini(&l_Error);
  return l_Text;
}

// Opens an existing archive for reading through a descriptor of a regular file, so that
// a FIFO or a device at the path cannot hold the program up. _Error names the path.
TZipArchive OpenArchive(const QString& _Path, QString& _Error) {
  QFile l_File(_Path);
  if (!OpenRegularFile(l_File, &_Error)) return nullptr;
  // Duplicated so that libzip gets a descriptor of its own, while QFile closes the original when
  // l_File goes out of scope.
  const int l_Handle = ::dup(l_File.handle());
  if (l_Handle < 0) {
    Fail(_Path, QStringLiteral("cannot be opened"), &_Error);
    return nullptr;
  }
  // Without a consistency check: archives of older programs may repeat a member name.
  int l_Code = ZIP_ER_OK;
  TZipArchive l_Archive(zip_fdopen(l_Handle, 0, &l_Code));
  if (!l_Archive) {
    ::close(l_Handle);  // handed over only on success
    Fail(_Path, l_Code == ZIP_ER_NOZIP ? QStringLiteral("not a zip archive") : ZipErrorText(l_Code), &_Error);
  }
  return l_Archive;
}

// A member name the program accepts: a bare file name, nothing that could lead out of
// the folder it is extracted into.
bool IsBareFileName(const QString& _Name) {
  // "." and ".." are refused because they name folders, not files; both slash kinds are refused as
  // path separators.
  if (_Name.isEmpty() || _Name == QLatin1String(".") || _Name == QLatin1String("..")) return false;
  for (const QChar l_Char : _Name) {
    if (l_Char == QLatin1Char('/') || l_Char == QLatin1Char('\\') || l_Char.category() == QChar::Other_Control)
      return false;
  }
  return true;
}

// Names not marked UTF-8 are read in the old DOS code page, which shows control bytes as
// symbols; a writer that put control bytes into a name is not trusted either way.
bool HasControlByte(const char* _RawName) {
  // A member without a raw name counts as bad.
  if (!_RawName) return true;
  for (const char* l_Byte = _RawName; *l_Byte; ++l_Byte) {
    // Bytes below 0x20 and DEL (0x7f) count as control bytes.
    if (static_cast<unsigned char>(*l_Byte) < 0x20 || *l_Byte == 0x7f) return true;
  }
  return false;
}

struct TNewMember {
  QString Name;
  QByteArray Data;
};

// The files to archive, read whole and bounded; a later file of the same bare name
// replaces an earlier one.
bool ReadNewMembers(const QStringList& _FileNames, const TZipLimits& _Limits, std::vector<TNewMember>& _Members,
                    QString& _Reason) {
  // Running total, checked after each file. Example: with a limit of 10, files of 6 and 5 bytes
  // fail at the second one, with 11.
  qint64 l_Total = 0;
  for (const QString& l_Path : _FileNames) {
    const QFileInfo l_Info(l_Path);
    // A path that does not exist is skipped without error.
    if (!l_Info.exists()) continue;
    TNewMember l_Member{l_Info.fileName(), {}};
    // The per-file bound is enforced by ReadRegularFile, which reads at most MaxMemberSize.
    if (!ReadRegularFile(l_Path, _Limits.MaxMemberSize, l_Member.Data, &_Reason)) return false;
    l_Total += l_Member.Data.size();
    if (l_Total > _Limits.MaxTotalSize) {
      _Reason = QStringLiteral("the files exceed %1 bytes together").arg(_Limits.MaxTotalSize);
      return false;
    }
    auto l_Same = std::find_if(_Members.begin(), _Members.end(),
                               [&](const TNewMember& _Other) { return _Other.Name == l_Member.Name; });
    if (l_Same != _Members.end())
      *l_Same = std::move(l_Member);
    else
      _Members.push_back(std::move(l_Member));
  }
  // Also covers the case where none of the given paths exists.
  if (_Members.empty()) {
    _Reason = QStringLiteral("no file to archive");
    return false;
  }
  // Counted after same-named files have been merged.
  if (int(_Members.size()) > _Limits.MaxMembers) {
    _Reason = QStringLiteral("more than %1 files").arg(_Limits.MaxMembers);
    return false;
  }
  return true;
}

bool AddMember(zip_t* _Archive, const QString& _Name, zip_source_t* _Source, bool _Store, QString& _Reason) {
  // A null source means its creation failed, so the error is taken from the archive.
  if (!_Source) {
    _Reason = ZipErrorText(zip_get_error(_Archive));
    return false;
  }
  const zip_int64_t l_Index = zip_file_add(_Archive, _Name.toUtf8().constData(), _Source, ZIP_FL_ENC_UTF_8);
  if (l_Index < 0) {
    // After a failed add the caller still owns the source and frees it; after a successful add the
    // archive owns it.
    zip_source_free(_Source);
    _Reason = ZipErrorText(zip_get_error(_Archive));
    return false;
  }
  // New members are stored uncompressed; for the copied old members _Store is false, so they keep
  // their own compression.
  if (_Store && zip_set_file_compression(_Archive, zip_uint64_t(l_Index), ZIP_CM_STORE, 0) != 0) {
    _Reason = ZipErrorText(zip_get_error(_Archive));
    return false;
  }
  return true;
}

// Builds the new archive in memory: the new members first, in their order, then the
// members of the old archive that are kept, copied as they are.
bool BuildArchive(const std::vector<TNewMember>& _Members, zip_t* _Old, const TSupersededMember& _Superseded,
                  const TZipLimits& _Limits, QByteArray& _Bytes, QString& _Reason) {
  zip_error_t l_Error;
  zip_error_init(&l_Error);
  // An empty, growable buffer source that the new archive is written into.
  std::unique_ptr<zip_source_t, TZipSourceFree> l_Buffer(zip_source_buffer_create(nullptr, 0, 0, &l_Error));
  if (!l_Buffer) {
    _Reason = ZipErrorText(&l_Error);
    zip_error_fini(&l_Error);
    return false;
  }
  // The extra reference keeps the buffer alive when zip_close frees the archive; otherwise nothing
  // would be left to read back.
  zip_source_keep(l_Buffer.get());  // read back after the archive is closed
  zip_t* l_Archive = zip_open_from_source(l_Buffer.get(), ZIP_TRUNCATE, &l_Error);
  if (!l_Archive) {
    _Reason = ZipErrorText(&l_Error);
    zip_error_fini(&l_Error);
    return false;
  }
  zip_error_fini(&l_Error);
  // Discards the archive on every early return; it is released after a successful close, since
  // zip_close frees it.
  TZipArchive l_Guard(l_Archive);
  QStringList l_Names;
  qint64 l_Total = 0;
  for (const TNewMember& l_Member : _Members) {
    // With freep 0, libzip does not free the data, which must stay alive until zip_close; _Members
    // outlives the call.
    zip_source_t* l_Source = zip_source_buffer(l_Archive, l_Member.Data.constData(), l_Member.Data.size(), 0);
    if (!AddMember(l_Archive, l_Member.Name, l_Source, true, _Reason)) return false;
    l_Names << l_Member.Name;
    l_Total += l_Member.Data.size();
  }
  // With no old archive, the new archive holds the new members alone.
  const zip_int64_t l_OldCount = _Old ? zip_get_num_entries(_Old, 0) : 0;
  for (zip_int64_t l_Index = 0; l_Index < l_OldCount; ++l_Index) {
    const char* l_RawName = zip_get_name(_Old, zip_uint64_t(l_Index), ZIP_FL_ENC_GUESS);
    if (!l_RawName) continue;
    const QString l_Name = QString::fromUtf8(l_RawName);
    // An old member is dropped if a member of the same name was just added, or if the superseded
    // test claims it.
    if (l_Names.contains(l_Name) || (_Superseded && _Superseded(l_Name))) continue;
    // Checked before each add, so the member count never goes past MaxMembers.
    if (l_Names.size() >= _Limits.MaxMembers) {
      _Reason = QStringLiteral("more than %1 members").arg(_Limits.MaxMembers);
      return false;
    }
    zip_stat_t l_Stat;
    if (zip_stat_index(_Old, zip_uint64_t(l_Index), 0, &l_Stat) != 0 || !(l_Stat.valid & ZIP_STAT_COMP_SIZE)) {
      _Reason = ZipErrorText(zip_get_error(_Old));
      return false;
    }
    // The compressed size is clamped to the limit + 1, so a huge declared size still exceeds the
    // limit without overflowing the sum. Example: with a limit of 100, a size of 2^63 adds 101.
    l_Total += qint64(qMin<zip_uint64_t>(l_Stat.comp_size, zip_uint64_t(_Limits.MaxTotalSize) + 1));
    if (l_Total > _Limits.MaxTotalSize) {
      _Reason = QStringLiteral("the members exceed %1 bytes together").arg(_Limits.MaxTotalSize);
      return false;
    }
    // Copied compressed as it is: nothing of the old archive is expanded.
    zip_source_t* l_Source = zip_source_zip(l_Archive, _Old, zip_uint64_t(l_Index), ZIP_FL_COMPRESSED, 0, -1);
    if (!AddMember(l_Archive, l_Name, l_Source, false, _Reason)) return false;
    l_Names << l_Name;
  }
  // zip_close writes the whole archive into the buffer; the member data is read only at this
  // point.
  if (zip_close(l_Archive) != 0) {
    _Reason = ZipErrorText(zip_get_error(l_Archive));
    return false;
  }
  l_Guard.release();
  zip_stat_t l_Stat;
  // After the close, the size comes from the buffer's stat, and the buffer is reopened for
  // reading.
  if (zip_source_stat(l_Buffer.get(), &l_Stat) != 0 || !(l_Stat.valid & ZIP_STAT_SIZE) ||
      zip_source_open(l_Buffer.get()) != 0) {
    _Reason = ZipErrorText(zip_source_error(l_Buffer.get()));
    return false;
  }
  // Sized from the stat and then read in one call; a short read fails.
  _Bytes.resize(qsizetype(l_Stat.size));
  const zip_int64_t l_Read = zip_source_read(l_Buffer.get(), _Bytes.data(), l_Stat.size);
  zip_source_close(l_Buffer.get());
  if (l_Read != zip_int64_t(l_Stat.size)) {
    _Reason = QStringLiteral("the archive could not be read back");
    return false;
  }
  return true;
}

// Writes beside the final name with the owner's permissions only and renames over it.
bool WriteOwnerOnlyAtomically(const QString& _Path, const QByteArray& _Bytes, QString& _Reason) {
  const QFileInfo l_Info(_Path);
  // A hidden name in the same folder keeps the rename on one file system; for example
  // "/data/backup.zip" gets "/data/.backup.zip.XXXXXX".
  QTemporaryFile l_File(l_Info.absolutePath() + QStringLiteral("/.") + l_Info.fileName() + QStringLiteral(".XXXXXX"));
  // Permissions are set before any data is written, and fsync runs before the rename, so the
  // renamed file's contents are already on disk.
  const bool l_Written = l_File.open() && l_File.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                         l_File.write(_Bytes) == _Bytes.size() && l_File.flush() && ::fsync(l_File.handle()) == 0;
  if (!l_Written) {
    _Reason = l_File.errorString();
    return false;
  }
  // On POSIX, rename replaces an existing target in one step.
  if (std::rename(QFile::encodeName(l_File.fileName()).constData(), QFile::encodeName(_Path).constData()) != 0) {
    _Reason = QStringLiteral("cannot replace the file");
    return false;
  }
  // After the rename the temporary name is gone, so auto-remove is turned off. On the failure
  // paths it stays on, and the temporary file is deleted.
  l_File.setAutoRemove(false);
  return true;
}

// The member's index in the archive, its decoded name and its declared uncompressed size.
struct TMemberEntry {
  zip_uint64_t Index;
  QString Name;
  qint64 Size;
};

// Checks every member before anything is written: names, encryption, declared sizes.
bool ListMembers(zip_t* _Archive, const TZipLimits& _Limits, std::vector<TMemberEntry>& _Entries, QString& _Reason) {
  const zip_int64_t l_Count = zip_get_num_entries(_Archive, 0);
  // A negative count, libzip's error value, is refused as well.
  if (l_Count <= 0) {
    _Reason = QStringLiteral("the archive has no member");
    return false;
  }
  // Checked against the raw entry count, before repeated names are merged.
  if (l_Count > _Limits.MaxMembers) {
    _Reason = QStringLiteral("more than %1 members").arg(_Limits.MaxMembers);
    return false;
  }
  qint64 l_Total = 0;
  for (zip_int64_t l_Index = 0; l_Index < l_Count; ++l_Index) {
    zip_stat_t l_Stat;
    // ENC_GUESS decodes names that lack the UTF-8 flag; the raw bytes are checked separately for
    // control bytes.
    if (zip_stat_index(_Archive, zip_uint64_t(l_Index), ZIP_FL_ENC_GUESS, &l_Stat) != 0 ||
        !(l_Stat.valid & ZIP_STAT_NAME) || !(l_Stat.valid & ZIP_STAT_SIZE)) {
      _Reason = ZipErrorText(zip_get_error(_Archive));
      return false;
    }
    const QString l_Name = QString::fromUtf8(l_Stat.name);
    if (!IsBareFileName(l_Name) || HasControlByte(zip_get_name(_Archive, zip_uint64_t(l_Index), ZIP_FL_ENC_RAW))) {
      _Reason = QStringLiteral("the member \"%1\" is not a bare file name").arg(l_Name);
      return false;
    }
    // Refused only when libzip reports the method and it is not none.
    if ((l_Stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && l_Stat.encryption_method != ZIP_EM_NONE) {
      _Reason = QStringLiteral("the member \"%1\" is encrypted").arg(l_Name);
      return false;
    }
    // This is the declared uncompressed size; ExtractMember holds the member to it while
    // streaming.
    if (l_Stat.size > zip_uint64_t(_Limits.MaxMemberSize)) {
      _Reason = QStringLiteral("the member \"%1\" exceeds %2 bytes").arg(l_Name).arg(_Limits.MaxMemberSize);
      return false;
    }
    // A name repeated by an older program that added to an archive instead of replacing
    // its members: the last one, the newest backup, is taken, in the first one's place.
    const TMemberEntry l_Entry{zip_uint64_t(l_Index), l_Name, qint64(l_Stat.size)};
    const auto l_Same = std::find_if(_Entries.begin(), _Entries.end(),
                                     [&](const TMemberEntry& _Other) { return _Other.Name == l_Name; });
    // Example: names A, B, A with sizes 5, 3 and 7 give totals 5, 8, then 8 − 5 + 7 = 10. The
    // first slot then points at the third entry's index.
    if (l_Same != _Entries.end()) {
      l_Total -= l_Same->Size;
      *l_Same = l_Entry;
    } else {
      _Entries.push_back(l_Entry);
    }
    l_Total += l_Entry.Size;
    if (l_Total > _Limits.MaxTotalSize) {
      _Reason = QStringLiteral("the members exceed %1 bytes together").arg(_Limits.MaxTotalSize);
      return false;
    }
  }
  return true;
}

// Streams one member into a new file of the folder, never past its declared size.
bool ExtractMember(zip_t* _Archive, const TMemberEntry& _Entry, const QDir& _Folder, QString& _Reason) {
  std::unique_ptr<zip_file_t, TZipFileClose> l_Member(zip_fopen_index(_Archive, _Entry.Index, 0));
  if (!l_Member) {
    _Reason = ZipErrorText(zip_get_error(_Archive));
    return false;
  }
  QFile l_Out(_Folder.filePath(_Entry.Name));
  // NewOnly refuses a file that already exists, and the file is created readable and writable by
  // its owner only.
  if (!l_Out.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
    _Reason = l_Out.errorString();
    return false;
  }
  // A fixed 64 KiB block, so memory use does not grow with the member's size.
  std::vector<char> l_Block(c_ReadBlockSize);
  qint64 l_Written = 0;
  for (;;) {
    const zip_int64_t l_Read = zip_fread(l_Member.get(), l_Block.data(), l_Block.size());
    if (l_Read < 0) {
      _Reason = QStringLiteral("the member \"%1\": %2").arg(_Entry.Name, ZipErrorText(zip_file_get_error(l_Member.get())));
      return false;
    }
    if (l_Read == 0) break;
    l_Written += l_Read;
    // Checked before writing, so no byte past the declared size reaches the disk.
    if (l_Written > _Entry.Size) {
      _Reason = QStringLiteral("the member \"%1\" is larger than it declares").arg(_Entry.Name);
      return false;
    }
    if (l_Out.write(l_Block.data(), l_Read) != l_Read) {
      _Reason = l_Out.errorString();
      return false;
    }
  }
  // A member that ends early fails as well.
  if (l_Written != _Entry.Size) {
    _Reason = QStringLiteral("the member \"%1\" is shorter than it declares").arg(_Entry.Name);
    return false;
  }
  return true;
}

}  // namespace

bool CreateZipFile(const QString& _ZipFileName, const QStringList& _FileNames, QString* _Error,
                   const TSupersededMember& _Superseded, const TZipLimits& _Limits) {
  QString l_Reason;
  std::vector<TNewMember> l_Members;
  if (!ReadNewMembers(_FileNames, _Limits, l_Members, l_Reason)) return Fail(_ZipFileName, l_Reason, _Error);
  TZipArchive l_Old;
  // Without an existing file, the archive is built from the new members alone.
  if (QFileInfo::exists(_ZipFileName)) {
    // An existing file that is no archive is the user's: it is not replaced.
    l_Old = OpenArchive(_ZipFileName, l_Reason);
    if (!l_Old) {
      // OpenArchive has already put the path into the reason, so Fail is not applied a second
      // time.
      if (_Error) *_Error = l_Reason;
      return false;
    }
  }
  QByteArray l_Bytes;
  if (!BuildArchive(l_Members, l_Old.get(), _Superseded, _Limits, l_Bytes, l_Reason) ||
      !WriteOwnerOnlyAtomically(_ZipFileName, l_Bytes, l_Reason))
    return Fail(_ZipFileName, l_Reason, _Error);
  return true;
}

TExtractedFiles::TExtractedFiles() = default;
TExtractedFiles::~TExtractedFiles() = default;
TExtractedFiles::TExtractedFiles(TExtractedFiles&&) noexcept = default;
TExtractedFiles& TExtractedFiles::operator=(TExtractedFiles&&) noexcept = default;

// Empty when nothing has been extracted.
QString TExtractedFiles::Folder() const { return m_Folder ? m_Folder->path() : QString(); }

QString TExtractedFiles::Path(const QString& _MemberName) const {
  // Only names extracted by the last successful run give a path; any other name gives an empty
  // string.
  return m_Folder && m_Names.contains(_MemberName) ? m_Folder->filePath(_MemberName) : QString();
}

void TExtractedFiles::Clear() {
  // Releasing the QTemporaryDir removes the folder and its files.
  m_Folder.reset();
  m_Names.clear();
}

bool ExtractZipFile(const QString& _ZipFileName, TExtractedFiles& _FileNames, QString* _Error,
                    const QString& _ParentFolder, const TZipLimits& _Limits) {
  // Cleared first, so a failure leaves no folder behind from an earlier run.
  _FileNames.Clear();
  QString l_Reason;
  const TZipArchive l_Archive = OpenArchive(_ZipFileName, l_Reason);
  if (!l_Archive) {
    if (_Error) *_Error = l_Reason;
    return false;
  }
  std::vector<TMemberEntry> l_Entries;
  if (!ListMembers(l_Archive.get(), _Limits, l_Entries, l_Reason)) return Fail(_ZipFileName, l_Reason, _Error);
  // QTemporaryDir makes the folder readable by its owner only and removes it with its files.
  const QString l_Parent = _ParentFolder.isEmpty() ? QDir::tempPath() : _ParentFolder;
  auto l_Folder = std::make_unique<QTemporaryDir>(l_Parent + QLatin1String(c_ExtractFolderTemplate));
  if (!l_Folder->isValid()) return Fail(_ZipFileName, l_Folder->errorString(), _Error);
  const QDir l_Dir(l_Folder->path());
  QStringList l_Names;
  for (const TMemberEntry& l_Entry : l_Entries) {
    // On a failure partway through, l_Folder is destroyed on return and removes the members
    // already written.
    if (!ExtractMember(l_Archive.get(), l_Entry, l_Dir, l_Reason)) return Fail(_ZipFileName, l_Reason, _Error);
    l_Names << l_Entry.Name;
  }
  // Handed over only after every member has been extracted.
  _FileNames.m_Folder = std::move(l_Folder);
  _FileNames.m_Names = std::move(l_Names);
  return true;
}
