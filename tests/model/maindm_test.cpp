/*
 * Tests the main data module. Each fixture test points VARNOK_HOME at a fresh temporary folder,
 * builds a TdmMain and calls DataModuleCreate, then checks the tables, defaults and global hooks
 * that creation sets up. The fixture helpers put one row into each table a reset empties and
 * change two refilled values, so the reset tests can tell a filled state from a reset one. One
 * test writes its own settings file before creating the module, to check that the relay address,
 * port and level are read from it. The last test checks that DataModuleDestroy closes every table
 * and detaches the global pointers and the link settings.
 */
#include "model/MainDM.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <memory>

#include "base/ProgramPaths.h"
#include "link/DataTransfer.h"
#include "link/LinkSettings.h"
#include "model/TextBuffer.h"
#include "support/TempDir.h"

namespace {

// A data module created the way the program creates it, in an empty program folder
// (no settings file, no data files).
class DataModule : public ::testing::Test {
protected:
  // The variable is set before the module exists, so everything DataModuleCreate reads or writes
  // under the program paths lands in the empty temporary folder.
  void SetUp() override {
    qputenv("VARNOK_HOME", m_Home.Path().toUtf8());
    m_Model = std::make_unique<TdmMain>();
    m_Model->DataModuleCreate();
  }

  // The module is released while the variable still points at the temporary folder, so anything it
  // does on destruction stays inside that folder.
  void TearDown() override {
    m_Model.reset();
    qunsetenv("VARNOK_HOME");
  }

  // Looks up a field by a Latin-1 name and returns the field handle by value, which keeps the
  // checks short.
  TMemField F(TMemTable& _Table, const char* _Field) { return _Table.FieldByName(QString::fromLatin1(_Field)); }

  // An ASSERT inside this void helper ends only the helper, not the calling test, so a failed
  // Append skips the field assignment and the Post but the test goes on.
  void AddRow(TMemTable& _Table, const char* _Field, const QString& _Value) {
    ASSERT_TRUE(_Table.Append());
    ASSERT_TRUE(F(_Table, _Field).SetAsString(_Value));
    ASSERT_TRUE(_Table.Post());
  }

  // The settings row is put into edit only if it is browsing, so repeated calls reuse the edit
  // that is already pending. The edit is left unposted on purpose: later checks read CONNECTED
  // straight from the pending row.
  void SetConnected(bool _Connected) {
    if (m_Model->mdSettings.State() == tsBrowse) m_Model->mdSettings.Edit();
    ASSERT_TRUE(F(m_Model->mdSettings, "CONNECTED").SetAsBoolean(_Connected));
  }

  // One row in each table that a reset empties.
  void FillMirrorTables() {
    // Besides one row per mirror table, this changes one localisation text and sets CONTROL_Y to
    // 99. A reset then shows up as an empty text again and CONTROL_Y back at its default of 30.
    TdmMain& l_Dm = *m_Model;
    AddRow(l_Dm.mdShemas, "NAME", "Munkaidő");
    AddRow(l_Dm.mdGlobalShemas, "NAME", "Éjszaka");
    AddRow(l_Dm.mdUser, "NAME", "Kovács Anna");
    AddRow(l_Dm.mdAppids, "NAME", "Telefon");
    AddRow(l_Dm.mdEventLog, "TYPE", "Vezérlés");
    AddRow(l_Dm.mdSystemLog, "MESSAGE", "ready");
    AddRow(l_Dm.mdAttachParameters, "URL", "https://example.org/");
    AddRow(l_Dm.mdDeviceStatus, "DEVICE_ID", "0A1B2C3D");
    // Locate must succeed, because the localisation table starts out with its 42 fixed entries.
    ASSERT_TRUE(l_Dm.mdLocalization.Locate(QStringLiteral("DEVICE_KEY"), QStringLiteral("ltType_gcall")));
    l_Dm.mdLocalization.Edit();
    F(l_Dm.mdLocalization, "LOCALIZATION").SetAsString(QStringLiteral("Nyitás"));
    ASSERT_TRUE(l_Dm.mdLocalization.Post());
    // mdDeviceSettings already holds its single row, so the row is edited instead of a new one
    // being appended.
    l_Dm.mdDeviceSettings.Edit();
    F(l_Dm.mdDeviceSettings, "CONTROL_Y").SetAsInteger(99);
    ASSERT_TRUE(l_Dm.mdDeviceSettings.Post());
  }

