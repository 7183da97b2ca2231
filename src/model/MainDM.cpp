/*
 * Sets up and tears down the main data module. The constructor defines the tables and handlers and
 * registers the first instance as the one dmMain() returns. DataModuleCreate opens the tables and
 * runs the initial fills, and DataModuleDestroy undoes that. ResetDatasets puts the device-side
 * tables back to their defaults or empty state, guarded by the connection flag and m_Resetable.
 * InitDeviceSettings writes the single row of device defaults.
 */
#include "model/MainDM.h"

#include "base/Logger.h"
#include "link/DataTransfer.h"

namespace {

// Only the first constructed instance is stored here. Later ones leave it as it is.
TdmMain* g_dmMain = nullptr;

}  // namespace

TdmMain* dmMain() { return g_dmMain; }

TdmMain::TdmMain() {
  DefineTables();
  AttachHandlers();
  if (!g_dmMain) g_dmMain = this;
}

TdmMain::~TdmMain() {
  // Tears down only if DataModuleCreate ran, and clears the global pointer only when it points to
  // this instance.
  if (m_Created) DataModuleDestroy();
  if (g_dmMain == this) g_dmMain = nullptr;
}

void TdmMain::DataModuleCreate() {
  m_Connected = false;
  m_OnRefreshSystemLogPeriod = true;
  m_LastConnectionMode = cmUSB;
  m_CanGetHelp = true;
  // The counters start at 0, so the first GetNewHolidayId gives 1.
  m_ShemaId = m_GlobalShemaId = m_SystemLogId = m_HolidayID = m_ActualEvent = 0;
  m_UserCanScroll = m_DeviceSettingsCanScroll = m_EventLogCanScroll = false;
  m_Resetable = m_OnConnectionDeviceChange = m_LoadingSettings = m_OnEncrypting = false;
  m_SystemLogLogger.reset();
  m_LastHelpKey.clear();

  // Only tables that are closed are opened, so a table opened earlier keeps its rows.
  for (TMemTable* l_Table :
       {&mdSettings,     &mdDeviceStatus, &mdDeviceSettings, &mdControlModes,   &mdWeekDays,     &mdShemas,
        &mdUser,         &mdUserRole,     &mdSystemLog,      &mdOVRTypes,       &mdEventLog,     &mdLanguages,
        &mdGlobalShemas, &mdEventType,    &mdMoreHelpFiles,  &mdGlobalOVRTypes, &mdLocalization, &mdAttachParameters,
        &mdAppids,       &mdTimeZones,    &mdSimIdentifiers})
    if (!l_Table->Active()) l_Table->Open();

  // Set before the initialisation calls, so the destructor runs DataModuleDestroy for a module
  // whose creation has begun.
  m_Created = true;
  SetLinkSettings(this);
  InitLogging();
  InitSimIdentifiers();
  InitSettings();
  // Forced, so neither the connection flag nor m_Resetable can block the first fill.
  ResetDatasets(true);
  CreateSlots();
}

void TdmMain::ResetDatasets(bool _Forced) {
  // An unforced reset happens only when the device is not connected and after AllowEmptyTables has
  // set m_Resetable. Each reset clears that flag again, so every unforced reset needs its own
  // AllowEmptyTables.
  if (!_Forced && (Settings.CONNECTED.AsBoolean() || !m_Resetable)) return;
  InitDeviceSettings();
  InitDeviceStatus();
  for (TMemTable* l_Table : {&mdShemas, &mdUser, &mdEventLog, &mdDeviceStatus, &mdSystemLog, &mdGlobalShemas,
                             &mdAttachParameters, &mdAppids, &mdLocalization}) {
    // Closing and reopening empties each listed table.
    l_Table->Close();
    l_Table->Open();
  }
  // mdLocalization has just been emptied, so InitLocalization takes its filling branch and appends
  // all its entries anew.
  InitLocalization();
  ClearHolidays();
  m_Resetable = false;
}

