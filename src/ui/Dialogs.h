#pragma once

class TfrmAboutDlg;
class TfrmAppidOperationDlg;
class TfrmAttachToGoogleDriveDlg;
class TfrmBackupRestoreDlg;
class TfrmDataTransferDlg;
class TfrmEventListParametersDlg;
class TfrmExportImportDlg;
class TfrmLocalizationEditDlg;
class TfrmMain;
class TfrmMessageDlg;
class TfrmMoreHelpDlg;
class TfrmPasswordDlg;
class TfrmReportDlg;
class TfrmResetDlg;
class TfrmShemaOperationDlg;
class TfrmSimIdentifierEditDlg;
class TfrmSimIdentifiersDlg;
class TfrmSyncDateTimeDlg;
class TfrmTCPConnectingDlg;
class TfrmUserOperationDlg;
class TfrmTestEmailDlg;
class TfrmUserParametersDlg;
class TWidgetUserInterface;

// The dialogs, created once at start-up as children of the main window and hidden
// between uses.
struct TDialogs {
  TfrmMoreHelpDlg* MoreHelp = nullptr;
  TfrmLocalizationEditDlg* LocalizationEdit = nullptr;
  TfrmTestEmailDlg* TestEmail = nullptr;
  TfrmPasswordDlg* Password = nullptr;
  TfrmBackupRestoreDlg* BackupRestore = nullptr;
  // The identifier book and its entry dialog; none without a data module.
  TfrmSimIdentifiersDlg* SimIdentifiers = nullptr;
  TfrmSimIdentifierEditDlg* SimIdentifierEdit = nullptr;
  TfrmMessageDlg* Message = nullptr;
  TfrmShemaOperationDlg* ShemaOperation = nullptr;
  TfrmTCPConnectingDlg* Connecting = nullptr;
  TfrmDataTransferDlg* DataTransfer = nullptr;
  TfrmEventListParametersDlg* EventListParameters = nullptr;
  TfrmUserParametersDlg* UserParameters = nullptr;
  TfrmSyncDateTimeDlg* SyncDateTime = nullptr;
  TfrmResetDlg* Reset = nullptr;
  TfrmReportDlg* Report = nullptr;
  TfrmAboutDlg* About = nullptr;
  TfrmExportImportDlg* ExportImport = nullptr;
  TfrmAttachToGoogleDriveDlg* AttachToGoogleDrive = nullptr;
  TfrmUserOperationDlg* UserOperation = nullptr;
  // Opened from the user dialog, over it.
  TfrmAppidOperationDlg* AppidOperation = nullptr;
};

// Creates the dialogs in their start-up order and wires them to the main window (the
// login of its connect command, its translations, its pages' commands) and to the user
// interface the core calls; they switch the main window's modes through MainWindow(). The main window must
// already know its data module.
TDialogs CreateDialogs(TfrmMain& _Main, TWidgetUserInterface& _UserInterface);