  // These are the eight tables that ResetDatasets empties. mdLocalization and mdDeviceSettings are
  // left out because a reset refills them rather than emptying them.
  std::vector<TMemTable*> MirrorTables() {
    TdmMain& l_Dm = *m_Model;
    return {&l_Dm.mdShemas,   &l_Dm.mdGlobalShemas, &l_Dm.mdUser,         &l_Dm.mdAppids,
            &l_Dm.mdEventLog, &l_Dm.mdSystemLog,    &l_Dm.mdDeviceStatus, &l_Dm.mdAttachParameters};
  }

  // Returns true only if no listed table has a row.
  bool MirrorTablesEmpty() {
    for (TMemTable* l_Table : MirrorTables())
      if (!l_Table->IsEmpty()) return false;
    return true;
  }

  // Declared before m_Model, so it is destroyed after the model and the folder exists for the
  // model's whole life.
  TTempDir m_Home;
  std::unique_ptr<TdmMain> m_Model;
};

}  // namespace

// Creation must register the instance as dmMain and open all 21 named tables. The mirror tables
// start empty, while the fixed tables hold their built-in rows: 1 settings row, 1 device-settings
// row, 42 localisation entries and 2 connection rows. The global pointers must also be set.
TEST_F(DataModule, CreateOpensTheTablesAndLeavesTheMirrorsEmpty) {
  TdmMain& l_Dm = *m_Model;
  EXPECT_EQ(dmMain(), &l_Dm);
  for (const char* l_Name :
       {"mdSettings",       "mdDeviceStatus", "mdDeviceSettings",   "mdControlModes", "mdWeekDays",
        "mdShemas",         "mdUser",         "mdUserRole",         "mdSystemLog",    "mdOVRTypes",
        "mdEventLog",       "mdLanguages",    "mdGlobalShemas",     "mdEventType",    "mdMoreHelpFiles",
        "mdGlobalOVRTypes", "mdLocalization", "mdAttachParameters", "mdAppids",       "mdTimeZones",
        "mdSimIdentifiers"}) {
    // Every name must resolve; the name is streamed into the failure message so a missing table is
    // identified.
    TMemTable* l_Table = l_Dm.TableByName(QString::fromLatin1(l_Name));
    ASSERT_NE(l_Table, nullptr) << l_Name;
    EXPECT_TRUE(l_Table->Active()) << l_Name;
  }
  EXPECT_TRUE(MirrorTablesEmpty());
  EXPECT_EQ(l_Dm.mdSettings.RecordCount(), 1);
  EXPECT_EQ(l_Dm.mdDeviceSettings.RecordCount(), 1);
  EXPECT_EQ(l_Dm.mdLocalization.RecordCount(), 42);
  EXPECT_EQ(l_Dm.mdConnection.RecordCount(), 2);
  // A new module is not resetable until something allows it, such as SetResetable or AbortAll in
  // later tests.
  EXPECT_FALSE(l_Dm.Resetable());
  EXPECT_TRUE(l_Dm.CanGetHelp());
  EXPECT_NE(g_DataTransfer, nullptr);
  EXPECT_NE(g_SystemLog, nullptr);
  EXPECT_NE(g_DeviceStatus, nullptr);
}

// These are the values of the single device-settings row when the program folder holds no settings
// file.
TEST_F(DataModule, DeviceSettingsStartFromTheirDefaults) {
  TdmMain& l_Dm = *m_Model;
  TMemTable& l_Settings = l_Dm.mdDeviceSettings;
  EXPECT_EQ(F(l_Settings, "CONTROL_MODE").AsInteger(), 1);
  EXPECT_EQ(F(l_Settings, "CONTROL_Y").AsInteger(), 30);
  EXPECT_EQ(F(l_Settings, "IN3").AsString(), "NO");
  EXPECT_EQ(F(l_Settings, "IN4_SENSITIVITY").AsInteger(), 10);
  EXPECT_EQ(F(l_Settings, "DATE_FORMAT").AsString(), "YYYY.MM.DD. hh:mm:ss");
  EXPECT_EQ(F(l_Settings, "TIME_ZONE").AsInteger(), 20);
  EXPECT_EQ(F(l_Settings, "VN20PERIOD_END").AsString(), "23:59");
  EXPECT_TRUE(F(l_Settings, "SERVER1").IsNull());  // no settings file: no relay address
  EXPECT_EQ(F(l_Settings, "SERVER1_PORT").AsInteger(), 0);
  EXPECT_TRUE(F(l_Settings, "OVR_BEGIN").IsNull());
  // PUSH_LANGUAGES rebuilds the push-language list as it is assigned.
  ASSERT_EQ(l_Dm.mdPushLanguages.RecordCount(), 2);
  // Only the first of the two push-language rows is checked.
  l_Dm.mdPushLanguages.First();
  EXPECT_EQ(F(l_Dm.mdPushLanguages, "SIGN").AsString(), "HU");
}

