/*
 * Checks how device-settings fields are written as the text the module reads, how texts received
 * from it are stored back by field type, and how imported name and value lists are checked, capped
 * and logged without leaking secrets. Every test works on the fixture's settings row through F()
 * and Dm(). Snapshot turns a whole row into comparable text, and ReplyValue takes the value out of
 * a module's query reply. The round-trip test depends on a fixed order: set and post the values,
 * send every key, reset the row, then query each key and store the answer again.
 */
#include <gtest/gtest.h>

#include <functional>

#include "DeviceSettingsFixture.h"
#include "link/AES.h"
#include "link/Base64.h"
#include "model/DateTimeValue.h"
#include "model/records/DeviceSettingsLists.h"
#include "module-sim/ModuleSim.h"

namespace {

// g_Moment carries a time of day, while g_Midnight is given only a date, so it falls at the start
// of the day and is written as "00:00:00".
const double g_Moment = EncodeDateTimeValue(QDate(2025, 6, 14), QTime(8, 30, 15));
const double g_Midnight = EncodeDateTimeValue(QDate(2025, 6, 14));

// Every field's text, in column order.
QStringList Snapshot(TDeviceSettingsFields& _Fields) {
  // ForEach walks the fields in column order, so two snapshots line up entry by entry and a change
  // in any field's AsString shows up as a difference.
  QStringList l_Values;
  _Fields.ForEach([&](const char* _Name, TMemField& _Field) {
    l_Values << QString::fromLatin1(_Name) + QLatin1Char('=') + _Field.AsString();
  });
  return l_Values;
}

// The value of a "KEY=VALUE\r\nOK\r\n" reply; false for anything else.
bool ReplyValue(const QByteArray& _Reply, const QString& _Key, QString* _Value) {
  const QString l_Text = QString::fromUtf8(_Reply);
  const QString l_Head = _Key + QLatin1Char('=');
  const QString l_Tail = QStringLiteral("\r\nOK\r\n");
  // Both the "KEY=" head and the exact OK tail must match. For key "X" and the 9-character reply
  // "X=5\r\nOK\r\n", mid starts after the 2-character head and takes 9 - 2 - 6 = 1 character,
  // giving "5". "X=\r\nOK\r\n" gives an empty value.
  if (!l_Text.startsWith(l_Head) || !l_Text.endsWith(l_Tail)) return false;
  *_Value = l_Text.mid(l_Head.size(), l_Text.size() - l_Head.size() - l_Tail.size());
  return true;
}

}  // namespace

// Each case sets a field through a lambda that gets a copy of the TMemField. The by-name lookup
// then shows that the copy edited the same row. Both GetFieldValue overloads must give the same
// text.
TEST_F(DeviceSettings, FieldValuesAreSentAsTheModuleReadsThem) {
  struct TCase {
    TMemField m_Field;
    std::function<bool(TMemField)> m_Set;
    const char* m_Text;
  };
  // Booleans are written as "0" or "1" and cleared fields as empty text. Date-times use
  // "yyyy.MM.dd. hh:mm:ss", with midnight written in full. Negative integers keep their sign.
  const TCase l_Cases[] = {
      {F().DAYLIGHT, [](TMemField f) { return f.SetAsBoolean(false); }, "0"},
      {F().DAYLIGHT, [](TMemField f) { return f.SetAsBoolean(true); }, "1"},
      {F().OVR_BEGIN, [](TMemField f) { return f.Clear(); }, ""},
      {F().OVR_BEGIN, [](TMemField f) { return f.SetAsDateTime(g_Moment); }, "2025.06.14. 08:30:15"},
      {F().OVR_END, [](TMemField f) { return f.SetAsDateTime(g_Midnight); }, "2025.06.14. 00:00:00"},
      {F().TIME_ZONE_SHIFT, [](TMemField f) { return f.SetAsInteger(-210); }, "-210"},
      {F().TEST_SMS_ENABLED, [](TMemField f) { return f.SetAsInteger(1); }, "1"},
      {F().SERVER2_PORT, [](TMemField f) { return f.Clear(); }, ""},
      {F().DATE_FORMAT, [](TMemField f) { return f.SetAsString("DD/MM/YYYY hh:mm:ss"); }, "DD/MM/YYYY hh:mm:ss"},
  };
  for (const TCase& l_Case : l_Cases) {
    // ASSERT stops at the first setter that fails, so the text checks never read a value that was
    // not set.
    ASSERT_TRUE(l_Case.m_Set(l_Case.m_Field));
    EXPECT_EQ(TdmMain::GetFieldValue(l_Case.m_Field), l_Case.m_Text) << l_Case.m_Text;
    EXPECT_EQ(TdmMain::GetFieldValue(Dm().mdDeviceSettings, l_Case.m_Field.Name()), l_Case.m_Text);
  }
  // An unknown field name gives empty text instead of failing.
  EXPECT_EQ(TdmMain::GetFieldValue(Dm().mdDeviceSettings, "NO_SUCH_FIELD"), "");
}

