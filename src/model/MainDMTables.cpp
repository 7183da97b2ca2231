// The tables of the data module: every field with its type, size, built-in label and
// validation tag, the sort orders, and which handler runs on which event.
#include <QSet>

#include "model/MainDM.h"

namespace {

enum TFieldFlag { ffHidden = 0x1, ffReadOnly = 0x2, ffCalculated = 0x4 };

struct TFieldSpec {
  QString m_Name;
  TFieldType m_Type;
  int m_Size;
  QString m_Label;  // built-in (Hungarian) label; translations replace it by table and field
  int m_Tag;
  int m_Flags;
};

struct TTableSpec {
  QString m_Table;
  std::vector<TFieldSpec> m_Fields;
};

TFieldSpec Text(const char* _Name, int _Size, const char* _Label = "", int _Tag = 0, int _Flags = 0) {
  return {QString::fromLatin1(_Name), ftString, _Size, QString::fromUtf8(_Label), _Tag, _Flags};
}

TFieldSpec Typed(const char* _Name, TFieldType _Type, const char* _Label = "", int _Tag = 0, int _Flags = 0) {
  return {QString::fromLatin1(_Name), _Type, 0, QString::fromUtf8(_Label), _Tag, _Flags};
}

TFieldSpec Integer(const char* _Name, const char* _Label = "", int _Tag = 0, int _Flags = 0) {
  return Typed(_Name, ftInteger, _Label, _Tag, _Flags);
}

TFieldSpec Small(const char* _Name, const char* _Label = "", int _Flags = 0) {
  return Typed(_Name, ftSmallInt, _Label, 0, _Flags);
}

TFieldSpec Bool(const char* _Name, const char* _Label = "", int _Flags = 0) {
  return Typed(_Name, ftBoolean, _Label, 0, _Flags);
}

TFieldSpec Moment(const char* _Name, const char* _Label = "", int _Flags = 0) {
  return Typed(_Name, ftDateTime, _Label, 0, _Flags);
}

// Begin, end and display text of each day of a weekly schema, holidays last.
void AppendDayFields(std::vector<TFieldSpec>& _Fields) {
  static const char* const c_Days[][2] = {{"MON", "Hétfő"},     {"TUE", "Kedd"},   {"WED", "Szerda"},
                                          {"THU", "Csütörtök"}, {"FRI", "Péntek"}, {"SAT", "Szombat"},
                                          {"SUN", "Vasárnap"},  {"HOL", "Ünnep"}};
  for (const auto& l_Day : c_Days) {
    const QString l_Prefix = QString::fromLatin1(l_Day[0]);
    _Fields.push_back({l_Prefix + "_BEGIN", ftDateTime, 0, QString(), 0, ffHidden});
    _Fields.push_back({l_Prefix + "_END", ftDateTime, 0, QString(), 0, ffHidden});
    _Fields.push_back({l_Prefix + "_TEXT", ftString, 25, QString::fromUtf8(l_Day[1]), 0, 0});
  }
}

std::vector<TFieldSpec> ShemaFields() {
  std::vector<TFieldSpec> l_Fields{Integer("ID", "", 0, ffHidden), Text("NAME", 15, "Megnevezés", 2)};
  AppendDayFields(l_Fields);
  return l_Fields;
}

std::vector<TFieldSpec> GlobalShemaFields() {
  std::vector<TFieldSpec> l_Fields{Small("OUT1"), Small("OUT2"), Integer("ID", "", 0, ffHidden),
                                   Text("NAME", 15, "Megnevezés")};
  AppendDayFields(l_Fields);
  return l_Fields;
}

std::vector<TFieldSpec> DeviceSettingsFields() {
  std::vector<TFieldSpec> l_Fields{
      Integer("CONTROL_MODE", "Vezérlési mód"),
      Integer("CONTROL_A", "A"),
      Integer("CONTROL_B", "B"),
      Integer("CONTROL_X", "X"),
      Integer("CONTROL_W", "W"),
      Integer("CONTROL_Y", "Y"),
      Integer("CONTROL_Z", "Z"),
      Integer("CONTROL_CONTINUOUS", "Második hívás esetén folyamatos kapu nyitvatartás"),
      Text("SMS_FORWARD", 20, "SMS továbbküldés", 3),
      Text("IN1", 10),
      Integer("IN1_SENSITIVITY", "Érzékenység", 1),
      Text("IN1_PHONE_NUMBER", 20, "Telefonszám"),
      Integer("IN1_ALARM_MODE", "Értesítési mód"),
      Integer("IN1_CALL_LENGTH", "Hívás időtartama"),
      Text("IN1_EMAIL", 64, "E-mail cím"),
      Text("IN1_MESSAGE", 80, "Üzenet"),
      Text("IN2", 5),
      Integer("IN2_SENSITIVITY", "", 1),
      Text("IN2_PHONE_NUMBER", 20),
      Integer("IN2_CALL_LENGTH"),
      Integer("IN2_ALARM_MODE"),
      Text("IN2_EMAIL", 64),
      Text("IN2_MESSAGE", 80),
      Text("IN3", 5),
      Integer("IN3_SENSITIVITY", "", 1),
      Text("IN3_PHONE_NUMBER", 20),
      Integer("IN3_ALARM_MODE"),
      Integer("IN3_CALL_LENGTH"),
      Text("IN3_EMAIL", 64),
      Text("IN3_MESSAGE", 80),
      Text("IN4", 5),
      Integer("IN4_SENSITIVITY", "", 1),
      Text("IN4_PHONE_NUMBER", 20),
      Integer("IN4_ALARM_MODE"),
      Integer("IN4_CALL_LENGTH"),
      Text("IN4_EMAIL", 64, "E-mail cím"),
      Text("IN4_MESSAGE", 80),
      Integer("SMS_FORWARD_LIMIT", "Napi továbbított SMS limit"),
      Integer("SMS_LIMIT", "Napi SMS limit"),
      Text("DATE_FORMAT", 25, "Dátum formátum"),
      Text("FIRST_WEEKDAY", 5, "A hét első napja"),
      Small("TEST_SMS_ENABLED", "Beállítás"),
      Integer("TEST_SMS_PERIOD", "Gyakoriság"),
      Text("TEST_SMS_TIME", 20, "Időpont"),
      Text("TEST_SMS_EMAIL_ADDRESS", 128, "E-mail cím"),
      Text("TEST_SMS_PHONE_NUMBER", 20, "Telefonszám"),
      Integer("CALL_BACK_TIME", "Visszahívás időtartama"),
      Integer("CLOSE_INCOMING_CALL_DELAY", "Bejövő hívás időtartama"),
      Text("OVR_TYPE", 20, "Beállítás"),
      Moment("OVR_BEGIN", "Kezdete"),
      Moment("OVR_END", "Vége"),
      Bool("HAS_OVR", "Globális szabály", ffCalculated),
      Text("VN20PERIOD_BEGIN", 10, "Kezdete"),
      Text("VN20PERIOD_END", 10, "Vége"),
      Text("APN_ADDRESS", 25, "APN cím"),
      Text("APN_USER", 25, "APN felhasználó"),
      Text("APN_PASSWORD", 25, "APN jelszó"),
      Text("REPORT_EMAIL_ADDRESSES", 128, "E-mail címek"),
      Text("REPORT_SUBJECT", 40, "Eszköz név"),
      Integer("REPORT_TYPES"),
      Integer("REPORT_PERIOD", "Eseménylista küldés"),
      Text("REPORT_DAY", 20, "Küldés napja"),
      Text("REPORT_TIME", 10, "Időpont"),
      Text("SMTP_USER", 25, "Felhasználói fiók"),
      Integer("SMTP_MODE", "SMTP kiszolgáló"),
      Text("SMTP_PASSWORD", 25, "Jelszó"),
      Text("SMTP_PASSWORD_ENCRIPTED", 50),
      Text("GSM_MODE", 5, "Üzemmód"),
      Text("SERVER1", 50, "1. Szerver címe"),
      Text("SERVER2", 50, "2. Szerver címe"),
      Integer("SERVER1_PORT", "1. Szerver portja"),
      Integer("SERVER2_PORT", "2. Szerver portja"),
      Text("INSTALLER_EMAIL", 64, "Telepítő e-mail címe"),
      Text("CAM1", 2000, "1. Kamera URL-je"),
      Text("CAM1_TYPE", 2, "1. Kamera típusa"),
      Text("CAM1_CODED", 2000),
      Text("CAM2", 2000, "2. Kamera URL-je"),
      Text("CAM2_CODED", 2000),
      Text("CAM2_TYPE", 2, "2. Kamera típusa"),
      Text("OWN_PHONE_NUMBER", 20),
      Integer("TIME_ZONE", "Időzóna"),
      Integer("TIME_ZONE_SHIFT", "Időeltolódás"),
      Bool("DAYLIGHT", "Téli időszámítás"),
      Text("DAYLIGHT_BEGIN", 25, "Téli időszámítás kezdete"),
      Text("DAYLIGHT_END", 25, "Téli időszámítás vége"),
      Text("PUSH_LANGUAGE", 3),
      Text("PUSH_LANGUAGES", 250),
      Text("SIM_PIN", 4, "Pin kód"),
      Text("SIM_PIN_CODED", 32),
      Integer("LEVEL"),
  };
  return l_Fields;
}

std::vector<TFieldSpec> DeviceStatusFields() {
  return {Text("DEVICE_ID", 25, "Azonosító"),
          Text("FIRMWARE", 25, "Firmware verzió"),
          Text("GSM_PROVIDER", 25),
          Integer("GSM_RF"),
          Text("GSM_UPTIME", 25),
          Text("GSM_RF_MIN", 25),
          Text("IN1", 25),
          Text("IN2", 25),
          Text("IN3", 25),
          Text("IN4", 25),
          Text("OUT1", 25),
          Text("VOLTAGE_MIN", 25),
          Text("VOLTAGE", 25),
          Text("DEVICE_TIME", 25),
          Text("OUT2", 25),
          Text("HARWARE_VERSION", 25, "Modul verzió"),
          Text("HARDWARE_FAMILY", 25, "Megnevezés"),
          Text("DEVICE_UPTIME", 25),
          Text("IP", 25),
          Text("IP_UPTIME", 25),
          Text("IN1S", 25),
          Text("IN2S", 25),
          Text("IN3S", 25),
          Text("IN4S", 25),
          Text("IN1D", 2),
          Text("IN2D", 2),
          Text("IN3D", 2),
          Text("IN4D", 2),
          Text("IRIP", 25)};
}

std::vector<TFieldSpec> SettingsFields() {
  return {Text("SKIN", 25),
          Small("DEBUG_MODE"),
          Text("PROGRAM_VERSION", 40, "", 0, ffReadOnly),
          Integer("LOCALE_ID", "", 0, ffHidden),
          Text("PROGRAM_NAME", 25, "", 0, ffHidden),
          Small("ADVANCED_PRINT_OPTIONS"),
          Bool("MULTILANGUAGE"),
          Typed("LOGO_REPORT", ftPicture),
          Small("LEVEL"),
          Small("DEFAULT_LEVEL"),
          Typed("HELP", ftBlob, "", 0, ffReadOnly),
          Typed("MORE_HELP", ftBlob, "", 0, ffReadOnly),
          Integer("CONNECTION_MODE"),
          Text("CONNECTION_IP", 50),
          Integer("CONNECTION_PORT"),
          Text("CONNECTION_DEVICE", 25),
          Bool("CONNECTED"),
          Bool("LEVEL_SET"),
          Bool("ADVANCED_GRID_FILTERS", "", ffHidden),
          Bool("LOG_SYSTEM_EVENT"),
          Bool("CAN_HIDE_HELP"),
          Bool("HIDE_HELP"),
          Bool("CONNECTION_MODE_CHANGE"),
          Small("AUTHENTICATION_LEVEL"),
          Text("BACKUP_WORK_DIRECTORY", 250),
          Bool("CAN_WRITE_DEVICE_SETTINGS", "", ffHidden),
          Bool("OLD_IS_CONNECTED"),
          Text("CONNECTION_DEVICE_NAME", 30)};
}

std::vector<TFieldSpec> TimeZoneFields() {
  std::vector<TFieldSpec> l_Fields{Integer("ID"), Text("NAME", 100)};
  for (const char* l_Name : {"STD_BIAS", "STD_MONTH", "STD_DAY_OF_WEEK", "STD_DAY", "STD_HOUR", "STD_MIN", "DLT_BIAS",
                             "DLT_MONTH", "DLT_DAY_OF_WEEK", "DLT_DAY", "DLT_HOUR", "DLT_MIN"})
    l_Fields.push_back(Integer(l_Name));
  return l_Fields;
}

const std::vector<TTableSpec>& TableSpecs() {
  static const std::vector<TTableSpec> c_Specs{
      {"mdUser",
       {Text("NAME", 40, "Név", 2), Text("PHONE_NUMBER", 20, "Telefonszám", 3),
        Text("RECORDER_PHONENUMBER", 20, "Felvevő", 2), Integer("CALLBACK", "Visszahívást kér"),
        Integer("CONTROL_SMS_REPLY", "SMS választ kér"), Integer("OUT1"), Integer("OUT2"),
        Text("SHEMA_CAPTION", 255, "Sémák"), Text("OVR_ID", 20, "Egyedi szabály"),
        Text("OVR_TYPE", 2, "Egyedi szabály"), Moment("OVR_BEGIN"), Moment("OVR_END"),
        Text("USER_ROLE", 2, "Jogosultság"), Bool("RING", "Csengetés"), Bool("CAM1", "Kamera 1."),
        Bool("CAM2", "Kamera 2."), Bool("PUSH_ERROR", "Hiba értesítés engedélyezés")}},
      {"mdAppids",
       {Text("USER_NAME", 40), Text("NAME", 40, "Megnevezés"), Bool("RING", "Csengetés (IN1)"), Text("APP_ID", 40),
        Bool("PUSH_ERROR", "Műszaki hiba (IN2)")}},
      {"mdShemas", ShemaFields()},
      {"mdGlobalShemas", GlobalShemaFields()},
      {"mdEventLog",
       {Moment("TIME", "Időpont"), Text("TYPE", 25, "Típus"), Text("DESCRIPTION", 65, "Leírás"), Integer("RECORD_ID"),
        Text("UNAME", 32, "Felhasználó"), Text("EID", 64, "Azonosító")}},
      {"mdLocalization",
       {Text("DEVICE_KEY", 25), Text("LOCALIZATION", 125, "Egyedi megnevezés"),
        Text("CAPTION", 100, "Eseménynapló elem", 0, ffHidden), Integer("KEY", "", 0, ffHidden),
        Integer("GROUP_ORDER", "Csoport"), Integer("LENGTH")}},
      {"mdDeviceSettings", DeviceSettingsFields()},
      {"mdDeviceStatus", DeviceStatusFields()},
      {"mdSettings", SettingsFields()},
      {"mdSystemLog",
       {Text("TAG", 25, "Tipus"), Text("MESSAGE", 255, "Leírás"), Integer("ID"), Text("TIME", 8, "Időpont")}},
      {"mdAttachParameters",
       {Text("URL", 500), Text("PASSWORD", 25), Text("DEVICE_ID", 500), Text("ACCES_TOKEN", 500),
        Text("REFRESH_TOKEN", 500), Text("MESSAGE", 10000)}},
      {"mdSimIdentifiers", {Text("ID", 20, "SIM azonosító"), Text("LABEL", 30, "Név")}},
      {"mdEmailAddresses", {Text("ADDRESS", 50)}},
      {"mdPrintHolidays", {Text("DATE", 20)}},
      {"mdMoreHelpFiles", {Text("KEY", 10), Typed("HELP", ftBlob), Typed("MORE_HELP", ftBlob)}},
      {"mdLanguages", {Text("NAME", 50), Integer("LOCALE_ID")}},
      {"mdControlModes", {Integer("ID"), Text("DESCRIPTION", 100)}},
      {"mdWeekDays", {Text("ID", 5), Text("NAME", 15), Small("SORT")}},
      {"mdStartDay", {Text("ID", 5), Text("NAME", 15), Small("SORT")}},
      {"mdUserRole", {Text("CODE", 2), Text("NAME", 30)}},
      {"mdOVRTypes", {Text("CODE", 2), Text("NAME", 25)}},
      {"mdGlobalOVRTypes", {Text("CODE", 2), Text("NAME", 50)}},
      {"mdEventType", {Text("CODE", 20), Text("CAPTION", 49), Text("ORIG_CODE", 30)}},
      {"mdConnection", {Integer("ID"), Text("NAME", 50)}},
      {"mdDateFormat", {Text("KEY", 25), Text("CAPTION", 25)}},
      {"mdAlarmModes", {Integer("ID"), Text("NAME", 50)}},
      {"mdSmtpModes", {Integer("ID"), Text("NAME", 25)}},
      {"mdReportTypes", {Integer("ID"), Text("NAME", 80), Bool("USED"), Text("SHORT_NAME", 50)}},
      {"mdReportPeriod", {Integer("ID"), Text("NAME", 50)}},
      {"mdGsmMode", {Text("CAPTION", 50), Text("ID", 5)}},
      {"mdCamMode", {Text("CODE", 2), Text("CAPTION", 25)}},
      {"mdTimeZones", TimeZoneFields()},
      {"mdLocalizationGroups", {Integer("ID"), Text("CAPTION", 50)}},
      {"mdPushLanguages", {Text("SIGN", 3), Text("CAPTION", 25)}},
  };
  return c_Specs;
}

const TTableSpec* FindSpec(const QString& _TableName) {
  for (const TTableSpec& l_Spec : TableSpecs())
    if (l_Spec.m_Table == _TableName) return &l_Spec;
  return nullptr;
}

}  // namespace