// Not a fixture test, because the settings file has to exist before the module is created. The
// test therefore sets and clears the home variable itself for each case. The file's Level of 1000
// is expected to appear as LEVEL 1.
TEST(DataModuleSettingsFile, DeviceSettingsTakeTheRelayAndLevelFromTheSettingsFile) {
  struct TCase {
    const char* m_Port;
    int m_ExpectedPort;
  };
  // Loading the settings writes the port back, a non-numeric one as its default 2016,
  // before the installer settings read it.
  for (const TCase& l_Case : {TCase{"2017", 2017}, TCase{"abc", 2016}}) {
    SCOPED_TRACE(l_Case.m_Port);
    // Each case gets its own folder, so the file written for one port cannot leak into the next
    // case.
    TTempDir l_Home;
    qputenv("VARNOK_HOME", l_Home.Path().toUtf8());
    // SettingsFile is resolved after the variable is set, so the file is written into this case's
    // folder.
    QFile l_File(TProgramPaths::SettingsFile());
    ASSERT_TRUE(l_File.open(QIODevice::WriteOnly));
    l_File.write(QByteArray("[UI]\nLevel=1000\n[Connection]\nAddress=relay.example.org\nPort=") + l_Case.m_Port + "\n");
    l_File.close();
    {
      TdmMain l_Dm;
      l_Dm.DataModuleCreate();
      TMemTable& l_Settings = l_Dm.mdDeviceSettings;
      EXPECT_EQ(l_Settings.FieldByName("SERVER1").AsString(), "relay.example.org");
      EXPECT_EQ(l_Settings.FieldByName("SERVER1_PORT").AsInteger(), l_Case.m_ExpectedPort);
      EXPECT_EQ(l_Settings.FieldByName("LEVEL").AsInteger(), 1);
    }
    qunsetenv("VARNOK_HOME");
  }
}

// InitDeviceStatus adds exactly one row, with all four input states set to "NC" and no device id
// yet.
TEST_F(DataModule, StatusRowOfANewConnectionTreatsInputsAsNormallyClosed) {
  TdmMain& l_Dm = *m_Model;
  l_Dm.InitDeviceStatus();
  ASSERT_EQ(l_Dm.mdDeviceStatus.RecordCount(), 1);
  for (const char* l_Field : {"IN1S", "IN2S", "IN3S", "IN4S"})
    EXPECT_EQ(F(l_Dm.mdDeviceStatus, l_Field).AsString(), "NC");
  EXPECT_TRUE(F(l_Dm.mdDeviceStatus, "DEVICE_ID").IsNull());
}

// Walks every row and collects KEY and DEVICE_KEY. Both sets reaching 42 shows that neither column
// repeats. Each CAPTION must equal the text-buffer entry named "pnlLocalization" followed by the
// key; for example, key 5 reads "pnlLocalization5".
TEST_F(DataModule, LocalizationHoldsTheFortyTwoEntriesWithEmptyTexts) {
  TMemTable& l_Table = m_Model->mdLocalization;
  QSet<int> l_Keys;
  QSet<QString> l_DeviceKeys;
  for (l_Table.First(); !l_Table.Eof(); l_Table.Next()) {
    const int l_Key = F(l_Table, "KEY").AsInteger();
    l_Keys.insert(l_Key);
    l_DeviceKeys.insert(F(l_Table, "DEVICE_KEY").AsString());
    EXPECT_TRUE(F(l_Table, "LOCALIZATION").AsString().isEmpty());
    EXPECT_EQ(F(l_Table, "CAPTION").AsString(), TextBuffer().Text("pnlLocalization" + QString::number(l_Key)));
  }
  EXPECT_EQ(l_Keys.size(), 42);
  EXPECT_EQ(l_DeviceKeys.size(), 42);
  // Checks both ends of the key range.
  EXPECT_TRUE(l_Keys.contains(0) && l_Keys.contains(41));

  // Order, groups and lengths of a few landmark entries (row number, key, module key, group, length).
  struct TCase {
    int m_Row;
    int m_Key;
    const char* m_DeviceKey;
    int m_Group;
    int m_Length;
  };
  for (const TCase& l_Case : {TCase{1, 0, "ltType_gcall", 0, 49}, TCase{2, 41, "ltType_gden", 0, 49},
                              TCase{4, 2, "ltType_alarm", 0, 49}, TCase{5, 3, "ltAlarm_IN1 alarm", 1, 125},
                              TCase{13, 11, "ltCallRight__none_", 2, 125}, TCase{22, 20, "gent_ReportMailSub", 3, 84},
                              TCase{29, 27, "gent_TStxt", 4, 69}, TCase{42, 40, "gent_TrtMod", 3, 125}}) {
    ASSERT_TRUE(l_Table.SetRecNo(l_Case.m_Row));
    EXPECT_EQ(F(l_Table, "KEY").AsInteger(), l_Case.m_Key) << l_Case.m_Row;
    EXPECT_EQ(F(l_Table, "DEVICE_KEY").AsString(), l_Case.m_DeviceKey) << l_Case.m_Row;
    EXPECT_EQ(F(l_Table, "GROUP_ORDER").AsInteger(), l_Case.m_Group) << l_Case.m_Row;
    EXPECT_EQ(F(l_Table, "LENGTH").AsInteger(), l_Case.m_Length) << l_Case.m_Row;
  }
  ASSERT_TRUE(l_Table.SetRecNo(9));
  EXPECT_EQ(F(l_Table, "CAPTION").AsString(), "Felhasználó ");  // the trailing blank is part of it

  // A row added by hand starts with the module's usual limit.
  ASSERT_TRUE(l_Table.Append());
  EXPECT_EQ(F(l_Table, "LENGTH").AsInteger(), 125);
  l_Table.Cancel();
}

// Running InitLocalization again on a filled table keeps the rows, the cursor position and the
// user's LOCALIZATION text. It replaces only CAPTION, so the hand-edited caption returns to its
// built-in text.
TEST_F(DataModule, LocalizationRenewsOnlyTheCaptionsOfExistingEntries) {
  TMemTable& l_Table = m_Model->mdLocalization;
  ASSERT_TRUE(l_Table.Locate(QStringLiteral("DEVICE_KEY"), QStringLiteral("gent_Open")));
  l_Table.Edit();
  F(l_Table, "LOCALIZATION").SetAsString(QStringLiteral("Kapu nyitva"));
  F(l_Table, "CAPTION").SetAsString(QStringLiteral("régi felirat"));
  ASSERT_TRUE(l_Table.Post());
  // The row is remembered to show that InitLocalization leaves the cursor where it was.
  const int l_Row = l_Table.RecNo();

  m_Model->InitLocalization();
  EXPECT_EQ(l_Table.RecordCount(), 42);
  EXPECT_EQ(l_Table.RecNo(), l_Row);
  EXPECT_EQ(F(l_Table, "LOCALIZATION").AsString(), "Kapu nyitva");
  EXPECT_EQ(F(l_Table, "CAPTION").AsString(), "Nyitás");
}

// The four event types start with an empty CODE, and their ORIG_CODE values come in this fixed
// order.
TEST_F(DataModule, EventTypesStartAsTheFourEmptyLocalisationTypes) {
  TMemTable& l_Types = m_Model->mdEventType;
  ASSERT_EQ(l_Types.RecordCount(), 4);
  QStringList l_Origins;
  for (l_Types.First(); !l_Types.Eof(); l_Types.Next()) {
    EXPECT_TRUE(F(l_Types, "CODE").AsString().isEmpty());
    l_Origins << F(l_Types, "ORIG_CODE").AsString();
  }
  EXPECT_EQ(l_Origins, QStringList({"ltType_gcall", "ltType_alarm", "ltType_sms", "ltType_gden"}));
}

// The phrase has 21 characters, and repeating it 500 times gives 10500, which is longer than every
// size listed, including MESSAGE's 10000. Each assignment must keep exactly the first m_Size
// characters. The count is in QString characters, not UTF-8 bytes, even though the phrase holds
// accented letters.
TEST_F(DataModule, TextFieldsKeepOnlyTheirSize) {
  struct TCase {
    const char* m_Table;
    const char* m_Field;
    int m_Size;
  };
  const QString l_Long = QStringLiteral("ÁrvíztűrőTükörfúrógép").repeated(500);
  for (const TCase& l_Case :
       {TCase{"mdShemas", "NAME", 15}, TCase{"mdGlobalShemas", "NAME", 15}, TCase{"mdUser", "NAME", 40},
        TCase{"mdUser", "OVR_TYPE", 2}, TCase{"mdSystemLog", "TIME", 8}, TCase{"mdSimIdentifiers", "ID", 20},
        TCase{"mdEventType", "CAPTION", 49}, TCase{"mdDeviceSettings", "SIM_PIN", 4},
        TCase{"mdDeviceSettings", "IN1", 10}, TCase{"mdDeviceSettings", "IN2", 5},
        TCase{"mdAttachParameters", "MESSAGE", 10000}}) {
    TMemTable* l_Table = m_Model->TableByName(QString::fromLatin1(l_Case.m_Table));
    ASSERT_NE(l_Table, nullptr);
    // The current row is edited and then cancelled, so no truncated value is ever stored.
    ASSERT_TRUE(l_Table->Edit()) << l_Case.m_Table;
    ASSERT_TRUE(F(*l_Table, l_Case.m_Field).SetAsString(l_Long)) << l_Case.m_Table;
    EXPECT_EQ(F(*l_Table, l_Case.m_Field).AsString(), l_Long.left(l_Case.m_Size))
        << l_Case.m_Table << "." << l_Case.m_Field;
    l_Table->Cancel();
  }
}

TEST_F(DataModule, FieldsCarryTheirLabelsTagsAndKinds) {
  TdmMain& l_Dm = *m_Model;
  struct TCase {
    const char* m_Table;
    const char* m_Field;
    const char* m_Label;
    int m_Tag;
  };
  for (const TCase& l_Case :
       {TCase{"mdUser", "NAME", "Név", 2}, TCase{"mdUser", "PHONE_NUMBER", "Telefonszám", 3},
        TCase{"mdUser", "RECORDER_PHONENUMBER", "Felvevő", 2}, TCase{"mdUser", "OUT1", "", 0},
        TCase{"mdShemas", "NAME", "Megnevezés", 2}, TCase{"mdGlobalShemas", "NAME", "Megnevezés", 0},
        TCase{"mdShemas", "HOL_TEXT", "Ünnep", 0}, TCase{"mdDeviceSettings", "SMS_FORWARD", "SMS továbbküldés", 3},
        TCase{"mdDeviceSettings", "IN3_SENSITIVITY", "", 1}, TCase{"mdSystemLog", "TAG", "Tipus", 0},
        TCase{"mdSimIdentifiers", "ID", "SIM azonosító", 0},
        TCase{"mdDeviceStatus", "HARWARE_VERSION", "Modul verzió", 0}}) {
    // Each listed field must exist and carry the expected label and tag. An empty label with tag 0
    // (as for mdUser.OUT1) is also a valid expectation.
    TMemField l_Field = F(*l_Dm.TableByName(QString::fromLatin1(l_Case.m_Table)), l_Case.m_Field);
    ASSERT_TRUE(l_Field.Exists()) << l_Case.m_Table << "." << l_Case.m_Field;
    EXPECT_EQ(l_Field.Label(), QString::fromUtf8(l_Case.m_Label)) << l_Case.m_Field;
    EXPECT_EQ(l_Field.Tag(), l_Case.m_Tag) << l_Case.m_Field;
  }

  // Schemas: ID, NAME, then begin, end and text for each day from Monday to the holiday.
  EXPECT_EQ(l_Dm.mdShemas.FieldCount(), 2 + 8 * 3);
  // Index 2 is the first field after ID and NAME, and index 25 is the last of the 26.
  EXPECT_EQ(l_Dm.mdShemas.FieldDef(2).m_Name, "MON_BEGIN");
  EXPECT_EQ(l_Dm.mdShemas.FieldDef(25).m_Name, "HOL_TEXT");
  EXPECT_FALSE(F(l_Dm.mdShemas, "MON_BEGIN").Visible());
  // mdGlobalShemas starts with OUT1, a small integer, rather than with an ID field.
  EXPECT_EQ(l_Dm.mdGlobalShemas.FieldDef(0).m_Name, "OUT1");
  EXPECT_EQ(F(l_Dm.mdGlobalShemas, "OUT1").Type(), ftSmallInt);
  // Device settings have 90 fields, one of them the calculated HAS_OVR; device status has 29.
  EXPECT_EQ(l_Dm.mdDeviceSettings.FieldCount(), 90);
  EXPECT_TRUE(F(l_Dm.mdDeviceSettings, "HAS_OVR").Calculated());
  EXPECT_EQ(F(l_Dm.mdSettings, "LOGO_REPORT").Type(), ftPicture);
  EXPECT_TRUE(F(l_Dm.mdSettings, "PROGRAM_VERSION").ReadOnly());
  EXPECT_EQ(l_Dm.mdDeviceStatus.FieldCount(), 29);
}

