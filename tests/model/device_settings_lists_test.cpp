/*
 * Checks the tables that tie device-setting fields to module keys: the list each transfer mode
 * uses, its order and length, and the key of each field. Names turns a list into field names
 * through DeclaredFieldName. The g_ strings are space-separated groups of names, joined in
 * different orders to give the order each list must have.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

#include "model/records/DeviceSettingsLists.h"
#include "module-sim/SimSettings.h"

namespace {

QStringList Names(TDeviceSettingsList _List) {
  QStringList l_Names;
  for (const TDeviceSettingsKey& l_Entry : _List) l_Names << DeclaredFieldName(l_Entry.m_Field);
  return l_Names;
}

QStringList Split(const char* _Names) { return QString::fromLatin1(_Names).split(QLatin1Char(' ')); }

// Each group's own order is the order its fields must keep inside every list that contains it.
const char* const g_Controls =
    "CONTROL_MODE CONTROL_A CONTROL_B CONTROL_W CONTROL_X CONTROL_Y CONTROL_Z CONTROL_CONTINUOUS "
    "IN1 IN1_SENSITIVITY IN1_MESSAGE IN1_ALARM_MODE IN1_CALL_LENGTH IN1_EMAIL IN1_PHONE_NUMBER "
    "IN2 IN2_SENSITIVITY IN2_MESSAGE IN2_ALARM_MODE IN2_CALL_LENGTH IN2_EMAIL IN2_PHONE_NUMBER "
    "IN3 IN3_SENSITIVITY IN3_MESSAGE IN3_ALARM_MODE IN3_CALL_LENGTH IN3_EMAIL IN3_PHONE_NUMBER "
    "IN4 IN4_SENSITIVITY IN4_MESSAGE IN4_ALARM_MODE IN4_CALL_LENGTH IN4_EMAIL IN4_PHONE_NUMBER";
const char* const g_Messaging =
    "SMS_FORWARD SMS_LIMIT SMS_FORWARD_LIMIT DATE_FORMAT FIRST_WEEKDAY TEST_SMS_ENABLED TEST_SMS_PERIOD "
    "TEST_SMS_TIME TEST_SMS_PHONE_NUMBER TEST_SMS_EMAIL_ADDRESS CALL_BACK_TIME CLOSE_INCOMING_CALL_DELAY "
    "APN_ADDRESS APN_USER APN_PASSWORD SMTP_MODE SMTP_USER SMTP_PASSWORD_ENCRIPTED REPORT_EMAIL_ADDRESSES";
const char* const g_Reports =
    "REPORT_TYPES REPORT_PERIOD REPORT_DAY REPORT_TIME GSM_MODE OWN_PHONE_NUMBER INSTALLER_EMAIL CAM1_CODED "
    "CAM1_TYPE CAM2_CODED CAM2_TYPE SERVER1 SERVER1_PORT SERVER2 SERVER2_PORT";
const char* const g_Zone = "TIME_ZONE TIME_ZONE_SHIFT DAYLIGHT DAYLIGHT_BEGIN DAYLIGHT_END SIM_PIN_CODED PUSH_LANGUAGE";
const char* const g_Rule = "OVR_TYPE OVR_BEGIN OVR_END";

}  // namespace

TEST(DeviceSettingsLists, EachKindMovesItsFieldsInTheModulesOrder) {
  // 1 + 36 + 19 + 15 + 7 + 3 = 81 names.
  const QStringList l_DeviceParams = Split("REPORT_SUBJECT") + Split(g_Controls) + Split(g_Messaging) +
                                     Split(g_Reports) + Split(g_Zone) + Split(g_Rule);
  // 36 + 19 + 1 + 15 + 3 + 3 + 7 + 1 = 85 names, since CONTROL_MODE, DATE_FORMAT and FIRST_WEEKDAY
  // appear both in their groups and in the extra group.
  const QStringList l_All = Split(g_Controls) + Split(g_Messaging) + Split("REPORT_SUBJECT") + Split(g_Reports) +
                            Split(g_Rule) + Split("CONTROL_MODE DATE_FORMAT FIRST_WEEKDAY") + Split(g_Zone) +
                            Split("LEVEL");
  struct TCase {
    TDeviceParametersTransferMode m_Mode;
    TDeviceSettingsList m_List;
    QStringList m_Names;
    qsizetype m_Count;
  };
  const TCase l_Cases[] = {
      {tmDeviceParams, g_DeviceSettings, l_DeviceParams, 81},
      {tmUserAdmin, g_UserManagerSettings, Split(g_Rule), 3},
      {tmHasGlobalShema, g_RequiredSettings,
       Split("CONTROL_MODE DATE_FORMAT FIRST_WEEKDAY PUSH_LANGUAGES LEVEL") + Split(g_Rule), 8},
      {tmAll, g_AllSettings, l_All, 85},
  };
  for (const TCase& l_Case : l_Cases) {
    // The expected count is checked first, so a slip in a group string shows up as a wrong count
    // and not only as a list difference.
    EXPECT_EQ(l_Case.m_Names.size(), l_Case.m_Count) << l_Case.m_Mode;
    EXPECT_EQ(Names(l_Case.m_List), l_Case.m_Names) << l_Case.m_Mode;
    const TDeviceSettingsList l_Looked = DeviceSettingsList(l_Case.m_Mode);
    // Equal data() pointers show that the lookup returns the same storage as the named list, not a
    // copy of it.
    EXPECT_EQ(l_Looked.data(), l_Case.m_List.data()) << l_Case.m_Mode;
    EXPECT_EQ(l_Looked.size(), l_Case.m_List.size()) << l_Case.m_Mode;
  }
  // The page list holds each field once; the backup list repeats exactly three.
  EXPECT_EQ(QSet<QString>(l_DeviceParams.begin(), l_DeviceParams.end()).size(), l_DeviceParams.size());
  // The three repeated names leave 82 distinct names out of 85.
  EXPECT_EQ(QSet<QString>(l_All.begin(), l_All.end()).size(), l_All.size() - 3);
}

TEST(DeviceSettingsLists, EveryKeyIsTheFieldsKeyAndOneTheModuleKnows) {
  QSet<QString> l_Fields;
  QSet<QString> l_Keys;
  for (const TDeviceSettingsKey& l_Entry : g_DeviceSettingsKeys) {
    const QString l_Key = QString::fromLatin1(l_Entry.m_Key);
    l_Fields << DeclaredFieldName(l_Entry.m_Field);
    l_Keys << l_Key;
    // The module's capacity is answered apart from its settings.
    EXPECT_TRUE(TSimSettings::Find(l_Key) || l_Key == "VNP:UMAX") << l_Key.toStdString();
  }
  // Equal set sizes show that no field and no key appears twice in the key table.
  EXPECT_EQ(l_Fields.size(), static_cast<qsizetype>(g_DeviceSettingsKeys.size()));
  EXPECT_EQ(l_Keys.size(), static_cast<qsizetype>(g_DeviceSettingsKeys.size()));
  // In every list, each entry's key must equal what DeviceSettingsKey gives for its field, so the
  // lists and the lookup cannot drift apart.
  for (TDeviceSettingsList l_List : {TDeviceSettingsList(g_DeviceSettings), TDeviceSettingsList(g_UserManagerSettings),
                                     TDeviceSettingsList(g_RequiredSettings), TDeviceSettingsList(g_AllSettings)})
    for (const TDeviceSettingsKey& l_Entry : l_List)
      EXPECT_EQ(QString::fromLatin1(l_Entry.m_Key), DeviceSettingsKey(l_Entry.m_Field))
          << DeclaredFieldName(l_Entry.m_Field).toStdString();
  // Fields kept only in the program have no key.
  for (TDeviceSettingsField l_Local : {&TDeviceSettingsFields::SMTP_PASSWORD, &TDeviceSettingsFields::SIM_PIN,
                                       &TDeviceSettingsFields::CAM1, &TDeviceSettingsFields::CAM2,
                                       &TDeviceSettingsFields::HAS_OVR, &TDeviceSettingsFields::VN20PERIOD_BEGIN})
    EXPECT_TRUE(DeviceSettingsKey(l_Local).isEmpty()) << DeclaredFieldName(l_Local).toStdString();
}

TEST(DeviceSettingsLists, KnownKeysOfTheModule) {
  // A few keys whose spelling differs from their field's name.
  const std::pair<TDeviceSettingsField, const char*> l_Cases[] = {
      {&TDeviceSettingsFields::CONTROL_W, "GATE:CMOD.IT"},
      {&TDeviceSettingsFields::IN3_PHONE_NUMBER, "GATE:ENR3.PN"},
      {&TDeviceSettingsFields::SMTP_PASSWORD_ENCRIPTED, "MAIL:SMTP.UPW"},
      {&TDeviceSettingsFields::DAYLIGHT_END, "SYS:DATE.DLWIN"},
      {&TDeviceSettingsFields::LEVEL, "VNP:UMAX"},
  };
  // Each field's key is checked by its exact spelling.
  for (const auto& [l_Field, l_Key] : l_Cases) EXPECT_EQ(DeviceSettingsKey(l_Field), l_Key);
}