// OVR_END is given a known moment first, so the unparsable-date case below can show that the old
// value is kept.
TEST_F(DeviceSettings, ReceivedTextsAreStoredByTheFieldsType) {
  ASSERT_TRUE(F().OVR_END.SetAsDateTime(g_Moment));
  struct TCase {
    TMemField m_Field;
    QString m_Text;
    bool m_Ok;
    const char* m_Stored;  // AsString afterwards
  };
  // The cases run in order on shared fields, so each expected text depends on the case before it.
  // CONTROL_Y "4x" is refused and keeps the 45 set just before, then "" clears it. For DAYLIGHT
  // only "1" gives True, while "0", "" and "true" all give False.
  const TCase l_Cases[] = {
      {F().DAYLIGHT, "1", true, "True"},
      {F().DAYLIGHT, "0", true, "False"},
      {F().DAYLIGHT, "1", true, "True"},
      {F().DAYLIGHT, "", true, "False"},
      {F().DAYLIGHT, "true", true, "False"},
      {F().CONTROL_Y, "45", true, "45"},
      {F().CONTROL_Y, "4x", false, "45"},
      {F().CONTROL_Y, "", true, ""},
      {F().TEST_SMS_ENABLED, "70000", false, "0"},  // beyond a small integer
      {F().TIME_ZONE_SHIFT, "-90", true, "-90"},
      {F().OVR_BEGIN, "2025.06.14. 08:30:15", true, "2025.06.14. 08:30:15"},
      {F().OVR_BEGIN, "", true, ""},
      // A moment that does not parse is logged and left as it was; the transfer goes on.
      {F().OVR_END, "14/06/2025 08:30", true, "2025.06.14. 08:30:15"},
      {F().IN2, "NC", true, "NC"},
      {F().REPORT_SUBJECT, "  Kapu  ", true, "  Kapu  "},
  };
  for (const TCase& l_Case : l_Cases) {
    // The result and the stored text are checked apart, because a text can be refused (false) or
    // accepted while changing nothing (the OVR_END case returns true).
    EXPECT_EQ(Dm().SetFieldValue(l_Case.m_Field, l_Case.m_Text), l_Case.m_Ok)
        << l_Case.m_Field.Name().toStdString() << " " << l_Case.m_Text.toStdString();
    EXPECT_EQ(l_Case.m_Field.AsString(), l_Case.m_Stored) << l_Case.m_Field.Name().toStdString();
  }
}

// After a post the table is browsing, so SetFieldValue by name must start the edit itself. After a
// second post, an unknown name still returns true and starts editing, but every field's text stays
// as it was.
TEST_F(DeviceSettings, SetFieldValueEditsABrowsingRowAndSkipsUnknownNames) {
  ASSERT_TRUE(Dm().mdDeviceSettings.Post());
  ASSERT_TRUE(Dm().SetFieldValue(Dm().mdDeviceSettings, "CONTROL_Z", "3"));
  EXPECT_EQ(Dm().mdDeviceSettings.State(), tsEdit);
  EXPECT_EQ(F().CONTROL_Z.AsInteger(), 3);
  ASSERT_TRUE(Dm().mdDeviceSettings.Post());
  const QStringList l_Before = Snapshot(F());
  EXPECT_TRUE(Dm().SetFieldValue(Dm().mdDeviceSettings, "NO_SUCH_FIELD", "3"));
  EXPECT_EQ(Dm().mdDeviceSettings.State(), tsEdit);
  EXPECT_EQ(Snapshot(F()), l_Before);
}

