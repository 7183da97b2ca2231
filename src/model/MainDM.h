#pragma once
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "base/CommonTypes.h"
#include "link/LinkSettings.h"
#include "model/HolidayStore.h"
#include "model/MainDMFields.h"
#include "model/MemTable.h"
#include "model/records/RecordText.h"

class TLogger;

// A table as the report engine sees it.
struct TReportDataSource {
  QString m_Name;  // "frds..." name used by the report templates
  TMemTable* m_Table = nullptr;
};

// The data module: every in-memory table of the program, their event handlers and the
// operations on them. One instance lives for the whole run (dmMain()); everything here
// belongs to the user-interface thread. It answers the link's questions about the
// settings (TLinkSettings) from DataModuleCreate until DataModuleDestroy, and reaches the
// main window only through MainWindow().
//
// The operations are spread over several files by subject: the field lists in
// MainDMFields.h, the tables built from them in MainDMTables.cpp, start-up and reset in
// MainDM.cpp, the lookups in Lookups.cpp, the program settings in MainDMSettings.cpp,
// and one file per table subject as each section below names. The record texts of each
// module table live in records/, one codec per table, which these operations call.
class TdmMain : public TLinkSettings {
public:
  TdmMain();
  ~TdmMain() override;
  TdmMain(const TdmMain&) = delete;
  TdmMain& operator=(const TdmMain&) = delete;

  // ---- Module tables
  TMemTable mdUser{QStringLiteral("mdUser")};
  TMemTable mdAppids{QStringLiteral("mdAppids")};
  TMemTable mdShemas{QStringLiteral("mdShemas")};
  TMemTable mdGlobalShemas{QStringLiteral("mdGlobalShemas")};
  TMemTable mdEventLog{QStringLiteral("mdEventLog")};
  TMemTable mdLocalization{QStringLiteral("mdLocalization")};
  TMemTable mdDeviceSettings{QStringLiteral("mdDeviceSettings")};
  TMemTable mdDeviceStatus{QStringLiteral("mdDeviceStatus")};

  // ---- Program-state tables
  TMemTable mdSettings{QStringLiteral("mdSettings")};
  TMemTable mdSystemLog{QStringLiteral("mdSystemLog")};
  TMemTable mdAttachParameters{QStringLiteral("mdAttachParameters")};
  TMemTable mdSimIdentifiers{QStringLiteral("mdSimIdentifiers")};
  TMemTable mdEmailAddresses{QStringLiteral("mdEmailAddresses")};
  TMemTable mdPrintHolidays{QStringLiteral("mdPrintHolidays")};
  TMemTable mdMoreHelpFiles{QStringLiteral("mdMoreHelpFiles")};
  TMemTable mdLanguages{QStringLiteral("mdLanguages")};

  // ---- Lookup tables
  TMemTable mdControlModes{QStringLiteral("mdControlModes")};
  TMemTable mdWeekDays{QStringLiteral("mdWeekDays")};
  TMemTable mdStartDay{QStringLiteral("mdStartDay")};
  TMemTable mdUserRole{QStringLiteral("mdUserRole")};
  TMemTable mdOVRTypes{QStringLiteral("mdOVRTypes")};
  TMemTable mdGlobalOVRTypes{QStringLiteral("mdGlobalOVRTypes")};
  TMemTable mdEventType{QStringLiteral("mdEventType")};
  TMemTable mdConnection{QStringLiteral("mdConnection")};
  TMemTable mdDateFormat{QStringLiteral("mdDateFormat")};
  TMemTable mdAlarmModes{QStringLiteral("mdAlarmModes")};
  TMemTable mdSmtpModes{QStringLiteral("mdSmtpModes")};
  TMemTable mdReportTypes{QStringLiteral("mdReportTypes")};
  TMemTable mdReportPeriod{QStringLiteral("mdReportPeriod")};
  TMemTable mdGsmMode{QStringLiteral("mdGsmMode")};
  TMemTable mdCamMode{QStringLiteral("mdCamMode")};
  TMemTable mdTimeZones{QStringLiteral("mdTimeZones")};
  TMemTable mdLocalizationGroups{QStringLiteral("mdLocalizationGroups")};
  TMemTable mdPushLanguages{QStringLiteral("mdPushLanguages")};

