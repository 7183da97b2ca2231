/*
 * Implements the backup and restore window. Prepare sets the direction and marks the next show,
 * and showEvent then runs Initialise once. For a restore, Initialise clears the archive name. For
 * a backup, it proposes a name in the work folder, saving a default folder into the settings first
 * when none is set. "Indítás" runs the backup or restore synchronously. The window reports the
 * whole process and TBackupStageBar reports the current stage. m_Stop, m_Continue and m_CanClose
 * are shared by the button handlers, ShowFinalBars and the close paths. Only btnCloseClick sets
 * m_CanClose, which reject and closeEvent check.
 */
#include "ui/BackupRestoreDlg.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/ProgramPaths.h"
#include "base/UserInterface.h"
#include "files/BackupArchive.h"
#include "files/BackupOperation.h"
#include "files/RestoreOperation.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "transfer/Operation.h"
#include "transfer/OperationRunner.h"
#include "ui/DialogParts.h"

namespace {

// Minimum width in pixels of the archive name edit, so long paths stay readable.
constexpr int c_FileNameWidth = 420;

// Looks up a translated text by its key, which is given as a Latin-1 C string.
QString Text(const char* _Entry) { return TextBuffer().Text(QString::fromLatin1(_Entry)); }

// Writes one field of the settings row, which may already be in edit state.
void WriteSetting(TdmMain& _Model, TMemField _Field, const QString& _Value) {
  // An unchanged value leaves the table untouched, so retyping the same folder posts nothing.
  if (_Field.AsString() == _Value) return;
  TMemTable& l_Settings = _Model.mdSettings;
  // Edit is entered only when the table isn't already editing; Post then commits whichever edit
  // was open, including one begun before this call.
  if (!l_Settings.IsEditing()) l_Settings.Edit();
  _Field.SetAsString(_Value);
  l_Settings.Post();
}

}  // namespace

// Each new stage restarts the bar from zero with that stage's own maximum.
void TBackupStageBar::OperationStarted(const TOperation& _Operation) {
  if (m_Bar == nullptr) return;
  // A maximum of 0 would turn the bar into a busy indicator.
  m_Bar->setRange(0, std::max(_Operation.Maximum(), 1));
  m_Bar->setValue(0);
}

void TBackupStageBar::ProgressChanged(const TOperation& _Operation) {
  if (m_Bar == nullptr) return;
  // The maximum is read again on every report because it can change within a stage. For example, a
  // maximum of 0 becomes 1, and a position of 150 against a maximum of 100 shows as 100 while -3
  // shows as 0.
  const int l_Maximum = std::max(_Operation.Maximum(), 1);
  if (m_Bar->maximum() != l_Maximum) m_Bar->setMaximum(l_Maximum);
  m_Bar->setValue(std::clamp(_Operation.Position(), 0, l_Maximum));
}

