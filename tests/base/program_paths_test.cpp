/*
 * Checks how TProgramPaths picks its folders. A given home folder wins over everything. Otherwise
 * an executable folder that holds a Resources folder makes the copy portable. Otherwise config and
 * data go to the user's standard locations, while shipped files come from the share folder beside
 * bin. The last two tests drive Current() through the home variable, which THomeOverride sets and
 * then restores, so no test leaks it into the next.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <functional>

#include "base/ProgramPaths.h"
#include "support/TempDir.h"

namespace {
// Sets VARNOK_HOME for one test and puts the old value back.
class THomeOverride {
public:
  // Records whether the variable existed as well as its value, since an unset variable and one set
  // to an empty value must be restored differently.
  explicit THomeOverride(const QString& _Home) : m_Had(qEnvironmentVariableIsSet(TProgramPaths::HomeVariable)),
                                                 m_Old(qgetenv(TProgramPaths::HomeVariable)) {
    // Only a null string unsets the variable; an empty but non-null string, as in
    // EmptyHomeVariableCountsAsUnset, sets it to an empty value.
    if (_Home.isNull()) qunsetenv(TProgramPaths::HomeVariable);
    else qputenv(TProgramPaths::HomeVariable, _Home.toUtf8());
  }
  // Puts back exactly the state seen at construction, so a test that started with the variable
  // unset leaves it unset again.
  ~THomeOverride() {
    if (m_Had) qputenv(TProgramPaths::HomeVariable, m_Old);
    else qunsetenv(TProgramPaths::HomeVariable);
  }

private:
  bool m_Had;
  QByteArray m_Old;
};

// Expected paths go through the same cleanup as Resolve's results, so differences in separators
// alone never fail a comparison.
QString Clean(const QString& _Path) { return QDir::cleanPath(_Path); }

// Example: in "my.exeter.exe" the first ".exe" is the one right after "my", so removing it leaves
// "myter.exe", and ".ini" is then appended.
TEST(ProgramPathsTest, SettingsFileNameDropsFirstExeAndAddsIni) {
  const struct {
    const char* Program;
    const char* Expected;
  } l_Cases[] = {
      {"p.exe", "p.ini"},
      {"VarnokPro", "VarnokPro.ini"},
      {"VarnokPro.exe", "VarnokPro.ini"},
      {"a.exe.exe", "a.exe.ini"},        // only the first occurrence goes
      {"my.exeter.exe", "myter.exe.ini"},  // wherever that first occurrence stands
      {"P.EXE", "P.EXE.ini"},            // matched case-sensitively
  };
  for (const auto& l_Case : l_Cases)
    EXPECT_EQ(TProgramPaths::SettingsFileName(l_Case.Program), l_Case.Expected) << l_Case.Program;
}

TEST(ProgramPathsTest, HomeVariableWinsOverPortableFolder) {
  TTempDir l_Home, l_Exe;
  ASSERT_TRUE(QDir(l_Exe.Path()).mkpath("Resources"));
  // Both a home folder and a portable executable folder are given, and the home folder must decide
  // every place.
  const auto l_Places = TProgramPaths::Resolve(l_Home.Path(), l_Exe.Path());
  EXPECT_EQ(l_Places.Layout, plHome);
  EXPECT_EQ(l_Places.Config, Clean(l_Home.Path()));
  EXPECT_EQ(l_Places.Data, Clean(l_Home.Path()));
  EXPECT_EQ(l_Places.Resources, Clean(l_Home.Path()));
  // In the home and portable layouts UserData lies inside Resources, unlike in the installed
  // layout.
  EXPECT_EQ(l_Places.UserData, Clean(l_Home.Path()) + "/Resources/Data");
}

TEST(ProgramPathsTest, ExecutableFolderWithResourcesIsPortable) {
  TTempDir l_Exe;
  ASSERT_TRUE(QDir(l_Exe.Path()).mkpath("Resources"));
  // An empty home argument counts as no home, so the executable folder is examined next.
  const auto l_Places = TProgramPaths::Resolve({}, l_Exe.Path());
  EXPECT_EQ(l_Places.Layout, plPortable);
  EXPECT_EQ(l_Places.Config, Clean(l_Exe.Path()));
  EXPECT_EQ(l_Places.Data, Clean(l_Exe.Path()));
  EXPECT_EQ(l_Places.Resources, Clean(l_Exe.Path()));
  EXPECT_EQ(l_Places.UserData, Clean(l_Exe.Path()) + "/Resources/Data");
}

TEST(ProgramPathsTest, InstalledCopyUsesUserFoldersAndShareFolder) {
  TTempDir l_Prefix;
  ASSERT_TRUE(QDir(l_Prefix.Path()).mkpath("bin"));
  ASSERT_TRUE(QDir(l_Prefix.Path()).mkpath("share/varnok-pro"));
  // A "Resources" file (not a folder) beside the program does not make it portable.
  QFile l_NotAFolder(l_Prefix.File("bin/Resources"));
  ASSERT_TRUE(l_NotAFolder.open(QIODevice::WriteOnly));
  l_NotAFolder.close();

  // The executable folder is prefix/bin, so the shipped files are looked for in its sibling
  // prefix/share/varnok-pro.
  const auto l_Places = TProgramPaths::Resolve({}, l_Prefix.File("bin"));
  EXPECT_EQ(l_Places.Layout, plInstalled);
  // Compared against QStandardPaths at run time, so the test holds wherever the user's folders
  // are.
  EXPECT_EQ(l_Places.Config, Clean(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)));
  EXPECT_EQ(l_Places.Data, Clean(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
  EXPECT_EQ(l_Places.Resources, Clean(l_Prefix.File("share/varnok-pro")));
  // The shipped files may be read-only; what the program rewrites goes to the user.
  EXPECT_EQ(l_Places.UserData, l_Places.Data + "/Data");
  EXPECT_NE(l_Places.Config, l_Places.Resources);
}

TEST(ProgramPathsTest, EveryPlaceLiesBelowTheHomeFolder) {
  TTempDir l_Home;
  THomeOverride l_Override(l_Home.Path());
  const QString l_Root = Clean(l_Home.Path());
  // The settings file is named after the running test binary, by the same SettingsFileName rule.
  const QString l_Program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();

  const struct {
    const char* What;
    std::function<QString()> Path;
    QString Expected;
  } l_Cases[] = {
      {"settings file", TProgramPaths::SettingsFile, TProgramPaths::SettingsFileName(l_Program)},
      {"grid layouts", TProgramPaths::GridSettingsFolder, "Settings"},
      {"system log", TProgramPaths::LogsFolder, "Logs"},
      {"program log", TProgramPaths::DebugLogsFolder, "Logs/Debug"},
      {"backups", TProgramPaths::BackupsFolder, "Backups"},
      {"resources", TProgramPaths::ResourcesFolder, "Resources"},
      {"picture", [] { return TProgramPaths::ResourceFile("Logos/Report.png"); }, "Resources/Logos/Report.png"},
      {"data file", [] { return TProgramPaths::DataFile("TimeZones.dat"); }, "Resources/Data/TimeZones.dat"},
      {"user data file", [] { return TProgramPaths::UserDataFile("SimIdentifiers.dat"); },
       "Resources/Data/SimIdentifiers.dat"},
      {"report templates", TProgramPaths::ReportTemplatesFolder, "Resources/ReportTemplates"},
      {"translations", TProgramPaths::LocalizationFolder, "Localization"},
      {"help texts", [] { return TProgramPaths::HelpFolder(1038); }, "Localization/1038"},
  };
  // Current() reads the variable set above, so it must report the home layout before the paths
  // below are compared.
  EXPECT_EQ(TProgramPaths::Current().Layout, plHome);
  // Each expected value is relative to the home root; for example, HelpFolder(1038) must give
  // <home>/Localization/1038.
  for (const auto& l_Case : l_Cases) EXPECT_EQ(l_Case.Path(), l_Root + "/" + l_Case.Expected) << l_Case.What;
}

TEST(ProgramPathsTest, EmptyHomeVariableCountsAsUnset) {
  THomeOverride l_Override(QStringLiteral(""));
  // Only a non-empty value selects the home layout. Which other layout results depends on where
  // the test binary lives, so the test only excludes plHome.
  EXPECT_NE(TProgramPaths::Current().Layout, plHome);
}

}  // namespace