  // ---- The fields of each table, by name (MainDMFields.h): Settings.CONNECTED is the
  // CONNECTED field of mdSettings. Bound when the tables are defined.
  TUserFields User;
  TAppidsFields Appids;
  TShemasFields Shemas;
  TGlobalShemasFields GlobalShemas;
  TEventLogFields EventLog;
  TLocalizationFields Localization;
  TDeviceSettingsFields DeviceSettings;
  TDeviceStatusFields DeviceStatus;
  TSettingsFields Settings;
  TSystemLogFields SystemLog;
  TAttachParametersFields AttachParameters;
  TSimIdentifiersFields SimIdentifiers;
  TEmailAddressesFields EmailAddresses;
  TPrintHolidaysFields PrintHolidays;
  TMoreHelpFilesFields MoreHelpFiles;
  TLanguagesFields Languages;
  TControlModesFields ControlModes;
  TWeekDaysFields WeekDays;
  TStartDayFields StartDay;
  TUserRoleFields UserRole;
  TOVRTypesFields OVRTypes;
  TGlobalOVRTypesFields GlobalOVRTypes;
  TEventTypeFields EventType;
  TConnectionFields Connection;
  TDateFormatFields DateFormat;
  TAlarmModesFields AlarmModes;
  TSmtpModesFields SmtpModes;
  TReportTypesFields ReportTypes;
  TReportPeriodFields ReportPeriod;
  TGsmModeFields GsmMode;
  TCamModeFields CamMode;
  TTimeZonesFields TimeZones;
  TLocalizationGroupsFields LocalizationGroups;
  TPushLanguagesFields PushLanguages;

  // Every table, in declaration order; TableByName is null for an unknown name.
  std::vector<TMemTable*> Tables();
  TMemTable* TableByName(const QString& _Name);
  // The tables the report engine binds, under their template names.
  std::vector<TReportDataSource> ReportDataSources();
  // Tables whose grids and editors never change them.
  static bool HasReadOnlyViews(const QString& _TableName);

  // Field labels are translatable: each field's built-in (Hungarian) label is kept in
  // the table definitions. LocalizeFieldLabels sets every label from _Labels, keyed
  // "<table>.<field>", falling back to the built-in label for keys it lacks.
  static QString DefaultFieldLabel(const QString& _TableName, const QString& _FieldName);
  void LocalizeFieldLabels(const QHash<QString, QString>& _Labels);

  // ---- Life cycle
  void DataModuleCreate();
  void ResetDatasets(bool _Forced);
  void DataModuleDestroy();

  // ---- Properties
  int ActualEvent() const { return m_ActualEvent; }
  void SetActualEvent(int _Value) { m_ActualEvent = _Value; }
  bool UserCanScroll() const { return m_UserCanScroll; }
  void SetUserCanScroll(bool _Value) { m_UserCanScroll = _Value; }
  bool DeviceSettingsCanScroll() const { return m_DeviceSettingsCanScroll; }
  void SetDeviceSettingsCanScroll(bool _Value) { m_DeviceSettingsCanScroll = _Value; }
  bool EventLogCanScroll() const { return m_EventLogCanScroll; }
  void SetEventLogCanScroll(bool _Value) { m_EventLogCanScroll = _Value; }
  bool Resetable() const { return m_Resetable; }
  void SetResetable(bool _Value) { m_Resetable = _Value; }
  bool CanGetHelp() const { return m_CanGetHelp; }
  void SetCanGetHelp(bool _Value) { m_CanGetHelp = _Value; }

  // ---- What the link asks of the settings (TLinkSettings)
  bool IsConnected() const override;
  bool IsUSBMode() const override;
  void AllowEmptyTables() override;

