// The lookup tables: code lists behind the drop-downs and the code-to-text translations
// of the reports. Their texts come from the message-text table, so every fill is run
// again after the user-interface language changes.
#include <QFile>
#include <variant>

#include "base/ProgramPaths.h"
#include "base/Logger.h"
#include "model/CommonMethods.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"

namespace {

// A text taken from the message-text table by entry name.
struct TPanel {
  const char* m_Name;
};

struct TCell {
  const char* m_Field;
  std::variant<int, const char*, TPanel> m_Value;
};

TMemField Field(TMemTable& _Table, const char* _Name) { return _Table.FieldByName(QString::fromLatin1(_Name)); }

void SetCell(TMemTable& _Table, const TCell& _Cell) {
  TMemField l_Field = Field(_Table, _Cell.m_Field);
  if (const int* l_Number = std::get_if<int>(&_Cell.m_Value))
    l_Field.SetAsInteger(*l_Number);
  else if (const char* const* l_Code = std::get_if<const char*>(&_Cell.m_Value))
    l_Field.SetAsString(QString::fromUtf8(*l_Code));
  else
    l_Field.SetAsString(TextBuffer().Text(QString::fromLatin1(std::get<TPanel>(_Cell.m_Value).m_Name)));
}

void AppendRow(TMemTable& _Table, std::initializer_list<TCell> _Cells) {
  _Table.Append();
  for (const TCell& l_Cell : _Cells) SetCell(_Table, l_Cell);
  _Table.Post();
}

// The common pattern of the fills: views quiet, table emptied, rows appended in order.
void Fill(TMemTable& _Table, std::initializer_list<std::initializer_list<TCell>> _Rows) {
  _Table.DisableControls();
  _Table.Close();
  _Table.Open();
  for (const auto& l_Row : _Rows) AppendRow(_Table, l_Row);
  _Table.EnableControls();
}

bool HasCode(TMemTable& _Table, const QString& _Code) {
  for (_Table.First(); !_Table.Eof(); _Table.Next())
    if (Field(_Table, "CODE").AsString() == _Code) return true;
  return false;
}

}  // namespace

void TdmMain::InitControlModes() {
  Fill(mdControlModes, {{{"ID", 1}, {"DESCRIPTION", TPanel{"pnlControlMode1"}}},
                        {{"ID", 2}, {"DESCRIPTION", TPanel{"pnlControlMode2"}}},
                        {{"ID", 3}, {"DESCRIPTION", TPanel{"pnlControlMode3"}}},
                        {{"ID", 4}, {"DESCRIPTION", TPanel{"pnlControlMode4"}}},
                        {{"ID", 5}, {"DESCRIPTION", TPanel{"pnlControlMode5"}}}});
}

void TdmMain::InitGsmModes() {
  Fill(mdGsmMode, {{{"ID", "GSM"}, {"CAPTION", TPanel{"pnlGsm"}}}, {{"ID", "NET"}, {"CAPTION", TPanel{"pnlGprs"}}}});
}

void TdmMain::InitAlarmModes() {
  Fill(mdAlarmModes, {{{"ID", 1}, {"NAME", TPanel{"pnlSMS"}}},
                      {{"ID", 2}, {"NAME", TPanel{"pnlCall"}}},
                      {{"ID", 3}, {"NAME", TPanel{"pnlSMSandCall"}}}});
}

void TdmMain::InitCameraMode() {
  Fill(mdCamMode, {{{"CODE", "S"}, {"CAPTION", TPanel{"pnlCamModeStream"}}},
                   {{"CODE", "P"}, {"CAPTION", TPanel{"pnlCamModeSnapShot"}}}});
}

void TdmMain::InitWeekDays() {
  Fill(mdWeekDays, {{{"ID", "mon"}, {"NAME", TPanel{"pnlMonday"}}, {"SORT", 0}},
                    {{"ID", "tue"}, {"NAME", TPanel{"pnlTuesday"}}, {"SORT", 1}},
                    {{"ID", "wed"}, {"NAME", TPanel{"pnlWednesday"}}, {"SORT", 2}},
                    {{"ID", "thu"}, {"NAME", TPanel{"pnlThursday"}}, {"SORT", 3}},
                    {{"ID", "fri"}, {"NAME", TPanel{"pnlFriday"}}, {"SORT", 4}},
                    {{"ID", "sat"}, {"NAME", TPanel{"pnlSaturday"}}, {"SORT", 5}},
                    {{"ID", "sun"}, {"NAME", TPanel{"pnlSunday"}}, {"SORT", 6}}});
  Fill(mdStartDay, {{{"ID", "mon"}, {"NAME", TPanel{"pnlMonday"}}, {"SORT", 0}},
                    {{"ID", "sun"}, {"NAME", TPanel{"pnlSunday"}}, {"SORT", 1}}});
}

