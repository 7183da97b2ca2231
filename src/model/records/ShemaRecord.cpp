/*
 * Converts weekly schemas between module records and the rows of the two schema tables.
 * ShemaFieldSet gathers one table's field handles into a TShemaFieldSet, so the same readers and
 * builders serve access and timed-control schemas. Only ReadShemaRecord and BuildShemaRecord touch
 * the outputs, and only for timed control. Each day is held both as a "HH:MM-HH:MM" text and as
 * two times of day. CalcShemaDayTexts and SetShemaWindowsFromTexts copy one form into the other,
 * ReadShemaRecord fills the times from a split record, and BuildShemaRecord sends the texts.
 */
#include "model/records/ShemaRecord.h"

#include "model/DateTimeValue.h"

namespace {

// Record parts: index, name, the eight windows, then a timed-control schema's outputs.
constexpr int c_NamePart = 1;
constexpr int c_FirstWindowPart = 2;
// With the index at part 0 and the name at part 1, the windows take parts 2 to 9, so the outputs
// are parts 10 and 11.
constexpr int c_Out1Part = c_FirstWindowPart + ShemaDayCount;
constexpr int c_Out2Part = c_Out1Part + 1;

// "HH:MM-HH:MM": where each two-digit number starts (0-based) and the text's length.
constexpr int c_BeginHourAt = 0;
constexpr int c_BeginMinuteAt = 3;
constexpr int c_EndHourAt = 6;
constexpr int c_EndMinuteAt = 9;
// An hour and a minute, a "-", then an hour and a minute again: 5 + 1 + 5 characters.
constexpr int c_WindowLength = 11;
constexpr int c_HoursPerDay = 24;
constexpr int c_MinutesPerHour = 60;

// The group keys of the days, in field order.
const char* const c_DayKeys[ShemaDayCount] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun", "hol"};

// Both table field structs name their day and name fields alike, so one template fills the set.
// The outputs stay default here.
template <class TFields>
TShemaFieldSet WeekFields(TFields& _Fields, TShemaKind _Kind) {
  TShemaFieldSet l_Set;
  l_Set.m_Kind = _Kind;
  l_Set.m_Name = _Fields.NAME;
  l_Set.m_Days = {{{_Fields.MON_BEGIN, _Fields.MON_END, _Fields.MON_TEXT},
                   {_Fields.TUE_BEGIN, _Fields.TUE_END, _Fields.TUE_TEXT},
                   {_Fields.WED_BEGIN, _Fields.WED_END, _Fields.WED_TEXT},
                   {_Fields.THU_BEGIN, _Fields.THU_END, _Fields.THU_TEXT},
                   {_Fields.FRI_BEGIN, _Fields.FRI_END, _Fields.FRI_TEXT},
                   {_Fields.SAT_BEGIN, _Fields.SAT_END, _Fields.SAT_TEXT},
                   {_Fields.SUN_BEGIN, _Fields.SUN_END, _Fields.SUN_TEXT},
                   {_Fields.HOL_BEGIN, _Fields.HOL_END, _Fields.HOL_TEXT}}};
  return l_Set;
}

int DigitValue(QChar _Char) {
  return _Char >= QLatin1Char('0') && _Char <= QLatin1Char('9') ? _Char.unicode() - '0' : -1;
}

// Two decimal digits at _At, below _Limit; -1 otherwise.
int TwoDigits(const QString& _Text, int _At, int _Limit) {
  // Reads _At and _At + 1 without checking. ParseShemaWindow checks the length first so that both
  // positions lie inside the text.
  const int l_Tens = DigitValue(_Text[_At]);
  const int l_Ones = DigitValue(_Text[_At + 1]);
  if (l_Tens < 0 || l_Ones < 0) return -1;
  const int l_Value = l_Tens * 10 + l_Ones;
  // Example: an hour "25" gives 25, which is not below 24, so the result is -1. "07" gives 7.
  return l_Value < _Limit ? l_Value : -1;
}

QString TimeText(double _Value) {
  const QTime l_Time = DateTimeValueToTime(_Value);
  // An unset or invalid time is written as "00:00".
  return (l_Time.isValid() ? l_Time : QTime(0, 0)).toString(QStringLiteral("HH:mm"));
}

// An output part: "0" or "1".
}  // namespace