std::vector<TMemTable*> TdmMain::Tables() {
  return {&mdUser,           &mdAppids,           &mdShemas,
          &mdGlobalShemas,   &mdEventLog,         &mdLocalization,
          &mdDeviceSettings, &mdDeviceStatus,     &mdSettings,
          &mdSystemLog,      &mdAttachParameters, &mdSimIdentifiers,
          &mdEmailAddresses, &mdPrintHolidays,    &mdMoreHelpFiles,
          &mdLanguages,      &mdControlModes,     &mdWeekDays,
          &mdStartDay,       &mdUserRole,         &mdOVRTypes,
          &mdGlobalOVRTypes, &mdEventType,        &mdConnection,
          &mdDateFormat,     &mdAlarmModes,       &mdSmtpModes,
          &mdReportTypes,    &mdReportPeriod,     &mdGsmMode,
          &mdCamMode,        &mdTimeZones,        &mdLocalizationGroups,
          &mdPushLanguages};
}

TMemTable* TdmMain::TableByName(const QString& _Name) {
  for (TMemTable* l_Table : Tables())
    if (l_Table->Name() == _Name) return l_Table;
  return nullptr;
}

std::vector<TReportDataSource> TdmMain::ReportDataSources() {
  return {{"frdsEventLog", &mdEventLog},
          {"frdsSettings", &mdSettings},
          {"frdsDeviceSettings", &mdDeviceSettings},
          {"frdsShemas", &mdShemas},
          {"frdsUser", &mdUser},
          {"frdsUserRole", &mdUserRole},
          {"frdsOVRTypes", &mdOVRTypes},
          {"frdsControlModes", &mdControlModes},
          {"frdsWeekDays", &mdWeekDays},
          {"frdsDeviceStatus", &mdDeviceStatus},
          {"frdsGlobalShemas", &mdGlobalShemas},
          {"frdsEventType", &mdEventType},
          {"frdsPrintHolidays", &mdPrintHolidays},
          {"frdsReportTypes", &mdReportTypes},
          {"frdsSmtpModes", &mdSmtpModes},
          {"frdsStartDay", &mdStartDay},
          {"frdsReportPeriod", &mdReportPeriod},
          {"frdsGsmMode", &mdGsmMode},
          {"frdsGlobalOVRTypes", &mdGlobalOVRTypes},
          {"frdsLocalization", &mdLocalization}};
}

bool TdmMain::HasReadOnlyViews(const QString& _TableName) {
  static const QSet<QString> c_ReadOnly{"mdDeviceStatus", "mdControlModes", "mdWeekDays", "mdUserRole", "mdSystemLog"};
  return c_ReadOnly.contains(_TableName);
}

QString TdmMain::DefaultFieldLabel(const QString& _TableName, const QString& _FieldName) {
  if (const TTableSpec* l_Spec = FindSpec(_TableName))
    for (const TFieldSpec& l_Field : l_Spec->m_Fields)
      if (l_Field.m_Name == _FieldName) return l_Field.m_Label;
  return QString();
}

void TdmMain::LocalizeFieldLabels(const QHash<QString, QString>& _Labels) {
  for (const TTableSpec& l_Spec : TableSpecs()) {
    TMemTable* l_Table = TableByName(l_Spec.m_Table);
    for (const TFieldSpec& l_Field : l_Spec.m_Fields)
      l_Table->FindField(l_Field.m_Name)
          .SetLabel(_Labels.value(l_Spec.m_Table + '.' + l_Field.m_Name, l_Field.m_Label));
  }
}

void TdmMain::DefineTables() {
  for (const TTableSpec& l_Spec : TableSpecs()) {
    TMemTable* l_Table = TableByName(l_Spec.m_Table);
    for (const TFieldSpec& l_Field : l_Spec.m_Fields) {
      TMemField l_Def = (l_Field.m_Flags & ffCalculated)
                            ? l_Table->AddCalcField(l_Field.m_Name, l_Field.m_Type, l_Field.m_Size)
                            : l_Table->AddField(l_Field.m_Name, l_Field.m_Type, l_Field.m_Size);
      l_Def.SetLabel(l_Field.m_Label);
      l_Def.SetTag(l_Field.m_Tag);
      l_Def.SetVisible(!(l_Field.m_Flags & ffHidden));
      l_Def.SetReadOnly(l_Field.m_Flags & ffReadOnly);
    }
  }
  mdEventLog.SetSortByField(QStringLiteral("TIME"));
  mdWeekDays.SetSortByField(QStringLiteral("SORT"));
  mdStartDay.SetSortByField(QStringLiteral("SORT"));
  mdTimeZones.SetSortByField(QStringLiteral("STD_BIAS"));
}