  // ---- Lookup tables (Lookups.cpp)
  void InitControlModes();
  void InitGsmModes();
  void InitAlarmModes();
  void InitCameraMode();
  void InitWeekDays();  // mdWeekDays and mdStartDay
  void InitUserRoles();
  void InitOVRTypes();
  void InitGlobalOVRTypes();
  void InitPushLanguages();
  void InitReportPeriod();
  void InitReportTypes();
  void InitDateFormat();
  void InitSmtpModes();
  void InitConnection();
  void InitLocalizationGroups();
  void InitTimeZones();
  void InitEventType();
  void LocalizeLookups();
  void FilterAlarmModes(bool _Filter);
  QString GetAlertModeCaption(int _Id);

  // ---- Localisation rows (Localization.cpp)
  void InitLocalization();

  // ---- Installer settings and status rows
  void InitDeviceSettings();
  void InitDeviceStatus();

  // Why the last record built for the module (Get...Record) came out empty: the field
  // whose value may not be sent. Cleared by every record built.
  const TRecordRefusal& LastRecordRefusal() const { return m_LastRecordRefusal; }

  // ---- Installer settings values (DeviceSettingsValues.cpp; the change rules in
  // DeviceSettingsRules.cpp)
  // The text to send for a field (records/DeviceSettingsValues.h); the name form, for
  // names that come from files, gives the empty text for a name without a field.
  static QString GetFieldValue(TMemField _Field);
  static QString GetFieldValue(TMemTable& _MemData, const QString& _FieldName);
  // Stores a received text (records/DeviceSettingsValues.h). False also when the change
  // rules could not convert the value into its coded or plain twin. The name form puts
  // the table into edit state and does nothing else for a name without a field.
  bool SetFieldValue(TMemField _Field, const QString& _Value);
  bool SetFieldValue(TMemTable& _MemData, const QString& _FieldName, const QString& _Value);
  // Sets fields of mdDeviceSettings by name from parallel lists (import and restore),
  // in order, each checked by its field's validation tag; names without a field and
  // fields of other types than text and integer are skipped. Stops at the first value
  // that is rejected, does not convert or fails a coded twin, logs it and returns false;
  // fields assigned before it keep their values. More than MaxDeviceSettingsPairs pairs
  // or lists of different lengths are refused before anything changes. The row is left
  // in edit state for the caller to post.
  static constexpr int MaxDeviceSettingsPairs = 255;
  bool UpdateDeviceSettings(const QStringList& _FieldList, const QStringList& _ValueList);
  // Why _Value may not be written to the installer setting _Field as its text to send;
  // empty when it may (DeviceSettingsChecks.cpp). The rules of the settings page: no
  // character that would end a group or the command, the field's size and the form of its
  // type, the editors' ranges and choices (lists from the lookup tables as they stand, so
  // the push languages are the module's once its settings are read), the text rules of
  // names, phone numbers, e-mail lists and messages, and a coded twin that decodes.
  // In English, for the log and the command line.
  QString DeviceSettingValueProblem(TMemField _Field, const QString& _Value);
  // Why the row as a whole may not be written (control mode 5 with the global rule "C");
  // empty when it may.
  QString DeviceSettingsRowProblem() const;
  // Settings whose values no log line or listing may show.
  bool IsSecretSetting(TMemField _Field) const;

  // ---- Users and app IDs (Users.cpp, Appids.cpp; table behaviour in UserTables.cpp)
  // The add (StateInsert; "USR.ADDR:" with _FastMethod) or modify record of the current
  // user, mdUser posted first; empty when a value may not be sent (LastRecordRefusal).
  QString GetUserRecord(TEditState _EditState, bool _FastMethod);
  // One user read from the module. A record of a name already present, or of too few
  // parts to be a user, is skipped. False when a part does not convert: the row is then
  // dropped and the failure logged.
  bool AppendUser(const QString& _Definition);
  // One user of an imported row (field names of the header, the row's values), written
  // to the module; with _DeleteFirst the module's app IDs and users are deleted first.
  // A rejected row is removed from mdUser, logged and, for a repeated phone number, an
  // unknown schema or a repeated name, reported to the user. Values beyond the fields
  // (index c_ImportAppidListIndex) carry the user's app-ID list text.
  bool AppendUser(const QStringList& _FieldList, const QStringList& _ValueList, bool _DeleteFirst);
  static constexpr int c_ImportAppidListIndex = 17;