// Each case imports one name and value pair. Phone-like texts with blanks or dashes are refused,
// and so are sensitivities that are negative or not numbers, and 40000 for TEST_SMS_ENABLED. Free
// texts, date fields and unknown names pass.
TEST_F(DeviceSettings, ImportedValuesAreCheckedByTheirTag) {
  struct TCase {
    const char* m_Field;
    const char* m_Value;
    bool m_Accepted;
  };
  const TCase l_Cases[] = {
      {"SMS_FORWARD", "+36301234567", true}, {"SMS_FORWARD", "", true},
      {"SMS_FORWARD", "+36 30", false},      {"SMS_FORWARD", "06-30", false},
      {"IN1_SENSITIVITY", "0", true},        {"IN4_SENSITIVITY", "-1", false},
      {"IN2_SENSITIVITY", "sok", false},     {"CONTROL_A", "7", true},
      {"CONTROL_A", "hét", false},           {"TEST_SMS_ENABLED", "40000", false},
      {"IN1_MESSAGE", "Nyitva <kapu>", true},  // tag 0: no check
      {"OVR_BEGIN", "nem dátum", true},        // other types are skipped
      {"NO_SUCH_FIELD", "x", true},
  };
  for (const TCase& l_Case : l_Cases)
    EXPECT_EQ(Dm().UpdateDeviceSettings({l_Case.m_Field}, {l_Case.m_Value}), l_Case.m_Accepted)
        << l_Case.m_Field << "=" << l_Case.m_Value;
}

// The pairs are applied in order. CONTROL_Y takes 12, the unknown name is passed over, and the
// empty text leaves the date field alone. SMS_FORWARD is refused and processing stops there, so
// CONTROL_Z keeps its earlier 1 and the row is left editing.
TEST_F(DeviceSettings, UpdateStopsAtTheFirstRejectedValueAndLogsIt) {
  TScopedLogger l_Log;
  l_Log.Logger().SetParameters(false, false, true, false, false);
  const double l_Begin = g_Moment;
  ASSERT_TRUE(F().OVR_BEGIN.SetAsDateTime(l_Begin));
  EXPECT_FALSE(Dm().UpdateDeviceSettings({"CONTROL_Y", "NO_SUCH_FIELD", "OVR_BEGIN", "SMS_FORWARD", "CONTROL_Z"},
                                         {"12", "x", "", "+36 30 123", "7"}));
  EXPECT_EQ(F().CONTROL_Y.AsInteger(), 12);
  EXPECT_EQ(F().OVR_BEGIN.AsDateTime(), l_Begin);
  EXPECT_TRUE(F().SMS_FORWARD.IsNull());
  EXPECT_EQ(F().CONTROL_Z.AsInteger(), 1);
  EXPECT_EQ(Dm().mdDeviceSettings.State(), tsEdit);
  const QByteArray l_Text = l_Log.Finish();
  // The log must name the failing call and the exact rejected pair, so it shows which value
  // stopped the import.
  EXPECT_TRUE(l_Text.contains("UpdateDeviceSettings # Failed")) << l_Text.constData();
  EXPECT_TRUE(l_Text.contains("Field=SMS_FORWARD Value=+36 30 123")) << l_Text.constData();
}

// Both a list one pair longer than MaxDeviceSettingsPairs and lists of different lengths are
// refused before any field changes, so the snapshot is unchanged. A list of exactly the maximum
// length is accepted.
TEST_F(DeviceSettings, UpdateRefusesTooManyOrUnpairedValuesUntouched) {
  const QStringList l_Before = Snapshot(F());
  const QStringList l_Many(Dm().MaxDeviceSettingsPairs + 1, QStringLiteral("CONTROL_Y"));
  EXPECT_FALSE(Dm().UpdateDeviceSettings(l_Many, QStringList(l_Many.size(), QStringLiteral("5"))));
  EXPECT_FALSE(Dm().UpdateDeviceSettings({"CONTROL_Y", "CONTROL_Z"}, {"5"}));
  EXPECT_EQ(Snapshot(F()), l_Before);
  const QStringList l_Most(Dm().MaxDeviceSettingsPairs, QStringLiteral("CONTROL_Y"));
  EXPECT_TRUE(Dm().UpdateDeviceSettings(l_Most, QStringList(l_Most.size(), QStringLiteral("5"))));
  EXPECT_EQ(F().CONTROL_Y.AsInteger(), 5);
}