void TdmMain::AttachHandlers() {
  const auto l_Event = [this](void (TdmMain::*_Handler)(TMemTable&)) {
    return [this, _Handler](TMemTable& _DataSet) { (this->*_Handler)(_DataSet); };
  };
  const auto l_Check = [this](bool (TdmMain::*_Handler)(TMemTable&)) {
    return [this, _Handler](TMemTable& _DataSet) { return (this->*_Handler)(_DataSet); };
  };
  const auto l_Change = [this](TMemTable& _Table, const char* _Field, void (TdmMain::*_Handler)(TMemField)) {
    _Table.FieldByName(QString::fromLatin1(_Field)).SetOnChange([this, _Handler](TMemField _Sender) {
      (this->*_Handler)(_Sender);
    });
  };

  mdUser.SetOnNewRecord(l_Event(&TdmMain::mdUserNewRecord));
  mdUser.SetAfterScroll(l_Event(&TdmMain::mdUserAfterScroll));
  l_Change(mdUser, "OVR_TYPE", &TdmMain::mdUserOVR_TYPEChange);
  mdAppids.SetOnNewRecord(l_Event(&TdmMain::mdAppidsNewRecord));
  mdAppids.SetOnFilterRecord(l_Check(&TdmMain::mdAppidsFilterRecord));

  mdShemas.SetOnNewRecord(l_Event(&TdmMain::mdShemasNewRecord));
  mdShemas.SetBeforePost(l_Check(&TdmMain::mdShemasBeforePost));
  mdGlobalShemas.SetOnNewRecord(l_Event(&TdmMain::mdGlobalShemasNewRecord));
  mdGlobalShemas.SetBeforePost(l_Check(&TdmMain::mdGlobalShemasBeforePost));

  mdEventLog.SetAfterScroll(l_Event(&TdmMain::mdEventLogAfterScroll));
  mdLocalization.SetOnNewRecord(l_Event(&TdmMain::mdLocalizationNewRecord));
  mdSystemLog.SetOnNewRecord(l_Event(&TdmMain::mdSystemLogNewRecord));
  mdSystemLog.SetAfterPost(l_Event(&TdmMain::mdSystemLogAfterPost));

  mdDeviceSettings.SetAfterScroll(l_Event(&TdmMain::mdDeviceSettingsAfterScroll));
  mdDeviceSettings.SetOnCalcFields(l_Event(&TdmMain::mdDeviceSettingsCalcFields));
  l_Change(mdDeviceSettings, "CONTROL_MODE", &TdmMain::mdDeviceSettingsCONTROL_MODEChange);
  l_Change(mdDeviceSettings, "GSM_MODE", &TdmMain::mdDeviceSettingsGSM_MODEChange);
  l_Change(mdDeviceSettings, "OVR_TYPE", &TdmMain::mdDeviceSettingsOVR_TYPEChange);
  l_Change(mdDeviceSettings, "TEST_SMS_EMAIL_ADDRESS", &TdmMain::mdDeviceSettingsTEST_SMSChange);
  l_Change(mdDeviceSettings, "TEST_SMS_PHONE_NUMBER", &TdmMain::mdDeviceSettingsTEST_SMSChange);
  l_Change(mdDeviceSettings, "DATE_FORMAT", &TdmMain::mdDeviceSettingsDATE_FORMATChange);
  l_Change(mdDeviceSettings, "PUSH_LANGUAGES", &TdmMain::mdDeviceSettingsPUSH_LANGUAGESChange);
  for (const char* l_Plain : {"SMTP_PASSWORD", "SIM_PIN", "CAM1", "CAM2"})
    l_Change(mdDeviceSettings, l_Plain, &TdmMain::mdDeviceSettingsPlainChange);
  for (const char* l_Coded : {"SMTP_PASSWORD_ENCRIPTED", "SIM_PIN_CODED", "CAM1_CODED", "CAM2_CODED"})
    l_Change(mdDeviceSettings, l_Coded, &TdmMain::mdDeviceSettingsCodedChange);
  l_Change(mdDeviceSettings, "TIME_ZONE", &TdmMain::mdDeviceSettingsTIME_ZONEChange);

  mdDeviceStatus.SetOnNewRecord(l_Event(&TdmMain::mdDeviceStatusNewRecord));
  l_Change(mdDeviceStatus, "DEVICE_ID", &TdmMain::mdDeviceStatusDEVICE_IDChange);
  for (const char* l_Input : {"IN1S", "IN2S", "IN3S", "IN4S", "IN1D", "IN2D", "IN3D", "IN4D"})
    l_Change(mdDeviceStatus, l_Input, &TdmMain::mdDeviceStatusINChange);

  l_Change(mdSettings, "SKIN", &TdmMain::mdSettingsSKINChange);
  l_Change(mdSettings, "LOCALE_ID", &TdmMain::mdSettingsLOCALE_IDChange);
  l_Change(mdSettings, "HIDE_HELP", &TdmMain::mdSettingsHIDE_HELPChange);
  l_Change(mdSettings, "CONNECTION_IP", &TdmMain::mdSettingsCONNECTION_IPChange);
  l_Change(mdSettings, "CONNECTION_PORT", &TdmMain::mdSettingsCONNECTION_PORTChange);
  l_Change(mdSettings, "CONNECTION_DEVICE", &TdmMain::mdSettingsCONNECTION_DEVICEChange);
  l_Change(mdSettings, "CONNECTION_DEVICE_NAME", &TdmMain::mdSettingsCONNECTION_DEVICE_NAMEChange);
  l_Change(mdSettings, "BACKUP_WORK_DIRECTORY", &TdmMain::mdSettingsBACKUP_WORK_DIRECTORYChange);
  l_Change(mdSettings, "CONNECTED", &TdmMain::mdSettingsCONNECTEDChange);
  l_Change(mdSettings, "CONNECTION_MODE", &TdmMain::mdSettingsCONNECTION_MODEChange);
  l_Change(mdSettings, "LOG_SYSTEM_EVENT", &TdmMain::mdSettingsLOG_SYSTEM_EVENTChange);
  mdSimIdentifiers.SetAfterPost(l_Event(&TdmMain::mdSimIdentifiersAfterPost));
  mdSimIdentifiers.SetAfterDelete(l_Event(&TdmMain::mdSimIdentifiersAfterDelete));

  mdAlarmModes.SetOnFilterRecord(l_Check(&TdmMain::mdAlarmModesFilterRecord));
}
