#pragma once
#include <QString>

// Where the program's files live. Every path to the settings file, the grid layouts,
// the logs, the backups and the files shipped with the program comes from here.
//
// The folders are chosen, in this order:
// 1. the environment variable VARNOK_HOME when set: everything below that folder;
// 2. the executable's own folder when it holds "Resources" (the portable layout the
//    build produces): everything beside the program;
// 3. otherwise an installed copy: settings and grid layouts in the user's config
//    folder, logs, backups and the data files the program rewrites in the user's data
//    folder, and the shipped files in the installation's share folder
//    ("<prefix>/share/varnok-pro").
enum TProgramLayout { plHome, plPortable, plInstalled };

namespace TProgramPaths {
inline constexpr const char* HomeVariable = "VARNOK_HOME";
inline constexpr const char* ShareFolderName = "varnok-pro";

// The three roots a layout resolves to; folders without a trailing separator.
struct TPlaces {
  TProgramLayout Layout = plPortable;
  QString Config;     // the settings file and "Settings"
  QString Data;       // "Logs" and "Backups"
  QString Resources;  // read-only: "Resources" and "Localization"
  QString UserData;   // data files the program rewrites (beside the shipped ones when it may)
};

// The resolution itself, from a VARNOK_HOME value (empty: unset) and the executable's
// folder; Current() feeds it the real ones.
TPlaces Resolve(const QString& _Home, const QString& _ExecutableFolder);
TPlaces Current();

// The settings file's name for a program file: the first ".exe" (matched
// case-sensitively) removed and ".ini" appended.
QString SettingsFileName(const QString& _ProgramFileName);
// Full path of the settings file; the program never creates it.
QString SettingsFile();

QString GridSettingsFolder();     // "Settings": one layout file per grid view
QString LogsFolder();             // "Logs": the module's system log
QString DebugLogsFolder();        // "Logs/Debug": the program log
QString BackupsFolder();          // "Backups": default folder of backup archives
QString ResourcesFolder();        // "Resources"
// A file below "Resources", e.g. "Images/Error.png" or "Logos/Report.png".
QString ResourceFile(const QString& _RelativePath);
// A shipped, read-only data file in "Resources/Data", e.g. "TimeZones.dat".
QString DataFile(const QString& _Name);
// A data file the program rewrites, e.g. "SimIdentifiers.dat": in "Resources/Data"
// beside the program, in the user's data folder for an installed copy.
QString UserDataFile(const QString& _Name);
QString ReportTemplatesFolder();  // "Resources/ReportTemplates"
QString LocalizationFolder();     // "Localization": translation files
// "Localization/<language id>": the help texts of one language.
QString HelpFolder(int _LocaleId);
}  // namespace TProgramPaths
