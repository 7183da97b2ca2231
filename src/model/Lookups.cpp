// The lookup tables: code lists behind the drop-downs and the code-to-text translations
// of the reports. Their texts come from the message-text table, so every fill is run
// again after the user-interface language changes.
#include <QFile>
#include <variant>

#include "base/ProgramPaths.h"
#include "base/Logger.h"
#include "model/CommonMethods.h"
#include "model/MainDM.h"
#include "model/MemTableValue.h"
#include "model/TextBuffer.h"

namespace {

// A text taken from the message-text table by entry name.
struct TPanel {
  // The entry name is read as Latin-1 when the cell is set.
  const char* m_Name;
};

using TCell = std::variant<int, const char*, TPanel>;

void SetCell(TMemField _Field, const TCell& _Cell) {
  // Dispatches on the type the variant holds. A number is written as an integer, a char pointer as
  // a UTF-8 code text, and a TPanel as the text looked up in the message-text buffer.
  if (const int* l_Number = std::get_if<int>(&_Cell))
    _Field.SetAsInteger(*l_Number);
  else if (const char* const* l_Code = std::get_if<const char*>(&_Cell))
    _Field.SetAsString(QString::fromUtf8(*l_Code));
  else
    _Field.SetAsString(TextBuffer().Text(QString::fromLatin1(std::get<TPanel>(_Cell).m_Name)));
}

// One row: each cell goes to the column at its place, in that order.
void AppendRow(TMemTable& _Table, std::initializer_list<TMemField> _Columns, std::initializer_list<TCell> _Cells) {
  _Table.Append();
  auto l_Column = _Columns.begin();
  // Stops at the shorter of the two lists, so extra cells or extra columns are left untouched. For
  // example, three columns and two cells set only the first two columns.
  for (auto l_Cell = _Cells.begin(); l_Cell != _Cells.end() && l_Column != _Columns.end(); ++l_Cell, ++l_Column)
    SetCell(*l_Column, *l_Cell);
  _Table.Post();
}

// The common pattern of the fills: views quiet, table emptied, rows appended in order.
void Fill(TMemTable& _Table, std::initializer_list<TMemField> _Columns,
          std::initializer_list<std::initializer_list<TCell>> _Rows) {
  // Views are disabled while rows are appended, and closing and reopening empties the table so a
  // refill never keeps rows from the previous language.
  _Table.DisableControls();
  _Table.Close();
  _Table.Open();
  // Rows keep the order of the list, which is the order the drop-downs show unless a sort column
  // is used.
  for (const auto& l_Row : _Rows) AppendRow(_Table, _Columns, l_Row);
  _Table.EnableControls();
}

bool HasCode(TMemField _Code, const QString& _Value) {
  // Walks the field's own table from its first row. The cursor is left on the matching row, or
  // past the last row when no row matches.
  TMemTable& l_Table = *_Code.Table();
  for (l_Table.First(); !l_Table.Eof(); l_Table.Next())
    if (_Code.AsString() == _Value) return true;
  return false;
}

}  // namespace

void TdmMain::InitControlModes() {
  // The numeric IDs are the stored values. Only the descriptions follow the language.
  Fill(mdControlModes, {ControlModes.ID, ControlModes.DESCRIPTION},
       {{1, TPanel{"pnlControlMode1"}},
        {2, TPanel{"pnlControlMode2"}},
        {3, TPanel{"pnlControlMode3"}},
        {4, TPanel{"pnlControlMode4"}},
        {5, TPanel{"pnlControlMode5"}}});
}

void TdmMain::InitGsmModes() {
  // The code column takes text codes, while only the captions are translated.
  Fill(mdGsmMode, {GsmMode.ID, GsmMode.CAPTION},
       {{"GSM", TPanel{"pnlGsm"}},
        {"NET", TPanel{"pnlGprs"}}});
}

void TdmMain::InitAlarmModes() {
  Fill(mdAlarmModes, {AlarmModes.ID, AlarmModes.NAME},
       {{1, TPanel{"pnlSMS"}},
        {2, TPanel{"pnlCall"}},
        {3, TPanel{"pnlSMSandCall"}}});
}