void TdmMain::DataModuleDestroy() {
  RemoveLinkSettings(this);
  DestroyAllSlots();
  // Only open tables are closed.
  for (TMemTable* l_Table : Tables())
    if (l_Table->Active()) l_Table->Close();
  m_SystemLogLogger.reset();
  m_Created = false;
}

bool TdmMain::IsConnected() const { return mdSettings.Active() && Settings.CONNECTED.AsBoolean(); }

bool TdmMain::IsUSBMode() const { return ConnectionMode() == cmUSB; }

void TdmMain::AllowEmptyTables() { m_Resetable = true; }

void TdmMain::InitDeviceSettings() {
  TMemTable& l_Table = mdDeviceSettings;
  TDeviceSettingsFields& l_Fields = DeviceSettings;

  // The table is rebuilt as a single row of defaults, with views disabled during the writes.
  l_Table.DisableControls();
  l_Table.Close();
  l_Table.Open();
  l_Table.Append();
  l_Fields.CONTROL_MODE.SetAsInteger(1);
  l_Fields.CONTROL_A.SetAsInteger(1);
  l_Fields.CONTROL_B.SetAsInteger(1);
  l_Fields.CONTROL_X.SetAsInteger(1);
  l_Fields.CONTROL_W.SetAsInteger(1);
  l_Fields.CONTROL_Y.SetAsInteger(30);
  l_Fields.CONTROL_Z.SetAsInteger(1);
  l_Fields.CONTROL_CONTINUOUS.SetAsInteger(0);
  l_Fields.SMS_FORWARD.Clear();
  l_Fields.TEST_SMS_PHONE_NUMBER.Clear();
  struct TInput {
    // Groups the seven fields of each input so the four inputs get the same defaults in one loop.
    TMemField m_Mode, m_Sensitivity, m_AlarmMode, m_PhoneNumber, m_CallLength, m_Email, m_Message;
  };
  const TInput l_Inputs[] = {
      {l_Fields.IN1, l_Fields.IN1_SENSITIVITY, l_Fields.IN1_ALARM_MODE, l_Fields.IN1_PHONE_NUMBER,
       l_Fields.IN1_CALL_LENGTH, l_Fields.IN1_EMAIL, l_Fields.IN1_MESSAGE},
      {l_Fields.IN2, l_Fields.IN2_SENSITIVITY, l_Fields.IN2_ALARM_MODE, l_Fields.IN2_PHONE_NUMBER,
       l_Fields.IN2_CALL_LENGTH, l_Fields.IN2_EMAIL, l_Fields.IN2_MESSAGE},
      {l_Fields.IN3, l_Fields.IN3_SENSITIVITY, l_Fields.IN3_ALARM_MODE, l_Fields.IN3_PHONE_NUMBER,
       l_Fields.IN3_CALL_LENGTH, l_Fields.IN3_EMAIL, l_Fields.IN3_MESSAGE},
      {l_Fields.IN4, l_Fields.IN4_SENSITIVITY, l_Fields.IN4_ALARM_MODE, l_Fields.IN4_PHONE_NUMBER,
       l_Fields.IN4_CALL_LENGTH, l_Fields.IN4_EMAIL, l_Fields.IN4_MESSAGE}};
  for (TInput l_Input : l_Inputs) {
    l_Input.m_Mode.SetAsString(QStringLiteral("NO"));
    l_Input.m_Sensitivity.SetAsInteger(10);
    l_Input.m_AlarmMode.SetAsInteger(1);
    l_Input.m_PhoneNumber.Clear();
    l_Input.m_CallLength.SetAsInteger(10);
    l_Input.m_Email.Clear();
    l_Input.m_Message.Clear();
  }
  l_Fields.SMS_FORWARD_LIMIT.SetAsInteger(50);
  l_Fields.SMS_LIMIT.SetAsInteger(50);
  l_Fields.DATE_FORMAT.SetAsString(QStringLiteral("YYYY.MM.DD. hh:mm:ss"));
  l_Fields.FIRST_WEEKDAY.SetAsString(QStringLiteral("mon"));
  l_Fields.TEST_SMS_PERIOD.SetAsInteger(30);
  l_Fields.TEST_SMS_TIME.SetAsString(QStringLiteral("12:00"));
  l_Fields.CALL_BACK_TIME.SetAsInteger(0);
  l_Fields.CLOSE_INCOMING_CALL_DELAY.SetAsInteger(10);
  l_Fields.OVR_TYPE.Clear();
  l_Fields.OVR_BEGIN.Clear();
  l_Fields.OVR_END.Clear();
  l_Fields.VN20PERIOD_BEGIN.SetAsString(QStringLiteral("00:00"));
  l_Fields.VN20PERIOD_END.SetAsString(QStringLiteral("23:59"));
  l_Fields.TEST_SMS_ENABLED.SetAsInteger(0);
  l_Fields.APN_ADDRESS.Clear();
  l_Fields.APN_USER.Clear();
  l_Fields.APN_PASSWORD.Clear();
  l_Fields.REPORT_EMAIL_ADDRESSES.Clear();
  l_Fields.REPORT_SUBJECT.Clear();
  l_Fields.REPORT_TYPES.SetAsInteger(0);
  l_Fields.REPORT_PERIOD.SetAsInteger(0);
  l_Fields.REPORT_DAY.SetAsString(QStringLiteral("mon"));
  l_Fields.REPORT_TIME.SetAsString(QStringLiteral("00:00"));
  l_Fields.SMTP_MODE.SetAsInteger(0);
  l_Fields.SMTP_USER.Clear();
  l_Fields.SMTP_PASSWORD.Clear();
  l_Fields.GSM_MODE.SetAsString(QStringLiteral("GSM"));
  l_Fields.CAM1.Clear();
  l_Fields.CAM1_TYPE.SetAsString(QStringLiteral("S"));
  l_Fields.CAM2.Clear();
  l_Fields.CAM2_TYPE.SetAsString(QStringLiteral("S"));
  // The server address and port come from the saved Connection settings. A port that is not a
  // number leaves 0.
  l_Fields.SERVER1.SetAsString(LoadSettingValue(QStringLiteral("Connection"), QStringLiteral("Address"), QString()));
  l_Fields.SERVER1_PORT.SetAsInteger(0);
  bool l_IsNumber = false;
  const int l_Port =
      LoadSettingValue(QStringLiteral("Connection"), QStringLiteral("Port"), QString()).toInt(&l_IsNumber);
  if (l_IsNumber) l_Fields.SERVER1_PORT.SetAsInteger(l_Port);
  l_Fields.SERVER2.Clear();
  l_Fields.SERVER2_PORT.SetAsInteger(0);
  l_Fields.TIME_ZONE.SetAsInteger(20);
  l_Fields.PUSH_LANGUAGE.SetAsString(QStringLiteral("HU"));
  l_Fields.PUSH_LANGUAGES.SetAsString(QStringLiteral("HU,EN"));
  // The level is taken from the Settings table, so Settings must be filled first. DataModuleCreate
  // calls InitSettings before ResetDatasets.
  l_Fields.LEVEL.SetAsInteger(Settings.DEFAULT_LEVEL.AsInteger());
  l_Table.Post();
  l_Table.EnableControls();
}

void TdmMain::InitDeviceStatus() {
  // The time of the last status report is forgotten together with the status row.
  m_LastStatusReport = QDateTime();
  mdDeviceStatus.Close();
  mdDeviceStatus.Open();
  mdDeviceStatus.Append();
  mdDeviceStatus.Post();
}

void TdmMain::mdDeviceStatusNewRecord(TMemTable&) {
  // Gives each of the four input polarities the text "NC" on the current row.
  for (TMemField l_Polarity : {DeviceStatus.IN1S, DeviceStatus.IN2S, DeviceStatus.IN3S, DeviceStatus.IN4S})
    l_Polarity.SetAsString(QStringLiteral("NC"));
}