void TdmMain::InitUserRoles() {
  Fill(mdUserRole, {{{"CODE", "U"}, {"NAME", TPanel{"pnlUser"}}},
                    {{"CODE", "M"}, {"NAME", TPanel{"pnlUserAdmin"}}},
                    {{"CODE", "A"}, {"NAME", TPanel{"pnlSuperAdmin"}}}});
}

void TdmMain::InitOVRTypes() {
  Fill(mdOVRTypes, {{{"CODE", ""}, {"NAME", TPanel{"pnlOVRNone"}}},
                    {{"CODE", "A"}, {"NAME", TPanel{"pnlOVRAccess"}}},
                    {{"CODE", "D"}, {"NAME", TPanel{"pnlOVRDeny"}}}});
}

void TdmMain::InitGlobalOVRTypes() {
  Fill(mdGlobalOVRTypes, {{{"CODE", ""}, {"NAME", TPanel{"pnlOVRNone"}}},
                          {{"CODE", "A"}, {"NAME", TPanel{"pnlOVRAccessUser"}}},
                          {{"CODE", "B"}, {"NAME", TPanel{"pnlOVRAccessIdent"}}},
                          {{"CODE", "C"}, {"NAME", TPanel{"pnlOVRAccessAll"}}},
                          {{"CODE", "D"}, {"NAME", TPanel{"pnlOVRDeny"}}}});
}

void TdmMain::InitPushLanguages() {
  static const char* const c_Languages[][2] = {{"HU", "pnlHU"}, {"EN", "pnlEN"}, {"DE", "pnlDE"},
                                               {"CZ", "pnlCZ"}, {"FR", "pnlFR"}, {"NL", "pnlNL"}};
  // The appended comma lets the last sign of the list match like the others.
  const QString l_Offered = Field(mdDeviceSettings, "PUSH_LANGUAGES").AsString() + ',';
  mdPushLanguages.DisableControls();
  if (mdPushLanguages.Active()) mdPushLanguages.Close();
  mdPushLanguages.Open();
  for (const auto& l_Language : c_Languages)
    if (l_Offered.contains(QString::fromLatin1(l_Language[0]) + ','))
      AppendRow(mdPushLanguages, {{"SIGN", l_Language[0]}, {"CAPTION", TPanel{l_Language[1]}}});
  mdPushLanguages.EnableControls();
}

void TdmMain::InitReportPeriod() {
  Fill(mdReportPeriod,
       {{{"ID", 0}, {"NAME", TPanel{"pnlReportPeriodDay"}}}, {{"ID", 1}, {"NAME", TPanel{"pnlReportPeriodWeek"}}}});
}

void TdmMain::InitReportTypes() {
  Fill(mdReportTypes, {{{"ID", 1}, {"NAME", TPanel{"pnlReportType0"}}, {"SHORT_NAME", TPanel{"pnlReportTypeShort0"}}},
                       {{"ID", 2}, {"NAME", TPanel{"pnlReportType1"}}, {"SHORT_NAME", TPanel{"pnlReportTypeShort1"}}},
                       {{"ID", 3}, {"NAME", TPanel{"pnlReportType2"}}, {"SHORT_NAME", TPanel{"pnlReportTypeShort2"}}},
                       {{"ID", 4}, {"NAME", TPanel{"pnlReportType3"}}, {"SHORT_NAME", TPanel{"pnlReportTypeShort3"}}}});
}

void TdmMain::InitDateFormat() {
  Fill(mdDateFormat, {{{"KEY", "YYYY.MM.DD. hh:mm:ss"}, {"CAPTION", TPanel{"pnlDateFormat1"}}},
                      {{"KEY", "DD/MM/YYYY hh:mm:ss"}, {"CAPTION", TPanel{"pnlDateFormat2"}}}});
}

void TdmMain::InitSmtpModes() {
  Fill(mdSmtpModes, {{{"ID", 0}, {"NAME", TPanel{"pnlSmtpDefault"}}}, {{"ID", 1}, {"NAME", TPanel{"pnlSmtpGmail"}}}});
}

void TdmMain::InitConnection() {
  Fill(mdConnection,
       {{{"ID", 1}, {"NAME", TPanel{"pnlConnectionUSB"}}}, {{"ID", 2}, {"NAME", TPanel{"pnlConnectionSocket"}}}});
}

void TdmMain::InitLocalizationGroups() {
  Fill(mdLocalizationGroups, {{{"ID", 0}, {"CAPTION", TPanel{"pnlLocalizationGroup0"}}},
                              {{"ID", 1}, {"CAPTION", TPanel{"pnlLocalizationGroup1"}}},
                              {{"ID", 2}, {"CAPTION", TPanel{"pnlLocalizationGroup2"}}},
                              {{"ID", 3}, {"CAPTION", TPanel{"pnlLocalizationGroup3"}}},
                              {{"ID", 4}, {"CAPTION", TPanel{"pnlLocalizationGroup4"}}}});
}

