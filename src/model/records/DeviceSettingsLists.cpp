/*
 * Pairs each installer setting field with its module key in one table, then builds the ordered
 * lists that each transfer mode moves. K looks a field up in that table during compilation. Every
 * list entry therefore carries the table's key, and naming a field the table lacks stops the
 * build. The macros name runs of fields in the order the lists send them. DeviceSettingsList picks
 * a list by mode, and DeviceSettingsKey repeats the lookup at run time.
 */
#include "model/records/DeviceSettingsLists.h"

namespace {
using F = TDeviceSettingsFields;
}  // namespace

// Table order is not transfer order; the lists below set the order. The size must match the
// entries: an extra entry does not compile, while a missing one would be value-initialised with a
// null field and key.
constexpr std::array<TDeviceSettingsKey, 83> g_DeviceSettingsKeys = {{
    {&F::CONTROL_MODE, "GATE:CMOD.MOD"},
    {&F::CONTROL_A, "GATE:CMOD.A"},
    {&F::CONTROL_B, "GATE:CMOD.B"},
    {&F::CONTROL_X, "GATE:CMOD.X"},
    {&F::CONTROL_W, "GATE:CMOD.IT"},
    {&F::CONTROL_Y, "GATE:CMOD.Y"},
    {&F::CONTROL_Z, "GATE:CMOD.Z"},
    {&F::CONTROL_CONTINUOUS, "GATE:CMOD.S"},
    {&F::SMS_FORWARD, "CALL:FWNR1.PN"},
    {&F::IN1, "GATE:IN1.POL"},
    {&F::IN1_SENSITIVITY, "GATE:IN1.SEN"},
    {&F::IN1_PHONE_NUMBER, "GATE:ENR1.PN"},
    {&F::IN1_ALARM_MODE, "GATE:INE1.AMOD"},
    {&F::IN1_CALL_LENGTH, "GATE:INE1.CTIM"},
    {&F::IN1_EMAIL, "GATE:INE1.MA"},
    {&F::IN1_MESSAGE, "GATE:IN1.SMS"},
    {&F::IN2, "GATE:IN2.POL"},
    {&F::IN2_SENSITIVITY, "GATE:IN2.SEN"},
    {&F::IN2_PHONE_NUMBER, "GATE:ENR2.PN"},
    {&F::IN2_CALL_LENGTH, "GATE:INE2.CTIM"},
    {&F::IN2_ALARM_MODE, "GATE:INE2.AMOD"},
    {&F::IN2_EMAIL, "GATE:INE2.MA"},
    {&F::IN2_MESSAGE, "GATE:IN2.SMS"},
    {&F::IN3, "GATE:IN3.POL"},
    {&F::IN3_SENSITIVITY, "GATE:IN3.SEN"},
    {&F::IN3_PHONE_NUMBER, "GATE:ENR3.PN"},
    {&F::IN3_ALARM_MODE, "GATE:INE3.AMOD"},
    {&F::IN3_CALL_LENGTH, "GATE:INE3.CTIM"},
    {&F::IN3_EMAIL, "GATE:INE3.MA"},
    {&F::IN3_MESSAGE, "GATE:IN3.SMS"},
    {&F::IN4, "GATE:IN4.POL"},
    {&F::IN4_SENSITIVITY, "GATE:IN4.SEN"},
    {&F::IN4_PHONE_NUMBER, "GATE:ENR4.PN"},
    {&F::IN4_ALARM_MODE, "GATE:INE4.AMOD"},
    {&F::IN4_CALL_LENGTH, "GATE:INE4.CTIM"},
    {&F::IN4_EMAIL, "GATE:INE4.MA"},
    {&F::IN4_MESSAGE, "GATE:IN4.SMS"},
    {&F::SMS_FORWARD_LIMIT, "GSM:CONF.SLMF"},
    {&F::SMS_LIMIT, "GSM:CONF.SLM"},
    {&F::DATE_FORMAT, "SYS:DATE.FMT"},
    {&F::FIRST_WEEKDAY, "GATE:DATE.SD"},
    {&F::TEST_SMS_ENABLED, "GATE:TSMS.EN"},
    {&F::TEST_SMS_PERIOD, "GATE:TSMS.FR"},
    {&F::TEST_SMS_TIME, "GATE:TSMS.ST"},
    {&F::TEST_SMS_EMAIL_ADDRESS, "GATE:TSMS.MA"},
    {&F::TEST_SMS_PHONE_NUMBER, "GATE:TSMS.PH"},
    {&F::CALL_BACK_TIME, "GATE:CTM.OC"},
    {&F::CLOSE_INCOMING_CALL_DELAY, "GATE:CTM.IC"},
    {&F::OVR_TYPE, "GATE:GPRM.TYPE"},
    {&F::OVR_BEGIN, "GATE:GPRM.ON"},
    {&F::OVR_END, "GATE:GPRM.OFF"},
    {&F::APN_ADDRESS, "GPRS:APN1.APN"},
    {&F::APN_USER, "GPRS:APN1.UN"},
    {&F::APN_PASSWORD, "GPRS:APN1.PW"},
    {&F::REPORT_EMAIL_ADDRESSES, "GATE:EREP.MA"},
    {&F::REPORT_SUBJECT, "GATE:EREP.SU"},
    {&F::REPORT_TYPES, "GATE:EREP.TYPE"},
    {&F::REPORT_PERIOD, "GATE:EREP.FR"},
    {&F::REPORT_DAY, "GATE:EREP.WDAY"},
    {&F::REPORT_TIME, "GATE:EREP.ST"},
    {&F::SMTP_USER, "MAIL:SMTP.UAC"},
    {&F::SMTP_MODE, "MAIL:SMTP.SEL"},
    {&F::SMTP_PASSWORD_ENCRIPTED, "MAIL:SMTP.UPW"},
    {&F::GSM_MODE, "SYS:CONF.SMODE"},
    {&F::SERVER1, "REM:IPR1.IP"},
    {&F::SERVER2, "REM:IPR2.IP"},
    {&F::SERVER1_PORT, "REM:IPR1.PORT"},
    {&F::SERVER2_PORT, "REM:IPR2.PORT"},
    {&F::INSTALLER_EMAIL, "GATE:SMAIL.VAL"},
    {&F::CAM1_TYPE, "GATE:CAM1.TYPE"},
    {&F::CAM1_CODED, "GATE:CAM1.URL"},
    {&F::CAM2_CODED, "GATE:CAM2.URL"},
    {&F::CAM2_TYPE, "GATE:CAM2.TYPE"},
    {&F::OWN_PHONE_NUMBER, "SYS:CONF.SCID"},
    {&F::TIME_ZONE, "SYS:DATE.TZI"},
    {&F::TIME_ZONE_SHIFT, "SYS:DATE.TZ"},
    {&F::DAYLIGHT, "SYS:DATE.DLEN"},
    {&F::DAYLIGHT_BEGIN, "SYS:DATE.DLSUM"},
    {&F::DAYLIGHT_END, "SYS:DATE.DLWIN"},
    {&F::PUSH_LANGUAGE, "LANG:CONF.LANG"},
    {&F::PUSH_LANGUAGES, "LANG:CONF.LANGS"},
    {&F::SIM_PIN_CODED, "GPRS:APN1.PIN"},
    {&F::LEVEL, "VNP:UMAX"},
}};

