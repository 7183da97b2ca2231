/*
 * Tests of the settings data module TdmMain, driven through the Settings fixture: Create builds a
 * fresh module for the files written beforehand, S reads a field of the single settings row,
 * SetSetting edits one, and Stored, IsStored and ReadFile inspect what reached the settings file.
 * The tests cover reading the file at start-up, writing persisted fields back, write and read
 * failures, the security values, the identifier book, e-mail addresses, levels, report types, help
 * texts and the appid record wrappers. Each test writes its input files before calling Create,
 * because the start-up reads them only then; m_Ui collects the messages shown to the user.
 */
#include <gtest/gtest.h>

#include <QMap>
#include <functional>

#include "model/Translation.h"
#include "SettingsFixture.h"
#include "support/RecordingMainWindow.h"

namespace {

// ---- Start-up

TEST_F(Settings, WithoutASettingsFileTheRowIsEmptyAndNothingIsWritten) {
  // With no settings file, the start-up still opens the single settings row in edit state but
  // fills none of its fields, not even the program version.
  TdmMain& l_Dm = Create();
  ASSERT_EQ(l_Dm.mdSettings.RecordCount(), 1);
  EXPECT_EQ(l_Dm.mdSettings.State(), tsEdit);
  // Checking every field by index catches any field that picks up a value here, including ones
  // that later tests never name.
  for (int i = 0; i < l_Dm.mdSettings.FieldCount(); ++i)
    EXPECT_TRUE(l_Dm.mdSettings.Field(i).IsNull()) << l_Dm.mdSettings.Field(i).Name().toStdString();
  EXPECT_TRUE(l_Dm.mdLanguages.IsEmpty());

  // The edits stay in the table only; with no file to write into, none is created.
  SetSetting("SKIN", "Fusion");
  SetSetting("CONNECTION_PORT", 4000);
  EXPECT_TRUE(l_Dm.mdSettings.Post());
  EXPECT_FALSE(QFileInfo::exists(SettingsPath()));
  // Without a file, the given default is ignored and an empty string comes back.
  EXPECT_EQ(l_Dm.LoadSettingValue("UI", "Skin", "VS2010"), QString());
  EXPECT_TRUE(m_Ui.Messages().empty());
  // The home folder stays empty, so the start-up wrote no data file of any kind.
  EXPECT_EQ(QDir(m_Home.Path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// An empty file that exists is enough to make the start-up fill every field with its default.
TEST_F(Settings, EmptySettingsFileGivesTheDefaults) {
  WriteFile(SettingsPath(), "");
  Create();
  // Expected values are QVariants so that one table can hold strings, integers and booleans; the
  // loop below picks the comparison from the field's own type.
  const struct {
    const char* Field;
    QVariant Expected;
  } l_Cases[] = {
      {"SKIN", "VS2010"},          {"LOCALE_ID", 1038},           {"DEBUG_MODE", 0},
      {"ADVANCED_PRINT_OPTIONS", 0}, {"BACKUP_WORK_DIRECTORY", ""}, {"ADVANCED_GRID_FILTERS", false},
      {"MULTILANGUAGE", false},    {"CONNECTION_MODE", 0},        {"CONNECTION_IP", ""},
      {"CONNECTION_PORT", 2016},   {"CONNECTION_DEVICE", ""},     {"LOG_SYSTEM_EVENT", false},
      {"CAN_HIDE_HELP", false},    {"HIDE_HELP", false},          {"LEVEL", 0},
      {"DEFAULT_LEVEL", 0},        {"CONNECTED", false},          {"LEVEL_SET", false},
      {"CAN_WRITE_DEVICE_SETTINGS", false}, {"OLD_IS_CONNECTED", false},
  };
  // String fields compare as text, boolean fields as booleans, and every other type as an integer.
  for (const auto& l_Case : l_Cases) {
    const TMemField l_Field = S(l_Case.Field);
    if (l_Field.Type() == ftString) EXPECT_EQ(l_Field.AsString(), l_Case.Expected.toString()) << l_Case.Field;
    else if (l_Field.Type() == ftBoolean) EXPECT_EQ(l_Field.AsBoolean(), l_Case.Expected.toBool()) << l_Case.Field;
    else EXPECT_EQ(l_Field.AsInteger(), l_Case.Expected.toInt()) << l_Case.Field;
  }
  // Unlike the settings fields, the version text is filled and cannot be edited.
  EXPECT_TRUE(S("PROGRAM_VERSION").AsString().startsWith(QStringLiteral("Verzió: ")));
  EXPECT_TRUE(S("PROGRAM_VERSION").ReadOnly());
  EXPECT_TRUE(m_Ui.Messages().empty());
}

// Each case names the key, its stored text and the field it must fill, so one generated file
// checks every mapping at once.
TEST_F(Settings, KeysOfTheFileFillTheirFields) {
  const struct {
    const char* Section;
    const char* Key;
    const char* Stored;
    const char* Field;
    QVariant Expected;
  } l_Cases[] = {
      {"UI", "Skin", "Office2019", "SKIN", "Office2019"},
      {"UI", "Language", "1033", "LOCALE_ID", 1033},
      {"UI", "AdvancedPrintOptions", "1", "ADVANCED_PRINT_OPTIONS", 1},
      {"UI", "AdvancedGridFilters", "1", "ADVANCED_GRID_FILTERS", true},
      {"UI", "MultiLanguage", "2", "MULTILANGUAGE", false},  // only 1 means on
      {"UI", "CanHideLeftPanel", "1", "CAN_HIDE_HELP", true},
      {"UI", "HideLeftPanel", "1", "HIDE_HELP", true},
      {"UI", "Level", "1000", "LEVEL", 1},
      {"UI", "Level", "1000", "DEFAULT_LEVEL", 1},
      {"Debug", "DebugMode", "1", "DEBUG_MODE", 1},
      {"Backup", "Path", "/srv/mentés", "BACKUP_WORK_DIRECTORY", "/srv/mentés"},
      {"Connection", "Address", "relay.example.org", "CONNECTION_IP", "relay.example.org"},
      {"Connection", "Port", "abc", "CONNECTION_PORT", 2016},  // not a number: the default
      {"Connection", "Device", "0A1B2C3D", "CONNECTION_DEVICE", "0A1B2C3D"},
      {"Logging", "LogSystemEvents", "1", "LOG_SYSTEM_EVENT", true},
  };
  // Lines are grouped by section, and QMap orders the sections by name, giving Backup, Connection,
  // Debug, Logging and UI; the UI section gets two identical Level=1000 lines, one for each field
  // that Level fills.
  QMap<QByteArray, QByteArray> l_Sections;
  for (const auto& l_Case : l_Cases) l_Sections[l_Case.Section] += QByteArray(l_Case.Key) + "=" + l_Case.Stored + "\n";
  QByteArray l_Content;
  for (auto l_It = l_Sections.cbegin(); l_It != l_Sections.cend(); ++l_It)
    l_Content += "[" + l_It.key() + "]\n" + l_It.value();
  WriteFile(SettingsPath(), l_Content);
  Create();
  for (const auto& l_Case : l_Cases) {
    const TMemField l_Field = S(l_Case.Field);
    if (l_Field.Type() == ftString) EXPECT_EQ(l_Field.AsString(), l_Case.Expected.toString()) << l_Case.Field;
    else if (l_Field.Type() == ftBoolean) EXPECT_EQ(l_Field.AsBoolean(), l_Case.Expected.toBool()) << l_Case.Field;
    else EXPECT_EQ(l_Field.AsInteger(), l_Case.Expected.toInt()) << l_Case.Field;
  }
}

// A missing Level key counts as the small module, as 20 does; any other text, even an empty one,
// gives the large module, and both LEVEL and DEFAULT_LEVEL follow.
TEST_F(Settings, LevelTextTwentyMeansTheSmallModuleAnythingElseTheLargeOne) {
  const struct {
    const char* Line;
    int Level;
  } l_Cases[] = {{"", 0}, {"Level=20\n", 0}, {"Level=1000\n", 1}, {"Level=50\n", 1}, {"Level=\n", 1}};
  for (const auto& l_Case : l_Cases) {
    // Each case writes a new file and builds a new module, so no case sees the values of the one
    // before.
    WriteFile(SettingsPath(), QByteArray("[UI]\n") + l_Case.Line);
    Create();
    EXPECT_EQ(S("LEVEL").AsInteger(), l_Case.Level) << l_Case.Line;
    EXPECT_EQ(S("DEFAULT_LEVEL").AsInteger(), l_Case.Level) << l_Case.Line;
  }
}

// HideLeftPanel=1 alone hides nothing: the panel is hidden only when CanHideLeftPanel=1 as well.
TEST_F(Settings, HiddenHelpCountsOnlyWhenItMayBeHidden) {
  const struct {
    const char* Content;
    bool CanHide, Hidden;
  } l_Cases[] = {
      {"[UI]\nHideLeftPanel=1\n", false, false},
      {"[UI]\nCanHideLeftPanel=0\nHideLeftPanel=1\n", false, false},
      {"[UI]\nCanHideLeftPanel=1\nHideLeftPanel=1\n", true, true},
      {"[UI]\nCanHideLeftPanel=1\nHideLeftPanel=0\n", true, false},
  };
  for (const auto& l_Case : l_Cases) {
    WriteFile(SettingsPath(), l_Case.Content);
    // The module is built by hand here so that the recording window is in place before
    // DataModuleCreate runs the start-up.
    m_Model = std::make_unique<TdmMain>();
    TRecordingMainWindow l_Window;
    l_Window.CaptionText = QStringLiteral("Varnok Pro");
    // References into the window let the checks read everything the start-up sent to the splitter
    // and the left panel.
    const std::vector<bool>& l_Splitter = l_Window.Splitter;
    const std::vector<bool>& l_Panel = l_Window.LeftPanel;
    m_Model->DataModuleCreate();
    EXPECT_EQ(S("CAN_HIDE_HELP").AsBoolean(), l_Case.CanHide) << l_Case.Content;
    EXPECT_EQ(S("HIDE_HELP").AsBoolean(), l_Case.Hidden) << l_Case.Content;
    // The start-up sets the splitter once, to whether help may be hidden, and the panel once, to
    // visible unless help is hidden.
    EXPECT_EQ(l_Splitter, std::vector<bool>{l_Case.CanHide}) << l_Case.Content;
    EXPECT_EQ(l_Panel, std::vector<bool>{!l_Case.Hidden}) << l_Case.Content;
    // The program name comes from the main window's caption.
    EXPECT_EQ(S("PROGRAM_NAME").AsString(), "Varnok Pro");
    m_Model.reset();
  }
}

// Language rows come from the .lng files directly in the localization folder; a name under
// [Languages] in the settings file wins over the translation file's own name.
TEST_F(Settings, LanguagesComeFromTheTranslationFilesWithNamesFromTheFile) {
  const QString l_Localization = TProgramPaths::LocalizationFolder();
  ASSERT_TRUE(QDir().mkpath(l_Localization));
  // A real English translation file is copied in; the 1038 row below takes its name from
  // LanguageDisplayName for the same folder.
  ASSERT_TRUE(QFile::copy(VARNOK_RESOURCES_DIR "/Localization/1033.lng", l_Localization + "/1033.lng"));
  // A translation file in a subfolder is not a language.
  WriteFile(l_Localization + "/1038/1031.lng", "[Language]\nName=Deutsch\n");
  // The settings file is UTF-8 here so that the non-ASCII name survives unchanged.
  WriteFile(SettingsPath(), QString("[Languages]\n1033=Angol (brit) – ő\n").toUtf8());
  TdmMain& l_Dm = Create();

  QList<QPair<int, QString>> l_Rows;
  for (l_Dm.mdLanguages.First(); !l_Dm.mdLanguages.Eof(); l_Dm.mdLanguages.Next())
    l_Rows.append({l_Dm.mdLanguages.FieldByName("LOCALE_ID").AsInteger(), l_Dm.mdLanguages.FieldByName("NAME").AsString()});
  const QList<QPair<int, QString>> l_Expected{{1033, QStringLiteral("Angol (brit) – ő")},
                                              {1038, LanguageDisplayName(l_Localization, 1038)}};
  EXPECT_EQ(l_Rows, l_Expected);
  // Guards against both rows matching only because the 1038 name came out empty on both sides.
  EXPECT_FALSE(l_Expected[1].second.isEmpty());
}

// The log switches live under [Debug]; only the value 1 turns a switch on, so LogEvent=2 leaves
// events off.
TEST_F(Settings, DebugSwitchesReachTheProgramLog) {
  const struct {
    const char* Content;
    bool Info, Warning, Error, Debug, Event;
  } l_Cases[] = {
      {"", false, false, false, false, false},
      {"[Debug]\nLogInfo=1\nLogError=1\nLogEvent=2\n", true, false, true, false, false},
      {"[Debug]\nLogInfo=1\nLogWarning=1\nLogError=1\nLogDebug=1\nLogEvent=1\n", true, true, true, true, true},
  };
  TScopedLogger l_Log;
  for (const auto& l_Case : l_Cases) {
    // All five switches are turned on before each start-up, so every false result shows that the
    // start-up itself turned that switch off.
    l_Log.Logger().SetParameters(true, true, true, true, true);
    WriteFile(SettingsPath(), l_Case.Content);
    Create();
    EXPECT_EQ(l_Log.Logger().IsEnabled(ltInfo), l_Case.Info) << l_Case.Content;
    EXPECT_EQ(l_Log.Logger().IsEnabled(ltWarning), l_Case.Warning) << l_Case.Content;
    EXPECT_EQ(l_Log.Logger().IsEnabled(ltError), l_Case.Error) << l_Case.Content;
    EXPECT_EQ(l_Log.Logger().IsEnabled(ltDebug), l_Case.Debug) << l_Case.Content;
    EXPECT_EQ(l_Log.Logger().IsEnabled(ltEvent), l_Case.Event) << l_Case.Content;
    // The module is dropped at the end of each case so the next Create starts from nothing.
    m_Model.reset();
  }
}

// The logo is read only at start-up, so a second Create is needed once the file is there.
TEST_F(Settings, ReportLogoIsLoadedWhenPresent) {
  WriteFile(SettingsPath(), "");
  Create();
  EXPECT_TRUE(S("LOGO_REPORT").IsNull());
  // The length is given explicitly; the bytes are compared unchanged, so the content needs only
  // look like the start of a PNG.
  const QByteArray l_Png("\x89PNG\r\n\x1a\nnot really", 18);
  WriteFile(TProgramPaths::ResourceFile("Logos/Report.png"), l_Png);
  Create();
  EXPECT_EQ(S("LOGO_REPORT").AsBytes(), l_Png);
}

// ---- Written back

TEST_F(Settings, PersistedFieldsWriteTheirKeyAndNothingElseIsWritten) {
  // The file has a comment, a section the program does not own and a [Languages] name, all of
  // which must survive the writes below.
  WriteFile(SettingsPath(), QString("; kept by hand\n[MainWindow]\nTop=40\n[Languages]\n1038=Magyar ű\n[UI]\nSkin=Old\n").toUtf8());
  TdmMain& l_Dm = Create();
  const struct {
    const char* Field;
    QVariant Value;
    const char* Section;
    const char* Key;
    const char* Stored;
  } l_Cases[] = {
      {"SKIN", "Fusion", "UI", "Skin", "Fusion"},
      {"LOCALE_ID", 1033, "UI", "Language", "1033"},
      {"HIDE_HELP", true, "UI", "HideLeftPanel", "1"},
      {"HIDE_HELP", false, "UI", "HideLeftPanel", "0"},
      {"CONNECTION_IP", "10.0.0.7", "Connection", "Address", "10.0.0.7"},
      {"CONNECTION_PORT", 2017, "Connection", "Port", "2017"},
      {"CONNECTION_DEVICE", "FFEE0011", "Connection", "Device", "FFEE0011"},
      {"BACKUP_WORK_DIRECTORY", "/home/anna/mentések, régi", "Backup", "Path", "/home/anna/mentések, régi"},
  };
  // Each SetSetting writes its key to the file at once, so the file is checked straight after each
  // edit.
  for (const auto& l_Case : l_Cases) {
    SetSetting(l_Case.Field, l_Case.Value);
    EXPECT_EQ(Stored(l_Case.Section, l_Case.Key), QString::fromUtf8(l_Case.Stored)) << l_Case.Field;
  }
  // The read-back of a value written through the data module.
  EXPECT_EQ(l_Dm.LoadSettingValue("Backup", "Path", "x"), QStringLiteral("/home/anna/mentések, régi"));

  // These three fields are not persisted: setting them writes no key at all.
  SetSetting("DEBUG_MODE", 0);
  SetSetting("MULTILANGUAGE", true);
  SetSetting("LEVEL", 1);
  EXPECT_FALSE(IsStored("Debug", "DebugMode"));
  EXPECT_FALSE(IsStored("UI", "MultiLanguage"));
  EXPECT_FALSE(IsStored("UI", "Level"));
  // Sections the program does not own are left as they were.
  EXPECT_EQ(Stored("MainWindow", "Top"), "40");
  EXPECT_EQ(Stored("Languages", "1038"), QStringLiteral("Magyar ű"));
  EXPECT_TRUE(m_Ui.Messages().empty());
}

// LoadSettingValue returns an empty string while there is no file, and the default only for a key
// missing from a file that exists.
TEST_F(Settings, LoadSettingValueGivesTheDefaultOnlyWhenTheFileExists) {
  TdmMain& l_Dm = Create();
  EXPECT_EQ(l_Dm.LoadSettingValue("MainWindow", "Top", "0"), QString());
  WriteFile(SettingsPath(), "[MainWindow]\nTop=12\n");
  EXPECT_EQ(l_Dm.LoadSettingValue("MainWindow", "Top", "0"), "12");
  EXPECT_EQ(l_Dm.LoadSettingValue("MainWindow", "Width", "0"), "0");
  // A value saved here can be read back at once through LoadSettingValue.
  l_Dm.SaveSettingValue("MainWindow", "Width", "800");
  EXPECT_EQ(l_Dm.LoadSettingValue("MainWindow", "Width", "0"), "800");
}

// As root a read-only file mode does not stop a write, so the failure comes from a
// settings path that leads into /proc, whose files no one may replace or write; the
// file itself reads as one line that is not a setting.
TEST_F(Settings, UnwritableSettingsFileShowsItsWriteErrorOnceAndTheProgramGoesOn) {
  // The settings path is a symbolic link to /proc/version, so every write back into it fails.
  ASSERT_TRUE(QFile::link(QStringLiteral("/proc/version"), SettingsPath()));
  const QString l_Path = QFileInfo(SettingsPath()).absoluteFilePath();
  TScopedLogger l_Log;

  TdmMain& l_Dm = Create();
  ASSERT_EQ(l_Dm.mdSettings.RecordCount(), 1);
  EXPECT_EQ(S("SKIN").AsString(), "VS2010");
  // The start-up writes back seven persisted fields; the user hears of it once.
  EXPECT_EQ(IniErrorCount(l_Path), 1);
  EXPECT_EQ(m_Ui.Messages().size(), 1u);

  // Only errors are logged from here on, so the count below holds just the failed writes.
  l_Log.Logger().SetParameters(false, false, true, false, false);
  SetSetting("SKIN", "Fusion");
  SetSetting("CONNECTION_PORT", 2020);
  // The two later failures add no message: the user has already heard of this file once.
  EXPECT_EQ(m_Ui.Messages().size(), 1u);
  EXPECT_EQ(S("SKIN").AsString(), "Fusion");  // the table keeps the user's choice
  // Posting the row still succeeds; the failed writes do not block the table.
  EXPECT_TRUE(l_Dm.mdSettings.Post());
  // Every failed write is logged all the same.
  EXPECT_EQ(l_Log.Finish().count("SaveSettingValue # Failed"), 2);
}

// A line outside any section is skipped without a message, and the file stays open for writes.
TEST_F(Settings, LinesThatAreNotSettingsAreSkippedAndTheFileStaysWritable) {
  WriteFile(SettingsPath(), "not a setting\n[UI]\nSkin=Old\n[MainWindow]\nTop=3\n");
  Create();
  EXPECT_EQ(S("SKIN").AsString(), "Old");
  SetSetting("SKIN", "Fusion");
  EXPECT_EQ(Stored("UI", "Skin"), "Fusion");
  EXPECT_EQ(Stored("MainWindow", "Top"), "3");
  EXPECT_TRUE(m_Ui.Messages().empty());
}

// A folder made at the settings path after start-up makes the read fail: the default is returned
// and the failure counted once.
TEST_F(Settings, UnreadableSettingsFileReportsOnLoadAndGivesTheDefault) {
  TdmMain& l_Dm = Create();
  ASSERT_TRUE(QDir().mkpath(SettingsPath()));
  EXPECT_EQ(l_Dm.LoadSettingValue("MainWindow", "Top", "7"), "7");
  EXPECT_EQ(IniErrorCount(QFileInfo(SettingsPath()).absoluteFilePath()), 1);
}

// ---- Security values

TEST_F(Settings, SecuritySectionReplacesTheSharedValuesWhenWellFormed) {
  // A key in the right form: 32 hex digits, upper case.
  const QByteArray l_Key = "00112233445566778899AABBCCDDEEFF";
  const struct {
    QByteArray Section;
    QByteArray CipherKey;
    QString Extension, Prefix;
    // Warned says whether the log must report the CipherKey and AnswerPrefix values as having the
    // wrong form.
    bool Warned;
  } l_Cases[] = {
      {"", QByteArray::fromHex(TSecuritySettings::DefaultCipherKeyHex), TSecuritySettings::DefaultPasswordExtension,
       TSecuritySettings::DefaultAnswerPrefix, false},
      {"[Security]\nCipherKey=" + l_Key + "\nPasswordExtension=ABCDEFGHIJKLMNOPQRSTUVW\nAnswerPrefix=XYZ\n",
       QByteArray::fromHex(l_Key), "ABCDEFGHIJKLMNOPQRSTUVW", "XYZ", false},
      // Wrong forms: 31 digits, lower-case letters, four characters.
      {"[Security]\nCipherKey=" + l_Key.left(31) + "\nPasswordExtension=abcdefghijklmnopqrstuvw\nAnswerPrefix=WXYZ\n",
       QByteArray::fromHex(TSecuritySettings::DefaultCipherKeyHex), TSecuritySettings::DefaultPasswordExtension,
       TSecuritySettings::DefaultAnswerPrefix, true},
  };
  // Each case gets its own logger so that its warnings are counted alone.
  for (const auto& l_Case : l_Cases) {
    TScopedLogger l_Log;
    // Warnings and errors are on, and the settings file also turns warnings on, so the start-up's
    // own switches keep them on.
    l_Log.Logger().SetParameters(false, true, true, false, false);
    WriteFile(SettingsPath(), "[Debug]\nLogWarning=1\n" + l_Case.Section);
    Create();
    // The three values are read through TSecuritySettings, not the settings row, because they are
    // shared across the program.
    EXPECT_EQ(TSecuritySettings::CipherKey(), l_Case.CipherKey) << l_Case.Section.constData();
    EXPECT_EQ(TSecuritySettings::PasswordExtension(), l_Case.Extension) << l_Case.Section.constData();
    EXPECT_EQ(TSecuritySettings::AnswerPrefix(), l_Case.Prefix) << l_Case.Section.constData();
    m_Model.reset();
    const QByteArray l_Lines = l_Log.Finish();
    EXPECT_EQ(l_Lines.contains("Security/CipherKey has the wrong form"), l_Case.Warned);
    EXPECT_EQ(l_Lines.contains("Security/AnswerPrefix has the wrong form"), l_Case.Warned);
    // Values in the wrong form are reported by name only; neither the 31-digit key nor the
    // lower-case extension may appear in the log.
    EXPECT_FALSE(l_Lines.contains(l_Key.left(31))) << "a key value reached the log";
    EXPECT_FALSE(l_Lines.contains("abcdefghijklmnopqrstuvw"));
  }
}

// ---- Identifier book

TEST_F(Settings, IdentifierBookPairsIdentifierAndLabelBothWays) {
  // An empty settings file keeps the start-up from taking a device identifier from anywhere else.
  WriteFile(SettingsPath(), "");
  TdmMain& l_Dm = Create();
  const QString l_BookFile = TProgramPaths::UserDataFile("SimIdentifiers.dat");
  EXPECT_TRUE(l_Dm.mdSimIdentifiers.IsEmpty());
  EXPECT_FALSE(QFileInfo::exists(l_BookFile));  // a missing book is simply empty

  // Adding an identifier writes the book file and gives the new row a label equal to its
  // identifier.
  l_Dm.AppendNewSimIdentifier("0A1B2C3D");
  ASSERT_TRUE(QFileInfo::exists(l_BookFile));
  ASSERT_TRUE(l_Dm.mdSimIdentifiers.Locate("ID", "0A1B2C3D"));
  EXPECT_EQ(l_Dm.mdSimIdentifiers.FieldByName("LABEL").AsString(), "0A1B2C3D");
  l_Dm.mdSimIdentifiers.Edit();
  l_Dm.mdSimIdentifiers.FieldByName("LABEL").SetAsString(QStringLiteral("Kapu"));
  ASSERT_TRUE(l_Dm.mdSimIdentifiers.Post());

  // Choosing the label sets the identifier and writes it.
  SetSetting("CONNECTION_DEVICE_NAME", "Kapu");
  // Choosing a label looks its identifier up in the book and writes it to the file.
  EXPECT_EQ(S("CONNECTION_DEVICE").AsString(), "0A1B2C3D");
  EXPECT_EQ(Stored("Connection", "Device"), "0A1B2C3D");
  // Typing an identifier that is not in the book clears the label.
  SetSetting("CONNECTION_DEVICE", "FFFF0000");
  EXPECT_TRUE(S("CONNECTION_DEVICE_NAME").AsString().isEmpty());
  EXPECT_EQ(Stored("Connection", "Device"), "FFFF0000");
  // Typing a known identifier brings its label.
  SetSetting("CONNECTION_DEVICE", "0A1B2C3D");
  EXPECT_EQ(S("CONNECTION_DEVICE_NAME").AsString(), "Kapu");
  // A label not in the book clears the identifier, in the table and in the file.
  SetSetting("CONNECTION_DEVICE_NAME", "Garázs");
  EXPECT_TRUE(S("CONNECTION_DEVICE").AsString().isEmpty());
  // The Device key stays in the file but with an empty value.
  EXPECT_TRUE(IsStored("Connection", "Device"));
  EXPECT_EQ(Stored("Connection", "Device"), QString());
  EXPECT_TRUE(m_Ui.Messages().empty());
}

// The first module lives in its own block; the second Create replaces it and reads the book back
// from the file.
TEST_F(Settings, IdentifierBookIsSavedAfterEveryChangeAndReadAtStart) {
  WriteFile(SettingsPath(), "[Connection]\nDevice=11112222\n");
  {
    TdmMain& l_Dm = Create();
    l_Dm.AppendNewSimIdentifier("11112222");
    l_Dm.AppendNewSimIdentifier("33334444");
    l_Dm.AppendNewSimIdentifier("55556666");
    ASSERT_TRUE(l_Dm.mdSimIdentifiers.Locate("ID", "11112222"));
    l_Dm.mdSimIdentifiers.Edit();
    l_Dm.mdSimIdentifiers.FieldByName("LABEL").SetAsString(QStringLiteral("Sorompó"));
    ASSERT_TRUE(l_Dm.mdSimIdentifiers.Post());
    ASSERT_TRUE(l_Dm.mdSimIdentifiers.Locate("ID", "33334444"));
    // The deleted row must be missing after the restart, so deletes reach the file too.
    ASSERT_TRUE(l_Dm.mdSimIdentifiers.Delete());
  }
  TdmMain& l_Dm = Create();
  QStringList l_Ids;
  for (l_Dm.mdSimIdentifiers.First(); !l_Dm.mdSimIdentifiers.Eof(); l_Dm.mdSimIdentifiers.Next())
    l_Ids << l_Dm.mdSimIdentifiers.FieldByName("ID").AsString() + "=" + l_Dm.mdSimIdentifiers.FieldByName("LABEL").AsString();
  // Rows come back in the order they were added, each with its current label.
  EXPECT_EQ(l_Ids, QStringList({QStringLiteral("11112222=Sorompó"), "55556666=55556666"}));
  // The stored identifier finds its label at start-up.
  EXPECT_EQ(S("CONNECTION_DEVICE").AsString(), "11112222");
  EXPECT_EQ(S("CONNECTION_DEVICE_NAME").AsString(), QStringLiteral("Sorompó"));
}

// A book file that cannot be read gives an open, empty table and an error in the log rather than a
// failed start.
TEST_F(Settings, DamagedIdentifierBookStartsEmptyAndIsLogged) {
  WriteFile(TProgramPaths::UserDataFile("SimIdentifiers.dat"), "this is not a table");
  TScopedLogger l_Log;
  l_Log.Logger().SetParameters(false, false, true, false, false);
  TdmMain& l_Dm = Create();  // no settings file: the switches stay as set here
  EXPECT_TRUE(l_Dm.mdSimIdentifiers.Active());
  EXPECT_TRUE(l_Dm.mdSimIdentifiers.IsEmpty());
  EXPECT_TRUE(l_Log.Finish().contains("InitSimIdentifiers # Failed"));
}

// ---- E-mail addresses

TEST_F(Settings, AddEmailAddressSplitsAtCommaElseSemicolonAndKeepsPartsAsTheyAre) {
  // A comma anywhere makes the comma the only separator; otherwise a semicolon splits; parts are
  // not trimmed, empty parts are dropped and a repeated address is kept once.
  const struct {
    const char* Text;
    QStringList Expected;
  } l_Cases[] = {
      {"a@x.hu", {"a@x.hu"}},
      {"a@x.hu;b@y.hu", {"a@x.hu", "b@y.hu"}},
      // A comma wins: the second part keeps its ";" and the third address.
      {"a@x.hu,b@y.hu;c@z.hu", {"a@x.hu", "b@y.hu;c@z.hu"}},
      {"a@x.hu, b@y.hu", {"a@x.hu", " b@y.hu"}},  // not trimmed
      {"a@x.hu,a@x.hu,b@y.hu,", {"a@x.hu", "b@y.hu"}},
  };
  TdmMain& l_Dm = Create();
  for (const auto& l_Case : l_Cases) {
    // Closing the table before each case makes every case start from no rows.
    l_Dm.mdEmailAddresses.Close();
    l_Dm.AddEmailAddress(QString::fromLatin1(l_Case.Text));
    QStringList l_Rows;
    for (l_Dm.mdEmailAddresses.First(); !l_Dm.mdEmailAddresses.Eof(); l_Dm.mdEmailAddresses.Next())
      l_Rows << l_Dm.mdEmailAddresses.FieldByName("ADDRESS").AsString();
    EXPECT_EQ(l_Rows, l_Case.Expected) << l_Case.Text;
  }
}

// InitEmailAddresses rebuilds the list from the installer settings alone: the address added before
// is gone, the address shared by IN1 and IN4 appears once, and the report addresses are split at
// the semicolon.
TEST_F(Settings, EmailAddressesComeFromTheInstallerSettingsOnceEach) {
  TdmMain& l_Dm = Create();
  l_Dm.AddEmailAddress("old@x.hu");
  l_Dm.mdDeviceSettings.Edit();
  const auto l_Set = [&](const char* _Field, const char* _Value) {
    l_Dm.mdDeviceSettings.FieldByName(_Field).SetAsString(QString::fromLatin1(_Value));
  };
  l_Set("IN1_EMAIL", "in1@x.hu");
  l_Set("IN3_EMAIL", "in3@x.hu");
  l_Set("IN4_EMAIL", "in1@x.hu");
  l_Set("REPORT_EMAIL_ADDRESSES", "r1@x.hu;r2@x.hu");
  l_Set("TEST_SMS_EMAIL_ADDRESS", "test@x.hu");
  ASSERT_TRUE(l_Dm.mdDeviceSettings.Post());
  l_Dm.InitEmailAddresses();
  QStringList l_Rows;
  for (l_Dm.mdEmailAddresses.First(); !l_Dm.mdEmailAddresses.Eof(); l_Dm.mdEmailAddresses.Next())
    l_Rows << l_Dm.mdEmailAddresses.FieldByName("ADDRESS").AsString();
  EXPECT_EQ(l_Rows, QStringList({"in1@x.hu", "in3@x.hu", "r1@x.hu", "r2@x.hu", "test@x.hu"}));
}

// ---- Level, report types, attachment message

TEST_F(Settings, SetLevelFollowsTheModuleWhileConnected) {
  // The file sets the default level to 1, the large module.
  WriteFile(SettingsPath(), "[UI]\nLevel=1000\n");
  TdmMain& l_Dm = Create();
  const struct {
    bool Connected;
    int ModuleUsers;
    int Level;
  } l_Cases[] = {{true, 20, 0}, {true, 1000, 1}, {false, 20, 1}, {true, 0, 0}};
  for (const auto& l_Case : l_Cases) {
    l_Dm.mdDeviceSettings.Edit();
    l_Dm.mdDeviceSettings.FieldByName("LEVEL").SetAsInteger(l_Case.ModuleUsers);
    ASSERT_TRUE(l_Dm.mdDeviceSettings.Post());
    SetSetting("CONNECTED", l_Case.Connected);
    SetSetting("LEVEL", 5);
    ASSERT_TRUE(l_Dm.mdSettings.Post());  // SetLevel edits a row left in browse state
    l_Dm.SetLevel();
    // SetLevel leaves the settings row in edit state.
    EXPECT_EQ(l_Dm.mdSettings.State(), tsEdit);
    EXPECT_EQ(S("LEVEL").AsInteger(), l_Case.Level) << l_Case.Connected << " " << l_Case.ModuleUsers;
  }
}

// Bit i of REPORT_TYPES, from the lowest, marks row i+1 as used: 5 is binary 0101, so rows one and
// three; 10 is binary 1010, so rows two and four.
TEST_F(Settings, UsedReportTypesFollowTheBitsOfTheInstallerSetting) {
  TdmMain& l_Dm = Create();
  l_Dm.InitReportTypes();
  ASSERT_EQ(l_Dm.mdReportTypes.RecordCount(), 4);
  const struct {
    int Types;
    std::vector<bool> Used;
  } l_Cases[] = {{5, {true, false, true, false}}, {0, {false, false, false, false}}, {10, {false, true, false, true}}};
  for (const auto& l_Case : l_Cases) {
    l_Dm.mdDeviceSettings.Edit();
    l_Dm.mdDeviceSettings.FieldByName("REPORT_TYPES").SetAsInteger(l_Case.Types);
    ASSERT_TRUE(l_Dm.mdDeviceSettings.Post());
    // Moving to the last row first shows that SetUsedReportTypes goes back to the first row when
    // it is done.
    l_Dm.mdReportTypes.Last();
    l_Dm.SetUsedReportTypes();
    EXPECT_EQ(l_Dm.mdReportTypes.RecNo(), 1);
    EXPECT_EQ(l_Dm.mdReportTypes.State(), tsBrowse);
    std::vector<bool> l_Used;
    for (l_Dm.mdReportTypes.First(); !l_Dm.mdReportTypes.Eof(); l_Dm.mdReportTypes.Next())
      l_Used.push_back(l_Dm.mdReportTypes.FieldByName("USED").AsBoolean());
    EXPECT_EQ(l_Used, l_Case.Used) << l_Case.Types;
  }
}

// Setting the message twice replaces the text in the one row instead of adding a second, and the
// table is left in browse state.
TEST_F(Settings, AttachmentMessageKeepsOneRow) {
  TdmMain& l_Dm = Create();
  ASSERT_TRUE(l_Dm.mdAttachParameters.IsEmpty());
  l_Dm.SetAttachParametersMessage("első");
  l_Dm.SetAttachParametersMessage("második");
  EXPECT_EQ(l_Dm.mdAttachParameters.RecordCount(), 1);
  EXPECT_EQ(l_Dm.mdAttachParameters.State(), tsBrowse);
  EXPECT_EQ(l_Dm.mdAttachParameters.FieldByName("MESSAGE").AsString(), QStringLiteral("második"));
}

// ---- Help texts

TEST_F(Settings, HelpIsCachedUntilReloadedAndReadAfreshInDebugMode) {
  // LoadHelp reads <key>.rtf into HELP and <key>B.rtf into MORE_HELP from the help folder of the
  // current language, and keeps what it read by key.
  WriteFile(SettingsPath(), "");
  TdmMain& l_Dm = Create();
  const QString l_Folder = TProgramPaths::HelpFolder(1038);
  WriteFile(l_Folder + "/Users.rtf", "{\\rtf1 felhasznalok}");
  WriteFile(l_Folder + "/UsersB.rtf", "{\\rtf1 bovebben}");
  WriteFile(TProgramPaths::HelpFolder(1033) + "/Users.rtf", "{\\rtf1 users}");

  l_Dm.LoadHelp("Users", false);
  EXPECT_EQ(S("HELP").AsBytes(), "{\\rtf1 felhasznalok}");
  EXPECT_EQ(S("MORE_HELP").AsBytes(), "{\\rtf1 bovebben}");
  EXPECT_TRUE(S("HELP").ReadOnly());

  WriteFile(l_Folder + "/Users.rtf", "{\\rtf1 uj}");
  // The file changed, but the cached text for the key is returned.
  l_Dm.LoadHelp("Users", false);
  EXPECT_EQ(S("HELP").AsBytes(), "{\\rtf1 felhasznalok}");  // from the cache

  // A page without help files clears both texts.
  l_Dm.LoadHelp("Nothing", false);
  EXPECT_TRUE(S("HELP").IsNull());
  EXPECT_TRUE(S("MORE_HELP").IsNull());

  // Reload takes the last key again, from the files; here in English, without a "B" file.
  l_Dm.LoadHelp("Users", false);
  SetSetting("LOCALE_ID", 1033);
  // An empty key with reload set reads the last key's files afresh, now from the English folder,
  // where there is no "B" file.
  l_Dm.LoadHelp(QString(), true);
  EXPECT_EQ(S("HELP").AsBytes(), "{\\rtf1 users}");
  EXPECT_TRUE(S("MORE_HELP").IsNull());

  SetSetting("LOCALE_ID", 1038);
  SetSetting("DEBUG_MODE", 1);
  // In debug mode the cache is bypassed: the text written earlier is read, and each later load
  // reads the file again.
  l_Dm.LoadHelp("Users", false);
  EXPECT_EQ(S("HELP").AsBytes(), "{\\rtf1 uj}");
  WriteFile(l_Folder + "/Users.rtf", "{\\rtf1 legujabb}");
  l_Dm.LoadHelp("Users", false);
  EXPECT_EQ(S("HELP").AsBytes(), "{\\rtf1 legujabb}");
}

// ---- Record wrappers

TEST_F(Settings, CancelWithDeleteRemovesTheRowAlreadyPosted) {
  // AppendAppIs opens a new row and WriteAppId posts it.
  TdmMain& l_Dm = Create();
  l_Dm.AppendAppIs();
  l_Dm.mdAppids.FieldByName("NAME").SetAsString("Telefon");
  l_Dm.WriteAppId();
  ASSERT_EQ(l_Dm.mdAppids.RecordCount(), 1);

  l_Dm.AppendAppIs();
  l_Dm.mdAppids.FieldByName("NAME").SetAsString("Tablet");
  // Without delete, only the row not yet posted is dropped and the posted one stays.
  l_Dm.CancelAppidOperation(false);  // only the pending row goes
  ASSERT_EQ(l_Dm.mdAppids.RecordCount(), 1);
  EXPECT_EQ(l_Dm.mdAppids.FieldByName("NAME").AsString(), "Telefon");

  l_Dm.mdAppids.Edit();
  l_Dm.mdAppids.FieldByName("NAME").SetAsString("Óra");
  l_Dm.CancelAppidOperation(true);  // the edit is dropped and the row deleted
  EXPECT_TRUE(l_Dm.mdAppids.IsEmpty());
}

// DeleteAppids removes every row, not only the current one, here with the second row selected.
TEST_F(Settings, DeleteAppidsEmptiesTheViewFromAnyRow) {
  TdmMain& l_Dm = Create();
  for (const char* l_Name : {"Telefon", "Tablet", "Óra"}) {
    l_Dm.AppendAppIs();
    l_Dm.mdAppids.FieldByName("NAME").SetAsString(QString::fromUtf8(l_Name));
    l_Dm.WriteAppId();
  }
  ASSERT_EQ(l_Dm.mdAppids.RecordCount(), 3);
  l_Dm.mdAppids.SetRecNo(2);
  l_Dm.DeleteAppids();
  EXPECT_TRUE(l_Dm.mdAppids.IsEmpty());
}

}  // namespace