bool ParseShemaOutput(const QString& _Text, qint32* _Value) {
  // When the integer does not parse, _Value is not looked at. Only 0 and 1 are taken.
  return ParseRecordInteger(_Text, _Value) && (*_Value == 0 || *_Value == 1);
}

TShemaFieldSet ShemaFieldSet(TShemasFields& _Fields) { return WeekFields(_Fields, skAccess); }

TShemaFieldSet ShemaFieldSet(TGlobalShemasFields& _Fields) {
  TShemaFieldSet l_Set = WeekFields(_Fields, skTimedControl);
  l_Set.m_Out1 = _Fields.OUT1;
  l_Set.m_Out2 = _Fields.OUT2;
  return l_Set;
}

QString ShemaRecordPrefix(TShemaKind _Kind) {
  return _Kind == skAccess ? QStringLiteral("SCH") : QStringLiteral("TCN");
}

bool ParseShemaWindow(const QString& _Text, TShemaWindow* _Window, QString* _Error) {
  // Only the length is checked here. Characters past the eleventh are ignored, and the characters
  // between the numbers are not compared.
  if (_Text.size() < c_WindowLength) {
    if (_Error) *_Error = QStringLiteral("Window too short: ") + _Text;
    return false;
  }
  const int l_BeginHour = TwoDigits(_Text, c_BeginHourAt, c_HoursPerDay);
  const int l_BeginMinute = TwoDigits(_Text, c_BeginMinuteAt, c_MinutesPerHour);
  const int l_EndHour = TwoDigits(_Text, c_EndHourAt, c_HoursPerDay);
  const int l_EndMinute = TwoDigits(_Text, c_EndMinuteAt, c_MinutesPerHour);
  if (l_BeginHour < 0 || l_BeginMinute < 0 || l_EndHour < 0 || l_EndMinute < 0) {
    if (_Error) *_Error = QStringLiteral("Invalid window: ") + _Text.left(c_WindowLength);
    return false;
  }
  // Every number is range-checked, so QTime always gets a valid hour and minute. An end earlier
  // than the begin is still taken.
  _Window->m_Begin = QTime(l_BeginHour, l_BeginMinute);
  _Window->m_End = QTime(l_EndHour, l_EndMinute);
  return true;
}

QString ShemaWindowText(double _Begin, double _End) { return TimeText(_Begin) + QLatin1Char('-') + TimeText(_End); }

void SetShemaWindows(TShemaFieldSet _Fields, const QTime& _Begin, const QTime& _End) {
  // The set holds field handles, so the by-value copy still writes the table's own fields.
  for (TShemaDayFields& l_Day : _Fields.m_Days) {
    l_Day.m_Begin.SetAsDateTime(TimeOfDayToDateTimeValue(_Begin));
    l_Day.m_End.SetAsDateTime(TimeOfDayToDateTimeValue(_End));
  }
}

void CalcShemaDayTexts(TShemaFieldSet _Fields) {
  for (TShemaDayFields& l_Day : _Fields.m_Days)
    l_Day.m_Text.SetAsString(ShemaWindowText(l_Day.m_Begin.AsDateTime(), l_Day.m_End.AsDateTime()));
}

bool SetShemaWindowsFromTexts(TShemaFieldSet _Fields, QString* _Error) {
  for (TShemaDayFields& l_Day : _Fields.m_Days) {
    TShemaWindow l_Window;
    // Days before the malformed one keep their new times.
    if (!ParseShemaWindow(l_Day.m_Text.AsString(), &l_Window, _Error)) return false;
    l_Day.m_Begin.SetAsDateTime(TimeOfDayToDateTimeValue(l_Window.m_Begin));
    l_Day.m_End.SetAsDateTime(TimeOfDayToDateTimeValue(l_Window.m_End));
  }
  return true;
}