  // The add or modify record of the current app ID, mdAppids posted first.
  QString GetAppidsRecord(TEditState _EditState);
  // One app ID from a module record or from the comma form "user,app ID,name,ring,push
  // error"; with _Write also written to the module. False (logged, row dropped) on a
  // missing part or a failed write.
  bool AppendAppid(const QString& _Definition, bool _Write);
  // One app ID of an imported row, written to the module; with _DeleteFirst the module's
  // app IDs are deleted first.
  bool AppendAppid(const QStringList& _FieldList, const QStringList& _ValueList, bool _DeleteFirst);
  // The current user's app IDs as "appid,name,ring,push|..." (empty when none).
  QString GettAppiddForUser();
  // While connected, replaces mdAppids by every app ID of the module, so that an export
  // sees all of them; false when that read failed. Offline mdAppids stays as it is.
  bool GettAppiddForExport();
  void ResetAppids();
  // While a loader adds many users (an import and its check), the app-ID filter is not
  // judged afresh at each new user row, which would read every app ID per user; mdAppids
  // shows all of them meanwhile and follows the current user again at the last resume.
  void PauseAppidFilter();
  void ResumeAppidFilter();
  // Meanwhile the user loader also counts the names and phone numbers of mdUser once and
  // keeps the counts row by row, so its repeat checks are look-ups, not a scan per row.
  void BeginUserKeyCounts();
  void EndUserKeyCounts();

  // _Name is used by exactly one row (the current one, posted first) of the table read
  // as _TableName: "USER", "SCHEMAS" or "FSCH"; false for any other table.
  bool IsUniqueName(const QString& _TableName, const QString& _Name);
  // The same for a user's phone number.
  bool IsUniquePhoneNumber(const QString& _PhoneNumber);

  // The users the module of the current capacity level holds (20 or 1000), and the
  // message that says so.
  int UserCapacity() const;
  QString UserCapacityMessage() const;

  // ---- Schemas (Shemas.cpp; table behaviour in ShemaTables.cpp)
  // Every name of a list written as names each followed by a comma ("A,B,") is an access
  // schema (letter case ignored); a list without the trailing comma checks all but its last
  // name, and the empty text is false.
  bool AreValidShemas(const QString& _ShemaNames);
  // The add (StateInsert; "R" for the fast method) or modify record of the current row,
  // posted first when it is being edited. Empty when the post or the record is refused
  // (LastRecordRefusal tells the latter).
  QString GetShemaRecord(TEditState _EditState, bool _FastMethod);
  QString GetGlobalShemaRecord(TEditState _EditState, bool _FastMethod);
  // One schema read from the module; one named exactly like an existing one is ignored.
  // False for a malformed record (logged, nothing added).
  bool AppendShema(const QString& _Definition);
  bool AppendGlobalShema(const QString& _Definition);
  // One imported schema (names and values of a file line), written to the module; the
  // first line of an import empties the module's table first (_DeleteFirst). False, with
  // the row removed again, for a rejected value, a malformed window or a repeated name.
  bool AppendShema(const QStringList& _FieldList, const QStringList& _ValueList, bool _DeleteFirst);
  bool AppendGlobalShema(const QStringList& _FieldList, const QStringList& _ValueList, bool _DeleteFirst);
  // The eight day texts of the current row from its times.
  void CalcDateTextsOfShemas();
  void CalcDateTextsOfGlobalShemas();

