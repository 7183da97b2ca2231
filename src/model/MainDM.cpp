#include "model/MainDM.h"

#include "files/Logger.h"
#include "link/DataTransfer.h"
#include "link/LinkHooks.h"

namespace {

TdmMain* g_dmMain = nullptr;

TMemField Field(TMemTable& _Table, const char* _Name) { return _Table.FieldByName(QString::fromLatin1(_Name)); }

}  // namespace

TdmMain* dmMain() { return g_dmMain; }

TdmMain::TdmMain() {
  DefineTables();
  AttachHandlers();
  if (!g_dmMain) g_dmMain = this;
}

TdmMain::~TdmMain() {
  if (m_Created) DataModuleDestroy();
  if (g_dmMain == this) g_dmMain = nullptr;
}

void TdmMain::DataModuleCreate() {
  m_Connected = false;
  m_OnConnectionStateChange = false;
  m_OnReconnectHIDIfRequired = false;
  m_OnRefreshSystemLogPeriod = true;
  m_LastConnectionMode = 1;
  m_CanGetHelp = true;
  m_ShemaId = m_GlobalShemaId = m_SystemLogId = m_HolidayID = m_ActualEvent = 0;
  m_UserCanScroll = m_DeviceSettingsCanScroll = m_EventLogCanScroll = false;
  m_Resetable = m_OnConnectionDeviceChange = m_OnEncrypting = false;
  m_SystemLogLogger.reset();
  m_LastHelpKey.clear();

  for (TMemTable* l_Table :
       {&mdSettings,     &mdDeviceStatus, &mdDeviceSettings, &mdControlModes,   &mdWeekDays,     &mdShemas,
        &mdUser,         &mdUserRole,     &mdSystemLog,      &mdOVRTypes,       &mdEventLog,     &mdLanguages,
        &mdGlobalShemas, &mdEventType,    &mdMoreHelpFiles,  &mdGlobalOVRTypes, &mdLocalization, &mdAttachParameters,
        &mdAppids,       &mdTimeZones,    &mdSimIdentifiers})
    if (!l_Table->Active()) l_Table->Open();

  m_Created = true;
  InstallLinkHooks();
  InitSimIdentifiers();
  InitSettings();
  ResetDatasets(true);
  CreateSlots();
}

void TdmMain::ResetDatasets(bool _Forced) {
  if (!_Forced && (Field(mdSettings, "CONNECTED").AsBoolean() || !m_Resetable)) return;
  InitDeviceSettings();
  InitDeviceStatus();
  for (TMemTable* l_Table : {&mdShemas, &mdUser, &mdEventLog, &mdDeviceStatus, &mdSystemLog, &mdGlobalShemas,
                             &mdAttachParameters, &mdAppids, &mdLocalization}) {
    l_Table->Close();
    l_Table->Open();
  }
  InitLocalization();
  ClearHolidays();
  m_Resetable = false;
}

void TdmMain::DataModuleDestroy() {
  RemoveLinkHooks();
  DestroyAllSlots();
  for (TMemTable* l_Table : Tables())
    if (l_Table->Active()) l_Table->Close();
  m_SystemLogLogger.reset();
  m_Created = false;
}

void TdmMain::InstallLinkHooks() {
  TLinkHooks& l_Hooks = LinkHooks();
  l_Hooks.IsConnected = [this] { return mdSettings.Active() && Field(mdSettings, "CONNECTED").AsBoolean(); };
  l_Hooks.AllowEmptyTables = [this] { m_Resetable = true; };
  l_Hooks.IsUSBMode = [this] { return mdSettings.Active() && Field(mdSettings, "CONNECTION_MODE").AsInteger() == 1; };
}

void TdmMain::RemoveLinkHooks() {
  TLinkHooks& l_Hooks = LinkHooks();
  l_Hooks.IsConnected = nullptr;
  l_Hooks.AllowEmptyTables = nullptr;
  l_Hooks.IsUSBMode = nullptr;
}

