#include "DeviceSettingsFixture.h"
#include "link/AES.h"

// The values an installer setting may take before it is written: the settings page's
// ranges, lists and text rules, the form of each type, the coded twins.
TEST_F(DeviceSettings, ValuesAreHeldToTheSettingsPagesRules) {
  for (auto l_Fill : {&TdmMain::InitControlModes, &TdmMain::InitAlarmModes, &TdmMain::InitReportTypes,
                      &TdmMain::InitGlobalOVRTypes})
    (Dm().*l_Fill)();
  struct TCase {
    TMemField Field;
    QString Value;
    const char* Problem;  // empty: the value may be written
  };
  const TCase l_Cases[] = {
      {F().CONTROL_A, "86400", ""},
      {F().CONTROL_A, "86401", "not from 0 to 86400"},
      {F().CONTROL_A, "-0", "not a whole number"},
      {F().CONTROL_A, "", "not a whole number"},
      {F().IN1_SENSITIVITY, "9", "less than 10"},
      {F().TEST_SMS_PERIOD, "0", "not from 1 to 31"},
      // One bit per report kind of the list.
      {F().REPORT_TYPES, "15", ""},
      {F().REPORT_TYPES, "16", "not from 0 to 15"},
      {F().LEVEL, "1000", ""},
      {F().LEVEL, "500", "neither 20 nor 1000"},
      {F().CONTROL_MODE, "5", ""},
      {F().CONTROL_MODE, "0", "not one of 1, 2, 3, 4, 5"},
      {F().IN2_ALARM_MODE, "4", "not one of 1, 2, 3"},
      {F().OVR_TYPE, "", ""},
      {F().OVR_TYPE, "E", "not one of (empty), A, B, C, D"},
      {F().DAYLIGHT, "1", ""},
      {F().DAYLIGHT, "true", "neither 0 nor 1"},
      {F().OVR_BEGIN, "2027.01.02. 08:00:00", ""},
      {F().OVR_BEGIN, "2027.1.2. 08:00:00", "not empty nor a moment \"yyyy.MM.dd. HH:mm:ss\""},
      {F().IN1_PHONE_NUMBER, "+36301234567", ""},
      {F().IN1_PHONE_NUMBER, "06-30-123", "not a phone number (\"+\" or a digit, then digits)"},
      // The report's list may also be separated by ";"; an empty item after a comma is no address to check.
      {F().REPORT_EMAIL_ADDRESSES, "a@pelda.hu;b@pelda.hu", ""},
      {F().IN1_EMAIL, "a@pelda.hu,", ""},
      {F().IN1_EMAIL, "a@pelda.hu;b@pelda.hu", "not e-mail addresses separated by \",\""},
      {F().REPORT_SUBJECT, "Fő utcai kapu", ""},
      {F().REPORT_SUBJECT, "Kapu & társa", "not a valid name (none of $ & < = > ^ | ~)"},
      {F().REPORT_SUBJECT, QString(41, 'K'), "longer than 40 characters"},
      {F().IN1, "NC", ""},
      {F().IN1, "nc", "neither NO nor NC"},
      {F().REPORT_TIME, "23:59", ""},
      {F().REPORT_TIME, "24:00", "not a time of day HH:MM"},
      {F().DAYLIGHT_BEGIN, "3;5;1;120;60", ""},
      {F().DAYLIGHT_BEGIN, "3;5;1;120", "not five whole numbers separated by \";\""},
      {F().SIM_PIN_CODED, EncryptString("1234"), ""},
      {F().SIM_PIN_CODED, EncryptString("12345"), "decodes into more than the 4 characters of SIM_PIN"},
      {F().CAM1_CODED, "aHR0cDovL2thbWVyYQ==", ""},
      {F().CAM1_CODED, "@@@", "does not decode into CAM1"},
      {F().SERVER1, "kapu.pelda.hu", ""},
      {F().SERVER1, "kapu\r\nVN => USR.RESET", "may not contain \"CR\""},
  };
  // The lists' cursors stay where they were: reports print from them.
  ASSERT_TRUE(Dm().mdControlModes.Locate(Dm().ControlModes.ID.Name(), 3));
  for (const TCase& l_Case : l_Cases)
    EXPECT_EQ(Dm().DeviceSettingValueProblem(l_Case.Field, l_Case.Value), QString::fromUtf8(l_Case.Problem))
        << l_Case.Field.Name().toStdString() << "=" << l_Case.Value.toStdString();
  EXPECT_EQ(Dm().ControlModes.ID.AsInteger(), 3);
}

TEST_F(DeviceSettings, ControlModeFiveRefusesTheGlobalRuleForAnyone) {
  struct TCase {
    int Mode;
    const char* Rule;
    bool Refused;
  };
  for (const TCase& l_Case : {TCase{5, "C", true}, TCase{5, "B", false}, TCase{4, "C", false}}) {
    ASSERT_TRUE(F().CONTROL_MODE.SetAsInteger(l_Case.Mode));
    ASSERT_TRUE(F().OVR_TYPE.SetAsString(l_Case.Rule));
    EXPECT_EQ(!Dm().DeviceSettingsRowProblem().isEmpty(), l_Case.Refused) << l_Case.Mode << " " << l_Case.Rule;
  }
}
