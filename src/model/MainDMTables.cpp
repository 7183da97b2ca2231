// The tables of the data module, built from the field lists of MainDMFields.h: every
// field with its type, size, built-in label and validation tag, the handles bound to
// them, the sort orders, and which handler runs on which event.
#include <QSet>

#include "model/MainDM.h"

namespace {

// Bits of TFieldSpec::m_Flags. Hidden fields are not visible, read-only ones reject edits, and
// calculated ones are added through AddCalcField.
enum TFieldFlag { ffHidden = 0x1, ffReadOnly = 0x2, ffCalculated = 0x4 };

// One field definition, as DefineTables passes it to AddField or AddCalcField.
struct TFieldSpec {
  QString m_Name;
  TFieldType m_Type;
  // Only string fields get a size; every other helper leaves it at 0.
  int m_Size;
  QString m_Label;  // built-in (Hungarian) label; translations replace it by table and field
  // The tag that DefineTables copies to the field with SetTag.
  int m_Tag;
  int m_Flags;
};

struct TTableSpec {
  QString m_Table;
  std::vector<TFieldSpec> m_Fields;
};

// Builders used by the field lists. Names are Latin-1 and labels UTF-8. Small, Bool and Moment
// take no tag and leave it at 0.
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

const std::vector<TTableSpec>& TableSpecs() {
// Each field entry (NAME, Kind, args...) becomes Kind("NAME", args...). __VA_OPT__ adds the comma
// only when arguments follow, so (ID, Integer) becomes Integer("ID").
#define MD_FIELD_SPEC(_Name, _Kind, ...) _Kind(#_Name __VA_OPT__(, ) __VA_ARGS__),
#define MD_TABLE_SPEC(_Table, _Fields, _List) {QStringLiteral(#_Table), {_List(MD_FIELD_SPEC)}},
  // Built once, on the first call, in the order MD_TABLES lists the tables and their fields.
  static const std::vector<TTableSpec> c_Specs{MD_TABLES(MD_TABLE_SPEC)};
#undef MD_TABLE_SPEC
#undef MD_FIELD_SPEC
  return c_Specs;
}

// A linear search by table name; an unknown name returns nullptr.
const TTableSpec* FindSpec(const QString& _TableName) {
  for (const TTableSpec& l_Spec : TableSpecs())
    if (l_Spec.m_Table == _TableName) return &l_Spec;
  return nullptr;
}

}  // namespace

std::vector<TMemTable*> TdmMain::Tables() {
// Each table member's address, in MD_TABLES order.
#define MD_TABLE_ADDRESS(_Table, _Fields, _List) &_Table,
  return {MD_TABLES(MD_TABLE_ADDRESS)};
#undef MD_TABLE_ADDRESS
}

// Matches each table's Name() against _Name and returns nullptr when none matches.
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
  // A fixed set of table names; any other name gives false.
  static const QSet<QString> c_ReadOnly{"mdDeviceStatus", "mdControlModes", "mdWeekDays", "mdUserRole", "mdSystemLog"};
  return c_ReadOnly.contains(_TableName);
}

// Returns the built-in label from the spec, or an empty string for an unknown table or field.
QString TdmMain::DefaultFieldLabel(const QString& _TableName, const QString& _FieldName) {
  if (const TTableSpec* l_Spec = FindSpec(_TableName))
    for (const TFieldSpec& l_Field : l_Spec->m_Fields)
      if (l_Field.m_Name == _FieldName) return l_Field.m_Label;
  return QString();
}

void TdmMain::LocalizeFieldLabels(const QHash<QString, QString>& _Labels) {
  for (const TTableSpec& l_Spec : TableSpecs()) {
    // The result is used without a null check. This relies on each table's Name() equalling the
    // member name that MD_TABLES turns into the spec name.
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
      // Fields are created in list order, so a table's field order is the order of its spec.
      TMemField l_Def = (l_Field.m_Flags & ffCalculated)
                            ? l_Table->AddCalcField(l_Field.m_Name, l_Field.m_Type, l_Field.m_Size)
                            : l_Table->AddField(l_Field.m_Name, l_Field.m_Type, l_Field.m_Size);
      l_Def.SetLabel(l_Field.m_Label);
      l_Def.SetTag(l_Field.m_Tag);
      l_Def.SetVisible(!(l_Field.m_Flags & ffHidden));
      l_Def.SetReadOnly(l_Field.m_Flags & ffReadOnly);
    }
  }
  // The handles can be bound only now, because FieldByName needs the fields that were just
  // created.
  BindFields();
  // The sort orders name bound handles, so they come after BindFields.
  mdEventLog.SetSortByField(EventLog.TIME.Name());
  mdWeekDays.SetSortByField(WeekDays.SORT.Name());
  mdStartDay.SetSortByField(StartDay.SORT.Name());
  mdTimeZones.SetSortByField(TimeZones.STD_BIAS.Name());
}

void TdmMain::BindFields() {
  // Each field struct walks its own members by name, and each handle is replaced by the field of
  // that name in its table.
  const auto l_Bind = [](TMemTable& _Table, auto& _Fields) {
    _Fields.ForEach([&_Table](const char* _Name, TMemField& _Field) {
      _Field = _Table.FieldByName(QString::fromLatin1(_Name));
    });
  };
#define MD_BIND_FIELDS(_Table, _Fields, _List) l_Bind(_Table, _Fields);
  MD_TABLES(MD_BIND_FIELDS)
#undef MD_BIND_FIELDS
}

