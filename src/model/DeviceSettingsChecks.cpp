// The values an installer setting may take before it is written to the module: the
// ranges, choices and text rules of the settings page's editors, in one place, so that
// everything that writes the settings holds them to the same rules.
#include <QRegularExpression>
#include <limits>

#include "model/CommonMethods.h"
#include "model/MainDM.h"
#include "model/records/RecordText.h"

namespace {

// Upper bound of an open range; such a range is reported as "less than" its minimum.
constexpr qint32 c_NoLimit = std::numeric_limits<qint32>::max();
constexpr qint32 c_SecondsPerDay = 86400;
constexpr qint32 c_MaxCallSeconds = 30;
constexpr qint32 c_MinInputSensitivityMs = 10;
constexpr qint32 c_MinCallLength = 10;
constexpr qint32 c_MaxCallLength = 60;
constexpr qint32 c_MaxTestReportDays = 31;
constexpr qint32 c_MaxPort = 65535;
// Minutes east of UTC of the zones in use on Earth.
constexpr qint32 c_MinZoneShift = -12 * 60;
constexpr qint32 c_MaxZoneShift = 14 * 60;
// The users a module holds, which LEVEL reports.
constexpr qint32 c_SmallModuleUsers = 20;
constexpr qint32 c_LargeModuleUsers = 1000;
// Refused together with c_AnyoneRule in OVR_TYPE by DeviceSettingsRowProblem.
constexpr int c_ModeWithoutAnyoneRule = 5;
const QString c_AnyoneRule = QStringLiteral("C");
// Only so many choices are worth listing in a message.
constexpr int c_ListedChoices = 10;

// How a text setting is checked beyond its size.
enum TTextRule { trPhoneNumber, trName, trEmailList, trReportEmailList, trMessage, trTimeOfDay, trDaylightRule, trPolarity };

// Inclusive bounds of a whole-number setting.
struct TRange {
  TMemField m_Field;
  qint32 m_Min;
  qint32 m_Max;
};

struct TTextCheck {
  TMemField m_Field;
  TTextRule m_Rule;
};

// A setting chosen from a lookup list, and the column of that list's codes.
struct TChoice {
  TMemField m_Field;
  TMemField m_Code;
};

// Two handles count as one field when they name the same column index of the same table.
bool SameField(TMemField _Left, TMemField _Right) {
  return _Left.Table() == _Right.Table() && _Left.Index() == _Right.Index();
}

// Decimal as the program writes it: no sign but a leading minus, no leading zeros, no blanks.
bool ReadWholeNumber(const QString& _Value, qint32* _Number) {
  // Accepts "0", or an optional minus and one to ten digits without a leading zero, so "+5", "05",
  // " 5" and "-0" fail. Ten digits can exceed qint32 (9999999999, for example), so the range is
  // checked after reading into qint64.
  static const QRegularExpression l_Form(QStringLiteral("^(0|-?[1-9][0-9]{0,9})$"));
  if (!l_Form.match(_Value).hasMatch()) return false;
  bool l_Ok = false;
  const qint64 l_Number = _Value.toLongLong(&l_Ok);
  if (!l_Ok || l_Number < std::numeric_limits<qint32>::min() || l_Number > std::numeric_limits<qint32>::max()) return false;
  *_Number = static_cast<qint32>(l_Number);
  return true;
}

// Every item of a list of addresses: split at _Separators when it holds one, the items
// taken as they are (a blank after a comma makes the next item invalid, as in the editors).
bool IsValidEmailList(const QString& _Value, const QString& _Separators) {
  if (_Value.isEmpty()) return true;
  // A character class of the escaped separators, so each separator splits on its own.
  const QRegularExpression l_Split(QLatin1Char('[') + QRegularExpression::escape(_Separators) + QLatin1Char(']'));
  for (const QString& l_Item : _Value.split(l_Split))
    if (!l_Item.isEmpty() && !IsValidEmailAddress(l_Item)) return false;
  return true;
}

QString TextRuleProblem(TTextRule _Rule, const QString& _Value) {
  // Times run from 00:00 to 23:59 with two digits each. Daylight rules are five numbers of up to
  // five digits, each with an optional minus, or the empty text.
  static const QRegularExpression l_Time(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
  static const QRegularExpression l_Daylight(QStringLiteral("^-?[0-9]{1,5}(;-?[0-9]{1,5}){4}$"));
  switch (_Rule) {
    case trPhoneNumber:
      return IsValidPhoneNumber(_Value) ? QString() : QStringLiteral("not a phone number (\"+\" or a digit, then digits)");
    case trName:
      return IsValidName(_Value) ? QString() : QStringLiteral("not a valid name (none of $ & < = > ^ | ~)");
    case trEmailList:
      return IsValidEmailList(_Value, QStringLiteral(",")) ? QString()
                                                           : QStringLiteral("not e-mail addresses separated by \",\"");
    case trReportEmailList:
      return IsValidEmailList(_Value, QStringLiteral(",;")) ? QString()
                                                            : QStringLiteral("not e-mail addresses separated by \",\" or \";\"");
    case trMessage:
      return IsValidMessage(_Value) ? QString() : QStringLiteral("not a valid text (none of $ & < = > ^ | ~)");
    case trTimeOfDay:
      return l_Time.match(_Value).hasMatch() ? QString() : QStringLiteral("not a time of day HH:MM");
    case trDaylightRule:
      return _Value.isEmpty() || l_Daylight.match(_Value).hasMatch()
                 ? QString()
                 : QStringLiteral("not five whole numbers separated by \";\"");
    case trPolarity:
      // Exact and case-sensitive, so "no" fails.
      return _Value == QLatin1String("NO") || _Value == QLatin1String("NC") ? QString()
                                                                            : QStringLiteral("neither NO nor NC");
  }
  return {};
}

// The codes of a lookup list, the cursor left where it was (reports print from it).
QStringList Codes(TMemField _Code) {
  // Walks the whole table from its first row, then goes back to the saved bookmark.
  TMemTable& l_Table = *_Code.Table();
  QStringList l_Codes;
  const TMemBookmark l_Position = l_Table.GetBookmark();
  for (l_Table.First(); !l_Table.Eof(); l_Table.Next()) l_Codes << _Code.AsString();
  l_Table.GotoBookmark(l_Position);
  return l_Codes;
}

// Codes are compared as exact text, so "01" does not match "1".
QString ChoiceProblem(TMemField _Code, const QString& _Value) {
  const QStringList l_Codes = Codes(_Code);
  // The time zones come from a data file that may be missing: without a list there is
  // nothing to hold the value to.
  if (l_Codes.isEmpty() || l_Codes.contains(_Value)) return {};
  // With more than ten codes only their count is named; otherwise all are listed. For codes "0",
  // "1", "" and the value "2" the result is "not one of 0, 1, (empty)".
  if (l_Codes.size() > c_ListedChoices)
    return QStringLiteral("not one of the %1 values the program offers").arg(l_Codes.size());
  QStringList l_Shown;
  for (const QString& l_Code : l_Codes) l_Shown << (l_Code.isEmpty() ? QStringLiteral("(empty)") : l_Code);
  return QStringLiteral("not one of ") + l_Shown.join(QStringLiteral(", "));
}

}  // namespace

// Checks run in a fixed order, and the first problem found is returned (empty when there is none).
// First comes any character FindUnsafeCharacter reports, then the field type: booleans, moments
// and other types return at once. Strings and whole numbers go on to the ranges and the LEVEL
// rule. A field found among the choices or text rules gets that check's answer; a field in neither
// goes to CodedTwinProblem.
QString TdmMain::DeviceSettingValueProblem(TMemField _Field, const QString& _Value) {
  const TUnsafeCharacter l_Unsafe = FindUnsafeCharacter(_Value);
  if (l_Unsafe != TUnsafeCharacter::ucNone)
    return QStringLiteral("may not contain \"%1\"").arg(UnsafeCharacterName(l_Unsafe));
  qint32 l_Number = 0;
  switch (_Field.Type()) {
    case ftString:
      // String fields stop at the field's size; l_Number stays 0 for them in the checks below.
      if (_Value.size() > _Field.Size()) return QStringLiteral("longer than %1 characters").arg(_Field.Size());
      break;
    case ftInteger:
    case ftSmallInt:
      // The number is read once here; the range and LEVEL checks below use it.
      if (!ReadWholeNumber(_Value, &l_Number)) return QStringLiteral("not a whole number");
      break;
    case ftBoolean:
      return _Value == QLatin1String("0") || _Value == QLatin1String("1") ? QString() : QStringLiteral("neither 0 nor 1");
    case ftDateTime: {
      double l_Moment = 0;
      // The moment must be read and written back as the very same text, so any spelling other than
      // ModuleDateTimeText's is refused.
      const bool l_Valid = _Value.isEmpty() || (ParseModuleDateTime(_Value, &l_Moment) && ModuleDateTimeText(l_Moment) == _Value);
      return l_Valid ? QString() : QStringLiteral("not empty nor a moment \"yyyy.MM.dd. HH:mm:ss\"");
    }
    default: return QStringLiteral("not a setting that is written");
  }

  const TDeviceSettingsFields& F = DeviceSettings;
  // Bounds include both ends: IN1_CALL_LENGTH 5 gives "not from 10 to 60", and REPORT_TYPES with
  // five report kinds listed allows 0 to 31.
  const TRange l_Ranges[] = {
      {F.CONTROL_A, 0, c_SecondsPerDay},
      {F.CONTROL_B, 0, c_SecondsPerDay},
      {F.CONTROL_X, 0, c_SecondsPerDay},
      {F.CONTROL_W, 0, c_SecondsPerDay},
      {F.CONTROL_Y, 0, c_SecondsPerDay},
      {F.CONTROL_Z, 0, c_SecondsPerDay},
      {F.CONTROL_CONTINUOUS, 0, 1},
      {F.IN1_SENSITIVITY, c_MinInputSensitivityMs, c_NoLimit},
      {F.IN2_SENSITIVITY, c_MinInputSensitivityMs, c_NoLimit},
      {F.IN3_SENSITIVITY, c_MinInputSensitivityMs, c_NoLimit},
      {F.IN4_SENSITIVITY, c_MinInputSensitivityMs, c_NoLimit},
      {F.IN1_CALL_LENGTH, c_MinCallLength, c_MaxCallLength},
      {F.IN2_CALL_LENGTH, c_MinCallLength, c_MaxCallLength},
      {F.IN3_CALL_LENGTH, c_MinCallLength, c_MaxCallLength},
      {F.IN4_CALL_LENGTH, c_MinCallLength, c_MaxCallLength},
      {F.SMS_LIMIT, 0, c_NoLimit},
      {F.SMS_FORWARD_LIMIT, 0, c_NoLimit},
      {F.TEST_SMS_ENABLED, 0, 1},
      {F.TEST_SMS_PERIOD, 1, c_MaxTestReportDays},
      {F.CALL_BACK_TIME, 0, c_MaxCallSeconds},
      {F.CLOSE_INCOMING_CALL_DELAY, 0, c_MaxCallSeconds},
      // One bit per report kind of the list.
      {F.REPORT_TYPES, 0, (1 << mdReportTypes.RecordCount()) - 1},
      {F.SERVER1_PORT, 0, c_MaxPort},
      {F.SERVER2_PORT, 0, c_MaxPort},
      {F.TIME_ZONE, 0, c_NoLimit},
      {F.TIME_ZONE_SHIFT, c_MinZoneShift, c_MaxZoneShift},
  };
  // The loop ends at the field's entry. Inside the range, the later checks still run, so TIME_ZONE
  // is also held to its list of choices.
  for (const TRange& l_Range : l_Ranges) {
    if (!SameField(_Field, l_Range.m_Field)) continue;
    if (l_Number >= l_Range.m_Min && l_Number <= l_Range.m_Max) break;
    // IN1_SENSITIVITY 5 gives "less than 10".
    if (l_Range.m_Max == c_NoLimit) return QStringLiteral("less than %1").arg(l_Range.m_Min);
    return QStringLiteral("not from %1 to %2").arg(l_Range.m_Min).arg(l_Range.m_Max);
  }
  // Exactly one of the two module sizes, not a range between them.
  if (SameField(_Field, F.LEVEL) && l_Number != c_SmallModuleUsers && l_Number != c_LargeModuleUsers)
    return QStringLiteral("neither %1 nor %2").arg(c_SmallModuleUsers).arg(c_LargeModuleUsers);

  // Each field here must hold one of the codes its lookup list holds at the time of the check.
  const TChoice l_Choices[] = {
      {F.CONTROL_MODE, ControlModes.ID},     {F.IN1_ALARM_MODE, AlarmModes.ID}, {F.IN2_ALARM_MODE, AlarmModes.ID},
      {F.IN3_ALARM_MODE, AlarmModes.ID},     {F.IN4_ALARM_MODE, AlarmModes.ID}, {F.DATE_FORMAT, DateFormat.KEY},
      {F.FIRST_WEEKDAY, StartDay.ID},        {F.OVR_TYPE, GlobalOVRTypes.CODE}, {F.REPORT_PERIOD, ReportPeriod.ID},
      {F.REPORT_DAY, WeekDays.ID},           {F.SMTP_MODE, SmtpModes.ID},       {F.GSM_MODE, GsmMode.ID},
      {F.CAM1_TYPE, CamMode.CODE},           {F.CAM2_TYPE, CamMode.CODE},       {F.TIME_ZONE, TimeZones.ID},
      {F.PUSH_LANGUAGE, PushLanguages.SIGN},
  };
  // A match returns at once, so a field in this table skips the text rules.
  for (const TChoice& l_Choice : l_Choices)
    if (SameField(_Field, l_Choice.m_Field)) return ChoiceProblem(l_Choice.m_Code, _Value);

  // Each field listed here is held to one rule.
  const TTextCheck l_Texts[] = {
      {F.SMS_FORWARD, trPhoneNumber},         {F.IN1_PHONE_NUMBER, trPhoneNumber},   {F.IN2_PHONE_NUMBER, trPhoneNumber},
      {F.IN3_PHONE_NUMBER, trPhoneNumber},    {F.IN4_PHONE_NUMBER, trPhoneNumber},   {F.TEST_SMS_PHONE_NUMBER, trPhoneNumber},
      {F.OWN_PHONE_NUMBER, trPhoneNumber},    {F.REPORT_SUBJECT, trName},            {F.IN1_EMAIL, trEmailList},
      {F.IN2_EMAIL, trEmailList},             {F.IN3_EMAIL, trEmailList},            {F.IN4_EMAIL, trEmailList},
      {F.TEST_SMS_EMAIL_ADDRESS, trEmailList}, {F.INSTALLER_EMAIL, trEmailList},    {F.REPORT_EMAIL_ADDRESSES, trReportEmailList},
      {F.IN1_MESSAGE, trMessage},             {F.IN2_MESSAGE, trMessage},            {F.IN3_MESSAGE, trMessage},
      {F.IN4_MESSAGE, trMessage},             {F.APN_ADDRESS, trMessage},            {F.APN_USER, trMessage},
      {F.SERVER2, trMessage},                 {F.SMTP_USER, trMessage},              {F.TEST_SMS_TIME, trTimeOfDay},
      {F.REPORT_TIME, trTimeOfDay},           {F.DAYLIGHT_BEGIN, trDaylightRule},    {F.DAYLIGHT_END, trDaylightRule},
      {F.IN1, trPolarity},                    {F.IN2, trPolarity},                   {F.IN3, trPolarity},
      {F.IN4, trPolarity},
  };
  for (const TTextCheck& l_Text : l_Texts)
    if (SameField(_Field, l_Text.m_Field)) return TextRuleProblem(l_Text.m_Rule, _Value);

  // Fields in none of the tables go to CodedTwinProblem.
  return CodedTwinProblem(_Field, _Value);
}

QString TdmMain::DeviceSettingsRowProblem() const {
  // Checks two fields of the row together, which the single-value check cannot do: mode 5 with
  // OVR_TYPE "C" is refused, while either value alone may pass.
  if (DeviceSettings.CONTROL_MODE.AsInteger() == c_ModeWithoutAnyoneRule && DeviceSettings.OVR_TYPE.AsString() == c_AnyoneRule)
    return QStringLiteral("control mode %1 does not allow the global rule \"%2\" (anyone may open)")
        .arg(c_ModeWithoutAnyoneRule)
        .arg(c_AnyoneRule);
  return {};
}
