#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTemporaryDir;

// Writing and reading the flat archives of backups. The archives are outside input when
// read back: members are taken by bare file name only, extracted into a private folder
// and bounded in number and size.

// Bounds of what an archive may hold. The defaults leave room far above any backup; a
// backup member is a CSV file of at most a few megabytes.
struct TZipLimits {
  qint64 MaxMemberSize = qint64(64) * 1024 * 1024;
  qint64 MaxTotalSize = qint64(256) * 1024 * 1024;
  int MaxMembers = 256;
};

// Tells whether a member of the archive being replaced is superseded by the new one.
using TSupersededMember = std::function<bool(const QString& _MemberName)>;

// Writes the archive _ZipFileName holding every file of _FileNames that exists, under its
// bare file name, stored uncompressed, in the order given. A member of an existing
// archive is kept (after the new ones) unless a new member has its name or _Superseded
// says so. The archive is written beside its final name and renamed over it, so a failed
// write leaves the old one as it was, and it is readable by its owner only: backups hold
// the module's secrets. False with the reason in _Error when nothing was written: an
// existing file that is not an archive, no file to add, a file over the limits, or a
// failed write.
bool CreateZipFile(const QString& _ZipFileName, const QStringList& _FileNames, QString* _Error = nullptr,
                   const TSupersededMember& _Superseded = {}, const TZipLimits& _Limits = {});

// The members of an archive extracted into a private folder (readable by the owner
// only), which lives as long as this object: keep it while the files are imported.
class TExtractedFiles {
public:
  TExtractedFiles();
  ~TExtractedFiles();
  TExtractedFiles(TExtractedFiles&&) noexcept;
  TExtractedFiles& operator=(TExtractedFiles&&) noexcept;

  // The member names in archive order (a name repeated in the archive once, for its
  // first member).
  const QStringList& Names() const { return m_Names; }
  // The private folder; empty when nothing is extracted.
  QString Folder() const;
  // The extracted file of a member listed in Names(); empty for any other name.
  QString Path(const QString& _MemberName) const;
  // Removes the folder with its files now.
  void Clear();

private:
  friend bool ExtractZipFile(const QString&, TExtractedFiles&, QString*, const QString&, const TZipLimits&);
  std::unique_ptr<QTemporaryDir> m_Folder;
  QStringList m_Names;
};

// Extracts every member of _ZipFileName into a new private folder below _ParentFolder
// (the system's temporary folder when empty). False, with nothing kept, when the file is
// missing or no archive, has no member, holds a member whose name is not a bare file name
// (a folder, "..", a backslash, an absolute path, a control character), an encrypted
// member, or more or larger members than _Limits allow; the reason goes to _Error.
bool ExtractZipFile(const QString& _ZipFileName, TExtractedFiles& _FileNames, QString* _Error = nullptr,
                    const QString& _ParentFolder = {}, const TZipLimits& _Limits = {});
