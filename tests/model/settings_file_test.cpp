// The settings file as plain key=value text, files at start-up that are not what they
// seem, and start-up errors that must reach the log.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "SettingsFixture.h"

namespace {

using SettingsFile = Settings;

bool MakeFifo(const QString& _Path) {
  QDir().mkpath(QFileInfo(_Path).absolutePath());
  return ::mkfifo(QFile::encodeName(_Path).constData(), 0600) == 0;
}

// Every key the start-up writes back is present with the value it would write, so that
// the start-up has nothing to change.
const QByteArray c_HandKept =
    "; Varnok Pro, kept by hand\r\n"
    "[UI]\r\n"
    "Skin=VS2010\r\n"
    "Language=1038\r\n"
    "HideLeftPanel=0\r\n"
    "; the skin above is the default\r\n"
    "\r\n"
    "[Backup]\r\n"
    "Path=D:\\Varnok\\Backups\r\n"
    "[Connection]\r\n"
    "Address=relay.example.org;backup.example.org\r\n"
    "Port=2016\r\n"
    "Device=0A1B2C3D\r\n"
    "[Languages]\r\n"
    "1038=Magyar, régi,  új\r\n"
    "[Installer]\r\n"
    "Note=a section the program does not know\r\n";

TEST_F(SettingsFile, ValuesAreTakenAsWrittenAndAWriteChangesOnlyItsOwnLine) {
  WriteFile(SettingsPath(), c_HandKept);
  TdmMain& l_Dm = Create();
  EXPECT_EQ(S("BACKUP_WORK_DIRECTORY").AsString(), "D:\\Varnok\\Backups");
  EXPECT_EQ(S("CONNECTION_IP").AsString(), "relay.example.org;backup.example.org");
  ASSERT_TRUE(l_Dm.mdLanguages.Locate("LOCALE_ID", 1038));
  EXPECT_EQ(l_Dm.mdLanguages.FieldByName("NAME").AsString(), QStringLiteral("Magyar, régi,  új"));
  EXPECT_EQ(ReadFile(SettingsPath()), c_HandKept) << "the start-up changed nothing";

  SetSetting("SKIN", "Fusion");
  SetSetting("BACKUP_WORK_DIRECTORY", QStringLiteral("E:\\Mentés\\Varnok; régi,  új"));
  QByteArray l_Expected = c_HandKept;
  l_Expected.replace("Skin=VS2010", "Skin=Fusion");
  l_Expected.replace("Path=D:\\Varnok\\Backups", QStringLiteral("Path=E:\\Mentés\\Varnok; régi,  új").toUtf8());
  EXPECT_EQ(ReadFile(SettingsPath()), l_Expected);
  EXPECT_EQ(l_Dm.LoadSettingValue("Backup", "Path", QString()), QStringLiteral("E:\\Mentés\\Varnok; régi,  új"));
  EXPECT_TRUE(m_Ui.Messages().empty());
}

// A field holds fewer characters than the file may: the start-up must not write the
// cut back over the whole text.
TEST_F(SettingsFile, AValueLongerThanItsFieldIsNotWrittenBackCut) {
  QByteArray l_Content = c_HandKept;
  const QByteArray l_LongPath = "D:\\" + QByteArray(600, 'p');
  const QByteArray l_LongSkin(100, 's');
  l_Content.replace("Path=D:\\Varnok\\Backups", "Path=" + l_LongPath);
  l_Content.replace("Skin=VS2010", "Skin=" + l_LongSkin);
  WriteFile(SettingsPath(), l_Content);
  Create();
  EXPECT_EQ(ReadFile(SettingsPath()), l_Content);

  SetSetting("CONNECTION_PORT", 2017);
  l_Content.replace("Port=2016", "Port=2017");
  EXPECT_EQ(ReadFile(SettingsPath()), l_Content);
}

// A file the program could not write back exactly: it says so once, runs on the
// defaults, and never touches the file.
TEST_F(SettingsFile, AFileThatCannotBeReadBackExactlyIsSaidOnceAndNeverWritten) {
  QByteArray l_Binary(4096, '\0');
  for (int i = 0; i < l_Binary.size(); ++i) l_Binary[i] = static_cast<char>(i * 13 + 5);
  const struct {
    const char* Name;
    QByteArray Content;  // empty: a folder stands at the path
  } l_Cases[] = {
      {"binary", l_Binary},
      {"Windows-1250", "[Backup]\r\nPath=C:\\Ment\xe9sek\r\n[UI]\r\nSkin=Fusion\r\n"},
      {"too large", "[UI]\nSkin=Fusion\n" + QByteArray(TIniFile::MaxFileSize, ';')},
      {"folder", {}},
  };
  for (const auto& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Name);
    m_Ui.Clear();
    TTempDir l_Home;  // a path of its own: the message is shown once per file and run
    qputenv(TProgramPaths::HomeVariable, l_Home.Path().toUtf8());
    if (l_Case.Content.isEmpty()) ASSERT_TRUE(QDir().mkpath(SettingsPath()));
    else WriteFile(SettingsPath(), l_Case.Content);
    const QString l_Path = QFileInfo(SettingsPath()).absoluteFilePath();
    TScopedLogger l_Log;  // every switch off, as when the program starts

    Create();
    EXPECT_EQ(S("SKIN").AsString(), "VS2010");
    EXPECT_EQ(S("CONNECTION_PORT").AsInteger(), 2016);
    SetSetting("SKIN", "Office2019");
    SetSetting("BACKUP_WORK_DIRECTORY", "/srv/backup");
    EXPECT_EQ(IniErrorCount(l_Path), 1);
    EXPECT_EQ(m_Ui.Messages().size(), 1u);
    if (!l_Case.Content.isEmpty()) EXPECT_EQ(ReadFile(SettingsPath()), l_Case.Content);
    else EXPECT_TRUE(QFileInfo(SettingsPath()).isDir());
    m_Model.reset();
    EXPECT_EQ(l_Log.Finish().count("InitSettings # Failed"), 1);
  }
}

