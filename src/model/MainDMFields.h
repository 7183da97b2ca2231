/*
 * Each table's columns are written once as an X-macro list and expanded into a struct of TMemField
 * handles per table. MD_FIELD_HANDLES runs a list twice: once to declare one handle member per
 * entry, and once to build ForEach, which hands each entry's name and handle to a visitor in list
 * order. Both expansions drop an entry's kind and arguments, so the structs depend on names and
 * order alone. MD_TABLES pairs each TdmMain table member with its handle member and list, in the
 * order TdmMain declares them. DeclaredFieldName turns a member pointer into its field name by
 * running ForEach over a throwaway struct.
 */
#pragma once
#include <QString>

#include "model/MemTableField.h"

// The fields of the data module's tables, one list per table. An entry reads
// X(NAME, Kind, arguments): Kind and its arguments are those of the field-definition makers in
// MainDMTables.cpp (Text: size, label, tag, flags; Integer: label, tag, flags; Small,
// Bool, Moment: label, flags; Typed: type, label, tag, flags; the flags ffHidden,
// ffReadOnly and ffCalculated are defined there too). The same list defines the
// run-time table there and the struct of handles here, so a field exists under one name
// in both or in neither, and a misspelt name does not compile. Order is the table's
// column order: saved files, grids and translations rely on it.

