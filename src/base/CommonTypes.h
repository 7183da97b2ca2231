#pragma once
// Enumerations shared by the whole program. Header only, so any layer may use them.

enum TTransferMode { tmNormal, tmSilent, tmBackup };
enum TEditState { StateBrowse, StateEdit, StateInsert };
enum TTransferType { TTRead, TTWrite };
enum TMMode { mDisabled, mLimited, mFullAccess };
enum TSyncMode { smAuto, smManual };
enum TDeviceParametersTransferMode { tmDeviceParams, tmUserAdmin, tmHasGlobalShema, tmAll };
enum TLogType { ltInfo, ltWarning, ltError, ltDebug, ltEvent };
enum TFormWorkMode { fwExport, fwImport };
enum TReportType { rtEventLog, rtShema, rtUser, rtDeviceSettings, rtGlobalShema, rtHoliday, rtLocalization };
enum TValidationType { vtPhoneNumber, vtName, vtEmailAddress, vtMessage };
enum TMessageType { mtQuery, mtError, mtWarning, mtInfo };

// The settings field CONNECTION_MODE: which link the user chose.
enum TConnectionMode { cmNone, cmUSB, cmInternet };
// The settings field AUTHENTICATION_LEVEL: limited for a relay login of an administrator,
// full over USB and for a relay login of a super administrator.
enum TAuthenticationLevel { alNone, alLimited, alFull };
// The settings field LEVEL: the capacity of the module.
enum TModuleLevel { ml20Users, ml1000Users };
// The connection-state pictures, in the order of their files under "Resources/Statuses".
enum TStatusIcon { siUSBGrey, siUSBGreen, siInternetGrey, siInternetGreen, siStatusCount };

// Results of the message box and the other modal windows.
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };
