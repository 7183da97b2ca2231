/*
 * Builds every dialog once as a child of the main window and registers each one with the main
 * window's translation list. Most of them are also registered with the user interface so that an
 * abort closes them. Creation order matters where one dialog needs another: the identifier entry
 * dialog must exist before the list that takes it, and the Appid dialog before the user dialog is
 * given it. The data module may be null; then the identifier book is skipped and no
 * settings-backed values are loaded. The finished set goes to the page commands last and is
 * returned.
 */
#include "ui/Dialogs.h"

#include "model/MainDM.h"
#include "transfer/OperationRunner.h"
#include "transfer/TransferViews.h"
#include "ui/AboutDlg.h"
#include "ui/AttachToGoogleDriveDlg.h"
#include "ui/AppidOperationDlg.h"
#include "ui/BackupRestoreDlg.h"
#include "ui/ConnectingDlg.h"
#include "ui/ConnectionPage.h"
#include "ui/DataTransferDlg.h"
#include "ui/EventListParametersDlg.h"
#include "ui/ExportImportDlg.h"
#include "ui/LocalizationEditDlg.h"
#include "ui/Main.h"
#include "ui/MessageDlg.h"
#include "ui/MoreHelpDlg.h"
#include "ui/PageCommands.h"
#include "ui/PasswordDlg.h"
#include "ui/Report.h"
#include "ui/ReportDlg.h"
#include "ui/ResetDlg.h"
#include "ui/ShemaOperationDlg.h"
#include "ui/SimIdentifierEditDlg.h"
#include "ui/SimIdentifiersDlg.h"
#include "ui/SyncDateTimeDlg.h"
#include "ui/UserOperationDlg.h"
#include "ui/TestEmailDlg.h"
#include "ui/UserParametersDlg.h"
#include "ui/WidgetUserInterface.h"