  // ---- Holidays (Holidays.cpp)
  // The store the holiday calendar shows.
  THolidayStore& Holidays() { return m_Holidays; }
  int GetNewHolidayId();
  // Makes _Date a holiday: takes back its mark for deletion, or adds an entry (in the
  // module already when _FromDevice, else to be added). False only for an invalid date.
  bool CreateHoliday(const QDate& _Date, bool _FromDevice);
  // The same for a record from the module or an imported line; false (logged) when no
  // date can be read from it.
  bool CreateHoliday(const QString& _Definition, bool _FromDevice);
  // True when _Date is no holiday (entries marked for deletion do not count); _Event
  // gets the index of the last such marked entry on that date, or -1.
  bool IsFreeDay(const QDate& _Date, int* _Event);
  // Marks the first entry on _Date for deletion when the module has it, else removes it;
  // false when there is none.
  bool DeleteHoliday(const QDate& _Date);
  // For the entry at ActualEvent: what the holiday transfer sends.
  THolidayOperation GetHolidayOperation();
  // The add and delete records of the entry at ActualEvent; empty without one.
  QString GetHolidayRecord();
  QString GetHolidayDeleteRecord();
  // After a successful holiday transfer: added entries are in the module, marked ones gone.
  void ActualizeHolidays();
  // Fills mdPrintHolidays with every holiday date in the date part of DATE_FORMAT.
  void PrepareHolidayReport();

  // ---- Event log and system log (EventLog.cpp, SystemLog.cpp; table behaviour in
  // EventLogTables.cpp)
  // Adds one event read from the module (table "LOG"); a type not yet in mdEventType
  // joins it. A record of fewer than three parts is passed over. False, with nothing
  // added and the reason logged, when the record cannot be read.
  bool AppendEventLog(const QString& _Definition);
  // Takes the waiting system-log lines into mdSystemLog, keeping the newest rows. Its
  // body runs on every second call: the status timer's 500 ms make it once a second.
  void RefreshSystemLog();
  // Starts or stops the system-log file (one file a day in the "Logs" folder).
  void SetSystemLogLogger(bool _Enabled);
  // The system-log file's writer while it runs, else null.
  TLogger* SystemLogLogger() const { return m_SystemLogLogger.get(); }

  // ---- Localisation records (Localization.cpp)
  // Stores one text read from the module (table "TRANSL"); a key without an entry is
  // passed over. False, with the reason logged, when the record cannot be read.
  bool SetLocalization(const QString& _Definition);
  // The change record of the current entry; empty when a value may not be sent
  // (LastRecordRefusal says which).
  QString GetLocalizationRecord();
  // Sets the text of the entry _DeviceKey and writes it to the module at once; false when
  // there is no such entry, the text may not be sent or the module did not take it (the
  // entry then keeps its text).
  bool ModifyLocalization(const QString& _DeviceKey, const QString& _Localization);

  // ---- Program settings (MainDMSettings.cpp)
  // Sets the program log's switches from the settings file before anything else of the
  // start-up reads a file, so that the start-up's own errors reach the log.
  void InitLogging();
  void InitSettings();
  void SaveSettingValue(const QString& _Section, const QString& _Key, const QString& _Value);
  QString LoadSettingValue(const QString& _Section, const QString& _Key, const QString& _Default);
  void InitSimIdentifiers();
  void SaveSimIdentifiers();
  void AppendNewSimIdentifier(const QString& _SimIdentifier);
  void InitEmailAddresses();
  void AddEmailAddress(const QString& _Text);
  void SetLevel();
  void LoadHelp(const QString& _Id, bool _Reload);
  void SetUsedReportTypes();
  void SetAttachParametersMessage(const QString& _Message);
  void CreateSlots();

  // Thin record wrappers on the current row of their table (MainDMSettings.cpp).
  void AppendShema();
  void AppendGlobalShema();
  void AppendUser();
  void AppendAppIs();
  void WriteShema();
  void WriteGlobalShema();
  void WriteUser();
  void WriteAppId();
  void WriteLocalization();
  void CancelShemaOperation(bool _Delete);
  void CancelGlobalShemaOperation(bool _Delete);
  void CancelUserOperation(bool _Delete);
  void CancelAppidOperation(bool _Delete);
  void CancelLoclaization(bool _Delete);
  void DeleteShema();
  void DeleteGlobalShema();
  void DeleteUser();
  void DeleteAppids();

  // Empties the holiday store (every reset).
  void ClearHolidays();

