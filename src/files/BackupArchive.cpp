/*
 * Builds the names of backup archives and their members, finds members again after extraction, and
 * packs the member files. A member's name is the archive's base name, then "_", then a fixed name
 * for each kind. Lookups match that kind name anywhere inside a member's name, so they work
 * whatever the prefix is. Packing gives CreateZipFile a predicate that marks every member holding
 * any kind's name. A proposed archive name is a timestamp, with the device id added only when
 * IsFileNameSafeDeviceId accepts it.
 */
#include "files/BackupArchive.h"

#include "base/ProgramPaths.h"
#include "files/Zip.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr qsizetype c_MaxDeviceIdLength = 64;
constexpr const char* c_TimeFormat = "yyyyMMdd_HHmmss";
constexpr const char* c_ZipExtension = ".zip";

}  // namespace

QString BackupKindName(TBackupKind _Kind) {
  switch (_Kind) {
    case bkSettings: return QStringLiteral("settings.csv");
    case bkCustomization: return QStringLiteral("customization.csv");
    case bkEvents: return QStringLiteral("events.csv");
    case bkTimings: return QStringLiteral("timings.csv");
    case bkShemas: return QStringLiteral("shemas.csv");
    case bkUsers: return QStringLiteral("users.csv");
    case bkHolidays: return QStringLiteral("holidays.csv");
    case bkAppids: return QStringLiteral("appids.csv");
  }
  return {};
}

QString BackupMemberPrefix(const QString& _ZipFileName) {
  // completeBaseName keeps everything before the last dot, so "a.b.zip" gives "a.b_".
  return QFileInfo(_ZipFileName).completeBaseName() + QLatin1Char('_');
}

QString BackupMemberName(const QString& _ZipFileName, TBackupKind _Kind) {
  return BackupMemberPrefix(_ZipFileName) + BackupKindName(_Kind);
}

QString GetFileName(const QStringList& _FileNames, const QString& _Filter) {
  // Goes in list order, so with several matches the first wins; with none an empty QString comes
  // back, and callers treat that as absent.
  const auto l_Found = std::find_if(_FileNames.begin(), _FileNames.end(),
                                    [&](const QString& _Name) { return _Name.contains(_Filter); });
  return l_Found != _FileNames.end() ? *l_Found : QString();
}

QString BackupMemberFile(const TExtractedFiles& _Files, TBackupKind _Kind) {
  const QString l_Name = GetFileName(_Files.Names(), BackupKindName(_Kind));
  // The name found among Names() is turned into its extracted file's path; with no match no path
  // is built.
  return l_Name.isEmpty() ? QString() : _Files.Path(l_Name);
}

bool CreateBackupArchive(const QString& _ZipFileName, const QStringList& _FileNames, QString* _Error) {
  // The predicate uses the same substring test as the restore lookup, so a member counts as backup
  // content exactly when a restore could find a kind in it.
  const auto l_HoldsBackupContent = [](const QString& _MemberName) {
    return std::any_of(c_BackupKinds.begin(), c_BackupKinds.end(),
                       [&](TBackupKind _Kind) { return _MemberName.contains(BackupKindName(_Kind)); });
  };
  return CreateZipFile(_ZipFileName, _FileNames, _Error, l_HoldsBackupContent);
}

bool IsFileNameSafeDeviceId(const QString& _DeviceId) {
  // The length is checked before the characters are scanned: an empty id, or one of 65 characters
  // or more, is refused at once.
  if (_DeviceId.isEmpty() || _DeviceId.size() > c_MaxDeviceIdLength) return false;
  return std::all_of(_DeviceId.begin(), _DeviceId.end(), [](QChar _Char) {
    // isLetterOrNumber follows Unicode, so letters outside ASCII are accepted as well.
    return _Char.isLetterOrNumber() || _Char == QLatin1Char('-') || _Char == QLatin1Char('_');
  });
}

QString ProposedBackupFileName(const QString& _WorkFolder, const QDateTime& _Now, const QString& _DeviceId) {
  const QString l_Folder = _WorkFolder.isEmpty() ? TProgramPaths::BackupsFolder() : _WorkFolder;
  // For 15 March 2024 at 14:25:30 this gives "20240315_142530"; with the id ABC123 the file
  // becomes "20240315_142530_ABC123.zip".
  QString l_Name = _Now.toString(QLatin1String(c_TimeFormat));
  if (IsFileNameSafeDeviceId(_DeviceId)) l_Name += QLatin1Char('_') + _DeviceId;
  return QDir::cleanPath(l_Folder + QLatin1Char('/') + l_Name + QLatin1String(c_ZipExtension));
}
