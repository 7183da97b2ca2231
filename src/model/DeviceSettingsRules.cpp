/*
 * Keeps the installer settings row consistent: each change handler adjusts dependent fields when
 * one field is assigned, such as clearing the override window when its type is emptied or deriving
 * daylight-saving strings from a time zone. Four secret settings each have a plain field and a
 * coded twin. ConvertTwin is reached from both the plain and the coded change handlers and
 * rewrites the other side, and m_OnEncrypting stops its own write from converting back. A failed
 * conversion sets m_TwinConversionFailed, which the setters of the values file reset before an
 * assignment and read after it. CodedTwinProblem checks a coded value before it is stored.
 */
#include <array>

#include "base/Clock.h"
#include "base/Logger.h"
#include "link/AES.h"
#include "link/Base64.h"
#include "model/DateTimeValue.h"
#include "model/MainDM.h"
#include "model/ModuleDateFormat.h"

// The change rules of the installer settings row; they run whoever assigns a field.

namespace {

// Control modes that have no continuous opening on a second call.
constexpr int c_ModesWithoutContinuous[] = {1, 2, 5};
// Only this GSM mode keeps CLOSE_INCOMING_CALL_DELAY; any other value resets it to 0.
const QString g_NetMode = QStringLiteral("NET");
constexpr int c_MinutesPerHour = 60;

// The pairs of a plain setting and the coded text the module stores.
enum TTwinCoding { tcCipher, tcBase64 };
// The roles fix the direction: a change to m_Plain encodes into m_Coded, a change to m_Coded
// decodes into m_Plain, and m_Coding picks cipher or Base64.
struct TTwin {
  TMemField m_Plain;
  TMemField m_Coded;
  TTwinCoding m_Coding;
};

// Fields are matched by table and column index, not by name, so the sender of a change handler can
// be compared with a field taken from the fields struct.
bool SameField(TMemField _Left, TMemField _Right) {
  return _Left.Table() == _Right.Table() && _Left.Index() == _Right.Index();
}

// The cipher's zero padding comes back as trailing zero characters: the text ends there.
QString CutAtZero(const QString& _Text) {
  // Example: a decrypted "1234" followed by three zero characters gives "1234"; a text with no
  // zero is returned whole.
  const qsizetype l_Zero = _Text.indexOf(QChar(0));
  return l_Zero < 0 ? _Text : _Text.left(l_Zero);
}

bool Encode(TTwinCoding _Coding, const QString& _Plain, QString& _Coded) {
  return _Coding == tcCipher ? EncryptString(_Plain, _Coded) : Base64EncodeAnsi(_Plain, _Coded);
}

// Only cipher text is cut at the first zero; Base64 output is returned as decoded.
bool Decode(TTwinCoding _Coding, const QString& _Coded, QString& _Plain) {
  if (_Coding == tcBase64) return Base64DecodeAnsi(_Coded, _Plain);
  if (!DecryptString(_Coded, _Plain)) return false;
  _Plain = CutAtZero(_Plain);
  return true;
}

std::array<TTwin, 4> Twins(const TDeviceSettingsFields& _F) {
  return {{{_F.SMTP_PASSWORD, _F.SMTP_PASSWORD_ENCRIPTED, tcCipher},
           {_F.SIM_PIN, _F.SIM_PIN_CODED, tcCipher},
           {_F.CAM1, _F.CAM1_CODED, tcBase64},
           {_F.CAM2, _F.CAM2_CODED, tcBase64}}};
}

}  // namespace

void TdmMain::mdDeviceSettingsAfterScroll(TMemTable&) {
  if (!m_DeviceSettingsCanScroll) return;
  // Reports print the looked-up texts from these cursors.
  mdControlModes.Locate(ControlModes.ID.Name(), DeviceSettings.CONTROL_MODE.AsInteger());
  mdStartDay.Locate(StartDay.ID.Name(), DeviceSettings.FIRST_WEEKDAY.AsString());
  mdGlobalOVRTypes.Locate(GlobalOVRTypes.CODE.Name(), DeviceSettings.OVR_TYPE.AsString());
  mdSmtpModes.Locate(SmtpModes.ID.Name(), DeviceSettings.SMTP_MODE.AsInteger());
  mdWeekDays.Locate(WeekDays.ID.Name(), DeviceSettings.REPORT_DAY.AsString());
  mdReportPeriod.Locate(ReportPeriod.ID.Name(), DeviceSettings.REPORT_PERIOD.AsInteger());
  mdGsmMode.Locate(GsmMode.ID.Name(), DeviceSettings.GSM_MODE.AsString());
}