TDialogs CreateDialogs(TfrmMain& _Main, TWidgetUserInterface& _UserInterface) {
  TDialogs l_Dialogs;
  TdmMain* const l_DataModule = _Main.DataModule();
  // Without a data module the help window gets a default-constructed TMemField instead of the
  // settings' help text.
  l_Dialogs.MoreHelp = new TfrmMoreHelpDlg(&_Main, l_DataModule ? l_DataModule->Settings.MORE_HELP : TMemField());
  _Main.SetMoreHelpWindow(l_Dialogs.MoreHelp);
  _Main.AddTranslatedWindow(TfrmMoreHelpDlg::SectionName, l_Dialogs.MoreHelp);
  l_Dialogs.LocalizationEdit = new TfrmLocalizationEditDlg(&_Main);
  _Main.AddTranslatedWindow(TfrmLocalizationEditDlg::SectionName, l_Dialogs.LocalizationEdit);
  l_Dialogs.TestEmail = new TfrmTestEmailDlg(&_Main);
  _Main.AddTranslatedWindow(TfrmTestEmailDlg::SectionName, l_Dialogs.TestEmail);

  l_Dialogs.Password = new TfrmPasswordDlg(&_Main);
  // The last user name is read from, and saved back to, the Connection/UserName setting only when
  // a data module exists; otherwise no name is preset and no accept callback is set.
  if (l_DataModule != nullptr) {
    l_Dialogs.Password->SetLastUserName(
        l_DataModule->LoadSettingValue(QStringLiteral("Connection"), QStringLiteral("UserName"), QString()));
    // The lambda captures the data module pointer by value, so the module must outlive the
    // password dialog.
    l_Dialogs.Password->m_UserNameAccepted = [l_DataModule](const QString& _UserName) {
      l_DataModule->SaveSettingValue(QStringLiteral("Connection"), QStringLiteral("UserName"), _UserName);
    };
  }
  _Main.SetLoginDialog(l_Dialogs.Password);
  // A local pointer is captured because capturing the local struct by reference would dangle once
  // this function returns. The callback forwards the credential reference to GetPassword and
  // returns its result.
  TfrmPasswordDlg* l_Password = l_Dialogs.Password;
  _Main.ConnectionPage()->m_GetPassword = [l_Password](QString& _Credential) {
    return l_Password->GetPassword(_Credential);
  };
  _Main.AddTranslatedWindow(TfrmPasswordDlg::SectionName, l_Dialogs.Password);

  l_Dialogs.BackupRestore = new TfrmBackupRestoreDlg(&_Main);
  _Main.AddTranslatedWindow(TfrmBackupRestoreDlg::SectionName, l_Dialogs.BackupRestore);
  if (l_DataModule != nullptr) {
    // The entry dialog first: the list opens it.
    l_Dialogs.SimIdentifierEdit = new TfrmSimIdentifierEditDlg(&_Main);
    _Main.AddTranslatedWindow(TfrmSimIdentifierEditDlg::SectionName, l_Dialogs.SimIdentifierEdit);
    // The list takes both the data module and the entry dialog by reference. Without a data module
    // both members stay null.
    l_Dialogs.SimIdentifiers = new TfrmSimIdentifiersDlg(&_Main, *l_DataModule, *l_Dialogs.SimIdentifierEdit);
    _Main.AddTranslatedWindow(TfrmSimIdentifiersDlg::SectionName, l_Dialogs.SimIdentifiers);
  }

  l_Dialogs.Message = new TfrmMessageDlg(&_Main);
  _Main.AddTranslatedWindow(TfrmMessageDlg::SectionName, l_Dialogs.Message);
  l_Dialogs.ShemaOperation = new TfrmShemaOperationDlg(&_Main);
  _Main.AddTranslatedWindow(TfrmShemaOperationDlg::SectionName, l_Dialogs.ShemaOperation);

  l_Dialogs.Connecting = new TfrmTCPConnectingDlg(&_Main);
  _Main.AddTranslatedWindow(TfrmTCPConnectingDlg::SectionName, l_Dialogs.Connecting);

  // A read waiting for the relay to come back keeps the main window's mode.
  l_Dialogs.Connecting->m_IsTransferPending = [] { return TransferState().Pending(); };

  l_Dialogs.DataTransfer = new TfrmDataTransferDlg(&_Main);
  _Main.AddTranslatedWindow(TfrmDataTransferDlg::SectionName, l_Dialogs.DataTransfer);
  // The pointer is copied so the abort handler below can capture it by value.
  TfrmDataTransferDlg* l_DataTransfer = l_Dialogs.DataTransfer;
  // Cancelling everything also ends the work the progress window shows, cancellable or not.
  _UserInterface.AddAbortHandler(l_DataTransfer, [l_DataTransfer] {
    OperationRunner().CancelCurrent();
    l_DataTransfer->hide();
  });

  l_Dialogs.EventListParameters = new TfrmEventListParametersDlg(&_Main);
  _Main.AddTranslatedWindow(TfrmEventListParametersDlg::SectionName, l_Dialogs.EventListParameters);
  l_Dialogs.UserParameters = new TfrmUserParametersDlg(&_Main);
  _Main.AddTranslatedWindow(TfrmUserParametersDlg::SectionName, l_Dialogs.UserParameters);
  l_Dialogs.SyncDateTime = new TfrmSyncDateTimeDlg(&_Main);
  _Main.AddTranslatedWindow(TfrmSyncDateTimeDlg::SectionName, l_Dialogs.SyncDateTime);
  SetSyncTimeChooser(l_Dialogs.SyncDateTime);

  l_Dialogs.Reset = new TfrmResetDlg(&_Main);
  _Main.AddTranslatedWindow(TfrmResetDlg::SectionName, l_Dialogs.Reset);
  l_Dialogs.Report = new TfrmReportDlg(&_Main);
  _Main.AddTranslatedWindow(TfrmReportDlg::SectionName, l_Dialogs.Report);
  SetReportWindows(l_Dialogs.Report, &_Main);
  l_Dialogs.About = new TfrmAboutDlg(&_Main);
  _Main.AddTranslatedWindow(TfrmAboutDlg::SectionName, l_Dialogs.About);
  _Main.SetAboutWindow(l_Dialogs.About);
  l_Dialogs.ExportImport = new TfrmExportImportDlg(&_Main);
  _Main.AddTranslatedWindow(TfrmExportImportDlg::SectionName, l_Dialogs.ExportImport);
  l_Dialogs.AttachToGoogleDrive = new TfrmAttachToGoogleDriveDlg(&_Main);
  _Main.AddTranslatedWindow(TfrmAttachToGoogleDriveDlg::SectionName, l_Dialogs.AttachToGoogleDrive);
  l_Dialogs.UserOperation = new TfrmUserOperationDlg(&_Main);
  _Main.AddTranslatedWindow(TfrmUserOperationDlg::SectionName, l_Dialogs.UserOperation);
  l_Dialogs.AppidOperation = new TfrmAppidOperationDlg(&_Main);
  _Main.AddTranslatedWindow(TfrmAppidOperationDlg::SectionName, l_Dialogs.AppidOperation);
  // The Appid dialog was created just above, so the user dialog receives a live pointer.
  l_Dialogs.UserOperation->SetAppidDialog(l_Dialogs.AppidOperation);
  // Connecting is registered separately as the connecting dialog. DataTransfer is closed through
  // its abort handler instead. MoreHelp, LocalizationEdit, BackupRestore, the identifier dialogs,
  // Message and Reset are not registered as abortable here.
  _UserInterface.SetConnectingDialog(l_Dialogs.Connecting);
  _UserInterface.AddAbortableDialog(l_Dialogs.Password);
  _UserInterface.AddAbortableDialog(l_Dialogs.EventListParameters);
  _UserInterface.AddAbortableDialog(l_Dialogs.UserParameters);
  _UserInterface.AddAbortableDialog(l_Dialogs.SyncDateTime);
  _UserInterface.AddAbortableDialog(l_Dialogs.Report);
  _UserInterface.AddAbortableDialog(l_Dialogs.About);
  _UserInterface.AddAbortableDialog(l_Dialogs.ExportImport);
  _UserInterface.AddAbortableDialog(l_Dialogs.ShemaOperation);
  _UserInterface.AddAbortableDialog(l_Dialogs.TestEmail);
  _UserInterface.AddAbortableDialog(l_Dialogs.AttachToGoogleDrive);
  // The nested dialog first: it closes before the one it sits on.
  _UserInterface.AddAbortableDialog(l_Dialogs.AppidOperation);
  _UserInterface.AddAbortableDialog(l_Dialogs.UserOperation);
  // Page commands are connected last so that the struct they receive has every field set.
  ConnectPageCommands(_Main, l_Dialogs);
  // The struct is returned by value; the dialogs themselves belong to the main window through Qt's
  // parent ownership.
  return l_Dialogs;
}