  // ---- Device status and connection bookkeeping (DeviceStatus.cpp). The connection
  // itself (opening, closing, what a new connection reads) is the connection
  // controller's; the data model keeps the settings row in step.
  // Takes every waiting status item from whichever link is open (status timer).
  void RefreshDeviceStatus();
  void RefreshDeviceStatusFromHID();
  void RefreshDeviceStatusFromTCP();
  // Stores one status item; unknown keys are ignored.
  void RefreshDeviceStatusItems(const QString& _Key, const QString& _Value);
  // Splits one relay status line "{key=value}{key=value}..." into its items.
  void RefreshDeviceStatusLine(const QString& _Line);
  static QString GetStatusText(const QString& _Active, const QString& _Value);
  // When the module last reported a status item; invalid since the last empty status row.
  QDateTime LastStatusReport() const { return m_LastStatusReport; }
  // After a language change: the input and output texts in the new language. The
  // outputs keep no raw value, so their texts written in the old language
  // (_OldActive, _OldInactive) are taken for the states.
  void LocalizeDeviceStatus(const QString& _OldActive, const QString& _OldInactive);
  TConnectionMode ConnectionMode() const;
  void SetConnected(bool _Connected);
  // How often CONNECTED has changed: the connection controller follows each change up
  // on its next tick (changes between two ticks count as one).
  int ConnectionChangeCount() const { return m_ConnectionChangeCount; }
  // The connection page's picture from the mode and CONNECTED.
  void SetStatusIcon();

private:
  void DefineTables();
  void BindFields();
  void AttachHandlers();

  // ---- Event handlers, attached to their tables by AttachHandlers.
  // Users and app IDs.
  void mdUserNewRecord(TMemTable& _DataSet);
  void mdUserAfterScroll(TMemTable& _DataSet);
  void mdUserOVR_TYPEChange(TMemField _Sender);
  void mdAppidsNewRecord(TMemTable& _DataSet);
  bool mdAppidsFilterRecord(TMemTable& _DataSet);
  // Schemas.
  void mdShemasNewRecord(TMemTable& _DataSet);
  bool mdShemasBeforePost(TMemTable& _DataSet);
  void mdGlobalShemasNewRecord(TMemTable& _DataSet);
  bool mdGlobalShemasBeforePost(TMemTable& _DataSet);
  // Event log, localisation, system log.
  void mdEventLogAfterScroll(TMemTable& _DataSet);
  void mdLocalizationNewRecord(TMemTable& _DataSet);
  void mdSystemLogNewRecord(TMemTable& _DataSet);
  void mdSystemLogAfterPost(TMemTable& _DataSet);
  // Installer settings.
  void mdDeviceSettingsAfterScroll(TMemTable& _DataSet);
  void mdDeviceSettingsCalcFields(TMemTable& _DataSet);
  void mdDeviceSettingsCONTROL_MODEChange(TMemField _Sender);
  void mdDeviceSettingsGSM_MODEChange(TMemField _Sender);
  void mdDeviceSettingsOVR_TYPEChange(TMemField _Sender);
  void mdDeviceSettingsTEST_SMSChange(TMemField _Sender);  // e-mail address and phone number
  void mdDeviceSettingsDATE_FORMATChange(TMemField _Sender);
  void mdDeviceSettingsPUSH_LANGUAGESChange(TMemField _Sender);
  void mdDeviceSettingsPlainChange(TMemField _Sender);  // SMTP_PASSWORD, SIM_PIN, CAM1, CAM2
  void mdDeviceSettingsCodedChange(TMemField _Sender);  // their coded twins
  void mdDeviceSettingsTIME_ZONEChange(TMemField _Sender);
  // Device status.
  void mdDeviceStatusNewRecord(TMemTable& _DataSet);
  void mdDeviceStatusDEVICE_IDChange(TMemField _Sender);
  void mdDeviceStatusINChange(TMemField _Sender);  // IN1S..IN4S and IN1D..IN4D
  // Program settings.
  void mdSettingsSKINChange(TMemField _Sender);
  void mdSettingsLOCALE_IDChange(TMemField _Sender);
  void mdSettingsHIDE_HELPChange(TMemField _Sender);
  void mdSettingsCONNECTION_IPChange(TMemField _Sender);
  void mdSettingsCONNECTION_PORTChange(TMemField _Sender);
  void mdSettingsCONNECTION_DEVICEChange(TMemField _Sender);
  void mdSettingsCONNECTION_DEVICE_NAMEChange(TMemField _Sender);
  void mdSettingsBACKUP_WORK_DIRECTORYChange(TMemField _Sender);
  void mdSettingsCONNECTEDChange(TMemField _Sender);
  void mdSettingsCONNECTION_MODEChange(TMemField _Sender);
  void mdSettingsLOG_SYSTEM_EVENTChange(TMemField _Sender);
  void mdSimIdentifiersAfterPost(TMemTable& _DataSet);
  void mdSimIdentifiersAfterDelete(TMemTable& _DataSet);
  // Lookups.
  bool mdAlarmModesFilterRecord(TMemTable& _DataSet);