void TdmMain::mdDeviceSettingsCalcFields(TMemTable&) {
  DeviceSettings.HAS_OVR.SetAsBoolean(!DeviceSettings.OVR_TYPE.AsString().isEmpty());
}

// Example: setting mode 2 forces CONTROL_CONTINUOUS to 0, while mode 3 leaves it as it is.
void TdmMain::mdDeviceSettingsCONTROL_MODEChange(TMemField _Sender) {
  const int l_Mode = _Sender.AsInteger();
  for (int l_Without : c_ModesWithoutContinuous)
    if (l_Mode == l_Without) DeviceSettings.CONTROL_CONTINUOUS.SetAsInteger(0);
}

void TdmMain::mdDeviceSettingsGSM_MODEChange(TMemField _Sender) {
  // Without mobile data the module cannot hold an incoming call open.
  if (_Sender.AsString() != g_NetMode) DeviceSettings.CLOSE_INCOMING_CALL_DELAY.SetAsInteger(0);
}

// An empty type clears both ends of the override window. A non-empty one fills with the current
// time only the ends that are not yet set, so an existing window survives a change of type.
void TdmMain::mdDeviceSettingsOVR_TYPEChange(TMemField _Sender) {
  if (_Sender.AsString().isEmpty()) {
    DeviceSettings.OVR_BEGIN.Clear();
    DeviceSettings.OVR_END.Clear();
    return;
  }
  const double l_Now = QDateTimeToDateTimeValue(TClock::Now());
  for (TMemField l_Moment : {DeviceSettings.OVR_BEGIN, DeviceSettings.OVR_END})
    if (!IsDateTimeSet(l_Moment.AsDateTime())) l_Moment.SetAsDateTime(l_Now);
}

// The sender is not read: the flag is recomputed from both targets. It is 1 when either the e-mail
// address or the phone number is filled, and 0 when both are empty.
void TdmMain::mdDeviceSettingsTEST_SMSChange(TMemField) {
  const bool l_HasTarget = !DeviceSettings.TEST_SMS_EMAIL_ADDRESS.AsString().isEmpty() ||
                           !DeviceSettings.TEST_SMS_PHONE_NUMBER.AsString().isEmpty();
  DeviceSettings.TEST_SMS_ENABLED.SetAsInteger(l_HasTarget ? 1 : 0);
}

// Event-log time stamps use the pattern that matches the module's date format, so changing this
// setting changes how they are shown.
void TdmMain::mdDeviceSettingsDATE_FORMATChange(TMemField _Sender) {
  EventLog.TIME.SetDisplayFormat(DateTimePatternFromModuleFormat(_Sender.AsString()));
}

void TdmMain::mdDeviceSettingsPUSH_LANGUAGESChange(TMemField) { InitPushLanguages(); }

void TdmMain::mdDeviceSettingsPlainChange(TMemField _Sender) { ConvertTwin(_Sender, true); }

void TdmMain::mdDeviceSettingsCodedChange(TMemField _Sender) { ConvertTwin(_Sender, false); }

// Only the first twin whose plain (or coded) field is the sender is converted; a sender that
// belongs to no twin does nothing. An empty source clears the target without coding. The
// conversion fails when coding fails, when the result is longer than the target field, or when the
// target refuses the value. The target then keeps its old value, and the failure is logged and
// flagged.
void TdmMain::ConvertTwin(TMemField _Sender, bool _FromPlain) {
  if (m_OnEncrypting) return;
  for (const TTwin& l_Twin : Twins(DeviceSettings)) {
    if (!SameField(_Sender, _FromPlain ? l_Twin.m_Plain : l_Twin.m_Coded)) continue;
    TMemField l_Target = _FromPlain ? l_Twin.m_Coded : l_Twin.m_Plain;
    const QString l_Source = _Sender.AsString();
    // Set before the target is written, because that write runs the target's own change handler,
    // which would otherwise convert straight back into the sender.
    m_OnEncrypting = true;
    QString l_Converted;
    bool l_Ok = l_Source.isEmpty() || (_FromPlain ? Encode(l_Twin.m_Coding, l_Source, l_Converted)
                                                  : Decode(l_Twin.m_Coding, l_Source, l_Converted));
    // A text cut to the field's size would no longer be the twin of the other.
    l_Ok = l_Ok && l_Converted.size() <= l_Target.Size();
    l_Ok = l_Ok && (l_Converted.isEmpty() ? l_Target.Clear() : l_Target.SetAsString(l_Converted));
    m_OnEncrypting = false;
    if (!l_Ok) {
      m_TwinConversionFailed = true;
      Log(ltError, QStringLiteral("%1Change # Failed").arg(_Sender.Name()),
          QStringLiteral("%1 could not be converted into %2; %2 is left as it was").arg(_Sender.Name(), l_Target.Name()));
    }
    return;
  }
}