void TdmMain::InitCameraMode() {
  Fill(mdCamMode, {CamMode.CODE, CamMode.CAPTION},
       {{"S", TPanel{"pnlCamModeStream"}},
        {"P", TPanel{"pnlCamModeSnapShot"}}});
}

void TdmMain::InitWeekDays() {
  // SORT gives the display order from Monday to Sunday. The start-day list offers only Monday and
  // Sunday, sorted 0 and 1, and uses the same codes as the week-day list.
  Fill(mdWeekDays, {WeekDays.ID, WeekDays.NAME, WeekDays.SORT},
       {{"mon", TPanel{"pnlMonday"}, 0},
        {"tue", TPanel{"pnlTuesday"}, 1},
        {"wed", TPanel{"pnlWednesday"}, 2},
        {"thu", TPanel{"pnlThursday"}, 3},
        {"fri", TPanel{"pnlFriday"}, 4},
        {"sat", TPanel{"pnlSaturday"}, 5},
        {"sun", TPanel{"pnlSunday"}, 6}});
  Fill(mdStartDay, {StartDay.ID, StartDay.NAME, StartDay.SORT},
       {{"mon", TPanel{"pnlMonday"}, 0},
        {"sun", TPanel{"pnlSunday"}, 1}});
}

void TdmMain::InitUserRoles() {
  // The one-letter role codes are the stored values; the names are translated.
  Fill(mdUserRole, {UserRole.CODE, UserRole.NAME},
       {{"U", TPanel{"pnlUser"}},
        {"M", TPanel{"pnlUserAdmin"}},
        {"A", TPanel{"pnlSuperAdmin"}}});
}

void TdmMain::InitOVRTypes() {
  // The row with the empty code carries the pnlOVRNone caption, so an empty stored value still has
  // a caption to show.
  Fill(mdOVRTypes, {OVRTypes.CODE, OVRTypes.NAME},
       {{"", TPanel{"pnlOVRNone"}},
        {"A", TPanel{"pnlOVRAccess"}},
        {"D", TPanel{"pnlOVRDeny"}}});
}

void TdmMain::InitGlobalOVRTypes() {
  // Same empty-code row as the per-user list, with three access codes instead of one.
  Fill(mdGlobalOVRTypes, {GlobalOVRTypes.CODE, GlobalOVRTypes.NAME},
       {{"", TPanel{"pnlOVRNone"}},
        {"A", TPanel{"pnlOVRAccessUser"}},
        {"B", TPanel{"pnlOVRAccessIdent"}},
        {"C", TPanel{"pnlOVRAccessAll"}},
        {"D", TPanel{"pnlOVRDeny"}}});
}

void TdmMain::InitPushLanguages() {
  // Only the languages found in the device's PUSH_LANGUAGES list get a row, and they follow the
  // order of c_Languages, not the order of that list. For example, "EN,HU" yields rows HU then EN,
  // and an unknown sign in the list adds nothing.
  static const char* const c_Languages[][2] = {{"HU", "pnlHU"}, {"EN", "pnlEN"}, {"DE", "pnlDE"},
                                               {"CZ", "pnlCZ"}, {"FR", "pnlFR"}, {"NL", "pnlNL"}};
  // The appended comma lets the last sign of the list match like the others.
  const QString l_Offered = DeviceSettings.PUSH_LANGUAGES.AsString() + ',';
  mdPushLanguages.DisableControls();
  // Unlike Fill, the table is closed only when it is open. Reopening still empties it.
  if (mdPushLanguages.Active()) mdPushLanguages.Close();
  mdPushLanguages.Open();
  for (const auto& l_Language : c_Languages)
    if (l_Offered.contains(QString::fromLatin1(l_Language[0]) + ','))
      AppendRow(mdPushLanguages, {PushLanguages.SIGN, PushLanguages.CAPTION}, {l_Language[0], TPanel{l_Language[1]}});
  mdPushLanguages.EnableControls();
}

void TdmMain::InitReportPeriod() {
  Fill(mdReportPeriod, {ReportPeriod.ID, ReportPeriod.NAME},
       {{0, TPanel{"pnlReportPeriodDay"}},
        {1, TPanel{"pnlReportPeriodWeek"}}});
}