  // ---- Module-level members
  int m_ShemaId = 0;
  int m_GlobalShemaId = 0;
  int m_SystemLogId = 0;
  int m_HolidayID = 0;
  int m_ActualEvent = 0;
  int m_LastConnectionMode = cmUSB;
  bool m_UserCanScroll = false;
  bool m_DeviceSettingsCanScroll = false;
  bool m_EventLogCanScroll = false;
  bool m_Resetable = false;
  bool m_Connected = false;
  QDateTime m_LastStatusReport;
  int m_ConnectionChangeCount = 0;
  bool m_OnRefreshSystemLogPeriod = true;
  bool m_OnConnectionDeviceChange = false;
  bool m_LoadingSettings = false;
  bool m_OnEncrypting = false;
  std::unique_ptr<TLogger> m_SystemLogLogger;
  QString m_LastHelpKey;
  bool m_CanGetHelp = true;

  bool m_Created = false;
  TRecordRefusal m_LastRecordRefusal;

  // ---- Members of the record subjects, each in its own block.
  // Installer settings: a change rule failed to convert a plain or coded twin since the
  // flag was last cleared (SetFieldValue, UpdateDeviceSettings).
  bool m_TwinConversionFailed = false;
  // The coded twin's value from the plain field's (_FromPlain) or the other way round.
  void ConvertTwin(TMemField _Sender, bool _FromPlain);
  // Why _Value cannot stand in the coded twin _Coded: it does not decode, or its plain
  // text is longer than the plain field; empty when it can or _Coded has no twin.
  QString CodedTwinProblem(TMemField _Coded, const QString& _Value) const;

  // Users and app IDs.
  // Set while a loader fills a user row: the values come from the module or a file, so
  // the rule-type change must not replace who set the rule and when.
  bool m_LoadingUser = false;
  int m_AppidFilterPauses = 0;
  // Appends, fills from _Parts, posts and with _Write writes one app ID.
  bool AppendAppidParts(const QStringList& _Parts, bool _Write);
  // Posts the current app ID and writes it to the module, visible while it is written.
  bool PostAndWriteAppid();
  // Rows of _Table (at most _Limit counted) whose _Field holds exactly _Value.
  static int CountRows(TMemTable& _Table, TMemField _Field, const QString& _Value, int _Limit);
  // The names and phone numbers of the posted rows of mdUser, while a loader adds users.
  struct TUserKeyCounts {
    QHash<QString, int> Names;
    QHash<QString, int> Phones;
    int Rows = -1;  // the rows counted; a table of another size is counted afresh
  };
  int m_UserKeyCountUsers = 0;
  TUserKeyCounts m_UserKeys;
  // The counts as mdUser stands, counted afresh when rows came or went another way.
  TUserKeyCounts& UserKeyCounts();
  // A rejected import row: logged under _Sender, shown as an error when _Message is
  // given, and the row removed.
  bool RejectImportedRow(TMemTable& _Table, const QString& _Sender, const QString& _Reason, const QString& _Message);

  // Schemas.

  // Holidays.
  THolidayStore m_Holidays;

  // Event log and system log.
};

// The program's data module; null before one is constructed and after it is gone.
TdmMain* dmMain();