// Returns an empty text when _Coded is not a coded twin or when _Value is acceptable; an empty
// value always passes. Otherwise the text says why the value does not fit the plain field.
QString TdmMain::CodedTwinProblem(TMemField _Coded, const QString& _Value) const {
  for (const TTwin& l_Twin : Twins(DeviceSettings)) {
    if (!SameField(_Coded, l_Twin.m_Coded)) continue;
    QString l_Plain;
    if (!_Value.isEmpty() && !Decode(l_Twin.m_Coding, _Value, l_Plain))
      return QStringLiteral("does not decode into %1").arg(l_Twin.m_Plain.Name());
    if (l_Plain.size() > l_Twin.m_Plain.Size())
      return QStringLiteral("decodes into more than the %1 characters of %2").arg(l_Twin.m_Plain.Size()).arg(l_Twin.m_Plain.Name());
    return {};
  }
  return {};
}

// Does nothing if the zone id is not found in mdTimeZones.
void TdmMain::mdDeviceSettingsTIME_ZONEChange(TMemField _Sender) {
  if (!mdTimeZones.Locate(TimeZones.ID.Name(), _Sender.AsInteger())) return;
  const TTimeZonesFields& l_Zone = TimeZones;
  // The zone's bias counts west of UTC, the module's shift east; weekdays count from 1.
  const QString l_Begin = QStringLiteral("%1;%2;%3;%4;%5")
                              .arg(l_Zone.DLT_MONTH.AsInteger())
                              .arg(l_Zone.DLT_DAY.AsInteger())
                              .arg(l_Zone.DLT_DAY_OF_WEEK.AsInteger() + 1)
                              .arg(l_Zone.DLT_HOUR.AsInteger() * c_MinutesPerHour + l_Zone.DLT_MIN.AsInteger())
                              .arg(-l_Zone.DLT_BIAS.AsInteger());
  // Example: DLT_MONTH 3, DLT_DAY 5, DLT_DAY_OF_WEEK 0, DLT_HOUR 2, DLT_MIN 0 and DLT_BIAS -60
  // give a begin of "3;5;1;120;60". The end uses the STD month, day and time with the unnegated
  // DLT_BIAS, so STD_MONTH 10, STD_DAY 5, STD_DAY_OF_WEEK 0 and STD_HOUR 3 give "10;5;1;180;-60".
  const QString l_End = QStringLiteral("%1;%2;%3;%4;%5")
                            .arg(l_Zone.STD_MONTH.AsInteger())
                            .arg(l_Zone.STD_DAY.AsInteger())
                            .arg(l_Zone.STD_DAY_OF_WEEK.AsInteger() + 1)
                            .arg(l_Zone.STD_HOUR.AsInteger() * c_MinutesPerHour + l_Zone.STD_MIN.AsInteger())
                            .arg(l_Zone.DLT_BIAS.AsInteger());
  DeviceSettings.TIME_ZONE_SHIFT.SetAsInteger(-l_Zone.STD_BIAS.AsInteger());
  // DAYLIGHT is on only when the zone has both a daylight bias and a switching month; the begin
  // and end texts are written either way.
  DeviceSettings.DAYLIGHT.SetAsBoolean(l_Zone.DLT_BIAS.AsInteger() != 0 && l_Zone.DLT_MONTH.AsInteger() != 0);
  DeviceSettings.DAYLIGHT_BEGIN.SetAsString(l_Begin);
  DeviceSettings.DAYLIGHT_END.SetAsString(l_End);
  Log(ltDebug, QStringLiteral("TIME_ZONEChange"),
      QStringLiteral("DAYLIGHT_BEGIN=") + l_Begin + QStringLiteral(" DAYLIGHT_END=") + l_End);
}
