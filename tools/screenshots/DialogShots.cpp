// The program's dialogs as they stand while in use, for the documentation: each shown
// without its own event loop over the main window, filled as a user would have them.
#include "DialogShots.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "model/Translation.h"
#include "transfer/DataTransferDlg.h"
#include "ui/AboutDlg.h"
#include "ui/AppidList.h"
#include "ui/AppidOperationDlg.h"
#include "ui/BackupRestoreDlg.h"
#include "ui/DataTransferDlg.h"
#include "ui/DataGrid.h"
#include "ui/Dialogs.h"
#include "ui/EventListParametersDlg.h"
#include "ui/ExportImportDlg.h"
#include "ui/GridContextMenu.h"
#include "ui/GridPage.h"
#include "ui/LocalizationEditDlg.h"
#include "ui/Main.h"
#include "ui/MainPages.h"
#include "ui/ReportDlg.h"
#include "ui/ShemaOperationDlg.h"
#include "ui/StatusPage.h"
#include "ui/SystemLogGrid.h"
#include "ui/SimIdentifierEditDlg.h"
#include "ui/SimIdentifiersDlg.h"
#include "ui/SyncDateTimeDlg.h"
#include "ui/TestEmailDlg.h"
#include "ui/Theme.h"
#include "ui/UserOperationDlg.h"
#include "ui/UserParametersDlg.h"

// Loops over four language and theme looks, and each look's suffix names its files, e.g.
// backup-hu-dark.png. The defaults are restored after the loop so later shots start from them.
void ShootBackupAndAbout(TShooter& _Shooter, TfrmMain& _Main, const TDialogs& _Dialogs) {
  struct TLook {
    int Language;
    const char* Theme;
    const char* Suffix;
  };
  const TLook l_Looks[] = {{TTranslation::DefaultLanguage, TTheme::DefaultTheme, "hu"},
                           {TTranslation::EnglishLanguage, TTheme::DefaultTheme, "en"},
                           {TTranslation::DefaultLanguage, TTheme::DarkTheme, "hu-dark"},
                           {TTranslation::EnglishLanguage, TTheme::DarkTheme, "en-dark"}};
  // The dialog is frozen mid-run, with 6 on the main bar and 17 of 40 on the stage bar.
  constexpr int c_StagesDone = 6, c_StageMaximum = 40, c_StageDone = 17;
  TfrmBackupRestoreDlg& l_Backup = *_Dialogs.BackupRestore;
  for (const TLook& l_Look : l_Looks) {
    SelectLanguage(_Main, l_Look.Language);
    SelectTheme(_Main, l_Look.Theme);
    // Shown without its own event loop, so it can be drawn while up.
    l_Backup.Prepare(fwExport);
    l_Backup.show();
    l_Backup.ProcessBar()->setValue(c_StagesDone);
    l_Backup.SubProcessCaption()->setText(TextBuffer().Text(QStringLiteral("pnlDownloadShemas")));
    l_Backup.SubProcessBar()->setRange(0, c_StageMaximum);
    l_Backup.SubProcessBar()->setValue(c_StageDone);
    // Buttons and the file name are set as during a running backup: only Stop is usable.
    l_Backup.StartButton()->setEnabled(false);
    l_Backup.StopButton()->setEnabled(true);
    l_Backup.CloseButton()->setEnabled(false);
    l_Backup.FileNameEdit()->setEnabled(false);
    _Shooter.Window(_Main, (QByteArray("backup-") + l_Look.Suffix + ".png").constData(), {&l_Backup});
    l_Backup.hide();
    // Suffixes ending in "dark" skip the About box, so it is shot only as about-hu.png and
    // about-en.png.
    if (QByteArray(l_Look.Suffix).endsWith("dark")) continue;
    _Dialogs.About->show();
    _Shooter.Window(_Main, (QByteArray("about-") + l_Look.Suffix + ".png").constData(), {_Dialogs.About});
    _Dialogs.About->hide();
  }
  SelectLanguage(_Main, TTranslation::DefaultLanguage);
  SelectTheme(_Main, TTheme::DefaultTheme);
}