// Begin, end and display text of each day of a weekly schema, holidays last. The window
// fields carry no label at all.
#define MD_DAY_FIELDS(X, _Day, _Label) \
  X(_Day##_BEGIN, Moment, nullptr, ffHidden) X(_Day##_END, Moment, nullptr, ffHidden) X(_Day##_TEXT, Text, 25, _Label)
// Eight days of three fields each give 24 columns, MON_BEGIN, MON_END, MON_TEXT, then TUE_BEGIN
// and so on to HOL_TEXT. Token pasting builds the names, so MD_DAY_FIELDS(X, MON, "Hétfő") yields
// MON_BEGIN, MON_END and MON_TEXT, with the label on MON_TEXT only.
#define MD_WEEK_FIELDS(X) \
  MD_DAY_FIELDS(X, MON, "Hétfő") MD_DAY_FIELDS(X, TUE, "Kedd") MD_DAY_FIELDS(X, WED, "Szerda") \
  MD_DAY_FIELDS(X, THU, "Csütörtök") MD_DAY_FIELDS(X, FRI, "Péntek") MD_DAY_FIELDS(X, SAT, "Szombat") \
  MD_DAY_FIELDS(X, SUN, "Vasárnap") MD_DAY_FIELDS(X, HOL, "Ünnep")

// This list has 17 entries, indexes 0 to 16, and TdmMain::c_ImportAppidListIndex, 17, is the first
// index past them. OVR_TYPE here is two characters wide, while the installer settings' OVR_TYPE is
// 20.
#define MD_USER_FIELDS(X) \
  X(NAME, Text, 40, "Név", 2) \
  X(PHONE_NUMBER, Text, 20, "Telefonszám", 3) \
  X(RECORDER_PHONENUMBER, Text, 20, "Felvevő", 2) \
  X(CALLBACK, Integer, "Visszahívást kér") \
  X(CONTROL_SMS_REPLY, Integer, "SMS választ kér") \
  X(OUT1, Integer) \
  X(OUT2, Integer) \
  X(SHEMA_CAPTION, Text, 255, "Sémák") \
  X(OVR_ID, Text, 20, "Egyedi szabály") \
  X(OVR_TYPE, Text, 2, "Egyedi szabály") \
  X(OVR_BEGIN, Moment) \
  X(OVR_END, Moment) \
  X(USER_ROLE, Text, 2, "Jogosultság") \
  X(RING, Bool, "Csengetés") \
  X(CAM1, Bool, "Kamera 1.") \
  X(CAM2, Bool, "Kamera 2.") \
  X(PUSH_ERROR, Bool, "Hiba értesítés engedélyezés")

// The comma form AppendAppid reads (user, app ID, name, ring, push error) holds these five values
// in another order than these columns, which put NAME and RING before APP_ID.
#define MD_APPIDS_FIELDS(X) \
  X(USER_NAME, Text, 40) \
  X(NAME, Text, 40, "Megnevezés") \
  X(RING, Bool, "Csengetés (IN1)") \
  X(APP_ID, Text, 40) \
  X(PUSH_ERROR, Bool, "Műszaki hiba (IN2)")

// ID gives "" and 0 for label and tag only so that ffHidden lands in the flags place; the 2 after
// NAME's label is its tag. With the week block the table has 26 columns.
#define MD_SHEMAS_FIELDS(X) \
  X(ID, Integer, "", 0, ffHidden) \
  X(NAME, Text, 15, "Megnevezés", 2) \
  MD_WEEK_FIELDS(X)

// This list uses the same week block as mdShemas, but two output columns come first and NAME has
// no tag, so every matching column sits two places later than in mdShemas, 28 columns in all.
#define MD_GLOBAL_SHEMAS_FIELDS(X) \
  X(OUT1, Small) \
  X(OUT2, Small) \
  X(ID, Integer, "", 0, ffHidden) \
  X(NAME, Text, 15, "Megnevezés") \
  MD_WEEK_FIELDS(X)

// TIME is a Moment here, while mdSystemLog keeps its TIME as 8-character text; RECORD_ID is the
// only column without a label.
#define MD_EVENT_LOG_FIELDS(X) \
  X(TIME, Moment, "Időpont") \
  X(TYPE, Text, 25, "Típus") \
  X(DESCRIPTION, Text, 65, "Leírás") \
  X(RECORD_ID, Integer) \
  X(UNAME, Text, 32, "Felhasználó") \
  X(EID, Text, 64, "Azonosító")

// CAPTION keeps a label although it is hidden, and KEY reaches ffHidden through the "" and 0
// placeholders; DEVICE_KEY and LENGTH have no label.
#define MD_LOCALIZATION_FIELDS(X) \
  X(DEVICE_KEY, Text, 25) \
  X(LOCALIZATION, Text, 125, "Egyedi megnevezés") \
  X(CAPTION, Text, 100, "Eseménynapló elem", 0, ffHidden) \
  X(KEY, Integer, "", 0, ffHidden) \
  X(GROUP_ORDER, Integer, "Csoport") \
  X(LENGTH, Integer)

// The plain fields SMTP_PASSWORD, SIM_PIN, CAM1 and CAM2 have coded twins
// (SMTP_PASSWORD_ENCRIPTED, SIM_PIN_CODED, CAM1_CODED, CAM2_CODED) without labels, which TdmMain's
// twin conversion keeps in step; a twin can be wider than its plain field, 32 against 4 for the
// PIN. The order is not uniform: in the IN2 block CALL_LENGTH precedes ALARM_MODE, and CAM1_CODED
// follows CAM1_TYPE while CAM2_CODED precedes CAM2_TYPE. Since column order is relied on, these
// blocks must not be rewritten from one pattern. HAS_OVR is flagged ffCalculated.
#define MD_DEVICE_SETTINGS_FIELDS(X) \
  X(CONTROL_MODE, Integer, "Vezérlési mód") \
  X(CONTROL_A, Integer, "A") \
  X(CONTROL_B, Integer, "B") \
  X(CONTROL_X, Integer, "X") \
  X(CONTROL_W, Integer, "W") \
  X(CONTROL_Y, Integer, "Y") \
  X(CONTROL_Z, Integer, "Z") \
  X(CONTROL_CONTINUOUS, Integer, "Második hívás esetén folyamatos kapu nyitvatartás") \
  X(SMS_FORWARD, Text, 20, "SMS továbbküldés", 3) \
  X(IN1, Text, 10) \
  X(IN1_SENSITIVITY, Integer, "Érzékenység", 1) \
  X(IN1_PHONE_NUMBER, Text, 20, "Telefonszám") \
  X(IN1_ALARM_MODE, Integer, "Értesítési mód") \
  X(IN1_CALL_LENGTH, Integer, "Hívás időtartama") \
  X(IN1_EMAIL, Text, 64, "E-mail cím") \
  X(IN1_MESSAGE, Text, 80, "Üzenet") \
  X(IN2, Text, 5) \
  X(IN2_SENSITIVITY, Integer, "", 1) \
  X(IN2_PHONE_NUMBER, Text, 20) \
  X(IN2_CALL_LENGTH, Integer) \
  X(IN2_ALARM_MODE, Integer) \
  X(IN2_EMAIL, Text, 64) \
  X(IN2_MESSAGE, Text, 80) \
  X(IN3, Text, 5) \
  X(IN3_SENSITIVITY, Integer, "", 1) \
  X(IN3_PHONE_NUMBER, Text, 20) \
  X(IN3_ALARM_MODE, Integer) \
  X(IN3_CALL_LENGTH, Integer) \
  X(IN3_EMAIL, Text, 64) \
  X(IN3_MESSAGE, Text, 80) \
  X(IN4, Text, 5) \
  X(IN4_SENSITIVITY, Integer, "", 1) \
  X(IN4_PHONE_NUMBER, Text, 20) \
  X(IN4_ALARM_MODE, Integer) \
  X(IN4_CALL_LENGTH, Integer) \
  X(IN4_EMAIL, Text, 64, "E-mail cím") \
  X(IN4_MESSAGE, Text, 80) \
  X(SMS_FORWARD_LIMIT, Integer, "Napi továbbított SMS limit") \
  X(SMS_LIMIT, Integer, "Napi SMS limit") \
  X(DATE_FORMAT, Text, 25, "Dátum formátum") \
  X(FIRST_WEEKDAY, Text, 5, "A hét első napja") \
  X(TEST_SMS_ENABLED, Small, "Beállítás") \
  X(TEST_SMS_PERIOD, Integer, "Gyakoriság") \
  X(TEST_SMS_TIME, Text, 20, "Időpont") \
  X(TEST_SMS_EMAIL_ADDRESS, Text, 128, "E-mail cím") \
  X(TEST_SMS_PHONE_NUMBER, Text, 20, "Telefonszám") \
  X(CALL_BACK_TIME, Integer, "Visszahívás időtartama") \
  X(CLOSE_INCOMING_CALL_DELAY, Integer, "Bejövő hívás időtartama") \
  X(OVR_TYPE, Text, 20, "Beállítás") \
  X(OVR_BEGIN, Moment, "Kezdete") \
  X(OVR_END, Moment, "Vége") \
  X(HAS_OVR, Bool, "Globális szabály", ffCalculated) \
  X(VN20PERIOD_BEGIN, Text, 10, "Kezdete") \
  X(VN20PERIOD_END, Text, 10, "Vége") \
  X(APN_ADDRESS, Text, 25, "APN cím") \
  X(APN_USER, Text, 25, "APN felhasználó") \
  X(APN_PASSWORD, Text, 25, "APN jelszó") \
  X(REPORT_EMAIL_ADDRESSES, Text, 128, "E-mail címek") \
  X(REPORT_SUBJECT, Text, 40, "Eszköz név") \
  X(REPORT_TYPES, Integer) \
  X(REPORT_PERIOD, Integer, "Eseménylista küldés") \
  X(REPORT_DAY, Text, 20, "Küldés napja") \
  X(REPORT_TIME, Text, 10, "Időpont") \
  X(SMTP_USER, Text, 25, "Felhasználói fiók") \
  X(SMTP_MODE, Integer, "SMTP kiszolgáló") \
  X(SMTP_PASSWORD, Text, 25, "Jelszó") \
  X(SMTP_PASSWORD_ENCRIPTED, Text, 64) /* the longest password is two cipher blocks in hex */ \
  X(GSM_MODE, Text, 5, "Üzemmód") \
  X(SERVER1, Text, 50, "1. Szerver címe") \
  X(SERVER2, Text, 50, "2. Szerver címe") \
  X(SERVER1_PORT, Integer, "1. Szerver portja") \
  X(SERVER2_PORT, Integer, "2. Szerver portja") \
  X(INSTALLER_EMAIL, Text, 64, "Telepítő e-mail címe") \
  X(CAM1, Text, 2000, "1. Kamera URL-je") \
  X(CAM1_TYPE, Text, 2, "1. Kamera típusa") \
  X(CAM1_CODED, Text, 2000) \
  X(CAM2, Text, 2000, "2. Kamera URL-je") \
  X(CAM2_CODED, Text, 2000) \
  X(CAM2_TYPE, Text, 2, "2. Kamera típusa") \
  X(OWN_PHONE_NUMBER, Text, 20) \
  X(TIME_ZONE, Integer, "Időzóna") \
  X(TIME_ZONE_SHIFT, Integer, "Időeltolódás") \
  X(DAYLIGHT, Bool, "Téli időszámítás") \
  X(DAYLIGHT_BEGIN, Text, 25, "Téli időszámítás kezdete") \
  X(DAYLIGHT_END, Text, 25, "Téli időszámítás vége") \
  X(PUSH_LANGUAGE, Text, 3) \
  X(PUSH_LANGUAGES, Text, 250) \
  X(SIM_PIN, Text, 4, "Pin kód") \
  X(SIM_PIN_CODED, Text, 32) \
  X(LEVEL, Integer)

// IN1S to IN4S and IN1D to IN4D are the fields TdmMain's IN change handler is declared for, and
// the D fields are two characters wide. Only DEVICE_ID, FIRMWARE, HARWARE_VERSION and
// HARDWARE_FAMILY carry labels.
#define MD_DEVICE_STATUS_FIELDS(X) \
  X(DEVICE_ID, Text, 25, "Azonosító") \
  X(FIRMWARE, Text, 25, "Firmware verzió") \
  X(GSM_PROVIDER, Text, 25) \
  X(GSM_RF, Integer) \
  X(GSM_UPTIME, Text, 25) \
  X(GSM_RF_MIN, Text, 25) \
  X(IN1, Text, 25) \
  X(IN2, Text, 25) \
  X(IN3, Text, 25) \
  X(IN4, Text, 25) \
  X(OUT1, Text, 25) \
  X(VOLTAGE_MIN, Text, 25) \
  X(VOLTAGE, Text, 25) \
  X(DEVICE_TIME, Text, 25) \
  X(OUT2, Text, 25) \
  X(HARWARE_VERSION, Text, 25, "Modul verzió") \
  X(HARDWARE_FAMILY, Text, 25, "Megnevezés") \
  X(DEVICE_UPTIME, Text, 25) \
  X(IP, Text, 25) \
  X(IP_UPTIME, Text, 25) \
  X(IN1S, Text, 25) \
  X(IN2S, Text, 25) \
  X(IN3S, Text, 25) \
  X(IN4S, Text, 25) \
  X(IN1D, Text, 2) \
  X(IN2D, Text, 2) \
  X(IN3D, Text, 2) \
  X(IN4D, Text, 2) \
  X(IRIP, Text, 25)

// ADVANCED_GRID_FILTERS shows the Bool form, label then flags, so it needs only the "" placeholder
// where Text and Integer entries need "" and 0 before their flags. CONNECTED is the field behind
// TdmMain's Settings.CONNECTED.
#define MD_SETTINGS_FIELDS(X) \
  X(SKIN, Text, 25) \
  X(DEBUG_MODE, Small) \
  X(PROGRAM_VERSION, Text, 40, "", 0, ffReadOnly) \
  X(LOCALE_ID, Integer, "", 0, ffHidden) \
  X(PROGRAM_NAME, Text, 25, "", 0, ffHidden) \
  X(ADVANCED_PRINT_OPTIONS, Small) \
  X(MULTILANGUAGE, Bool) \
  X(LOGO_REPORT, Typed, ftPicture) \
  X(LEVEL, Small) \
  X(DEFAULT_LEVEL, Small) \
  X(HELP, Typed, ftBlob, "", 0, ffReadOnly) \
  X(MORE_HELP, Typed, ftBlob, "", 0, ffReadOnly) \
  X(CONNECTION_MODE, Integer) \
  X(CONNECTION_IP, Text, 50) \
  X(CONNECTION_PORT, Integer) \
  X(CONNECTION_DEVICE, Text, 25) \
  X(CONNECTED, Bool) \
  X(LEVEL_SET, Bool) \
  X(ADVANCED_GRID_FILTERS, Bool, "", ffHidden) \
  X(LOG_SYSTEM_EVENT, Bool) \
  X(CAN_HIDE_HELP, Bool) \
  X(HIDE_HELP, Bool) \
  X(CONNECTION_MODE_CHANGE, Bool) \
  X(AUTHENTICATION_LEVEL, Small) \
  X(BACKUP_WORK_DIRECTORY, Text, 250) \
  X(CAN_WRITE_DEVICE_SETTINGS, Bool, "", ffHidden) \
  X(OLD_IS_CONNECTED, Bool) \
  X(CONNECTION_DEVICE_NAME, Text, 30)

// ID is the only column without a label.
#define MD_SYSTEM_LOG_FIELDS(X) \
  X(TAG, Text, 25, "Tipus") \
  X(MESSAGE, Text, 255, "Leírás") \
  X(ID, Integer) \
  X(TIME, Text, 8, "Időpont")

// MESSAGE, 10000 wide, is the widest text column of all the lists.
#define MD_ATTACH_PARAMETERS_FIELDS(X) \
  X(URL, Text, 500) \
  X(PASSWORD, Text, 25) \
  X(DEVICE_ID, Text, 500) \
  X(ACCES_TOKEN, Text, 500) \
  X(REFRESH_TOKEN, Text, 500) \
  X(MESSAGE, Text, 10000)

// This is the only one-line list whose columns carry labels.
#define MD_SIM_IDENTIFIERS_FIELDS(X) X(ID, Text, 20, "SIM azonosító") X(LABEL, Text, 30, "Név")

#define MD_EMAIL_ADDRESSES_FIELDS(X) X(ADDRESS, Text, 50)

// PrepareHolidayReport writes each holiday date into this one column as text in the date part of
// DATE_FORMAT.
#define MD_PRINT_HOLIDAYS_FIELDS(X) X(DATE, Text, 20)

// The HELP and MORE_HELP blob columns are the same as those of mdSettings, with a text KEY beside
// them.
#define MD_MORE_HELP_FILES_FIELDS(X) X(KEY, Text, 10) X(HELP, Typed, ftBlob) X(MORE_HELP, Typed, ftBlob)

#define MD_LANGUAGES_FIELDS(X) X(NAME, Text, 50) X(LOCALE_ID, Integer)

#define MD_CONTROL_MODES_FIELDS(X) X(ID, Integer) X(DESCRIPTION, Text, 100)

// Its columns are identical to MD_START_DAY_FIELDS, yet the lists stay apart because MD_TABLES
// gives each table its own handle struct; InitWeekDays fills both tables.
#define MD_WEEK_DAYS_FIELDS(X) X(ID, Text, 5) X(NAME, Text, 15) X(SORT, Small)

#define MD_START_DAY_FIELDS(X) X(ID, Text, 5) X(NAME, Text, 15) X(SORT, Small)

#define MD_USER_ROLE_FIELDS(X) X(CODE, Text, 2) X(NAME, Text, 30)

// CODE is two characters wide, like OVR_TYPE of mdUser.
#define MD_OVR_TYPES_FIELDS(X) X(CODE, Text, 2) X(NAME, Text, 25)

// Its columns match MD_OVR_TYPES_FIELDS except for a wider NAME, 50 against 25.
#define MD_GLOBAL_OVR_TYPES_FIELDS(X) X(CODE, Text, 2) X(NAME, Text, 50)

// AppendEventLog adds a row here for each event type it meets that is not yet present.
#define MD_EVENT_TYPE_FIELDS(X) X(CODE, Text, 20) X(CAPTION, Text, 49) X(ORIG_CODE, Text, 30)

#define MD_CONNECTION_FIELDS(X) X(ID, Integer) X(NAME, Text, 50)

#define MD_DATE_FORMAT_FIELDS(X) X(KEY, Text, 25) X(CAPTION, Text, 25)

#define MD_ALARM_MODES_FIELDS(X) X(ID, Integer) X(NAME, Text, 50)

#define MD_SMTP_MODES_FIELDS(X) X(ID, Integer) X(NAME, Text, 25)

// USED is the only Bool column among the lookup lists.
#define MD_REPORT_TYPES_FIELDS(X) X(ID, Integer) X(NAME, Text, 80) X(USED, Bool) X(SHORT_NAME, Text, 50)

#define MD_REPORT_PERIOD_FIELDS(X) X(ID, Integer) X(NAME, Text, 50)

// CAPTION comes before ID here, and ID is text five characters wide, as GSM_MODE of the installer
// settings is.
#define MD_GSM_MODE_FIELDS(X) X(CAPTION, Text, 50) X(ID, Text, 5)

// CODE is two characters, the width of CAM1_TYPE and CAM2_TYPE.
#define MD_CAM_MODE_FIELDS(X) X(CODE, Text, 2) X(CAPTION, Text, 25)

// After ID and NAME come six columns for standard time and six for daylight time, each giving
// bias, month, day of week, day, hour and minute.
#define MD_TIME_ZONES_FIELDS(X) \
  X(ID, Integer) \
  X(NAME, Text, 100) \
  X(STD_BIAS, Integer) \
  X(STD_MONTH, Integer) \
  X(STD_DAY_OF_WEEK, Integer) \
  X(STD_DAY, Integer) \
  X(STD_HOUR, Integer) \
  X(STD_MIN, Integer) \
  X(DLT_BIAS, Integer) \
  X(DLT_MONTH, Integer) \
  X(DLT_DAY_OF_WEEK, Integer) \
  X(DLT_DAY, Integer) \
  X(DLT_HOUR, Integer) \
  X(DLT_MIN, Integer)

#define MD_LOCALIZATION_GROUPS_FIELDS(X) X(ID, Integer) X(CAPTION, Text, 50)

// SIGN is three characters, the width of PUSH_LANGUAGE in the installer settings.
#define MD_PUSH_LANGUAGES_FIELDS(X) X(SIGN, Text, 3) X(CAPTION, Text, 25)

// Every table: its member in TdmMain, the member holding its handles, its field list.
#define MD_TABLES(T) \
  T(mdUser, User, MD_USER_FIELDS) \
  T(mdAppids, Appids, MD_APPIDS_FIELDS) \
  T(mdShemas, Shemas, MD_SHEMAS_FIELDS) \
  T(mdGlobalShemas, GlobalShemas, MD_GLOBAL_SHEMAS_FIELDS) \
  T(mdEventLog, EventLog, MD_EVENT_LOG_FIELDS) \
  T(mdLocalization, Localization, MD_LOCALIZATION_FIELDS) \
  T(mdDeviceSettings, DeviceSettings, MD_DEVICE_SETTINGS_FIELDS) \
  T(mdDeviceStatus, DeviceStatus, MD_DEVICE_STATUS_FIELDS) \
  T(mdSettings, Settings, MD_SETTINGS_FIELDS) \
  T(mdSystemLog, SystemLog, MD_SYSTEM_LOG_FIELDS) \
  T(mdAttachParameters, AttachParameters, MD_ATTACH_PARAMETERS_FIELDS) \
  T(mdSimIdentifiers, SimIdentifiers, MD_SIM_IDENTIFIERS_FIELDS) \
  T(mdEmailAddresses, EmailAddresses, MD_EMAIL_ADDRESSES_FIELDS) \
  T(mdPrintHolidays, PrintHolidays, MD_PRINT_HOLIDAYS_FIELDS) \
  T(mdMoreHelpFiles, MoreHelpFiles, MD_MORE_HELP_FILES_FIELDS) \
  T(mdLanguages, Languages, MD_LANGUAGES_FIELDS) \
  T(mdControlModes, ControlModes, MD_CONTROL_MODES_FIELDS) \
  T(mdWeekDays, WeekDays, MD_WEEK_DAYS_FIELDS) \
  T(mdStartDay, StartDay, MD_START_DAY_FIELDS) \
  T(mdUserRole, UserRole, MD_USER_ROLE_FIELDS) \
  T(mdOVRTypes, OVRTypes, MD_OVR_TYPES_FIELDS) \
  T(mdGlobalOVRTypes, GlobalOVRTypes, MD_GLOBAL_OVR_TYPES_FIELDS) \
  T(mdEventType, EventType, MD_EVENT_TYPE_FIELDS) \
  T(mdConnection, Connection, MD_CONNECTION_FIELDS) \
  T(mdDateFormat, DateFormat, MD_DATE_FORMAT_FIELDS) \
  T(mdAlarmModes, AlarmModes, MD_ALARM_MODES_FIELDS) \
  T(mdSmtpModes, SmtpModes, MD_SMTP_MODES_FIELDS) \
  T(mdReportTypes, ReportTypes, MD_REPORT_TYPES_FIELDS) \
  T(mdReportPeriod, ReportPeriod, MD_REPORT_PERIOD_FIELDS) \
  T(mdGsmMode, GsmMode, MD_GSM_MODE_FIELDS) \
  T(mdCamMode, CamMode, MD_CAM_MODE_FIELDS) \
  T(mdTimeZones, TimeZones, MD_TIME_ZONES_FIELDS) \
  T(mdLocalizationGroups, LocalizationGroups, MD_LOCALIZATION_GROUPS_FIELDS) \
  T(mdPushLanguages, PushLanguages, MD_PUSH_LANGUAGES_FIELDS)

// One handle per field, named as the field, and ForEach, which visits them in column
// order with their names (the data module binds them with it when it defines the tables).
#define MD_FIELD_HANDLE(_Name, ...) TMemField _Name;
// #_Name turns the entry's name into a string literal and the rest of the entry is discarded. The
// call goes to whatever is named _Visit where the macro lands, which is ForEach's parameter.
#define MD_FIELD_VISIT(_Name, ...) _Visit(#_Name, _Name);
// For MD_SHEMAS_FIELDS this yields TMemField ID; TMemField NAME; TMemField MON_BEGIN; and so on,
// plus a ForEach whose body is _Visit("ID", ID); _Visit("NAME", NAME); in the same order. The
// nested week macro passes the same X on, so nested lists expand the same way.
#define MD_FIELD_HANDLES(_List) \
  _List(MD_FIELD_HANDLE) \
  template <class TVisit> \
  void ForEach(TVisit&& _Visit) { _List(MD_FIELD_VISIT) }

// Each struct holds nothing but the expansion of its list, so every TMemField member corresponds
// to exactly one list entry.
struct TUserFields { MD_FIELD_HANDLES(MD_USER_FIELDS) };
struct TAppidsFields { MD_FIELD_HANDLES(MD_APPIDS_FIELDS) };
struct TShemasFields { MD_FIELD_HANDLES(MD_SHEMAS_FIELDS) };
struct TGlobalShemasFields { MD_FIELD_HANDLES(MD_GLOBAL_SHEMAS_FIELDS) };
struct TEventLogFields { MD_FIELD_HANDLES(MD_EVENT_LOG_FIELDS) };
struct TLocalizationFields { MD_FIELD_HANDLES(MD_LOCALIZATION_FIELDS) };
struct TDeviceSettingsFields { MD_FIELD_HANDLES(MD_DEVICE_SETTINGS_FIELDS) };
struct TDeviceStatusFields { MD_FIELD_HANDLES(MD_DEVICE_STATUS_FIELDS) };
struct TSettingsFields { MD_FIELD_HANDLES(MD_SETTINGS_FIELDS) };
struct TSystemLogFields { MD_FIELD_HANDLES(MD_SYSTEM_LOG_FIELDS) };
struct TAttachParametersFields { MD_FIELD_HANDLES(MD_ATTACH_PARAMETERS_FIELDS) };
struct TSimIdentifiersFields { MD_FIELD_HANDLES(MD_SIM_IDENTIFIERS_FIELDS) };
struct TEmailAddressesFields { MD_FIELD_HANDLES(MD_EMAIL_ADDRESSES_FIELDS) };
struct TPrintHolidaysFields { MD_FIELD_HANDLES(MD_PRINT_HOLIDAYS_FIELDS) };
struct TMoreHelpFilesFields { MD_FIELD_HANDLES(MD_MORE_HELP_FILES_FIELDS) };
struct TLanguagesFields { MD_FIELD_HANDLES(MD_LANGUAGES_FIELDS) };
struct TControlModesFields { MD_FIELD_HANDLES(MD_CONTROL_MODES_FIELDS) };
struct TWeekDaysFields { MD_FIELD_HANDLES(MD_WEEK_DAYS_FIELDS) };
struct TStartDayFields { MD_FIELD_HANDLES(MD_START_DAY_FIELDS) };
struct TUserRoleFields { MD_FIELD_HANDLES(MD_USER_ROLE_FIELDS) };
struct TOVRTypesFields { MD_FIELD_HANDLES(MD_OVR_TYPES_FIELDS) };
struct TGlobalOVRTypesFields { MD_FIELD_HANDLES(MD_GLOBAL_OVR_TYPES_FIELDS) };
struct TEventTypeFields { MD_FIELD_HANDLES(MD_EVENT_TYPE_FIELDS) };
struct TConnectionFields { MD_FIELD_HANDLES(MD_CONNECTION_FIELDS) };
struct TDateFormatFields { MD_FIELD_HANDLES(MD_DATE_FORMAT_FIELDS) };
struct TAlarmModesFields { MD_FIELD_HANDLES(MD_ALARM_MODES_FIELDS) };
struct TSmtpModesFields { MD_FIELD_HANDLES(MD_SMTP_MODES_FIELDS) };
struct TReportTypesFields { MD_FIELD_HANDLES(MD_REPORT_TYPES_FIELDS) };
struct TReportPeriodFields { MD_FIELD_HANDLES(MD_REPORT_PERIOD_FIELDS) };
struct TGsmModeFields { MD_FIELD_HANDLES(MD_GSM_MODE_FIELDS) };
struct TCamModeFields { MD_FIELD_HANDLES(MD_CAM_MODE_FIELDS) };
struct TTimeZonesFields { MD_FIELD_HANDLES(MD_TIME_ZONES_FIELDS) };
struct TLocalizationGroupsFields { MD_FIELD_HANDLES(MD_LOCALIZATION_GROUPS_FIELDS) };
struct TPushLanguagesFields { MD_FIELD_HANDLES(MD_PUSH_LANGUAGES_FIELDS) };

// The name of a declared field without a table, for names given to widgets and columns.
template <class TFields>
QString DeclaredFieldName(TMemField TFields::*_Field) {
  // A fresh struct is enough because only member addresses are compared, so its handles need no
  // table. One handle per field is built on every call.
  TFields l_Fields;
  QString l_Name;
  // The visit does not stop at the match: every field is visited, so the cost grows with the
  // table's field count.
  l_Fields.ForEach([&](const char* _Name, TMemField& _Handle) {
    // For DeclaredFieldName(&TSettingsFields::CONNECTED), l_Fields.*_Field is l_Fields.CONNECTED,
    // whose address matches only when ForEach passes the "CONNECTED" entry, so that name is kept.
    // Names are C identifiers, so Latin-1 reads them unchanged.
    if (&_Handle == &(l_Fields.*_Field)) l_Name = QString::fromLatin1(_Name);
  });
  // The result is empty only for a TMemField member that no list entry made; the structs here have
  // no such member, so every declared field yields its name.
  return l_Name;
}