// Title bar and close box only; application-modal, so the rest of the program waits while a run
// goes.
TfrmBackupRestoreDlg::TfrmBackupRestoreDlg(QWidget* _Parent)
    : QDialog(_Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(SectionName);
  setWindowModality(Qt::ApplicationModal);
  m_lblProcess = Named(new QLabel(QStringLiteral("Teljes folyamat"), this), "lblProcess");
  m_pbProcess = Named(new QProgressBar(this), "pbProcess");
  m_lblSubProcess = Named(new QLabel(this), "lblSubProcess");
  m_pbSubProcess = Named(new QProgressBar(this), "pbSubProcess");
  // From here on the stage operations drive the second bar through m_StageBar.
  m_StageBar.SetBar(m_pbSubProcess);
  m_beFileName = Named(new QLineEdit(this), "beFileName");
  m_beFileName->setMinimumWidth(c_FileNameWidth);
  m_lblFileName = BuddyLabel(this, "lblFileName", QStringLiteral("Fájl"), m_beFileName);
  m_btnFileName = Named(new QToolButton(this), "btnFileName");
  m_btnFileName->setText(QStringLiteral("…"));
  m_btnStart = DialogButton(this, "btnStart", QStringLiteral("Indítás"), bdNoAutoDefault);
  m_btnStop = DialogButton(this, "btnStop", QStringLiteral("Mégse"), bdNoAutoDefault);
  m_btnClose = DialogButton(this, "btnClose", QStringLiteral("Bezárás"), bdNoAutoDefault);

  auto* l_File = new QHBoxLayout;
  l_File->addWidget(m_beFileName, 1);
  l_File->addWidget(m_btnFileName);
  auto* l_Grid = new QGridLayout;
  l_Grid->addWidget(m_lblProcess, 0, 0, 1, 2);
  l_Grid->addWidget(m_pbProcess, 1, 0, 1, 2);
  l_Grid->addWidget(m_lblSubProcess, 2, 0, 1, 2);
  l_Grid->addWidget(m_pbSubProcess, 3, 0, 1, 2);
  l_Grid->addWidget(m_lblFileName, 4, 0);
  l_Grid->addLayout(l_File, 4, 1);
  l_Grid->setRowMinimumHeight(4, m_beFileName->sizeHint().height() + 12);
  auto* l_Buttons = new QHBoxLayout;
  l_Buttons->addStretch(1);
  l_Buttons->addWidget(m_btnStart);
  l_Buttons->addWidget(m_btnStop);
  l_Buttons->addWidget(m_btnClose);
  auto* l_Layout = new QVBoxLayout(this);
  l_Layout->addLayout(l_Grid);
  l_Layout->addLayout(l_Buttons);
  // The window takes the size of its layout and cannot be resized.
  l_Layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(m_btnFileName, &QToolButton::clicked, this, [this] { beFileNameButtonClick(); });
  connect(m_beFileName, &QLineEdit::textChanged, this, [this](const QString& _Text) { beFileNameChange(_Text); });
  connect(m_btnStart, &QPushButton::clicked, this, [this] { btnStartClick(); });
  connect(m_btnStop, &QPushButton::clicked, this, [this] { btnStopClick(); });
  connect(m_btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
  // Both bars start empty on 0..SubProcessMaximum; Initialise later gives the process bar the
  // operation's own maximum.
  ResetBars();
  m_lblSubProcess->setText(Text("pnlSubProcess"));
}

void TfrmBackupRestoreDlg::ResetBars() {
  for (QProgressBar* l_Bar : {m_pbProcess, m_pbSubProcess}) {
    l_Bar->setRange(0, SubProcessMaximum);
    l_Bar->setValue(0);
  }
}

void TfrmBackupRestoreDlg::SetDirection(TFormWorkMode _Direction) { m_Direction = _Direction; }

// m_DirectShow makes only the next showEvent call Initialise; other shows keep the window as it
// was.
void TfrmBackupRestoreDlg::Prepare(TFormWorkMode _Direction) {
  ResetBars();
  SetDirection(_Direction);
  m_DirectShow = true;
}

// exec blocks until the window is closed with "Bezárás".
void TfrmBackupRestoreDlg::SetExport() {
  Prepare(fwExport);
  exec();
}

void TfrmBackupRestoreDlg::SetImport() {
  Prepare(fwImport);
  exec();
}

void TfrmBackupRestoreDlg::showEvent(QShowEvent* _Event) {
  // Reset on every show, so only "Bezárás" can close the window again.
  m_CanClose = false;
  if (m_DirectShow) {
    m_DirectShow = false;
    Initialise();
  }
  QDialog::showEvent(_Event);
}

void TfrmBackupRestoreDlg::Initialise() {
  m_beFileName->setFocus(Qt::OtherFocusReason);
  m_pbProcess->setValue(0);
  m_pbSubProcess->setRange(0, SubProcessMaximum);
  m_pbSubProcess->setValue(0);
  m_lblSubProcess->setText(Text("pnlSubProcess"));
  if (m_Direction == fwImport) {
    // A restore starts with no archive, so the user has to name one deliberately.
    m_beFileName->clear();
    setWindowTitle(Text("pnlRestore"));
    m_pbProcess->setMaximum(TRestoreOperation::c_ProcessMaximum);
  } else {
    TdmMain* l_Model = dmMain();
    QString l_Folder, l_DeviceId;
    if (l_Model != nullptr) {
      // An empty work folder is replaced by the program's backups folder and saved before it is
      // read back.
      if (l_Model->Settings.BACKUP_WORK_DIRECTORY.AsString().isEmpty())
        WriteSetting(*l_Model, l_Model->Settings.BACKUP_WORK_DIRECTORY, TProgramPaths::BackupsFolder());
      l_Folder = l_Model->Settings.BACKUP_WORK_DIRECTORY.AsString();
      l_DeviceId = l_Model->DeviceStatus.DEVICE_ID.AsString();
    }
    // Without a model, the folder and device identifier passed here stay empty.
    m_beFileName->setText(ProposedBackupFileName(l_Folder, QDateTime::currentDateTime(), l_DeviceId));
    setWindowTitle(Text("pnlBackup"));
    m_pbProcess->setMaximum(TBackupOperation::c_ProcessMaximum);
  }
  SetRunning(false);
  // SetRunning(false) never enables Start, so it is enabled here explicitly.
  m_btnStart->setEnabled(true);
}

// While a run goes only "Mégse" is usable.
void TfrmBackupRestoreDlg::SetRunning(bool _Running) {
  m_btnStop->setEnabled(_Running);
  m_btnClose->setEnabled(!_Running);
  m_beFileName->setEnabled(!_Running);
  m_btnFileName->setEnabled(!_Running);
  // Start is only ever disabled here; enabling it is left to the caller.
  if (_Running) m_btnStart->setEnabled(false);
}

void TfrmBackupRestoreDlg::beFileNameButtonClick() {
  // The dialog starts at the archive named so far, else in the work folder.
  QString l_Proposed = m_beFileName->text().trimmed();
  if (l_Proposed.isEmpty() && dmMain() != nullptr) l_Proposed = dmMain()->Settings.BACKUP_WORK_DIRECTORY.AsString();
  // A backup may name a new archive; a restore needs one that exists.
  const QString l_FileName = UserInterface().AskFileName(
      m_Direction == fwExport ? fdSave : fdOpen, windowTitle(),
      Text("pnlZipFileTypes") + QStringLiteral(" (*.zip);;") + Text("pnlAllFileTypes") + QStringLiteral(" (*.*)"),
      QStringLiteral("zip"), l_Proposed);
  // An empty answer keeps the current name unchanged.
  if (!l_FileName.isEmpty()) m_beFileName->setText(l_FileName);
}

// Every edit that forms an absolute path stores that path's folder as the work folder, so the next
// proposal and file dialog start there.
void TfrmBackupRestoreDlg::beFileNameChange(const QString& _Text) {
  TdmMain* l_Model = dmMain();
  const QString l_Text = _Text.trimmed();
  // A bare name has no folder part to remember.
  if (l_Model == nullptr || !l_Model->mdSettings.Active() || l_Text.isEmpty()) return;
  const QFileInfo l_File(l_Text);
  // Relative names are ignored, since their folder would depend on the current directory.
  if (!l_File.isAbsolute()) return;
  WriteSetting(*l_Model, l_Model->Settings.BACKUP_WORK_DIRECTORY, l_File.absolutePath());
}

// The run is synchronous: Backup or Restore returns only after the operation has finished, failed
// or been cancelled.
void TfrmBackupRestoreDlg::btnStartClick() {
  if (m_beFileName->text().trimmed().isEmpty()) {
    UserInterface().ShowMessage(mtWarning, Text("plnFileNameRequired"));
    return;
  }
  // Cleared before the run so that a stop from an earlier run is not carried over.
  m_Stop = false;
  SetRunning(true);
  bool l_Declined = false;
  if (m_Direction == fwImport) {
    // Declining the restore confirmation counts as no run, and Start stays usable.
    if (UserInterface().ShowMessage(mtQuery, Text("pnlRestoreConfirmation")) == mrYes)
      Restore();
    else
      l_Declined = true;
  } else {
    Backup();
  }
  // The buttons come back only here, after Backup or Restore has returned.
  SetRunning(false);
  // After a completed or failed run the window has to be opened again.
  m_btnStart->setEnabled(l_Declined || m_Stop);
}

// Reached while a run is in progress, since only then is "Mégse" enabled.
void TfrmBackupRestoreDlg::btnStopClick() {
  m_Stop = true;
  m_Continue = false;
  // The stage that runs ends at once; the start button comes back when the run has returned.
  OperationRunner().CancelCurrent();
  // Disabled so that a second click cannot cancel again while the run is still unwinding.
  m_btnStop->setEnabled(false);
}

void TfrmBackupRestoreDlg::btnCloseClick() {
  // Set before done() so that the reject and closeEvent guards let this close through.
  m_CanClose = true;
  done(QDialog::Accepted);
}

void TfrmBackupRestoreDlg::reject() {
  // Escape arrives here and is ignored unless "Bezárás" allowed closing.
  if (m_CanClose) QDialog::reject();
}

void TfrmBackupRestoreDlg::closeEvent(QCloseEvent* _Event) {
  if (m_CanClose) {
    QDialog::closeEvent(_Event);
    return;
  }
  // The close box is ignored in the same way.
  _Event->ignore();
}

void TfrmBackupRestoreDlg::Backup() {
  m_Continue = true;
  m_Stop = false;
  TdmMain* l_Model = dmMain();
  if (l_Model == nullptr) return;
  // The window is passed as the progress sink, and the result's success goes into m_Continue,
  // which ShowFinalBars reads.
  const TOperationResult l_Result = RunBackup(*l_Model, m_beFileName->text().trimmed(), *this);
  m_Continue = l_Result.Succeeded();
  ShowFinalBars();
}

void TfrmBackupRestoreDlg::Restore() {
  m_Continue = false;
  m_Stop = false;
  TdmMain* l_Model = dmMain();
  if (l_Model == nullptr) return;
  // Same flow as Backup, with the restore operation and its own process maximum.
  const TOperationResult l_Result = RunRestore(*l_Model, m_beFileName->text().trimmed(), *this);
  m_Continue = l_Result.Succeeded();
  ShowFinalBars();
}

// A stopped run empties both bars and a successful run fills them. A failed run leaves them where
// they stopped, so the user can see how far it got.
void TfrmBackupRestoreDlg::ShowFinalBars() {
  if (m_Stop) {
    m_pbProcess->setValue(0);
    m_pbSubProcess->setRange(0, SubProcessMaximum);
    m_pbSubProcess->setValue(0);
  } else if (m_Continue) {
    m_pbProcess->setValue(m_pbProcess->maximum());
    m_pbSubProcess->setValue(m_pbSubProcess->maximum());
  }
}

void TfrmBackupRestoreDlg::OperationStarted(const TOperation& _Operation) {
  // The operation's own description is kept so that later reports can tell a stage caption apart
  // from it.
  m_OperationText = _Operation.Description();
  m_pbProcess->setValue(0);
}

void TfrmBackupRestoreDlg::ProgressChanged(const TOperation& _Operation) {
  const int l_Maximum = std::max(_Operation.Maximum(), 1);
  if (m_pbProcess->maximum() != l_Maximum) m_pbProcess->setMaximum(l_Maximum);
  m_pbProcess->setValue(std::clamp(_Operation.Position(), 0, l_Maximum));
  const QString& l_Stage = _Operation.Description();
  // The caption changes only for a text that is neither the operation's own nor the one already
  // shown. For example, a repeated stage text keeps its bar, while a new one sets the caption and
  // empties the stage bar.
  if (l_Stage != m_OperationText && l_Stage != m_lblSubProcess->text()) {
    // A new stage starts with an empty bar of its own.
    m_lblSubProcess->setText(l_Stage);
    m_pbSubProcess->setValue(0);
  }
}