TEST_F(DataModule, TranslatedLabelsReplaceTheBuiltInOnesByTableAndField) {
  TdmMain& l_Dm = *m_Model;
  // Keys take the form "table.field". Fields not named in the map keep their built-in label.
  l_Dm.LocalizeFieldLabels({{"mdUser.NAME", "Name"}, {"mdShemas.MON_TEXT", "Monday"}});
  EXPECT_EQ(F(l_Dm.mdUser, "NAME").Label(), "Name");
  EXPECT_EQ(F(l_Dm.mdShemas, "MON_TEXT").Label(), "Monday");
  EXPECT_EQ(F(l_Dm.mdUser, "PHONE_NUMBER").Label(), "Telefonszám");  // not translated: built-in
  // Back to the built-in language.
  l_Dm.LocalizeFieldLabels({});
  EXPECT_EQ(F(l_Dm.mdUser, "NAME").Label(), TdmMain::DefaultFieldLabel("mdUser", "NAME"));
  EXPECT_EQ(F(l_Dm.mdUser, "NAME").Label(), "Név");
  // An unknown field has an empty default label.
  EXPECT_TRUE(TdmMain::DefaultFieldLabel("mdUser", "NO_SUCH_FIELD").isEmpty());
}

TEST_F(DataModule, EventLogStaysInTimeOrder) {
  TMemTable& l_Log = m_Model->mdEventLog;
  // The times are appended out of order (45000.5, 44000.25, 44500.0) and must read back in
  // ascending order, so the log keeps itself sorted on TIME.
  for (double l_Time : {45000.5, 44000.25, 44500.0}) {
    ASSERT_TRUE(l_Log.Append());
    F(l_Log, "TIME").SetAsDateTime(l_Time);
    ASSERT_TRUE(l_Log.Post());
  }
  std::vector<double> l_Times;
  for (l_Log.First(); !l_Log.Eof(); l_Log.Next()) l_Times.push_back(F(l_Log, "TIME").AsDateTime());
  EXPECT_EQ(l_Times, (std::vector<double>{44000.25, 44500.0, 45000.5}));
}

TEST_F(DataModule, ResetWithoutForceOnlyWhenDisconnectedAndAllowed) {
  struct TCase {
    bool m_Connected;
    bool m_Resetable;
    bool m_Forced;
    bool m_Emptied;
  };
  // Without force, only the disconnected and resetable case empties the tables; forced is the
  // fourth case, which empties them even when connected and not resetable. After an emptying
  // reset, CONTROL_Y is back at 30 and Resetable is cleared. Otherwise Resetable keeps the value
  // that was set.
  for (const TCase& l_Case : {TCase{true, true, false, false}, TCase{false, false, false, false},
                              TCase{false, true, false, true}, TCase{true, false, true, true}}) {
    SCOPED_TRACE(testing::Message() << "connected " << l_Case.m_Connected << " resetable " << l_Case.m_Resetable
                                    << " forced " << l_Case.m_Forced);
    FillMirrorTables();
    SetConnected(l_Case.m_Connected);
    m_Model->SetResetable(l_Case.m_Resetable);

    m_Model->ResetDatasets(l_Case.m_Forced);

    EXPECT_EQ(MirrorTablesEmpty(), l_Case.m_Emptied);
    EXPECT_EQ(F(m_Model->mdDeviceSettings, "CONTROL_Y").AsInteger(), l_Case.m_Emptied ? 30 : 99);
    EXPECT_EQ(m_Model->Resetable(), l_Case.m_Emptied ? false : l_Case.m_Resetable);
    // A forced reset after every case returns the module to its empty state, so the next case
    // fills the tables from the same starting point.
    m_Model->ResetDatasets(true);
  }
}