// None of these may hold up the start: a FIFO opened for reading waits for a writer.
TEST_F(SettingsFile, FilesThatAreNotRegularAreSkippedAtStartUp) {
  const std::function<QString()> l_Places[] = {
      [] { return TProgramPaths::SettingsFile(); },
      [] { return TProgramPaths::UserDataFile("SimIdentifiers.dat"); },
      [] { return TProgramPaths::DataFile("TimeZones.dat"); },
      [] { return TProgramPaths::LocalizationFolder() + "/1038.lng"; },
      [] { return TProgramPaths::HelpFolder(1038) + "/Users.rtf"; },
      [] { return TProgramPaths::ResourceFile("Logos/Report.png"); },
  };
  for (const auto& l_Place : l_Places) {
    TTempDir l_Home;
    qputenv(TProgramPaths::HomeVariable, l_Home.Path().toUtf8());
    const QString l_Fifo = l_Place();
    SCOPED_TRACE(l_Fifo.toStdString());
    ASSERT_TRUE(MakeFifo(l_Fifo));
    if (l_Fifo != SettingsPath()) WriteFile(SettingsPath(), "[UI]\nSkin=Fusion\n");

    TdmMain& l_Dm = Create();
    l_Dm.InitTimeZones();
    l_Dm.LoadHelp("Users", false);
    EXPECT_EQ(S("SKIN").AsString(), l_Fifo == SettingsPath() ? "VS2010" : "Fusion");
    EXPECT_TRUE(l_Dm.mdSimIdentifiers.IsEmpty());
    EXPECT_TRUE(l_Dm.mdTimeZones.IsEmpty());
    EXPECT_TRUE(S("HELP").IsNull());
    EXPECT_TRUE(S("LOGO_REPORT").IsNull());
    ASSERT_TRUE(l_Dm.mdLanguages.Locate("LOCALE_ID", 1038));
    EXPECT_EQ(l_Dm.mdLanguages.FieldByName("NAME").AsString(), "Magyar");
    EXPECT_FALSE(QFileInfo(l_Fifo).isFile()) << "the FIFO was replaced";
    m_Model.reset();
  }
}

// The log's switches are in the settings file; what goes wrong before they are read
// still reaches the log when the file switches its level on.
TEST_F(SettingsFile, StartUpErrorsReachTheLogFile) {
  WriteFile(SettingsPath(), "[Debug]\nLogError=1\nLogWarning=1\nthis line is not a setting\n");
  WriteFile(TProgramPaths::UserDataFile("SimIdentifiers.dat"), "this is not a table");
  TScopedLogger l_Log;  // every switch off, as when the program starts
  Create();
  m_Model.reset();
  const QByteArray l_Lines = l_Log.Finish();
  EXPECT_TRUE(l_Lines.contains("InitSimIdentifiers # Failed")) << l_Lines.constData();
  EXPECT_TRUE(l_Lines.contains("Lines of the settings file that are not settings were skipped")) << l_Lines.constData();
}

}  // namespace