void TdmMain::AttachHandlers() {
  // Three adapters bind member handlers to this object: l_Event for void row events, l_Check for
  // events whose bool result the table uses, and l_Change for a field's on-change.
  const auto l_Event = [this](void (TdmMain::*_Handler)(TMemTable&)) {
    return [this, _Handler](TMemTable& _DataSet) { (this->*_Handler)(_DataSet); };
  };
  const auto l_Check = [this](bool (TdmMain::*_Handler)(TMemTable&)) {
    return [this, _Handler](TMemTable& _DataSet) { return (this->*_Handler)(_DataSet); };
  };
  // The handle is taken by value and its on-change set. Handles must be bound by BindFields first,
  // or there is no field to attach to.
  const auto l_Change = [this](TMemField _Field, void (TdmMain::*_Handler)(TMemField)) {
    _Field.SetOnChange([this, _Handler](TMemField _Sender) { (this->*_Handler)(_Sender); });
  };

  mdUser.SetOnNewRecord(l_Event(&TdmMain::mdUserNewRecord));
  mdUser.SetAfterScroll(l_Event(&TdmMain::mdUserAfterScroll));
  l_Change(User.OVR_TYPE, &TdmMain::mdUserOVR_TYPEChange);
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
  l_Change(DeviceSettings.CONTROL_MODE, &TdmMain::mdDeviceSettingsCONTROL_MODEChange);
  l_Change(DeviceSettings.GSM_MODE, &TdmMain::mdDeviceSettingsGSM_MODEChange);
  l_Change(DeviceSettings.OVR_TYPE, &TdmMain::mdDeviceSettingsOVR_TYPEChange);
  // Both test-message fields share one handler, which then runs whichever of them changes.
  l_Change(DeviceSettings.TEST_SMS_EMAIL_ADDRESS, &TdmMain::mdDeviceSettingsTEST_SMSChange);
  l_Change(DeviceSettings.TEST_SMS_PHONE_NUMBER, &TdmMain::mdDeviceSettingsTEST_SMSChange);
  l_Change(DeviceSettings.DATE_FORMAT, &TdmMain::mdDeviceSettingsDATE_FORMATChange);
  l_Change(DeviceSettings.PUSH_LANGUAGES, &TdmMain::mdDeviceSettingsPUSH_LANGUAGESChange);
  // The four plain fields share one handler, as do the four coded fields below.
  for (TMemField l_Plain :
       {DeviceSettings.SMTP_PASSWORD, DeviceSettings.SIM_PIN, DeviceSettings.CAM1, DeviceSettings.CAM2})
    l_Change(l_Plain, &TdmMain::mdDeviceSettingsPlainChange);
  for (TMemField l_Coded : {DeviceSettings.SMTP_PASSWORD_ENCRIPTED, DeviceSettings.SIM_PIN_CODED,
                            DeviceSettings.CAM1_CODED, DeviceSettings.CAM2_CODED})
    l_Change(l_Coded, &TdmMain::mdDeviceSettingsCodedChange);
  l_Change(DeviceSettings.TIME_ZONE, &TdmMain::mdDeviceSettingsTIME_ZONEChange);

  mdDeviceStatus.SetOnNewRecord(l_Event(&TdmMain::mdDeviceStatusNewRecord));
  l_Change(DeviceStatus.DEVICE_ID, &TdmMain::mdDeviceStatusDEVICE_IDChange);
  for (TMemField l_Input : {DeviceStatus.IN1S, DeviceStatus.IN2S, DeviceStatus.IN3S, DeviceStatus.IN4S,
                            DeviceStatus.IN1D, DeviceStatus.IN2D, DeviceStatus.IN3D, DeviceStatus.IN4D})
    l_Change(l_Input, &TdmMain::mdDeviceStatusINChange);

  // These are the write-back handlers that InitSettings starts by assigning fields.
  l_Change(Settings.SKIN, &TdmMain::mdSettingsSKINChange);
  l_Change(Settings.LOCALE_ID, &TdmMain::mdSettingsLOCALE_IDChange);
  l_Change(Settings.HIDE_HELP, &TdmMain::mdSettingsHIDE_HELPChange);
  l_Change(Settings.CONNECTION_IP, &TdmMain::mdSettingsCONNECTION_IPChange);
  l_Change(Settings.CONNECTION_PORT, &TdmMain::mdSettingsCONNECTION_PORTChange);
  l_Change(Settings.CONNECTION_DEVICE, &TdmMain::mdSettingsCONNECTION_DEVICEChange);
  l_Change(Settings.CONNECTION_DEVICE_NAME, &TdmMain::mdSettingsCONNECTION_DEVICE_NAMEChange);
  l_Change(Settings.BACKUP_WORK_DIRECTORY, &TdmMain::mdSettingsBACKUP_WORK_DIRECTORYChange);
  l_Change(Settings.CONNECTED, &TdmMain::mdSettingsCONNECTEDChange);
  l_Change(Settings.CONNECTION_MODE, &TdmMain::mdSettingsCONNECTION_MODEChange);
  l_Change(Settings.LOG_SYSTEM_EVENT, &TdmMain::mdSettingsLOG_SYSTEM_EVENTChange);
  // Every post and delete in the identifier book rewrites its file through these handlers.
  mdSimIdentifiers.SetAfterPost(l_Event(&TdmMain::mdSimIdentifiersAfterPost));
  mdSimIdentifiers.SetAfterDelete(l_Event(&TdmMain::mdSimIdentifiersAfterDelete));

  mdAlarmModes.SetOnFilterRecord(l_Check(&TdmMain::mdAlarmModesFilterRecord));
}