void TdmMain::InitDeviceSettings() {
  TMemTable& l_Table = mdDeviceSettings;
  const auto l_Int = [&l_Table](const char* _Name, int _Value) { Field(l_Table, _Name).SetAsInteger(_Value); };
  const auto l_Text = [&l_Table](const char* _Name, const QString& _Value) {
    Field(l_Table, _Name).SetAsString(_Value);
  };
  const auto l_Empty = [&l_Table](const char* _Name) { Field(l_Table, _Name).Clear(); };

  l_Table.DisableControls();
  l_Table.Close();
  l_Table.Open();
  l_Table.Append();
  l_Int("CONTROL_MODE", 1);
  l_Int("CONTROL_A", 1);
  l_Int("CONTROL_B", 1);
  l_Int("CONTROL_X", 1);
  l_Int("CONTROL_W", 1);
  l_Int("CONTROL_Y", 30);
  l_Int("CONTROL_Z", 1);
  l_Int("CONTROL_CONTINUOUS", 0);
  l_Empty("SMS_FORWARD");
  l_Empty("TEST_SMS_PHONE_NUMBER");
  for (int l_Input = 1; l_Input <= 4; ++l_Input) {
    const QByteArray l_Prefix = "IN" + QByteArray::number(l_Input);
    l_Text(l_Prefix.constData(), QStringLiteral("NO"));
    l_Int((l_Prefix + "_SENSITIVITY").constData(), 10);
    l_Int((l_Prefix + "_ALARM_MODE").constData(), 1);
    l_Empty((l_Prefix + "_PHONE_NUMBER").constData());
    l_Int((l_Prefix + "_CALL_LENGTH").constData(), 10);
    l_Empty((l_Prefix + "_EMAIL").constData());
    l_Empty((l_Prefix + "_MESSAGE").constData());
  }
  l_Int("SMS_FORWARD_LIMIT", 50);
  l_Int("SMS_LIMIT", 50);
  l_Text("DATE_FORMAT", QStringLiteral("YYYY.MM.DD. hh:mm:ss"));
  l_Text("FIRST_WEEKDAY", QStringLiteral("mon"));
  l_Int("TEST_SMS_PERIOD", 30);
  l_Text("TEST_SMS_TIME", QStringLiteral("12:00"));
  l_Int("CALL_BACK_TIME", 0);
  l_Int("CLOSE_INCOMING_CALL_DELAY", 10);
  l_Empty("OVR_TYPE");
  l_Empty("OVR_BEGIN");
  l_Empty("OVR_END");
  l_Text("VN20PERIOD_BEGIN", QStringLiteral("00:00"));
  l_Text("VN20PERIOD_END", QStringLiteral("23:59"));
  l_Int("TEST_SMS_ENABLED", 0);
  l_Empty("APN_ADDRESS");
  l_Empty("APN_USER");
  l_Empty("APN_PASSWORD");
  l_Empty("REPORT_EMAIL_ADDRESSES");
  l_Empty("REPORT_SUBJECT");
  l_Int("REPORT_TYPES", 0);
  l_Int("REPORT_PERIOD", 0);
  l_Text("REPORT_DAY", QStringLiteral("mon"));
  l_Text("REPORT_TIME", QStringLiteral("00:00"));
  l_Int("SMTP_MODE", 0);
  l_Empty("SMTP_USER");
  l_Empty("SMTP_PASSWORD");
  l_Text("GSM_MODE", QStringLiteral("GSM"));
  l_Empty("CAM1");
  l_Text("CAM1_TYPE", QStringLiteral("S"));
  l_Empty("CAM2");
  l_Text("CAM2_TYPE", QStringLiteral("S"));
  l_Text("SERVER1", LoadSettingValue(QStringLiteral("Connection"), QStringLiteral("Address"), QString()));
  l_Int("SERVER1_PORT", 0);
  bool l_IsNumber = false;
  const int l_Port =
      LoadSettingValue(QStringLiteral("Connection"), QStringLiteral("Port"), QString()).toInt(&l_IsNumber);
  if (l_IsNumber) l_Int("SERVER1_PORT", l_Port);
  l_Empty("SERVER2");
  l_Int("SERVER2_PORT", 0);
  l_Int("TIME_ZONE", 20);
  l_Text("PUSH_LANGUAGE", QStringLiteral("HU"));
  l_Text("PUSH_LANGUAGES", QStringLiteral("HU,EN"));
  l_Int("LEVEL", Field(mdSettings, "DEFAULT_LEVEL").AsInteger());
  l_Table.Post();
  l_Table.EnableControls();
}