bool ReadShemaRecord(const QStringList& _Parts, TShemaFieldSet _Fields, QString* _Error) {
  // Ten parts cover the index, the name and the eight windows. The outputs are optional.
  if (_Parts.size() < c_Out1Part) {
    if (_Error) *_Error = QStringLiteral("Too few parts: %1").arg(_Parts.size());
    return false;
  }
  _Fields.m_Name.SetAsString(_Parts[c_NamePart]);
  for (int i = 0; i < ShemaDayCount; ++i) {
    TShemaWindow l_Window;
    if (!ParseShemaWindow(_Parts[c_FirstWindowPart + i], &l_Window, _Error)) return false;
    _Fields.m_Days[i].m_Begin.SetAsDateTime(TimeOfDayToDateTimeValue(l_Window.m_Begin));
    _Fields.m_Days[i].m_End.SetAsDateTime(TimeOfDayToDateTimeValue(l_Window.m_End));
  }
  // A split record ends in an empty part after its last ">", so the outputs are there
  // only when that part follows them. Writing back a row whose outputs were not read
  // would switch them off in the module.
  if (_Fields.m_Kind == skTimedControl && _Parts.size() > c_Out2Part + 1) {
    qint32 l_Out1 = 0;
    qint32 l_Out2 = 0;
    if (!ParseShemaOutput(_Parts[c_Out1Part], &l_Out1) || !ParseShemaOutput(_Parts[c_Out2Part], &l_Out2)) {
      if (_Error) *_Error = QStringLiteral("Invalid outputs: ") + _Parts[c_Out1Part] + QLatin1Char(',') + _Parts[c_Out2Part];
      return false;
    }
    _Fields.m_Out1.SetAsInteger(l_Out1);
    _Fields.m_Out2.SetAsInteger(l_Out2);
  }
  return true;
}

QString BuildShemaRecord(const TShemaFieldSet& _Fields, TEditState _EditState, bool _FastMethod,
                         TRecordRefusal* _Refusal) {
  const QString l_Prefix = ShemaRecordPrefix(_Fields.m_Kind);
  const bool l_Add = _EditState == StateInsert;
  // Example: an inserted access schema with the fast method gets "SCH.ADDR:". A modified
  // timed-control schema gets "TCN.MOD:".
  const QString l_Head = l_Add ? l_Prefix + QStringLiteral(".ADD") + (_FastMethod ? QStringLiteral("R:") : QStringLiteral(":"))
                               : l_Prefix + QStringLiteral(".MOD:");
  TRecordBuilder l_Builder(l_Head);
  l_Builder.Group(QStringLiteral("name"), _Fields.m_Name);
  // A modify record is keyed by the name. The "*" closes the key, and the day groups after it are
  // the new values.
  if (!l_Add) l_Builder.KeyEnd();
  // Each window goes out as the day's display text. The two time fields are not read here.
  for (int i = 0; i < ShemaDayCount; ++i) l_Builder.Group(QString::fromLatin1(c_DayKeys[i]), _Fields.m_Days[i].m_Text);
  if (_Fields.m_Kind == skTimedControl) {
    // QString::number gives only digits and a sign, so these groups can never refuse the record.
    l_Builder.Group(QStringLiteral("o1"), QString::number(_Fields.m_Out1.AsInteger()), _Fields.m_Out1.Name());
    l_Builder.Group(QStringLiteral("o2"), QString::number(_Fields.m_Out2.AsInteger()), _Fields.m_Out2.Name());
  }
  // Copied even when nothing was refused, so _Refusal always tells whether the text is empty
  // because of a refusal.
  if (_Refusal) *_Refusal = l_Builder.Refusal();
  return l_Builder.Text();
}

QString BuildShemaDeleteRecord(TShemaKind _Kind, const QString& _Name, TRecordRefusal* _Refusal) {
  // The name comes as plain text, not as a field, so a refusal names it "NAME".
  TRecordBuilder l_Builder(ShemaRecordPrefix(_Kind) + QStringLiteral(".DEL:"));
  l_Builder.Group(QStringLiteral("name"), _Name, QStringLiteral("NAME"));
  if (_Refusal) *_Refusal = l_Builder.Refusal();
  return l_Builder.Text();
}