namespace {

// The entry of the key table for a field; a field without a key stops the compilation.
consteval TDeviceSettingsKey K(TDeviceSettingsField _Field) {
  // K is consteval, so this loop runs in the compiler.
  for (const TDeviceSettingsKey& l_Entry : g_DeviceSettingsKeys)
    if (l_Entry.m_Field == _Field) return l_Entry;
  // Reaching a throw during constant evaluation makes the K call ill-formed, so an unkeyed field
  // is a compile error and not a run-time failure.
  throw "field without a module key";
}

}  // namespace

// The input blocks in the module's order: polarity, sensitivity, message, alarm mode,
// call length, e-mail, phone number.
#define VARNOK_INPUT_KEYS(_N)                                                                       \
  K(&F::IN##_N), K(&F::IN##_N##_SENSITIVITY), K(&F::IN##_N##_MESSAGE), K(&F::IN##_N##_ALARM_MODE), \
      K(&F::IN##_N##_CALL_LENGTH), K(&F::IN##_N##_EMAIL), K(&F::IN##_N##_PHONE_NUMBER)
// Expands to 36 keys: the 8 control keys, then four input blocks of 7 each.
#define VARNOK_CONTROL_KEYS                                                                          \
  K(&F::CONTROL_MODE), K(&F::CONTROL_A), K(&F::CONTROL_B), K(&F::CONTROL_W), K(&F::CONTROL_X),       \
      K(&F::CONTROL_Y), K(&F::CONTROL_Z), K(&F::CONTROL_CONTINUOUS), VARNOK_INPUT_KEYS(1),           \
      VARNOK_INPUT_KEYS(2), VARNOK_INPUT_KEYS(3), VARNOK_INPUT_KEYS(4)
// Expands to 19 keys. DATE_FORMAT and FIRST_WEEKDAY are here, which is why g_AllSettings, which
// also lists them separately, carries them twice.
#define VARNOK_MESSAGING_KEYS                                                                         \
  K(&F::SMS_FORWARD), K(&F::SMS_LIMIT), K(&F::SMS_FORWARD_LIMIT), K(&F::DATE_FORMAT),                 \
      K(&F::FIRST_WEEKDAY), K(&F::TEST_SMS_ENABLED), K(&F::TEST_SMS_PERIOD), K(&F::TEST_SMS_TIME),    \
      K(&F::TEST_SMS_PHONE_NUMBER), K(&F::TEST_SMS_EMAIL_ADDRESS), K(&F::CALL_BACK_TIME),             \
      K(&F::CLOSE_INCOMING_CALL_DELAY), K(&F::APN_ADDRESS), K(&F::APN_USER), K(&F::APN_PASSWORD),     \
      K(&F::SMTP_MODE), K(&F::SMTP_USER), K(&F::SMTP_PASSWORD_ENCRIPTED), K(&F::REPORT_EMAIL_ADDRESSES)
// Expands to 15 keys.
#define VARNOK_REPORT_KEYS                                                                          \
  K(&F::REPORT_TYPES), K(&F::REPORT_PERIOD), K(&F::REPORT_DAY), K(&F::REPORT_TIME), K(&F::GSM_MODE), \
      K(&F::OWN_PHONE_NUMBER), K(&F::INSTALLER_EMAIL), K(&F::CAM1_CODED), K(&F::CAM1_TYPE),          \
      K(&F::CAM2_CODED), K(&F::CAM2_TYPE), K(&F::SERVER1), K(&F::SERVER1_PORT), K(&F::SERVER2),      \
      K(&F::SERVER2_PORT)
// The 3 rule keys are the whole of g_UserManagerSettings and end g_RequiredSettings.
#define VARNOK_RULE_KEYS K(&F::OVR_TYPE), K(&F::OVR_BEGIN), K(&F::OVR_END)
// Expands to 7 keys; PUSH_LANGUAGES is not among them.
#define VARNOK_ZONE_KEYS                                                                      \
  K(&F::TIME_ZONE), K(&F::TIME_ZONE_SHIFT), K(&F::DAYLIGHT), K(&F::DAYLIGHT_BEGIN), K(&F::DAYLIGHT_END), \
      K(&F::SIM_PIN_CODED), K(&F::PUSH_LANGUAGE)

// 1 + 36 + 19 + 15 + 7 + 3 = 81 entries with no repeats: every keyed field except PUSH_LANGUAGES
// and LEVEL. REPORT_SUBJECT comes first here, but after the messaging keys in g_AllSettings.
const std::array<TDeviceSettingsKey, 81> g_DeviceSettings = {{
    K(&F::REPORT_SUBJECT), VARNOK_CONTROL_KEYS, VARNOK_MESSAGING_KEYS, VARNOK_REPORT_KEYS, VARNOK_ZONE_KEYS,
    VARNOK_RULE_KEYS,
}};

const std::array<TDeviceSettingsKey, 3> g_UserManagerSettings = {{VARNOK_RULE_KEYS}};

// 5 single keys plus the 3 rule keys. This is the only list that holds PUSH_LANGUAGES.
const std::array<TDeviceSettingsKey, 8> g_RequiredSettings = {{
    K(&F::CONTROL_MODE), K(&F::DATE_FORMAT), K(&F::FIRST_WEEKDAY), K(&F::PUSH_LANGUAGES), K(&F::LEVEL),
    VARNOK_RULE_KEYS,
}};

// 36 + 19 + 1 + 15 + 3 + 3 + 7 + 1 = 85 entries. CONTROL_MODE, DATE_FORMAT and FIRST_WEEKDAY
// appear twice, so they cover 82 distinct fields; PUSH_LANGUAGES is the one keyed field left out.
const std::array<TDeviceSettingsKey, 85> g_AllSettings = {{
    VARNOK_CONTROL_KEYS, VARNOK_MESSAGING_KEYS, K(&F::REPORT_SUBJECT), VARNOK_REPORT_KEYS, VARNOK_RULE_KEYS,
    K(&F::CONTROL_MODE), K(&F::DATE_FORMAT), K(&F::FIRST_WEEKDAY), VARNOK_ZONE_KEYS, K(&F::LEVEL),
}};

#undef VARNOK_INPUT_KEYS
#undef VARNOK_CONTROL_KEYS
#undef VARNOK_MESSAGING_KEYS
#undef VARNOK_REPORT_KEYS
#undef VARNOK_RULE_KEYS
#undef VARNOK_ZONE_KEYS

// The arrays have static storage, so the returned span stays valid for the whole program.
TDeviceSettingsList DeviceSettingsList(TDeviceParametersTransferMode _Mode) {
  switch (_Mode) {
    case tmDeviceParams: return g_DeviceSettings;
    case tmUserAdmin: return g_UserManagerSettings;
    case tmHasGlobalShema: return g_RequiredSettings;
    case tmAll: return g_AllSettings;
  }
  // The switch has no default, so a mode not listed above gets an empty span and moves no
  // settings.
  return {};
}

// Linear search over the 83 entries at run time. Keys are ASCII literals, so converting from
// Latin-1 keeps them unchanged.
QString DeviceSettingsKey(TDeviceSettingsField _Field) {
  for (const TDeviceSettingsKey& l_Entry : g_DeviceSettingsKeys)
    if (l_Entry.m_Field == _Field) return QString::fromLatin1(l_Entry.m_Key);
  return {};
}
