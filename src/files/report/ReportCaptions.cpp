// The captions each report kind puts into its template, so that a template carries no
// fixed language: field labels and message texts of the current language.
#include "files/report/ReportEngine.h"
#include "files/report/ReportKinds.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"

namespace {
using TCaption = std::pair<const char*, TMemField>;

// Each element gets its field's display label. An element the loaded template lacks is skipped by
// SetTextOfMemoView, so one list can serve templates that use only some of these names.
void SetLabels(TReport& _Report, std::initializer_list<TCaption> _Captions) {
  for (const TCaption& l_Caption : _Captions)
    _Report.SetTextOfMemoView(QString::fromLatin1(l_Caption.first), l_Caption.second.DisplayLabel());
}

// For captions that belong to no field, such as section headings: the text is looked up by its
// entry name in TextBuffer, in the current language.
void SetText(TReport& _Report, const char* _Element, const char* _TextEntry) {
  _Report.SetTextOfMemoView(QString::fromLatin1(_Element), TextBuffer().Text(QString::fromLatin1(_TextEntry)));
}

// A value element takes its field's display format; a field without one leaves the
// template's own format (its unit) in place.
void SetValueFormat(TReport& _Report, const QString& _Element, const TMemField& _Field) {
  if (!_Field.DisplayFormat().isEmpty()) _Report.SetDispalyFormatOfMemoView(_Element, _Field.DisplayFormat());
}

// The schema and global schema field sets share these nine member names, so one function fills
// both week reports.
template <class TFields>
void SetWeekLabels(TReport& _Report, TFields& _Fields) {
  SetLabels(_Report, {{"memoName", _Fields.NAME},
                      {"memoMon", _Fields.MON_TEXT},
                      {"memoTue", _Fields.TUE_TEXT},
                      {"memoWed", _Fields.WED_TEXT},
                      {"memoThu", _Fields.THU_TEXT},
                      {"memoFri", _Fields.FRI_TEXT},
                      {"memoSat", _Fields.SAT_TEXT},
                      {"memoSun", _Fields.SUN_TEXT},
                      {"memoHol", _Fields.HOL_TEXT}});
}

void SetUserCaptions(TReport& _Report, TdmMain& _Dm) {
  TUserFields& l_User = _Dm.User;
  SetLabels(_Report, {{"memoName", l_User.NAME},
                      {"memoPhone", l_User.PHONE_NUMBER},
                      {"memoRecorder", l_User.RECORDER_PHONENUMBER},
                      {"memoPermission", l_User.USER_ROLE},
                      {"memCallBack", l_User.CALLBACK},
                      {"memoSMS", l_User.CONTROL_SMS_REPLY},
                      {"memoOut1", l_User.OUT1},
                      {"memoOut2", l_User.OUT2},
                      {"memoShemas", l_User.SHEMA_CAPTION}});
  // memoOVRText keeps the text the template gives it and gets the field label put in front: label
  // L and template text T become "L: T". Because it reads the current text, this must run once per
  // loaded template; a second call would add the label again.
  const QString l_OvrText = QStringLiteral("memoOVRText");
  _Report.SetTextOfMemoView(l_OvrText, l_User.OVR_ID.DisplayLabel() + QStringLiteral(": ") +
                                           _Report.TextOfMemoView(l_OvrText));
}

// The fields of one input whose own values matter for the report: its caption, its alarm mode and
// its two value formats.
struct TInputFields {
  TMemField m_Input, m_Sensitivity, m_AlarmMode, m_CallLength;
};

void SetInputCaptions(TReport& _Report, TdmMain& _Dm) {
  TDeviceSettingsFields& l_Settings = _Dm.DeviceSettings;
  // Entry i of this array is input i + 1, which gives its elements the names memoIn1 to memoIn4.
  const TInputFields l_Inputs[] = {
      {l_Settings.IN1, l_Settings.IN1_SENSITIVITY, l_Settings.IN1_ALARM_MODE, l_Settings.IN1_CALL_LENGTH},
      {l_Settings.IN2, l_Settings.IN2_SENSITIVITY, l_Settings.IN2_ALARM_MODE, l_Settings.IN2_CALL_LENGTH},
      {l_Settings.IN3, l_Settings.IN3_SENSITIVITY, l_Settings.IN3_ALARM_MODE, l_Settings.IN3_CALL_LENGTH},
      {l_Settings.IN4, l_Settings.IN4_SENSITIVITY, l_Settings.IN4_ALARM_MODE, l_Settings.IN4_CALL_LENGTH},
  };
  // Fetched once, because every input's heading element gets this same text.
  const QString l_InputCaption = TextBuffer().Text(QStringLiteral("pnlInput"));
  for (int i = 0; i < 4; ++i) {
    const TInputFields& l_Input = l_Inputs[i];
    // For i = 0 the prefix is "memoIn1", giving "memoIn1Capt", "memoIn1Message",
    // "memoIn1SensValue" and so on.
    const QString l_Prefix = QStringLiteral("memoIn%1").arg(i + 1);
    // The third input's sensitivity caption has always been named so in the templates.
    const QString l_Sensitivity = i == 2 ? QStringLiteral("memoIn31Sens") : l_Prefix + QStringLiteral("Sens");
    _Report.SetTextOfMemoView(l_Prefix + QStringLiteral("Capt"), l_Input.m_Input.DisplayLabel());
    _Report.SetTextOfMemoView(l_Prefix, l_InputCaption);
    // These labels are read from the first input's fields for all four inputs. Only the caption,
    // the alert mode and the two value formats use the fields of input i + 1.
    _Report.SetTextOfMemoView(l_Sensitivity, l_Settings.IN1_SENSITIVITY.DisplayLabel());
    _Report.SetTextOfMemoView(l_Prefix + QStringLiteral("Message"), l_Settings.IN1_MESSAGE.DisplayLabel());
    _Report.SetTextOfMemoView(l_Prefix + QStringLiteral("AlarmMode"), l_Settings.IN1_ALARM_MODE.DisplayLabel());
    _Report.SetTextOfMemoView(l_Prefix + QStringLiteral("Email"), l_Settings.IN1_EMAIL.DisplayLabel());
    _Report.SetTextOfMemoView(l_Prefix + QStringLiteral("Phone"), l_Settings.IN1_PHONE_NUMBER.DisplayLabel());
    _Report.SetTextOfMemoView(l_Prefix + QStringLiteral("CallLengthCaption"),
                              l_Settings.IN1_CALL_LENGTH.DisplayLabel());
    // Shows the data module's caption for the input's current alarm mode value, so it depends on
    // the settings row present when the captions are filled.
    _Report.SetTextOfMemoView(l_Prefix + QStringLiteral("AlertMode"),
                              _Dm.GetAlertModeCaption(l_Input.m_AlarmMode.AsInteger()));
    SetValueFormat(_Report, l_Prefix + QStringLiteral("SensValue"), l_Input.m_Sensitivity);
    SetValueFormat(_Report, l_Prefix + QStringLiteral("CallLength"), l_Input.m_CallLength);
  }
}

// Reads the CAPTION column of the mdCamMode row whose CODE equals the field's value as text.
QString CameraCaption(TdmMain& _Dm, const TMemField& _Code) {
  return _Dm.mdCamMode.Lookup(_Dm.CamMode.CODE.Name(), {_Code.AsString()}, _Dm.CamMode.CAPTION.Name()).toString();
}

// Fills the device settings report with section headings from TextBuffer, field labels, the
// formats of the numeric value elements, and the two camera types. The camera types show captions
// looked up from the current settings rather than labels.
void SetSettingsCaptions(TReport& _Report, TdmMain& _Dm) {
  TDeviceSettingsFields& l_Settings = _Dm.DeviceSettings;
  TDeviceStatusFields& l_Status = _Dm.DeviceStatus;
  SetText(_Report, "memoDeviceCapt", "pnlDevice");
  // memoControlModeCapt and memoControlMode both receive the control mode label.
  SetLabels(_Report, {{"memoDeviceId", l_Status.DEVICE_ID},
                      {"memoDeviceFamily", l_Status.HARDWARE_FAMILY},
                      {"memoDeviceVersion", l_Status.HARWARE_VERSION},
                      {"memoFirmware", l_Status.FIRMWARE},
                      {"memoControlModeCapt", l_Settings.CONTROL_MODE},
                      {"memoControlMode", l_Settings.CONTROL_MODE},
                      {"memoA", l_Settings.CONTROL_A},
                      {"memoB", l_Settings.CONTROL_B},
                      {"memoX", l_Settings.CONTROL_X},
                      {"memoY", l_Settings.CONTROL_Y},
                      {"memoZ", l_Settings.CONTROL_Z},
                      {"memoContinous", l_Settings.CONTROL_CONTINUOUS}});
  SetInputCaptions(_Report, _Dm);
  SetText(_Report, "memoPhoneNumbersCapt", "pnlNotify");
  SetText(_Report, "memoPhoneNumbers", "pnlPhoneNumbers");
  SetText(_Report, "memoOtherSettingsCapt", "pnlOtherSettingsCapt");
  // memoInstaller uses the same label as memoTestEventPhone, the one of TEST_SMS_PHONE_NUMBER.
  SetLabels(_Report, {{"memoSMSForwared", l_Settings.SMS_FORWARD},
                      {"memoInstaller", l_Settings.TEST_SMS_PHONE_NUMBER},
                      {"memInstallerEmail", l_Settings.INSTALLER_EMAIL},
                      {"memoDateFormat", l_Settings.DATE_FORMAT},
                      {"memoSMSLimit", l_Settings.SMS_LIMIT},
                      {"memoSMSForwardLimit", l_Settings.SMS_FORWARD_LIMIT},
                      {"memoFirstWeekday", l_Settings.FIRST_WEEKDAY}});
  SetValueFormat(_Report, QStringLiteral("memoSMSLimitValue"), l_Settings.SMS_LIMIT);
  SetValueFormat(_Report, QStringLiteral("memoSMSForwardLimitValue"), l_Settings.SMS_FORWARD_LIMIT);
  SetText(_Report, "memoOVRCapt", "pnlGlobalOVRCapt");
  SetLabels(_Report, {{"memoOVR", l_Settings.OVR_TYPE},
                      {"memoOVRBegin", l_Settings.OVR_BEGIN},
                      {"memoOVREnd", l_Settings.OVR_END},
                      {"memoAPN", l_Settings.APN_ADDRESS},
                      {"memoAPNUse", l_Settings.APN_USER},
                      {"memoSMTP", l_Settings.SMTP_MODE},
                      {"memoSMTPUser", l_Settings.SMTP_USER},
                      {"memoReportEmail", l_Settings.REPORT_EMAIL_ADDRESSES},
                      {"memoReportPeriod", l_Settings.REPORT_PERIOD},
                      {"memoReportDayCaption", l_Settings.REPORT_DAY},
                      {"memoReportTime", l_Settings.REPORT_TIME},
                      {"memoModeCapt", l_Settings.GSM_MODE},
                      {"memoCallInTime", l_Settings.CLOSE_INCOMING_CALL_DELAY},
                      {"memoCallOutTime", l_Settings.CALL_BACK_TIME}});
  SetValueFormat(_Report, QStringLiteral("memoCallInTimeValue"), l_Settings.CLOSE_INCOMING_CALL_DELAY);
  SetValueFormat(_Report, QStringLiteral("memoCallOutTimeValue"), l_Settings.CALL_BACK_TIME);
  SetText(_Report, "memoCallLengths", "pnlCallLengths");
  SetText(_Report, "memoServersCapt", "pnlServers");
  SetLabels(_Report, {{"memoServer1", l_Settings.SERVER1},
                      {"memoServer2", l_Settings.SERVER2},
                      {"memoServer1Port", l_Settings.SERVER1_PORT},
                      {"memoServer2Port", l_Settings.SERVER2_PORT}});
  SetText(_Report, "memoEmail", "pnlEmailGroupCaption");
  SetText(_Report, "memoTestEvent", "pnlTestSMSCapt");
  SetLabels(_Report, {{"memoTestEventPhone", l_Settings.TEST_SMS_PHONE_NUMBER},
                      {"memoTestEventTimestamp", l_Settings.TEST_SMS_TIME},
                      {"memoTestEventPeriod", l_Settings.TEST_SMS_PERIOD},
                      {"memoTestEventEmail", l_Settings.TEST_SMS_EMAIL_ADDRESS}});
  SetValueFormat(_Report, QStringLiteral("memoTestEventPeriodValue"), l_Settings.TEST_SMS_PERIOD);
  _Report.SetTextOfMemoView(QStringLiteral("memoCam1Type"), CameraCaption(_Dm, l_Settings.CAM1_TYPE));
  _Report.SetTextOfMemoView(QStringLiteral("memoCam2Type"), CameraCaption(_Dm, l_Settings.CAM2_TYPE));
  _Dm.SetUsedReportTypes();
}
}  // namespace