void TdmMain::InitReportTypes() {
  Fill(mdReportTypes, {ReportTypes.ID, ReportTypes.NAME, ReportTypes.SHORT_NAME},
       {{1, TPanel{"pnlReportType0"}, TPanel{"pnlReportTypeShort0"}},
        {2, TPanel{"pnlReportType1"}, TPanel{"pnlReportTypeShort1"}},
        {3, TPanel{"pnlReportType2"}, TPanel{"pnlReportTypeShort2"}},
        {4, TPanel{"pnlReportType3"}, TPanel{"pnlReportTypeShort3"}}});
}

void TdmMain::InitDateFormat() {
  // The key is the format text itself, as stored in DATE_FORMAT. The first row matches the default
  // that InitDeviceSettings writes.
  Fill(mdDateFormat, {DateFormat.KEY, DateFormat.CAPTION},
       {{"YYYY.MM.DD. hh:mm:ss", TPanel{"pnlDateFormat1"}},
        {"DD/MM/YYYY hh:mm:ss", TPanel{"pnlDateFormat2"}}});
}

void TdmMain::InitSmtpModes() {
  Fill(mdSmtpModes, {SmtpModes.ID, SmtpModes.NAME},
       {{0, TPanel{"pnlSmtpDefault"}},
        {1, TPanel{"pnlSmtpGmail"}}});
}

void TdmMain::InitConnection() {
  Fill(mdConnection, {Connection.ID, Connection.NAME},
       {{1, TPanel{"pnlConnectionUSB"}},
        {2, TPanel{"pnlConnectionSocket"}}});
}

void TdmMain::InitLocalizationGroups() {
  Fill(mdLocalizationGroups, {LocalizationGroups.ID, LocalizationGroups.CAPTION},
       {{0, TPanel{"pnlLocalizationGroup0"}},
        {1, TPanel{"pnlLocalizationGroup1"}},
        {2, TPanel{"pnlLocalizationGroup2"}},
        {3, TPanel{"pnlLocalizationGroup3"}},
        {4, TPanel{"pnlLocalizationGroup4"}}});
}

void TdmMain::InitTimeZones() {
  // Views stay disabled through both the load and the renaming loop.
  mdTimeZones.DisableControls();
  // The rules come only from the data file; a filled table keeps them and only gets
  // its names renewed.
  if (mdTimeZones.IsEmpty()) {
    if (!mdTimeZones.Active()) mdTimeZones.Open();
    const QString l_File = TProgramPaths::DataFile(QStringLiteral("TimeZones.dat"));
    // A missing data file is skipped without logging and leaves the table empty. A load error is
    // logged with the file path.
    if (QFile::exists(l_File)) {
      QString l_Error;
      if (mdTimeZones.LoadFromFile(l_File, &l_Error) != mfOk)
        Log(ltError, QStringLiteral("InitTimeZones # Failed"), l_File + ": " + l_Error);
    }
  }
  for (mdTimeZones.First(); !mdTimeZones.Eof(); mdTimeZones.Next()) {
    const QString l_Panel = QStringLiteral("pnlTimeZone") + QString::number(TimeZones.ID.AsInteger());
    // A row whose ID has no entry in the message-text buffer keeps the name it already has.
    if (!TextBuffer().Contains(l_Panel)) continue;
    mdTimeZones.Edit();
    TimeZones.NAME.SetAsString(TextBuffer().Text(l_Panel));
    mdTimeZones.Post();
  }
  mdTimeZones.First();
  mdTimeZones.EnableControls();
}