// The progress dialog is shot twice without closing in between. First it reads at 45 of 120, then
// it is re-initialised for the delete step, which needs no second ShowCentred because the dialog
// is still up.
void ShootTransferDialogs(TShooter& _Shooter, TfrmMain& _Main, const TDialogs& _Dialogs, const char* _Suffix) {
  // Appends the suffix and extension: "transfer-read-" with "en-dark" gives
  // "transfer-read-en-dark.png".
  const auto l_File = [_Suffix](const char* _Name) { return QByteArray(_Name) + _Suffix + ".png"; };
  TfrmDataTransferDlg& l_Progress = *_Dialogs.DataTransfer;
  constexpr int c_Maximum = 120, c_Done = 45;
  l_Progress.InitForm(TTRead, TextBuffer().Text(QStringLiteral("pnlReadUsers")), c_Maximum, true);
  l_Progress.ProgressBar()->setValue(c_Done);
  l_Progress.ShowCentred();
  _Shooter.Window(_Main, l_File("transfer-read-").constData(), {&l_Progress});
  l_Progress.InitForm(TTWrite, TextBuffer().Text(QStringLiteral("pnlDeleteInProgress")), 1, false);
  _Shooter.Window(_Main, l_File("transfer-delete-").constData(), {&l_Progress});
  l_Progress.hide();

  // Shown without their own event loop, so they can be drawn while up.
  const auto l_Shoot = [&](QDialog& _Dialog, const char* _Name, const std::function<void()>& _Fill) {
    // Fill runs after show and before the grab, and the dialog is hidden again afterwards, so each
    // dialog is shot alone over the main window.
    _Dialog.show();
    _Fill();
    _Shooter.Window(_Main, l_File(_Name).constData(), {&_Dialog});
    _Dialog.hide();
  };
  TfrmUserParametersDlg& l_Users = *_Dialogs.UserParameters;
  l_Shoot(l_Users, "query-users-", [&] {
    l_Users.NameEdit()->setText(QStringLiteral("Kovács"));
    l_Users.RoleBox()->setCurrentIndex(1);
  });
  TfrmEventListParametersDlg& l_Events = *_Dialogs.EventListParameters;
  l_Shoot(l_Events, "query-events-", [&] {
    l_Events.EventTypeBox()->setCurrentIndex(1);
    l_Events.BeginCheck()->setChecked(true);
  });
  TfrmSyncDateTimeDlg& l_Sync = *_Dialogs.SyncDateTime;
  l_Shoot(l_Sync, "clock-", [&] { l_Sync.ManualButton()->click(); });
  TfrmReportDlg& l_Report = *_Dialogs.Report;
  // Set before the shot so the report dialog is drawn with its extra settings offered.
  l_Report.SetMoreSettingsOffered(true);
  l_Shoot(l_Report, "report-", [&] { l_Report.OperationButton(roPrint)->setChecked(true); });
  TfrmExportImportDlg& l_Import = *_Dialogs.ExportImport;
  l_Import.Prepare();
  l_Shoot(l_Import, "import-users-", [&] {
    l_Import.FileNameEdit()->setText(QStringLiteral("felhasznalok-2016.csv"));
    l_Import.MigrateBox()->setChecked(true);
    l_Import.DefaultShemaBox()->setCurrentIndex(1);
    // Picks the last entry of the list; an empty list gives index -1, which means no selection.
    l_Import.NonStopShemaBox()->setCurrentIndex(l_Import.NonStopShemaBox()->count() - 1);
  });
}

// Puts the demo user into edit, opens its dialog with its app IDs read, then opens a new app ID
// over it. Both are cancelled afterwards and the window returns to base mode, so the demo data
// stays as it was for the next call with another suffix.
void ShootUserDialogs(TShooter& _Shooter, TfrmMain& _Main, const TDialogs& _Dialogs, const char* _Suffix) {
  const auto l_File = [_Suffix](const char* _Name) { return QByteArray(_Name) + _Suffix + ".png"; };
  TdmMain& l_Data = *dmMain();
  // Without the demo user there is nothing to edit, so the failure is counted and no user shots
  // are taken.
  if (!l_Data.mdUser.Locate(l_Data.User.NAME.Name(), QStringLiteral("Kovács Éva"))) {
    _Shooter.Fail("the demo user is missing");
    return;
  }
  TfrmUserOperationDlg& l_User = *_Dialogs.UserOperation;
  TfrmAppidOperationDlg& l_Appid = *_Dialogs.AppidOperation;
  l_User.SetEditState(StateEdit);
  l_Data.mdUser.Edit();
  l_User.show();
  l_User.AppidList()->Run(TAppidList::acRead);
  _Shooter.Window(_Main, l_File("user-").constData(), {&l_User});

  l_Data.AppendAppIs();
  l_Appid.SetEditState(StateInsert);
  l_Appid.show();
  l_Appid.NameEdit()->insert(QStringLiteral("Laptop"));
  l_Appid.PasswordKindButton()->click();
  l_Appid.PasswordEdit()->insert(QStringLiteral("kapu2016"));
  // The user dialog is listed first, so the app-ID dialog is painted over it.
  _Shooter.Window(_Main, l_File("user-appid-").constData(), {&l_User, &l_Appid});
  l_Appid.hide();
  l_Data.CancelAppidOperation(false);
  l_User.hide();
  l_Data.CancelUserOperation(false);
  _Main.SetBaseMode();
}

