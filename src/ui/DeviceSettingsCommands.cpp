// The installer-settings page's commands: read and write (write only after a read or a
// load), the clock, the cloud storage, files, the printout and the whole-module backup and
// restore.
#include <QDateTime>
#include <QPushButton>

#include "base/CommonTypes.h"
#include "files/ExportImport.h"
#include "model/MainDM.h"
#include "transfer/DeviceCommands.h"
#include "transfer/DeviceParameters.h"
#include "transfer/ModuleClock.h"
#include "ui/AttachToGoogleDriveDlg.h"
#include "ui/BackupRestoreDlg.h"
#include "ui/CommandKeys.h"
#include "ui/DeviceSettingsPage.h"
#include "ui/Dialogs.h"
#include "ui/Main.h"
#include "ui/MainPages.h"
#include "ui/PageCommands.h"
#include "ui/Report.h"
#include "ui/TestEmailDlg.h"

namespace {
// File kind passed to ImportDatasetOutcome when loading settings from a file.
const QString c_SettingsFileKind = QStringLiteral("Prop");

// Sets the flag that the write command checks, inside an Edit/Post pair on mdSettings.
void AllowWrite(TdmMain& _Model) {
  _Model.mdSettings.Edit();
  _Model.Settings.CAN_WRITE_DEVICE_SETTINGS.SetAsBoolean(true);
  _Model.mdSettings.Post();
}
}  // namespace

void ConnectDeviceSettingsCommands(TfrmMain& _Main, const TDialogs& _Dialogs) {
  // The cast relies on the controller of mpDeviceSettings being a TDeviceSettingsPage.
  auto* l_Page = static_cast<TDeviceSettingsPage*>(_Main.PageController(mpDeviceSettings));
  const auto l_Button = [l_Page](TDeviceSettingsPage::TButton _Button) { return l_Page->Button(_Button); };
  // Only read, write, export and print get command keys; the other buttons are reached by
  // clicking.
  SetCommandKey(l_Button(TDeviceSettingsPage::dbRead), ckRead);
  SetCommandKey(l_Button(TDeviceSettingsPage::dbWrite), ckWrite);
  SetCommandKey(l_Button(TDeviceSettingsPage::dbSaveToFile), ckExport);
  SetCommandKey(l_Button(TDeviceSettingsPage::dbPrint), ckPrint);
  // A successful read allows the write (the read itself records it).
  ConnectBracketed(l_Button(TDeviceSettingsPage::dbRead), _Main,
                   [] { TranferDeviceParameters(TTRead, tmDeviceParams); });
  // The write is refused with a message unless a read or a file load has set
  // CAN_WRITE_DEVICE_SETTINGS.
  ConnectBracketed(l_Button(TDeviceSettingsPage::dbWrite), _Main, [&_Main] {
    if (!_Main.DataModule()->Settings.CAN_WRITE_DEVICE_SETTINGS.AsBoolean())
      return Inform("pnlCanNotWriteDeviceSettings");
    TranferDeviceParameters(TTWrite, tmDeviceParams);
  });
  ConnectBracketed(l_Button(TDeviceSettingsPage::dbTimeSync), _Main, [] {
    TSyncMode l_Mode{};
    QDateTime l_Manual;
    // The clock is set only when GetSyncTimeMode returns true. l_Manual carries the time picked by
    // hand for a manual mode.
    if (GetSyncTimeMode(l_Mode, l_Manual)) SyncDateTime(l_Mode, l_Manual);
  });
  // The known addresses are offered afresh each time.
  TfrmTestEmailDlg* l_Mail = _Dialogs.TestEmail;
  ConnectBracketed(l_Button(TDeviceSettingsPage::dbSendTestEmail), _Main, [&_Main, l_Mail] {
    TdmMain& l_Model = *_Main.DataModule();
    l_Model.InitEmailAddresses();
    QString l_Address;
    // Nothing is sent if the address dialog is cancelled. The outcome of the send chooses the
    // message shown.
    if (!l_Mail->GetAddress(l_Model.EmailAddresses.ADDRESS, l_Address)) return;
    Inform(SendTestSMS(l_Address) ? "pnlTestEmailSent" : "pnlTestEmailNotSent");
  });
  TfrmAttachToGoogleDriveDlg* l_Attach = _Dialogs.AttachToGoogleDrive;
  ConnectBracketed(l_Button(TDeviceSettingsPage::dbAttachCloud), _Main, [l_Attach] { l_Attach->exec(); });
  ConnectBracketed(l_Button(TDeviceSettingsPage::dbDetachCloud), _Main, [] {
    // The cloud pairing is removed only after the user confirms.
    if (AskQuery("pnlDeleteGoogleDriveQuery")) DeleteGoogleDrive();
  });
  QPushButton* l_Save = l_Button(TDeviceSettingsPage::dbSaveToFile);
  ConnectBracketed(l_Save, _Main, [&_Main, l_Save] {
    // The button's tooltip is passed to ExportDataset as its caption, so the save dialog and the
    // button read alike.
    ExportDataset(_Main.DataModule()->mdDeviceSettings, l_Save->toolTip(), QString());
  });
  // Only settings that came in from a file may be written back, as after a read.
  QPushButton* l_Load = l_Button(TDeviceSettingsPage::dbLoadFromFile);
  ConnectBracketed(l_Load, _Main, [&_Main, l_Load] {
    TdmMain& l_Model = *_Main.DataModule();
    // The write is allowed only when the import reports irSuccess. A cancelled or failed load
    // leaves the flag as it was.
    if (ImportDatasetOutcome(c_SettingsFileKind, l_Model.mdDeviceSettings, QString(), QString(), QString(), false,
                             l_Load->toolTip(), false) == irSuccess)
      AllowWrite(l_Model);
  });
  ConnectBracketed(l_Button(TDeviceSettingsPage::dbPrint), _Main, [] { CreateReport(rtDeviceSettings); });
  TfrmBackupRestoreDlg* l_Backup = _Dialogs.BackupRestore;
  // The same backup dialog serves both commands; SetExport and SetImport choose the direction.
  ConnectBracketed(l_Button(TDeviceSettingsPage::dbBackup), _Main, [l_Backup] { l_Backup->SetExport(); });
  ConnectBracketed(l_Button(TDeviceSettingsPage::dbRestore), _Main, [l_Backup] { l_Backup->SetImport(); });
}