// Call after LoadFromFile and before PrepareReport: loading restores the template's own texts and
// clears the variables. YesCaption and NoCaption take effect only in templates that declare them,
// since SetStringVariable ignores undeclared names.
void FillReportCaptions(TReport& _Report, TdmMain& _Dm, TReportType _Type, const QString& _Title) {
  _Report.SetStringVariable(QStringLiteral("YesCaption"), TextBuffer().Text(QStringLiteral("pnlYes")));
  _Report.SetStringVariable(QStringLiteral("NoCaption"), TextBuffer().Text(QStringLiteral("pnlNo")));
  // The switch has no default, so a type not listed gets only the Yes and No texts and the title.
  switch (_Type) {
    case rtEventLog:
      SetLabels(_Report, {{"memoTimestamp", _Dm.EventLog.TIME},
                          {"memoUname", _Dm.EventLog.UNAME},
                          {"memoEid", _Dm.EventLog.EID},
                          {"memoType", _Dm.EventLog.TYPE},
                          {"memoDescription", _Dm.EventLog.DESCRIPTION}});
      break;
    case rtShema: SetWeekLabels(_Report, _Dm.Shemas); break;
    case rtGlobalShema: SetWeekLabels(_Report, _Dm.GlobalShemas); break;
    case rtUser: SetUserCaptions(_Report, _Dm); break;
    case rtLocalization:
      SetLabels(_Report, {{"memoCaption", _Dm.Localization.CAPTION}, {"memoLoclaization", _Dm.Localization.LOCALIZATION}});
      break;
    // The holiday kind sets no captions here; it only asks the data module to prepare its data.
    case rtHoliday: _Dm.PrepareHolidayReport(); break;
    case rtDeviceSettings: SetSettingsCaptions(_Report, _Dm); break;
  }
  // Set after the switch, so every kind shows _Title in memoReportTitle when its template has that
  // element.
  _Report.SetTextOfMemoView(QStringLiteral("memoReportTitle"), _Title);
}