void ShootCommonDialogs(TShooter& _Shooter, TfrmMain& _Main, const TDialogs& _Dialogs, TdmMain& _Data,
                        const char* _Suffix) {
  const auto l_File = [_Suffix](const char* _Name) { return QByteArray(_Name) + _Suffix + ".png"; };
  // The same show, fill, grab and hide helper as in ShootTransferDialogs.
  const auto l_Shoot = [&](QDialog& _Dialog, const char* _Name, const std::function<void()>& _Fill) {
    _Dialog.show();
    _Fill();
    _Shooter.Window(_Main, l_File(_Name).constData(), {&_Dialog});
    _Dialog.hide();
  };
  TfrmShemaOperationDlg& l_Shema = *_Dialogs.ShemaOperation;
  // The schema dialog is reused for both kinds. Each time, it is pointed at the first record of
  // its table and given its own title before being shown.
  _Data.mdShemas.First();
  l_Shema.SetDataSource(ShemaFieldSet(_Data.Shemas), QStringLiteral("SCHEMAS"));
  l_Shema.SetEditState(StateEdit);
  l_Shema.setWindowTitle(TextBuffer().Text(QStringLiteral("pnlShema")));
  l_Shoot(l_Shema, "shema-dialog-", [] {});
  _Data.mdGlobalShemas.First();
  l_Shema.SetDataSource(ShemaFieldSet(_Data.GlobalShemas), QStringLiteral("FSCH"));
  l_Shema.setWindowTitle(TextBuffer().Text(QStringLiteral("pnlGlobalShema")));
  l_Shoot(l_Shema, "timer-dialog-", [] {});

  // The SIM identifier dialogs are shot only when they were created.
  if (_Dialogs.SimIdentifiers != nullptr) {
    // A book of a few entries beside the demo module's.
    if (_Data.mdSimIdentifiers.RecordCount() < 3)
      for (const auto& [l_Label, l_Id] : {std::pair{"Főbejárat", "7F00A1C2"}, {"Garázskapu", "7F00B3D4"}}) {
        _Data.mdSimIdentifiers.Append();
        _Data.SimIdentifiers.LABEL.SetAsString(QString::fromUtf8(l_Label));
        _Data.SimIdentifiers.ID.SetAsString(QString::fromLatin1(l_Id));
        _Data.mdSimIdentifiers.Post();
      }
    l_Shoot(*_Dialogs.SimIdentifiers, "sims-", [] {});
    TfrmSimIdentifierEditDlg& l_Sim = *_Dialogs.SimIdentifierEdit;
    l_Shoot(l_Sim, "sim-edit-", [&] {
      l_Sim.NameEdit()->setText(QStringLiteral("Garázskapu"));
      l_Sim.IdentifierEdit()->setText(QStringLiteral("7F00B3D4"));
    });
  }
  TfrmLocalizationEditDlg& l_Text = *_Dialogs.LocalizationEdit;
  // Fills the edits from the first customised text so the dialog shows real content.
  _Data.mdLocalization.First();
  l_Shoot(l_Text, "customization-edit-", [&] {
    l_Text.CaptionEdit()->setText(_Data.Localization.CAPTION.AsString());
    l_Text.TextEdit()->setText(_Data.Localization.LOCALIZATION.AsString());
  });
  TfrmTestEmailDlg& l_Mail = *_Dialogs.TestEmail;
  l_Shoot(l_Mail, "test-email-", [&] { l_Mail.AddressBox()->setEditText(QStringLiteral("szerviz@varnok.hu")); });
}

// Opens each grid's own context menu over its second row and shoots it. A grid without a menu is
// counted as a failure and skipped.
void ShootContextMenus(TShooter& _Shooter, TfrmMain& _Main, const char* _Suffix) {
  struct TShot {
    int Page;
    QAbstractItemView* Grid;
    const char* Name;
  };
  const TShot l_Shots[] = {
      {mpUsers, static_cast<TGridPage*>(_Main.PageController(mpUsers))->Grid(), "menu-users-"},
      {mpDeviceStatus, _Main.StatusPage()->SystemLogGrid(), "menu-system-log-"},
  };
  for (const TShot& l_Shot : l_Shots) {
    SelectPage(_Main, l_Shot.Page);
    auto* l_Commands = l_Shot.Grid->findChild<TGridContextMenu*>();
    if (l_Commands == nullptr) {
      _Shooter.Fail("a grid has no context menu");
      continue;
    }
    // Lets the page switch take effect before the row's position is read.
    Settle();
    l_Shot.Grid->setCurrentIndex(l_Shot.Grid->model()->index(1, 0));
    const QRect l_Row = l_Shot.Grid->visualRect(l_Shot.Grid->currentIndex());
    // Build returns a new menu, owned here and deleted at the end of each pass.
    std::unique_ptr<QMenu> l_Menu(l_Commands->Build());
    // Pops up at the row's centre in screen coordinates, and Window then paints the menu at its
    // place relative to the main window.
    l_Menu->popup(l_Shot.Grid->viewport()->mapToGlobal(l_Row.center()));
    _Shooter.Window(_Main, (QByteArray(l_Shot.Name) + _Suffix + ".png").constData(), {l_Menu.get()});
    l_Menu->close();
  }
}