TEST_F(DataModule, ForcedResetEmptiesTheMirrorsAndRenewsLocalisation) {
  TdmMain& l_Dm = *m_Model;
  FillMirrorTables();
  SetConnected(true);
  // The reset is forced while the module is connected.
  l_Dm.ResetDatasets(true);

  EXPECT_TRUE(MirrorTablesEmpty());
  EXPECT_EQ(l_Dm.mdDeviceSettings.RecordCount(), 1);
  EXPECT_EQ(F(l_Dm.mdDeviceSettings, "CONTROL_Y").AsInteger(), 30);
  // Localisation is refilled with its 42 entries, and their texts are empty again.
  ASSERT_EQ(l_Dm.mdLocalization.RecordCount(), 42);
  ASSERT_TRUE(l_Dm.mdLocalization.Locate(QStringLiteral("DEVICE_KEY"), QStringLiteral("ltType_gcall")));
  EXPECT_TRUE(F(l_Dm.mdLocalization, "LOCALIZATION").AsString().isEmpty());
  // The event type read from the old log is gone with it.
  EXPECT_EQ(l_Dm.mdEventType.RecordCount(), 4);
  // Program tables are not module mirrors.
  EXPECT_EQ(l_Dm.mdSettings.RecordCount(), 1);
  EXPECT_EQ(l_Dm.mdConnection.RecordCount(), 2);
}

TEST_F(DataModule, LinkSettingsAskTheSettingsAndAbortAllowsTheReset) {
  TdmMain& l_Dm = *m_Model;
  // Once created, the module is the object that LinkSettings returns.
  ASSERT_EQ(&LinkSettings(), &l_Dm) << "the data module answers the link once created";
  SetConnected(true);
  // IsConnected reads CONNECTED from the settings row, including the pending unposted edit.
  EXPECT_TRUE(LinkSettings().IsConnected());
  SetConnected(false);
  EXPECT_FALSE(LinkSettings().IsConnected());

  // CONNECTION_MODE is written into the settings row edit that SetConnected left pending.
  ASSERT_TRUE(F(l_Dm.mdSettings, "CONNECTION_MODE").SetAsInteger(cmInternet));
  EXPECT_FALSE(LinkSettings().IsUSBMode());
  ASSERT_TRUE(F(l_Dm.mdSettings, "CONNECTION_MODE").SetAsInteger(cmUSB));
  EXPECT_TRUE(LinkSettings().IsUSBMode());

  FillMirrorTables();
  // CONNECTED is false at this point, so once AbortAll makes the module resetable, an unforced
  // reset empties the mirror tables.
  AbortAll();  // on the user-interface thread: allows the tables to be emptied at once
  EXPECT_TRUE(l_Dm.Resetable());
  l_Dm.ResetDatasets(false);
  EXPECT_TRUE(MirrorTablesEmpty());
}

TEST_F(DataModule, DestroyReleasesTablesSlotsAndHooks) {
  TdmMain& l_Dm = *m_Model;
  // TearDown still resets m_Model after this call, so DataModuleDestroy followed by the destructor
  // has to work.
  l_Dm.DataModuleDestroy();
  for (TMemTable* l_Table : l_Dm.Tables()) EXPECT_FALSE(l_Table->Active()) << l_Table->Name().toStdString();
  EXPECT_EQ(g_DataTransfer, nullptr);
  EXPECT_EQ(g_SystemLog, nullptr);
  EXPECT_EQ(g_DeviceStatus, nullptr);
  // The link no longer reaches into the destroyed model.
  EXPECT_NE(&LinkSettings(), &l_Dm);
  // After destruction the link falls back to a THeadlessLinkSettings instance.
  EXPECT_NE(dynamic_cast<THeadlessLinkSettings*>(&LinkSettings()), nullptr);
  // Allowing empty tables on the fallback does not reach the destroyed module, so it stays not
  // resetable.
  LinkSettings().AllowEmptyTables();
  EXPECT_FALSE(l_Dm.Resetable());
}
