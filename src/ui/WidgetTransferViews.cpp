/*
 * Routes transfer progress to the live progress dialog or to the backup window's stage bar, and
 * falls back to a silent sink once either window is gone. Install makes it the program's views,
 * and the destructor uninstalls it only if it is still the current one.
 */
#include "ui/WidgetTransferViews.h"

#include "ui/BackupRestoreDlg.h"
#include "ui/DataTransferDlg.h"

TWidgetTransferViews::TWidgetTransferViews(TfrmDataTransferDlg* _TransferDialog) : m_TransferDialog(_TransferDialog) {}

TWidgetTransferViews::~TWidgetTransferViews() {
  if (m_Installed && &TransferViews() == this) SetTransferViews(nullptr);
}

void TWidgetTransferViews::Install() {
  SetTransferViews(this);
  m_Installed = true;
}

TProgressSink& TWidgetTransferViews::TransferDialog() {
  // The dialog goes with the main window; work after that shows nothing.
  if (m_TransferDialog) return *m_TransferDialog;
  return m_Silent;
}

TProgressSink& TWidgetTransferViews::BackupProgress() {
  if (m_BackupDialog) return m_BackupDialog->StageProgress();
  return m_Silent;
}

void TWidgetTransferViews::SetBackupDialog(TfrmBackupRestoreDlg* _Dialog) { m_BackupDialog = _Dialog; }