void TdmMain::InitTimeZones() {
  mdTimeZones.DisableControls();
  // The rules come only from the data file; a filled table keeps them and only gets
  // its names renewed.
  if (mdTimeZones.IsEmpty()) {
    if (!mdTimeZones.Active()) mdTimeZones.Open();
    const QString l_File = TProgramPaths::DataFile(QStringLiteral("TimeZones.dat"));
    if (QFile::exists(l_File)) {
      QString l_Error;
      if (mdTimeZones.LoadFromFile(l_File, &l_Error) != mfOk)
        Log(ltError, QStringLiteral("InitTimeZones # Failed"), l_File + ": " + l_Error);
    }
  }
  for (mdTimeZones.First(); !mdTimeZones.Eof(); mdTimeZones.Next()) {
    const QString l_Panel = QStringLiteral("pnlTimeZone") + QString::number(Field(mdTimeZones, "ID").AsInteger());
    if (!TextBuffer().Contains(l_Panel)) continue;
    mdTimeZones.Edit();
    Field(mdTimeZones, "NAME").SetAsString(TextBuffer().Text(l_Panel));
    mdTimeZones.Post();
  }
  mdTimeZones.First();
  mdTimeZones.EnableControls();
}

void TdmMain::InitEventType() {
  mdEventType.DisableControls();
  mdEventType.Close();
  mdEventType.Open();

  if (mdLocalization.Active()) {
    const TMemBookmark l_Position = mdLocalization.GetBookmark();
    for (const char* l_Key : {"ltType_gcall", "ltType_alarm", "ltType_sms", "ltType_gden"}) {
      if (!mdLocalization.Locate(QStringLiteral("DEVICE_KEY"), QString::fromLatin1(l_Key))) continue;
      const QString l_Text = Field(mdLocalization, "LOCALIZATION").AsString();
      mdEventType.Append();
      Field(mdEventType, "CODE").SetAsString(l_Text);
      Field(mdEventType, "CAPTION").SetAsString(l_Text);
      Field(mdEventType, "ORIG_CODE").SetAsString(QString::fromLatin1(l_Key));
      mdEventType.Post();
    }
    mdLocalization.GotoBookmark(l_Position);
  }

  if (mdEventLog.Active()) {
    mdEventLog.DisableControls();
    for (mdEventLog.First(); !mdEventLog.Eof(); mdEventLog.Next()) {
      const QString l_Type = Field(mdEventLog, "TYPE").AsString();
      if (HasCode(mdEventType, l_Type)) continue;
      mdEventType.Append();
      Field(mdEventType, "CODE").SetAsString(l_Type);
      Field(mdEventType, "CAPTION").SetAsString(l_Type);
      mdEventType.Post();
    }
    mdEventLog.First();
    mdEventLog.EnableControls();
  }
  mdEventType.First();
  mdEventType.EnableControls();
}

void TdmMain::LocalizeLookups() {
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
    if (mdSettings.State() == tsBrowse) mdSettings.Edit();
    TMemField l_Version = Field(mdSettings, "PROGRAM_VERSION");
    l_Version.SetReadOnly(false);
    l_Version.SetAsString(TextBuffer().Text(QStringLiteral("pnlProgramVersion")) + QStringLiteral(": ") + GetVersion());
    l_Version.SetReadOnly(true);
    mdSettings.Post();
  }
  LoadHelp(QString(), true);
}

void TdmMain::FilterAlarmModes(bool _Filter) {
  mdAlarmModes.SetFiltered(_Filter);
  if (!_Filter || !mdDeviceSettings.Active()) return;
  if (mdDeviceSettings.State() == tsBrowse) mdDeviceSettings.Edit();
  // No input may keep a mode that the filtered list no longer offers.
  for (const char* l_Mode : {"IN1_ALARM_MODE", "IN2_ALARM_MODE", "IN3_ALARM_MODE", "IN4_ALARM_MODE"})
    Field(mdDeviceSettings, l_Mode).SetAsInteger(1);
}

bool TdmMain::mdAlarmModesFilterRecord(TMemTable& _DataSet) { return Field(_DataSet, "ID").AsInteger() == 1; }

QString TdmMain::GetAlertModeCaption(int _Id) {
  if (!mdAlarmModes.Active()) return QString();
  const TMemBookmark l_Position = mdAlarmModes.GetBookmark();
  QString l_Caption;
  if (mdAlarmModes.Locate(QStringLiteral("ID"), _Id)) l_Caption = Field(mdAlarmModes, "NAME").AsString();
  mdAlarmModes.GotoBookmark(l_Position);
  return l_Caption;
}
