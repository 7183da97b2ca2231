#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>

class TExtractedFiles;

// What a backup archive holds and what it is called. Each kind of content is one member,
// named P + the kind's name, P being the archive's file name without folder and
// extension followed by "_"; a restore finds a kind by the first member whose name
// contains the kind's name, so archives renamed afterwards still restore.

// In the order the members are added.
enum TBackupKind { bkSettings, bkCustomization, bkEvents, bkTimings, bkShemas, bkUsers, bkHolidays, bkAppids };

inline constexpr std::array<TBackupKind, 8> c_BackupKinds{bkSettings, bkCustomization, bkEvents, bkTimings,
                                                          bkShemas,   bkUsers,         bkHolidays, bkAppids};

// "settings.csv", "customization.csv", ...
QString BackupKindName(TBackupKind _Kind);

// P: "20240315_142530_ABC123_" for ".../20240315_142530_ABC123.zip".
QString BackupMemberPrefix(const QString& _ZipFileName);
QString BackupMemberName(const QString& _ZipFileName, TBackupKind _Kind);

// The first entry of _FileNames that contains _Filter, or empty.
QString GetFileName(const QStringList& _FileNames, const QString& _Filter);
// The extracted file of the first member holding _Kind's name; empty when none does.
QString BackupMemberFile(const TExtractedFiles& _Files, TBackupKind _Kind);

// Writes the backup archive from the files of its members (CreateZipFile). Every member
// an older archive of this name holds for a kind of backup content is dropped: a kind
// missing from the new backup (an empty table) must not be restored from an older one.
bool CreateBackupArchive(const QString& _ZipFileName, const QStringList& _FileNames, QString* _Error = nullptr);

// A module identifier fit to be part of a file name: letters, digits, "-" and "_", at
// most 64 characters. Anything else (a folder separator, "..", a control character) is
// outside input that would make a path; such an identifier is left out of the name.
bool IsFileNameSafeDeviceId(const QString& _DeviceId);

// The proposed archive: _WorkFolder (the default backups folder when empty), then
// "yyyyMMdd_HHmmss_" + _DeviceId + ".zip", or the time alone when there is no (safe)
// identifier; doubled separators collapsed.
QString ProposedBackupFileName(const QString& _WorkFolder, const QDateTime& _Now, const QString& _DeviceId);
