/*
 * Checks the rules that run when a device-setting field changes: dependent fields are cleared or
 * filled, coded twins are kept in step with their plain fields, a time zone fills the shift and
 * daylight fields, and the date format sets the event log's display. The DeviceSettings fixture
 * gives F(), the fields of the settings row, together with Dm(), AddZone, ZoneFields and m_Home.
 * Each test sets fields one at a time and reads the dependent ones back. TManualClock fixes TClock
 * for rules that use the current moment, and the separate ModuleDateFormat test covers the format
 * conversion.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "DeviceSettingsFixture.h"
#include "base/Clock.h"
#include "link/AES.h"
#include "link/Base64.h"
#include "model/DateTimeValue.h"
#include "model/ModuleDateFormat.h"

namespace {

// Central European time: bias -60, daylight bias -60, daylight time from the last Sunday
// of March 2:00 to the last Sunday of October 3:00.
constexpr TZone g_Europe{500, -60, -60, 3, 5, 0, 2, 0, 10, 5, 0, 3, 0};
// China: bias -480, no daylight saving.
constexpr TZone g_China{501, -480, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Restores the automatic clock whatever a test does.
struct TManualClock {
  explicit TManualClock(const QDateTime& _Start) { TClock::SetManual(_Start); }
  ~TManualClock() { TClock::SetAutomatic(); }
};

}  // namespace

TEST_F(DeviceSettings, ControlModesOneTwoAndFiveStopContinuousOpening) {
  for (int l_Mode = 1; l_Mode <= 5; ++l_Mode) {
    // Continuous opening is turned on before every mode, so each case shows whether setting the
    // mode alone turns it off.
    ASSERT_TRUE(F().CONTROL_CONTINUOUS.SetAsInteger(1));
    ASSERT_TRUE(F().CONTROL_MODE.SetAsInteger(l_Mode));
    const bool l_Stops = l_Mode == 1 || l_Mode == 2 || l_Mode == 5;
    EXPECT_EQ(F().CONTROL_CONTINUOUS.AsInteger(), l_Stops ? 0 : 1) << "mode " << l_Mode;
  }
}

TEST_F(DeviceSettings, OnlyTheNetModeKeepsTheIncomingCallDelay) {
  for (const char* l_Mode : {"NET", "GSM", "", "net"}) {
    ASSERT_TRUE(F().CLOSE_INCOMING_CALL_DELAY.SetAsInteger(25));
    ASSERT_TRUE(F().GSM_MODE.SetAsString(QString::fromLatin1(l_Mode)));
    // Only exactly "NET" keeps the delay; "net" in lower case clears it like any other mode.
    EXPECT_EQ(F().CLOSE_INCOMING_CALL_DELAY.AsInteger(), QString(l_Mode) == "NET" ? 25 : 0) << l_Mode;
  }
}

TEST_F(DeviceSettings, AGlobalRuleFillsOnlyUnsetMomentsAndNoRuleClearsBoth) {
  const QDateTime l_Now(QDate(2025, 6, 14), QTime(8, 30, 15));
  TManualClock l_Clock(l_Now);
  const double l_Earlier = EncodeDateTimeValue(QDate(2025, 1, 2), QTime(7, 0));

  ASSERT_TRUE(F().OVR_BEGIN.SetAsDateTime(l_Earlier));
  ASSERT_TRUE(F().OVR_TYPE.SetAsString("A"));
  // An already set begin moment is kept, and the null end is filled with the manual clock's now,
  // seconds included.
  EXPECT_EQ(F().OVR_BEGIN.AsDateTime(), l_Earlier);
  EXPECT_EQ(F().OVR_END.AsQDateTime(), l_Now);

  ASSERT_TRUE(F().OVR_TYPE.SetAsString(""));
  // Clearing the rule type nulls both moments, which is why the later "D" finds both unset and
  // fills both.
  EXPECT_TRUE(F().OVR_BEGIN.IsNull());
  EXPECT_TRUE(F().OVR_END.IsNull());

  ASSERT_TRUE(F().OVR_TYPE.SetAsString("D"));
  EXPECT_EQ(F().OVR_BEGIN.AsQDateTime(), l_Now);
  EXPECT_EQ(F().OVR_END.AsQDateTime(), l_Now);
}

TEST_F(DeviceSettings, TheTestMessageIsOnWhileItHasAnAddressOrANumber) {
  struct TCase {
    const char* m_Email;
    const char* m_Phone;
    int m_Enabled;
  };
  const TCase l_Cases[] = {
      {"szerelo@example.org", "", 1}, {"", "+36301234567", 1}, {"a@example.org", "06301234567", 1}, {"", "", 0}};
  for (const TCase& l_Case : l_Cases) {
    // Each field's own rule: set one, then the other, as an editor would.
    ASSERT_TRUE(F().TEST_SMS_ENABLED.SetAsInteger(1 - l_Case.m_Enabled));
    ASSERT_TRUE(F().TEST_SMS_EMAIL_ADDRESS.SetAsString(l_Case.m_Email));
    ASSERT_TRUE(F().TEST_SMS_PHONE_NUMBER.SetAsString(l_Case.m_Phone));
    EXPECT_EQ(F().TEST_SMS_ENABLED.AsInteger(), l_Case.m_Enabled) << l_Case.m_Email << " / " << l_Case.m_Phone;
  }
  // Clearing the address keeps the test on while the number stays.
  ASSERT_TRUE(F().TEST_SMS_PHONE_NUMBER.SetAsString("06301234567"));
  ASSERT_TRUE(F().TEST_SMS_EMAIL_ADDRESS.SetAsString("a@example.org"));
  ASSERT_TRUE(F().TEST_SMS_EMAIL_ADDRESS.SetAsString(""));
  // Emptying the address keeps the flag at 1 because the number is still set.
  EXPECT_EQ(F().TEST_SMS_ENABLED.AsInteger(), 1);
}

TEST(ModuleDateFormat, GivesThePatternThatWritesTimesAsTheModuleDoes) {
  const QDateTime l_Moment(QDate(2024, 3, 7), QTime(9, 5, 4));
  struct TCase {
    const char* m_Format;
    const char* m_Text;
  };
  // The module's letters are read without regard to case, and whether M means month or minute
  // follows its place: "mm" before the hours gives 03, "MM" after "HH" gives 05. Other letters and
  // quotes are copied as they are.
  const TCase l_Cases[] = {
      {"YYYY.MM.DD. hh:mm:ss", "2024.03.07. 09:05:04"},
      {"DD/MM/YYYY hh:mm:ss", "07/03/2024 09:05:04"},
      {"yyyy-mm-dd HH:MM:SS", "2024-03-07 09:05:04"},  // letter case does not matter
      {"D.M.YY h:m", "7.3.24 9:5"},
      {"DD T hh'mm", "07 T 09'05"},  // other letters and quotes stay as they are
      {"hh o'clock", "09 o'clock"},
      {"", ""},
  };
  for (const TCase& l_Case : l_Cases)
    EXPECT_EQ(l_Moment.toString(DateTimePatternFromModuleFormat(l_Case.m_Format)), l_Case.m_Text) << l_Case.m_Format;
}

TEST_F(DeviceSettings, TheDateFormatBecomesTheEventLogsDisplayPattern) {
  ASSERT_TRUE(F().DATE_FORMAT.SetAsString("DD/MM/YYYY hh:mm:ss"));
  ASSERT_TRUE(Dm().mdEventLog.Append());
  ASSERT_TRUE(Dm().EventLog.TIME.SetAsQDateTime(QDateTime(QDate(2024, 12, 31), QTime(23, 58, 1))));
  ASSERT_TRUE(Dm().mdEventLog.Post());
  // Changing DATE_FORMAT alone is enough for TIME to display in the new pattern.
  EXPECT_EQ(Dm().EventLog.TIME.DisplayText(), "31/12/2024 23:58:01");
}

TEST_F(DeviceSettings, ThePlainTwinsAreSentCoded) {
  const QString l_Url = QStringLiteral("rtsp://kamera.example.org:554/élő");
  ASSERT_TRUE(F().SMTP_PASSWORD.SetAsString("Jelszó-2025"));
  ASSERT_TRUE(F().SIM_PIN.SetAsString("4321"));
  ASSERT_TRUE(F().CAM1.SetAsString(l_Url));
  ASSERT_TRUE(F().CAM2.SetAsString(""));
  EXPECT_EQ(F().SMTP_PASSWORD_ENCRIPTED.AsString(), EncryptString("Jelszó-2025"));
  EXPECT_EQ(F().SIM_PIN_CODED.AsString(), EncryptString("4321"));
  // Passwords and the PIN are coded with EncryptString, and camera URLs with Base64EncodeAnsi.
  EXPECT_EQ(F().CAM1_CODED.AsString(), Base64EncodeAnsi(l_Url));
  // An empty plain value leaves the coded twin null, not an encoding of the empty text.
  EXPECT_TRUE(F().CAM2_CODED.IsNull());
  // The longest password the field takes needs two cipher blocks.
  const QString l_Longest(F().SMTP_PASSWORD.Size(), QLatin1Char('p'));
  ASSERT_TRUE(F().SMTP_PASSWORD.SetAsString(l_Longest));
  // Only the first Size() characters are compared, since the decrypted text is not required to end
  // where the password does.
  EXPECT_EQ(DecryptString(F().SMTP_PASSWORD_ENCRIPTED.AsString()).left(l_Longest.size()), l_Longest);
  ASSERT_TRUE(F().SMTP_PASSWORD.SetAsString(""));
  EXPECT_TRUE(F().SMTP_PASSWORD_ENCRIPTED.IsNull());
}

TEST_F(DeviceSettings, ACodedTwinFromTheModuleIsDecodedAndNotCodedBack) {
  // The module may write its hex digits in lower case; coding back would turn them upper.
  const QString l_Coded = EncryptString("titok").toLower();
  const QString l_PinCoded = EncryptString("0000").toLower();
  ASSERT_TRUE(Dm().SetFieldValue(F().SMTP_PASSWORD_ENCRIPTED, l_Coded));
  ASSERT_TRUE(Dm().SetFieldValue(F().SIM_PIN_CODED, l_PinCoded));
  ASSERT_TRUE(Dm().SetFieldValue(F().CAM2_CODED, Base64EncodeAnsi("http://10.0.0.7/snap.jpg")));
  EXPECT_EQ(F().SMTP_PASSWORD.AsString(), "titok");
  // The module's lower-case text stays as given, so the plain field being set does not code it
  // back and rewrite it in upper case.
  EXPECT_EQ(F().SMTP_PASSWORD_ENCRIPTED.AsString(), l_Coded);
  EXPECT_EQ(F().SIM_PIN.AsString(), "0000");
  EXPECT_EQ(F().SIM_PIN_CODED.AsString(), l_PinCoded);
  EXPECT_EQ(F().CAM2.AsString(), "http://10.0.0.7/snap.jpg");
}

TEST_F(DeviceSettings, AFailedConversionIsReportedAndBlocksNoLaterOne) {
  ASSERT_TRUE(F().SIM_PIN.SetAsString("1234"));
  struct TCase {
    TMemField m_Field;
    QString m_Value;
    TMemField m_Twin;
  };
  const TCase l_Cases[] = {
      {F().SIM_PIN_CODED, "not hex", F().SIM_PIN},
      {F().CAM1_CODED, "#no base64#", F().CAM1},
      // Coded, a URL this long would not fit the coded field.
      {F().CAM1, QString(1600, QLatin1Char('u')), F().CAM1_CODED},
      // A module text that decrypts to more than the PIN field holds.
      {F().SIM_PIN_CODED, EncryptString("123456"), F().SIM_PIN},
  };
  for (const TCase& l_Case : l_Cases) {
    const QString l_TwinBefore = l_Case.m_Twin.AsString();
    // Each bad value is refused and its twin keeps its old value: text that cannot be decoded, a
    // URL too long once coded, and a PIN that decrypts to six characters.
    EXPECT_FALSE(Dm().SetFieldValue(l_Case.m_Field, l_Case.m_Value)) << l_Case.m_Field.Name().toStdString();
    EXPECT_EQ(l_Case.m_Twin.AsString(), l_TwinBefore) << l_Case.m_Field.Name().toStdString();
    // The guard is down again: the next conversion runs.
    ASSERT_TRUE(Dm().SetFieldValue(F().SIM_PIN_CODED, EncryptString("9876")));
    EXPECT_EQ(F().SIM_PIN.AsString(), "9876");
    // Puts the PIN back to "1234" so that every case starts from the same twins.
    ASSERT_TRUE(Dm().SetFieldValue(F().SIM_PIN, "1234"));
  }
}

TEST_F(DeviceSettings, ATimeZoneSetsShiftAndDaylightRules) {
  AddZone(g_Europe);
  AddZone(g_China);
  ASSERT_TRUE(F().TIME_ZONE.SetAsInteger(g_Europe.m_Id));
  // The bias of -60 gives shift 60. The daylight start of month 3, week 5, weekday 0, 2:00 becomes
  // "3;5;1;120;60": 120 minutes, weekday written as 1, and 60 from the daylight bias.
  EXPECT_EQ(ZoneFields(), QStringList({"60", "True", "3;5;1;120;60", "10;5;1;180;-60"}));
  ASSERT_TRUE(F().TIME_ZONE.SetAsInteger(g_China.m_Id));
  // China's bias of -480 gives 480, and its zero rules give "False" and "0;0;1;0;0".
  EXPECT_EQ(ZoneFields(), QStringList({"480", "False", "0;0;1;0;0", "0;0;1;0;0"}));
  // A zone the table does not know changes nothing.
  ASSERT_TRUE(F().TIME_ZONE.SetAsInteger(g_Europe.m_Id));
  const QStringList l_Before = ZoneFields();
  // Zone 502 was never added, so nothing changes.
  ASSERT_TRUE(F().TIME_ZONE.SetAsInteger(502));
  EXPECT_EQ(ZoneFields(), l_Before);
}

TEST_F(DeviceSettings, TheTimeZoneRuleLogsBothRules) {
  AddZone(g_Europe);
  TScopedLogger l_Log;
  l_Log.Logger().SetParameters(false, false, false, true, false);
  ASSERT_TRUE(F().TIME_ZONE.SetAsInteger(g_Europe.m_Id));
  const QByteArray l_Text = l_Log.Finish();
  EXPECT_TRUE(l_Text.contains("TIME_ZONEChange")) << l_Text.constData();
  // The log shows both daylight rules together on one line.
  EXPECT_TRUE(l_Text.contains("DAYLIGHT_BEGIN=3;5;1;120;60 DAYLIGHT_END=10;5;1;180;-60")) << l_Text.constData();
}

TEST_F(DeviceSettings, DefaultsEndAsTheRulesLeaveThem) {
  const QString l_Data = m_Home.File("Resources/Data/TimeZones.dat");
  QDir().mkpath(QFileInfo(l_Data).absolutePath());
  // TimeZones.dat is copied from the resources into m_Home, so that InitTimeZones reads the
  // shipped zones.
  ASSERT_TRUE(QFile::copy(QStringLiteral(VARNOK_RESOURCES_DIR "/Resources/Data/TimeZones.dat"), l_Data));
  Dm().InitTimeZones();
  Dm().InitDeviceSettings();

  EXPECT_EQ(Dm().mdDeviceSettings.RecordCount(), 1);
  EXPECT_EQ(Dm().mdDeviceSettings.State(), tsBrowse);
  EXPECT_EQ(F().CLOSE_INCOMING_CALL_DELAY.AsInteger(), 0);
  for (TMemField l_Coded : {F().SMTP_PASSWORD_ENCRIPTED, F().CAM1_CODED, F().CAM2_CODED})
    EXPECT_TRUE(l_Coded.IsNull()) << l_Coded.Name().toStdString();
  EXPECT_EQ(F().TIME_ZONE.AsInteger(), 20);
  // Default zone 20 gives the same fields as the Central European rule traced above.
  EXPECT_EQ(ZoneFields(), QStringList({"60", "True", "3;5;1;120;60", "10;5;1;180;-60"}));
  EXPECT_FALSE(F().HAS_OVR.AsBoolean());
  QStringList l_Languages;
  for (Dm().mdPushLanguages.First(); !Dm().mdPushLanguages.Eof(); Dm().mdPushLanguages.Next())
    l_Languages << Dm().PushLanguages.SIGN.AsString();
  EXPECT_EQ(l_Languages, QStringList({"HU", "EN"}));
}

TEST_F(DeviceSettings, HasOvrFollowsTheRuleType) {
  for (const char* l_Type : {"B", "", "C"}) {
    ASSERT_TRUE(F().OVR_TYPE.SetAsString(l_Type));
    // HAS_OVR is on for any non-empty rule type and off for the empty one.
    EXPECT_EQ(F().HAS_OVR.AsBoolean(), QString(l_Type) != "") << l_Type;
  }
}

TEST_F(DeviceSettings, ScrollingMovesTheReportLookupsOnlyWhenAllowed) {
  Dm().LocalizeLookups();
  ASSERT_TRUE(F().CONTROL_MODE.SetAsInteger(4));
  ASSERT_TRUE(F().FIRST_WEEKDAY.SetAsString("sun"));
  ASSERT_TRUE(F().OVR_TYPE.SetAsString("C"));
  ASSERT_TRUE(F().SMTP_MODE.SetAsInteger(1));
  ASSERT_TRUE(F().REPORT_DAY.SetAsString("thu"));
  ASSERT_TRUE(F().REPORT_PERIOD.SetAsInteger(1));
  ASSERT_TRUE(F().GSM_MODE.SetAsString("NET"));
  ASSERT_TRUE(Dm().mdDeviceSettings.Post());
  const auto l_Cursors = [&] {
    return QStringList{Dm().ControlModes.ID.AsString(), Dm().StartDay.ID.AsString(),
                       Dm().GlobalOVRTypes.CODE.AsString(), Dm().SmtpModes.ID.AsString(),
                       Dm().WeekDays.ID.AsString(), Dm().ReportPeriod.ID.AsString(), Dm().GsmMode.ID.AsString()};
  };
  const QStringList l_Settings{"4", "sun", "C", "1", "thu", "1", "NET"};
  Dm().mdDeviceSettings.First();
  // With scrolling not allowed, moving to the settings row leaves the lookup cursors away from the
  // row's values.
  EXPECT_NE(l_Cursors(), l_Settings);
  Dm().SetDeviceSettingsCanScroll(true);
  Dm().mdDeviceSettings.First();
  // Once scrolling is allowed, the same move puts every lookup on the entry matching the row's
  // value.
  EXPECT_EQ(l_Cursors(), l_Settings);
}
