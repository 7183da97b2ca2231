#pragma once
#include <QPointer>

#include "transfer/TransferViews.h"

class TfrmBackupRestoreDlg;
class TfrmDataTransferDlg;

// The windows that show transfer work: the progress dialog for normal transfers and the
// backup/restore window's second bar for the stages of a backup or restore. Each is
// silent while its window does not exist. Installed for its lifetime (Install; the
// destructor restores the silent views).
class TWidgetTransferViews : public TTransferViews {
public:
  explicit TWidgetTransferViews(TfrmDataTransferDlg* _TransferDialog);
  ~TWidgetTransferViews() override;
  TWidgetTransferViews(const TWidgetTransferViews&) = delete;
  TWidgetTransferViews& operator=(const TWidgetTransferViews&) = delete;

  void Install();
  void SetBackupDialog(TfrmBackupRestoreDlg* _Dialog);

  TProgressSink& TransferDialog() override;
  TProgressSink& BackupProgress() override;

private:
  QPointer<TfrmDataTransferDlg> m_TransferDialog;
  QPointer<TfrmBackupRestoreDlg> m_BackupDialog;
  TSilentProgress m_Silent;
  bool m_Installed = false;
};
