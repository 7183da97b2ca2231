/*
 * Tests how the data model fills its lookup tables: fixed code lists with localized captions, push
 * languages from a device setting, time zones from a data file, event types from localization
 * texts and the event log, and alarm-mode captions and filtering. Each test gets a fresh model
 * whose home is a temporary folder with an empty Resources/Data directory. A time-zone file is
 * present only when a test copies or writes one. Helpers reach fields by name, edit device
 * settings, and append events and localization texts.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <memory>

#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "model/Translation.h"
#include "support/TempDir.h"

namespace {

// Folder of the shipped resources, fixed at build time.
const QString g_Resources = QStringLiteral(VARNOK_RESOURCES_DIR);

// A created data module in a program folder of its own; the shipped time-zone file is
// copied there only by the tests that want it.
class Lookups : public ::testing::Test {
protected:
  // Resources/Data is created first so the time-zone file can be copied or saved into it.
  void SetUp() override {
    qputenv("VARNOK_HOME", m_Home.Path().toUtf8());
    ASSERT_TRUE(QDir().mkpath(m_Home.File("Resources/Data")));
    m_Model = std::make_unique<TdmMain>();
    m_Model->DataModuleCreate();
  }

  // TextBuffer() is still used after the model is gone; restoring its defaults undoes the English
  // switch made by LanguageChangeRebuildsTheCaptions.
  void TearDown() override {
    m_Model.reset();
    TextBuffer().RestoreDefaults();
    qunsetenv("VARNOK_HOME");
  }

  QString TimeZonesFile() const { return m_Home.File("Resources/Data/TimeZones.dat"); }

  void CopyTimeZones() { ASSERT_TRUE(QFile::copy(g_Resources + "/Resources/Data/TimeZones.dat", TimeZonesFile())); }

  TMemField F(TMemTable& _Table, const char* _Field) { return _Table.FieldByName(QString::fromLatin1(_Field)); }

  // The named field of every row from the first, as text.
  QStringList Column(TMemTable& _Table, const char* _Field) {
    QStringList l_Values;
    for (_Table.First(); !_Table.Eof(); _Table.Next()) l_Values << F(_Table, _Field).AsString();
    // The cursor goes back to the first row, so a caller can read that row's other fields right
    // after.
    _Table.First();
    return l_Values;
  }

  // Edit is opened only from browse and never posted here, so successive calls add to one edit; a
  // test posts when it needs the values stored.
  void SetDeviceSetting(const char* _Field, const QVariant& _Value) {
    TMemTable& l_Settings = m_Model->mdDeviceSettings;
    if (l_Settings.State() == tsBrowse) l_Settings.Edit();
    ASSERT_TRUE(F(l_Settings, _Field).SetAsVariant(_Value));
  }

  // Each event's time grows with the record count, so later events have later times.
  void AddEvent(const QString& _Type) {
    TMemTable& l_Log = m_Model->mdEventLog;
    ASSERT_TRUE(l_Log.Append());
    F(l_Log, "TYPE").SetAsString(_Type);
    F(l_Log, "TIME").SetAsDateTime(45000 + l_Log.RecordCount());
    ASSERT_TRUE(l_Log.Post());
  }

  // The key must already be an entry; the new text is posted at once.
  void SetLocalization(const char* _DeviceKey, const QString& _Text) {
    TMemTable& l_Table = m_Model->mdLocalization;
    ASSERT_TRUE(l_Table.Locate(QStringLiteral("DEVICE_KEY"), QString::fromLatin1(_DeviceKey)));
    l_Table.Edit();
    F(l_Table, "LOCALIZATION").SetAsString(_Text);
    ASSERT_TRUE(l_Table.Post());
  }

  TTempDir m_Home;
  std::unique_ptr<TdmMain> m_Model;
};

}  // namespace

// For each lookup, the code column must list exactly the expected codes in order. The first row's
// text is read right after, because Column leaves the cursor on the first row.
TEST_F(Lookups, FillsAppendTheirRowsInOrderWithTheirTexts) {
  TdmMain& l_Dm = *m_Model;
  l_Dm.LocalizeLookups();
  l_Dm.LocalizeLookups();  // a second fill replaces the rows instead of adding to them

  struct TCase {
    TMemTable* m_Table;
    const char* m_CodeField;
    QStringList m_Codes;
    const char* m_TextField;
    QString m_FirstText;
  };
  const TCase l_Cases[] = {
      {&l_Dm.mdControlModes,
       "ID",
       {"1", "2", "3", "4", "5"},
       "DESCRIPTION",
       "1. vezérlési mód   (OUT1: hívásazonosítás, OUT2: hívószám küldés tiltás)"},
      {&l_Dm.mdGsmMode, "ID", {"GSM", "NET"}, "CAPTION", "Tiltás"},
      {&l_Dm.mdAlarmModes, "ID", {"1", "2", "3"}, "NAME", "SMS"},
      {&l_Dm.mdCamMode, "CODE", {"S", "P"}, "CAPTION", "Stream"},
      {&l_Dm.mdWeekDays, "ID", {"mon", "tue", "wed", "thu", "fri", "sat", "sun"}, "NAME", "Hétfő"},
      {&l_Dm.mdStartDay, "ID", {"mon", "sun"}, "NAME", "Hétfő"},
      {&l_Dm.mdUserRole, "CODE", {"U", "M", "A"}, "NAME", "Felhasználó"},
      {&l_Dm.mdOVRTypes, "CODE", {"", "A", "D"}, "NAME", "Nincs"},
      {&l_Dm.mdGlobalOVRTypes, "CODE", {"", "A", "B", "C", "D"}, "NAME", "Nincs"},
      {&l_Dm.mdReportPeriod, "ID", {"0", "1"}, "NAME", "Naponta"},
      {&l_Dm.mdReportTypes, "ID", {"1", "2", "3", "4"}, "SHORT_NAME", "Eseménylista"},
      {&l_Dm.mdDateFormat, "KEY", {"YYYY.MM.DD. hh:mm:ss", "DD/MM/YYYY hh:mm:ss"}, "CAPTION", "éééé.hh.nn. óó:pp:mm"},
      {&l_Dm.mdSmtpModes, "ID", {"0", "1"}, "NAME", "Alapértelmezett"},
      {&l_Dm.mdConnection, "ID", {"1", "2"}, "NAME", "USB"},
      {&l_Dm.mdLocalizationGroups, "ID", {"0", "1", "2", "3", "4"}, "CAPTION", "Eseménytípusok"},
  };
  for (const TCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.m_Table->Name().toStdString());
    EXPECT_EQ(Column(*l_Case.m_Table, l_Case.m_CodeField), l_Case.m_Codes);
    EXPECT_EQ(F(*l_Case.m_Table, l_Case.m_TextField).AsString(), l_Case.m_FirstText);
  }
  ASSERT_TRUE(l_Dm.mdReportTypes.SetRecNo(2));
  EXPECT_EQ(F(l_Dm.mdReportTypes, "NAME").AsString(), "Adminisztráció (azonnnali küldés)");
}

// Setting PUSH_LANGUAGES rebuilds mdPushLanguages. Unknown signs such as XX are dropped, an empty
// list leaves no rows, and rows follow a fixed order rather than the order given: HU, EN, DE, CZ,
// FR, NL.
TEST_F(Lookups, PushLanguagesFollowTheModulesList) {
  struct TCase {
    const char* m_Offered;
    QStringList m_Signs;
  };
  for (const TCase& l_Case : {TCase{"HU,EN", {"HU", "EN"}}, TCase{"EN", {"EN"}}, TCase{"DE,XX", {"DE"}}, TCase{"", {}},
                              TCase{"NL,FR,CZ,DE,EN,HU", {"HU", "EN", "DE", "CZ", "FR", "NL"}}}) {
    SCOPED_TRACE(l_Case.m_Offered);
    // Assigning the list rebuilds the languages by itself.
    SetDeviceSetting("PUSH_LANGUAGES", QString::fromLatin1(l_Case.m_Offered));
    EXPECT_EQ(Column(m_Model->mdPushLanguages, "SIGN"), l_Case.m_Signs);
  }
  SetDeviceSetting("PUSH_LANGUAGES", QStringLiteral("EN,HU"));
  EXPECT_EQ(Column(m_Model->mdPushLanguages, "CAPTION"), QStringList({"Magyar", "Angol"}));
}

// The copied file gives 102 zones sorted by STD_BIAS ascending. The check starts below any bias
// and requires each bias to be no less than the one before. Zone 20's name is the localized text,
// not the file's.
TEST_F(Lookups, TimeZonesComeFromTheDataFileSortedByBias) {
  CopyTimeZones();
  TMemTable& l_Zones = m_Model->mdTimeZones;
  m_Model->InitTimeZones();
  ASSERT_EQ(l_Zones.RecordCount(), 102);
  int l_Previous = -100000;
  for (l_Zones.First(); !l_Zones.Eof(); l_Zones.Next()) {
    const int l_Bias = F(l_Zones, "STD_BIAS").AsInteger();
    EXPECT_LE(l_Previous, l_Bias);
    l_Previous = l_Bias;
  }
  ASSERT_TRUE(l_Zones.Locate(QStringLiteral("ID"), 20));
  EXPECT_EQ(F(l_Zones, "NAME").AsString(), "(UTC+01:00) Budapest, Belgrád, Ljubljana, Pozsony, Prága");
  EXPECT_EQ(F(l_Zones, "STD_BIAS").AsInteger(), -60);

  // A filled table is not read again: only the names are renewed.
  ASSERT_TRUE(QFile::remove(TimeZonesFile()));
  m_Model->InitTimeZones();
  EXPECT_EQ(l_Zones.RecordCount(), 102);
}

// A table with mdTimeZones' fields loads the shipped file, gets zone 150 with bias -840 appended
// and zone 0 renamed, and is saved as the program's data file. After InitTimeZones, zone 150 keeps
// the file's name because no text exists for it, while zone 0 takes its text.
TEST_F(Lookups, ZoneWithoutATextKeepsTheNameFromTheFile) {
  // A data file with one zone more than the message texts know.
  TMemTable l_File(QStringLiteral("mdTimeZones"));
  for (int l_Field = 0; l_Field < m_Model->mdTimeZones.FieldCount(); ++l_Field) {
    const TMemFieldDef& l_Def = m_Model->mdTimeZones.FieldDef(l_Field);
    l_File.AddField(l_Def.m_Name, l_Def.m_Type, l_Def.m_Size);
  }
  ASSERT_EQ(l_File.LoadFromFile(g_Resources + "/Resources/Data/TimeZones.dat"), mfOk);
  ASSERT_TRUE(l_File.Append());
  F(l_File, "ID").SetAsInteger(150);
  F(l_File, "NAME").SetAsString(QStringLiteral("(UTC+14:00) Kiritimati"));
  F(l_File, "STD_BIAS").SetAsInteger(-840);
  ASSERT_TRUE(l_File.Post());
  ASSERT_TRUE(l_File.Locate(QStringLiteral("ID"), 0));
  l_File.Edit();
  F(l_File, "NAME").SetAsString(QStringLiteral("Kabul as the file names it"));
  ASSERT_TRUE(l_File.Post());
  ASSERT_EQ(l_File.SaveToFile(TimeZonesFile()), mfOk);

  m_Model->InitTimeZones();
  TMemTable& l_Zones = m_Model->mdTimeZones;
  EXPECT_EQ(l_Zones.RecordCount(), 103);
  ASSERT_TRUE(l_Zones.Locate(QStringLiteral("ID"), 150));
  EXPECT_EQ(F(l_Zones, "NAME").AsString(), "(UTC+14:00) Kiritimati");
  ASSERT_TRUE(l_Zones.Locate(QStringLiteral("ID"), 0));
  EXPECT_EQ(F(l_Zones, "NAME").AsString(), TextBuffer().Text("pnlTimeZone0"));
  // Appended last in the file, the zone furthest east sorts first.
  l_Zones.First();
  EXPECT_EQ(F(l_Zones, "ID").AsInteger(), 150);
}

// With no data file, the table is still opened, with no rows.
TEST_F(Lookups, MissingDataFileLeavesTheZonesEmpty) {
  m_Model->InitTimeZones();
  EXPECT_TRUE(m_Model->mdTimeZones.Active());
  EXPECT_EQ(m_Model->mdTimeZones.RecordCount(), 0);
}

// Closing and reopening mdLocalization leaves this test without localization texts. The event
// types are then the distinct log types in first-seen order, with CODE equal to CAPTION and no
// ORIG_CODE. The log cursor, left on the last event, ends on record 1.
TEST_F(Lookups, EventTypesWithoutLocalisationComeFromTheLogAlone) {
  TdmMain& l_Dm = *m_Model;
  l_Dm.mdLocalization.Close();
  l_Dm.mdLocalization.Open();
  for (const char* l_Type : {"Vezérlés", "Bejövő SMS", "Vezérlés"}) AddEvent(QString::fromUtf8(l_Type));
  l_Dm.mdEventLog.Last();

  l_Dm.InitEventType();
  EXPECT_EQ(Column(l_Dm.mdEventType, "CODE"), QStringList({"Vezérlés", "Bejövő SMS"}));
  EXPECT_EQ(Column(l_Dm.mdEventType, "CAPTION"), QStringList({"Vezérlés", "Bejövő SMS"}));
  EXPECT_EQ(Column(l_Dm.mdEventType, "ORIG_CODE"), QStringList({"", ""}));
  EXPECT_EQ(l_Dm.mdEventLog.RecNo(), 1);
}

// Created entries whose texts are still empty give four rows with empty CODE and their key in
// ORIG_CODE, ahead of the log's own type.
TEST_F(Lookups, EventTypesFromEmptyLocalisationTextsAndTheLog) {
  TdmMain& l_Dm = *m_Model;
  AddEvent(QStringLiteral("Bemeneti esemény"));
  l_Dm.InitEventType();
  EXPECT_EQ(Column(l_Dm.mdEventType, "CODE"), QStringList({"", "", "", "", "Bemeneti esemény"}));
  EXPECT_EQ(Column(l_Dm.mdEventType, "ORIG_CODE"),
            QStringList({"ltType_gcall", "ltType_alarm", "ltType_sms", "ltType_gden", ""}));
}

// The localized type names come first, with their keys in ORIG_CODE. Log types that match one of
// them add nothing, and 'Ismeretlen', logged twice, is added once without an ORIG_CODE.
TEST_F(Lookups, EventTypesUseTheLocalisedTypeNames) {
  TdmMain& l_Dm = *m_Model;
  SetLocalization("ltType_gcall", QStringLiteral("Vezérlés"));
  SetLocalization("ltType_alarm", QStringLiteral("Riasztás"));
  SetLocalization("ltType_sms", QStringLiteral("SMS"));
  SetLocalization("ltType_gden", QStringLiteral("Tiltott"));
  for (const char* l_Type : {"SMS", "Ismeretlen", "Vezérlés", "Ismeretlen"}) AddEvent(QString::fromUtf8(l_Type));
  ASSERT_TRUE(l_Dm.mdLocalization.SetRecNo(30));

  l_Dm.InitEventType();
  EXPECT_EQ(Column(l_Dm.mdEventType, "CODE"), QStringList({"Vezérlés", "Riasztás", "SMS", "Tiltott", "Ismeretlen"}));
  EXPECT_EQ(Column(l_Dm.mdEventType, "CAPTION"), Column(l_Dm.mdEventType, "CODE"));
  EXPECT_EQ(Column(l_Dm.mdEventType, "ORIG_CODE"),
            QStringList({"ltType_gcall", "ltType_alarm", "ltType_sms", "ltType_gden", ""}));
  EXPECT_EQ(l_Dm.mdLocalization.RecNo(), 30);  // the localisation editor's row stays current
}

// The caption is found by ID without moving the cursor, even when no row matches and the result is
// empty.
TEST_F(Lookups, AlertModeCaptionLooksUpWithoutMovingTheCursor) {
  TdmMain& l_Dm = *m_Model;
  l_Dm.InitAlarmModes();
  ASSERT_TRUE(l_Dm.mdAlarmModes.SetRecNo(2));
  EXPECT_EQ(l_Dm.GetAlertModeCaption(3), "SMS + Hívás");
  EXPECT_EQ(l_Dm.mdAlarmModes.RecNo(), 2);
  EXPECT_EQ(l_Dm.GetAlertModeCaption(7), "");
  EXPECT_EQ(l_Dm.mdAlarmModes.RecNo(), 2);
  EXPECT_EQ(l_Dm.GetAlertModeCaption(1), "SMS");
}

// The four inputs are set to modes 3, 2, 3, 2 and posted. Filtering on leaves only mode 1 and sets
// every input to 1. Filtering off shows all three modes again but keeps the inputs at 1.
TEST_F(Lookups, AlarmModeFilterOffersOnlySmsAndResetsTheInputs) {
  TdmMain& l_Dm = *m_Model;
  l_Dm.InitAlarmModes();
  const int l_Modes[] = {3, 2, 3, 2};
  for (int l_Input = 0; l_Input < 4; ++l_Input)
    SetDeviceSetting(QStringLiteral("IN%1_ALARM_MODE").arg(l_Input + 1).toLatin1().constData(), l_Modes[l_Input]);
  ASSERT_TRUE(l_Dm.mdDeviceSettings.Post());

  l_Dm.FilterAlarmModes(true);
  EXPECT_EQ(Column(l_Dm.mdAlarmModes, "ID"), QStringList({"1"}));
  for (const char* l_Field : {"IN1_ALARM_MODE", "IN2_ALARM_MODE", "IN3_ALARM_MODE", "IN4_ALARM_MODE"})
    EXPECT_EQ(F(l_Dm.mdDeviceSettings, l_Field).AsInteger(), 1) << l_Field;

  l_Dm.FilterAlarmModes(false);
  EXPECT_EQ(Column(l_Dm.mdAlarmModes, "ID"), QStringList({"1", "2", "3"}));
  EXPECT_EQ(F(l_Dm.mdDeviceSettings, "IN1_ALARM_MODE").AsInteger(), 1);
}

// After ApplyLanguage switches the text buffer to English, a second LocalizeLookups renews the
// captions of the fixed lookups, push languages, time zones and localization entries. Each entry's
// own text, the entry count and the read-only version text stay.
TEST_F(Lookups, LanguageChangeRebuildsTheCaptions) {
  CopyTimeZones();
  TdmMain& l_Dm = *m_Model;
  l_Dm.LocalizeLookups();
  SetLocalization("gent_Open", QStringLiteral("Kapu nyitva"));
  SetDeviceSetting("PUSH_LANGUAGES", QStringLiteral("HU,EN"));
  l_Dm.mdWeekDays.First();
  ASSERT_EQ(F(l_Dm.mdWeekDays, "NAME").AsString(), "Hétfő");

  ASSERT_EQ(ApplyLanguage(TextBuffer(), g_Resources + "/Localization", TTranslation::EnglishLanguage),
            TTranslationResult::Ok);
  l_Dm.LocalizeLookups();

  l_Dm.mdWeekDays.First();
  EXPECT_EQ(F(l_Dm.mdWeekDays, "NAME").AsString(), "Monday");
  ASSERT_TRUE(l_Dm.mdAlarmModes.SetRecNo(2));
  EXPECT_EQ(F(l_Dm.mdAlarmModes, "NAME").AsString(), "Call");
  l_Dm.mdGsmMode.First();
  EXPECT_EQ(F(l_Dm.mdGsmMode, "CAPTION").AsString(), "Disabled");
  l_Dm.mdPushLanguages.First();
  EXPECT_EQ(F(l_Dm.mdPushLanguages, "CAPTION").AsString(), "Hungarian");
  ASSERT_TRUE(l_Dm.mdTimeZones.Locate(QStringLiteral("ID"), 20));
  EXPECT_EQ(F(l_Dm.mdTimeZones, "NAME").AsString(), "(UTC+01:00) Belgrade, Bratislava, Budapest, Ljubljana, Prague");
  // Localisation entries: English captions, the module's own texts untouched.
  ASSERT_TRUE(l_Dm.mdLocalization.Locate(QStringLiteral("DEVICE_KEY"), QStringLiteral("gent_Open")));
  EXPECT_EQ(F(l_Dm.mdLocalization, "CAPTION").AsString(), "Opening");
  EXPECT_EQ(F(l_Dm.mdLocalization, "LOCALIZATION").AsString(), "Kapu nyitva");
  EXPECT_EQ(l_Dm.mdLocalization.RecordCount(), 42);
  EXPECT_TRUE(F(l_Dm.mdSettings, "PROGRAM_VERSION").AsString().startsWith("Version: "));
  EXPECT_TRUE(F(l_Dm.mdSettings, "PROGRAM_VERSION").ReadOnly());
}