void TdmMain::InitEventType() {
  // Rebuilt from scratch. The four event types from the localisation table come first, in a fixed
  // order. Then each type found in the event log that no row has yet is added.
  mdEventType.DisableControls();
  mdEventType.Close();
  mdEventType.Open();

  if (mdLocalization.Active()) {
    const TMemBookmark l_Position = mdLocalization.GetBookmark();
    // Each row's code and caption are the customised text. ORIG_CODE keeps the device key. A key
    // with no row in the localisation table is skipped.
    for (const char* l_Key : {"ltType_gcall", "ltType_alarm", "ltType_sms", "ltType_gden"}) {
      if (!mdLocalization.Locate(Localization.DEVICE_KEY.Name(), QString::fromLatin1(l_Key))) continue;
      const QString l_Text = Localization.LOCALIZATION.AsString();
      mdEventType.Append();
      EventType.CODE.SetAsString(l_Text);
      EventType.CAPTION.SetAsString(l_Text);
      EventType.ORIG_CODE.SetAsString(QString::fromLatin1(l_Key));
      mdEventType.Post();
    }
    // The localisation cursor is put back after the lookups.
    mdLocalization.GotoBookmark(l_Position);
  }

  if (mdEventLog.Active()) {
    mdEventLog.DisableControls();
    for (mdEventLog.First(); !mdEventLog.Eof(); mdEventLog.Next()) {
      const QString l_Type = EventLog.TYPE.AsString();
      // Compared as CODE holds it: a longer type would otherwise be listed once per event.
      const QString l_Code = CutText(l_Type, EventType.CODE.Size());
      // HasCode moves the cursor of mdEventType, not of mdEventLog, so the outer loop over the log
      // is unaffected.
      if (HasCode(EventType.CODE, l_Code)) continue;
      mdEventType.Append();
      EventType.CODE.SetAsString(l_Code);
      EventType.CAPTION.SetAsString(l_Type);
      mdEventType.Post();
    }
    // The log is left on its first row, not on the row it was on before.
    mdEventLog.First();
    mdEventLog.EnableControls();
  }
  mdEventType.First();
  mdEventType.EnableControls();
}

void TdmMain::LocalizeLookups() {
  // Reruns every fill after a language change. InitLocalization also calls InitEventType at its
  // end, so the event-type list is built once more after the localisation captions change.
  InitControlModes();
  InitWeekDays();
  InitUserRoles();
  InitOVRTypes();
  InitGlobalOVRTypes();
  InitEventType();
  InitDateFormat();
  InitAlarmModes();
  InitSmtpModes();
  InitReportTypes();
  InitReportPeriod();
  InitGsmModes();
  InitLocalization();
  InitCameraMode();
  InitTimeZones();
  InitLocalizationGroups();
  InitPushLanguages();

  if (mdSettings.Active()) {
    // The version line is written only into an open table. A browsing row is put into edit first,
    // and the field's read-only flag is lifted only for this write.
    if (mdSettings.State() == tsBrowse) mdSettings.Edit();
    TMemField l_Version = Settings.PROGRAM_VERSION;
    l_Version.SetReadOnly(false);
    l_Version.SetAsString(TextBuffer().Text(QStringLiteral("pnlProgramVersion")) + QStringLiteral(": ") + GetVersion());
    l_Version.SetReadOnly(true);
    mdSettings.Post();
  }
  LoadHelp(QString(), true);
}

void TdmMain::FilterAlarmModes(bool _Filter) {
  // With the filter on, only mode 1 is visible, so every input's alarm mode is set to 1. Turning
  // the filter off changes no stored values.
  mdAlarmModes.SetFiltered(_Filter);
  if (!_Filter || !mdDeviceSettings.Active()) return;
  if (mdDeviceSettings.State() == tsBrowse) mdDeviceSettings.Edit();
  // No input may keep a mode that the filtered list no longer offers.
  for (TMemField l_Mode : {DeviceSettings.IN1_ALARM_MODE, DeviceSettings.IN2_ALARM_MODE, DeviceSettings.IN3_ALARM_MODE,
                           DeviceSettings.IN4_ALARM_MODE})
    l_Mode.SetAsInteger(1);
}

// The filter predicate keeps only the row whose ID is 1.
bool TdmMain::mdAlarmModesFilterRecord(TMemTable&) { return AlarmModes.ID.AsInteger() == 1; }

QString TdmMain::GetAlertModeCaption(int _Id) {
  if (!mdAlarmModes.Active()) return QString();
  // The position is bookmarked before Locate and restored afterwards, so the visible cursor does
  // not move. An unknown id, or a closed table, gives an empty text.
  const TMemBookmark l_Position = mdAlarmModes.GetBookmark();
  QString l_Caption;
  if (mdAlarmModes.Locate(AlarmModes.ID.Name(), _Id)) l_Caption = AlarmModes.NAME.AsString();
  mdAlarmModes.GotoBookmark(l_Position);
  return l_Caption;
}