// All five logger parameters are switched on, yet none of the six secret texts may appear. A
// refused coded field is logged with "***" in place of its value.
TEST_F(DeviceSettings, SecretsNeverReachTheLog) {
  TScopedLogger l_Log;
  l_Log.Logger().SetParameters(true, true, true, true, true);
  EXPECT_FALSE(Dm().UpdateDeviceSettings({"SIM_PIN_CODED"}, {"QQsecretQQ"}));
  EXPECT_FALSE(Dm().UpdateDeviceSettings({"SMTP_PASSWORD_ENCRIPTED"}, {"ZZsecretZZ"}));
  EXPECT_FALSE(Dm().SetFieldValue(F().SIM_PIN_CODED, "XXsecretXX"));
  ASSERT_TRUE(Dm().SetFieldValue(F().SMTP_PASSWORD, "PPsecretPP"));
  ASSERT_TRUE(Dm().UpdateDeviceSettings({"APN_PASSWORD", "SIM_PIN"}, {"AAsecretAA", "1357"}));
  const QByteArray l_Text = l_Log.Finish();
  EXPECT_TRUE(l_Text.contains("Field=SIM_PIN_CODED Value=***")) << l_Text.constData();
  for (const char* l_Secret : {"QQsecretQQ", "ZZsecretZZ", "XXsecretXX", "PPsecretPP", "AAsecretAA", "1357"})
    EXPECT_FALSE(l_Text.contains(l_Secret)) << l_Secret;
}