void TdmMain::InitDeviceStatus() {
  m_LastStatusReport = QDateTime();
  mdDeviceStatus.Close();
  mdDeviceStatus.Open();
  mdDeviceStatus.Append();
  mdDeviceStatus.Post();
}

void TdmMain::mdDeviceStatusNewRecord(TMemTable& _DataSet) {
  for (const char* l_Polarity : {"IN1S", "IN2S", "IN3S", "IN4S"})
    Field(_DataSet, l_Polarity).SetAsString(QStringLiteral("NC"));
}

void TdmMain::mdDeviceSettingsPUSH_LANGUAGESChange(TMemField) { InitPushLanguages(); }

// ---- Handlers and operations whose behaviour comes with later subjects; attached now
// so that the tables already run them.

void TdmMain::ClearHolidays() {}  // the holiday store arrives with the schema and holiday records

void TdmMain::mdUserNewRecord(TMemTable&) {}                     // user defaults: with the user records
void TdmMain::mdUserAfterScroll(TMemTable&) {}                   // lookup and app-id sync: with the user records
void TdmMain::mdUserOVR_TYPEChange(TMemField) {}                 // rule period: with the user records
void TdmMain::mdAppidsNewRecord(TMemTable&) {}                   // owner of a new app ID: with the user records
bool TdmMain::mdAppidsFilterRecord(TMemTable&) { return true; }  // per-user view: with the user records

void TdmMain::mdShemasNewRecord(TMemTable&) {}                       // identifiers and windows: with the schema records
bool TdmMain::mdShemasBeforePost(TMemTable&) { return true; }        // day texts: with the schema records
void TdmMain::mdGlobalShemasNewRecord(TMemTable&) {}                 // identifiers and windows: with the schema records
bool TdmMain::mdGlobalShemasBeforePost(TMemTable&) { return true; }  // day texts: with the schema records

void TdmMain::mdEventLogAfterScroll(TMemTable&) {}            // event-type sync: with the event-log records
void TdmMain::mdSystemLogNewRecord(TMemTable&) {}             // running number: with the system-log stream
void TdmMain::mdSystemLogAfterPost(TMemTable&) {}             // system-log file: with the system-log stream
void TdmMain::mdSettingsLOG_SYSTEM_EVENTChange(TMemField) {}  // system-log file: with the system-log stream

void TdmMain::mdDeviceSettingsAfterScroll(TMemTable&) {}        // report lookups: with the installer settings
void TdmMain::mdDeviceSettingsCalcFields(TMemTable&) {}         // HAS_OVR: with the installer settings
void TdmMain::mdDeviceSettingsCONTROL_MODEChange(TMemField) {}  // change rules: with the installer settings
void TdmMain::mdDeviceSettingsGSM_MODEChange(TMemField) {}
void TdmMain::mdDeviceSettingsOVR_TYPEChange(TMemField) {}
void TdmMain::mdDeviceSettingsTEST_SMSChange(TMemField) {}
void TdmMain::mdDeviceSettingsDATE_FORMATChange(TMemField) {}
void TdmMain::mdDeviceSettingsPlainChange(TMemField) {}
void TdmMain::mdDeviceSettingsCodedChange(TMemField) {}
void TdmMain::mdDeviceSettingsTIME_ZONEChange(TMemField) {}
