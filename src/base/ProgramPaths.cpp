/*
 * Turns VARNOK_HOME, a "Resources" folder beside the executable, or the standard per-user and
 * share locations into config, data and resource roots, and builds every program path on them.
 * Every accessor resolves anew through Current(), so nothing is cached and each call looks at the
 * environment and the filesystem again.
 */
#include "base/ProgramPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace TProgramPaths {

namespace {
// The desktop program's file name, for code running without an application object.
constexpr const char* c_DefaultProgramName = "VarnokPro";
constexpr const char* c_DataFolder = "Resources/Data";

// cleanPath drops doubled separators and resolves "..": "/opt/vp/bin" joined with
// "../share/varnok-pro" gives "/opt/vp/share/varnok-pro".
QString Join(const QString& _Folder, const QString& _Relative) {
  return QDir::cleanPath(_Folder + QLatin1Char('/') + _Relative);
}

// Without an application object the working folder stands in, and it then decides whether the
// portable layout applies.
QString ExecutableFolder() {
  return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

// "<prefix>/share/varnok-pro" for an executable in "<prefix>/bin"; failing that, the
// first system data folder that holds our share folder.
QString InstalledShareFolder(const QString& _ExecutableFolder) {
  const QString l_BesideBin = Join(_ExecutableFolder, QStringLiteral("../share/") + ShareFolderName);
  if (QFileInfo(l_BesideBin).isDir()) return l_BesideBin;
  const QString l_Located = QStandardPaths::locate(QStandardPaths::GenericDataLocation, ShareFolderName,
                                                   QStandardPaths::LocateDirectory);
  // The beside-bin path is also returned, unchecked, when no standard data folder holds the share
  // folder.
  return l_Located.isEmpty() ? l_BesideBin : QDir::cleanPath(l_Located);
}
}  // namespace

// A non-empty _Home wins even if the folder is missing, and is made absolute against the working
// folder; home and portable put config, data and resources in one folder.
TPlaces Resolve(const QString& _Home, const QString& _ExecutableFolder) {
  TPlaces l_Places;
  if (!_Home.isEmpty()) {
    const QString l_Home = QDir::cleanPath(QDir(_Home).absolutePath());
    l_Places = {plHome, l_Home, l_Home, l_Home, Join(l_Home, QLatin1String(c_DataFolder))};
  } else if (QFileInfo(Join(_ExecutableFolder, QStringLiteral("Resources"))).isDir()) {
    const QString l_Folder = QDir::cleanPath(_ExecutableFolder);
    l_Places = {plPortable, l_Folder, l_Folder, l_Folder, Join(l_Folder, QLatin1String(c_DataFolder))};
  } else {
    l_Places.Layout = plInstalled;
    l_Places.Config = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    l_Places.Data = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    l_Places.Resources = InstalledShareFolder(_ExecutableFolder);
    // Unlike the other layouts, rewritable data files leave the resource tree for a "Data" folder
    // in the user's data root.
    l_Places.UserData = Join(l_Places.Data, QStringLiteral("Data"));
  }
  return l_Places;
}

TPlaces Current() { return Resolve(qEnvironmentVariable(HomeVariable), ExecutableFolder()); }

QString SettingsFileName(const QString& _ProgramFileName) {
  QString l_Name = _ProgramFileName;
  // Only the first ".exe" anywhere in the name is removed: "VarnokPro.exe" gives "VarnokPro.ini",
  // "A.EXE" gives "A.EXE.ini".
  const qsizetype l_Exe = l_Name.indexOf(QStringLiteral(".exe"), 0, Qt::CaseSensitive);
  if (l_Exe >= 0) l_Name.remove(l_Exe, 4);
  return l_Name + QStringLiteral(".ini");
}

QString SettingsFile() {
  const QString l_Program = QCoreApplication::instance()
                                ? QFileInfo(QCoreApplication::applicationFilePath()).fileName()
                                : QString::fromLatin1(c_DefaultProgramName);
  return Join(Current().Config, SettingsFileName(l_Program));
}

QString GridSettingsFolder() { return Join(Current().Config, QStringLiteral("Settings")); }
QString LogsFolder() { return Join(Current().Data, QStringLiteral("Logs")); }
QString DebugLogsFolder() { return Join(Current().Data, QStringLiteral("Logs/Debug")); }
QString BackupsFolder() { return Join(Current().Data, QStringLiteral("Backups")); }
QString ResourcesFolder() { return Join(Current().Resources, QStringLiteral("Resources")); }
QString ResourceFile(const QString& _RelativePath) { return Join(ResourcesFolder(), _RelativePath); }
// Always below the resource root, even in the installed layout, where UserDataFile points to the
// user's data folder instead.
QString DataFile(const QString& _Name) { return Join(Join(Current().Resources, QLatin1String(c_DataFolder)), _Name); }
QString UserDataFile(const QString& _Name) { return Join(Current().UserData, _Name); }
QString ReportTemplatesFolder() { return Join(ResourcesFolder(), QStringLiteral("ReportTemplates")); }
QString LocalizationFolder() { return Join(Current().Resources, QStringLiteral("Localization")); }
// The id becomes a decimal folder name: 7 gives "Localization/7".
QString HelpFolder(int _LocaleId) { return Join(LocalizationFolder(), QString::number(_LocaleId)); }

}  // namespace TProgramPaths