TEST_F(DeviceSettings, EveryBackedUpSettingSurvivesAWayThroughTheModule) {
  TModuleSim l_Module;
  // One value for each backed-up setting, with non-ASCII texts, URLs and dates mixed in. LEVEL is
  // set to the simulator's own level.
  const std::pair<TMemField, QVariant> l_Values[] = {
      {F().REPORT_SUBJECT, "Főkapu"}, {F().CONTROL_MODE, 3}, {F().CONTROL_A, 2}, {F().CONTROL_B, 3},
      {F().CONTROL_W, 4}, {F().CONTROL_X, 5}, {F().CONTROL_Y, 60}, {F().CONTROL_Z, 6}, {F().CONTROL_CONTINUOUS, 1},
      {F().IN1, "NC"}, {F().IN1_SENSITIVITY, 11}, {F().IN1_MESSAGE, "Kapu nyitva"}, {F().IN1_ALARM_MODE, 2},
      {F().IN1_CALL_LENGTH, 12}, {F().IN1_EMAIL, "in1@example.org"}, {F().IN1_PHONE_NUMBER, "+36301111111"},
      {F().IN2, "NC"}, {F().IN2_SENSITIVITY, 21}, {F().IN2_MESSAGE, "Riasztás"}, {F().IN2_ALARM_MODE, 3},
      {F().IN2_CALL_LENGTH, 22}, {F().IN2_EMAIL, "in2@example.org"}, {F().IN2_PHONE_NUMBER, "06302222222"},
      {F().IN3_SENSITIVITY, 31}, {F().IN3_MESSAGE, "Áramszünet"}, {F().IN3_ALARM_MODE, 1},
      {F().IN3_CALL_LENGTH, 32}, {F().IN3_PHONE_NUMBER, "3333"}, {F().IN4, "NC"}, {F().IN4_SENSITIVITY, 0},
      {F().IN4_CALL_LENGTH, 42}, {F().IN4_EMAIL, "in4@example.org"}, {F().SMS_FORWARD, "+36309999999"},
      {F().SMS_LIMIT, 20}, {F().SMS_FORWARD_LIMIT, 15}, {F().DATE_FORMAT, "DD/MM/YYYY hh:mm:ss"},
      {F().FIRST_WEEKDAY, "sun"}, {F().TEST_SMS_PERIOD, 7}, {F().TEST_SMS_TIME, "07:45"},
      {F().TEST_SMS_EMAIL_ADDRESS, "teszt@example.org"}, {F().CALL_BACK_TIME, 8},
      {F().APN_ADDRESS, "internet.example"}, {F().APN_USER, "apn"}, {F().APN_PASSWORD, "apn-titok"},
      {F().SMTP_MODE, 1}, {F().SMTP_USER, "kapu@example.org"}, {F().SMTP_PASSWORD, "hosszú-jelszó-2025!"},
      {F().REPORT_EMAIL_ADDRESSES, "a@example.org;b@example.org"}, {F().REPORT_TYPES, 13},
      {F().REPORT_PERIOD, 1}, {F().REPORT_DAY, "fri"}, {F().REPORT_TIME, "06:30"}, {F().GSM_MODE, "NET"},
      {F().CLOSE_INCOMING_CALL_DELAY, 15}, {F().OWN_PHONE_NUMBER, "+36205555555"},
      {F().INSTALLER_EMAIL, "szerelo@example.org"}, {F().CAM1, "rtsp://cam1.example.org/élő"},
      {F().CAM1_TYPE, "P"}, {F().CAM2, "http://10.0.0.9/kep.jpg"}, {F().SERVER1, "relay.example.org"},
      {F().SERVER1_PORT, 2017}, {F().SERVER2, "10.1.2.3"}, {F().SERVER2_PORT, 2018}, {F().OVR_TYPE, "B"},
      {F().OVR_BEGIN, QDateTime(QDate(2025, 6, 14), QTime(8, 30, 15))},
      {F().OVR_END, QDateTime(QDate(2025, 8, 31), QTime(23, 59, 0))}, {F().TIME_ZONE, 37},
      {F().TIME_ZONE_SHIFT, 0}, {F().DAYLIGHT, true}, {F().DAYLIGHT_BEGIN, "3;5;1;60;60"},
      {F().DAYLIGHT_END, "10;5;1;120;-60"}, {F().SIM_PIN, "2468"}, {F().PUSH_LANGUAGE, "DE"},
      {F().LEVEL, l_Module.Level()},
  };
  // l_Values is const, so each field is copied before SetAsVariant writes through it. ASSERT names
  // the first field that refuses its value.
  for (const auto& [l_Field, l_Value] : l_Values)
    ASSERT_TRUE(TMemField(l_Field).SetAsVariant(l_Value)) << l_Field.Name().toStdString();
  ASSERT_TRUE(Dm().mdDeviceSettings.Post());
  // The snapshot taken after the post is the reference that the read-back must match exactly.
  const QStringList l_Sent = Snapshot(F());

  // Each entry pairs a module key with a pointer to a member of the fields struct. F().*m_Field
  // picks that field, and its text is sent as "PROP => KEY=VALUE\r\n", which the module must
  // answer with a bare OK.
  for (const TDeviceSettingsKey& l_Entry : g_AllSettings) {
    const QString l_Request = QStringLiteral("PROP => %1=%2\r\n")
                                  .arg(QString::fromLatin1(l_Entry.m_Key), TdmMain::GetFieldValue(F().*l_Entry.m_Field));
    ASSERT_EQ(l_Module.Execute(l_Request), QByteArray("\r\nOK\r\n")) << l_Request.toStdString();
  }
  // The module holds the secrets and addresses coded only.
  EXPECT_EQ(l_Module.Setting("MAIL:SMTP.UPW"), EncryptString("hosszú-jelszó-2025!"));
  EXPECT_EQ(l_Module.Setting("GPRS:APN1.PIN"), EncryptString("2468"));
  EXPECT_EQ(l_Module.Setting("GATE:CAM1.URL"), Base64EncodeAnsi("rtsp://cam1.example.org/élő"));

  // InitDeviceSettings resets the row, and ASSERT_NE proves the read-back below cannot pass just
  // because nothing changed.
  Dm().InitDeviceSettings();
  ASSERT_NE(Snapshot(F()), l_Sent);
  for (const TDeviceSettingsKey& l_Entry : g_AllSettings) {
    const QString l_Key = QString::fromLatin1(l_Entry.m_Key);
    QString l_Value;
    // Each key is queried with "PROP => KEY?\r\n", and the value in the reply is stored by the
    // field's type.
    ASSERT_TRUE(ReplyValue(l_Module.Execute(QStringLiteral("PROP => %1?\r\n").arg(l_Key)), l_Key, &l_Value))
        << l_Key.toStdString();
    ASSERT_TRUE(Dm().SetFieldValue(F().*l_Entry.m_Field, l_Value)) << l_Key.toStdString();
  }
  ASSERT_TRUE(Dm().mdDeviceSettings.Post());
  // The whole row must equal what was sent, so settings the module holds coded also come back as
  // their original text.
  EXPECT_EQ(Snapshot(F()), l_Sent);
}
