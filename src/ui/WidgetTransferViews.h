#pragma once
#include <QPointer>

#include "transfer/TransferViews.h"

class TfrmDataTransferDlg;

// The windows that show transfer work: the progress dialog for normal transfers. The
// backup/restore window's bar stays silent until that window exists. Installed for its
// lifetime (Install; the destructor restores the silent views).
class TWidgetTransferViews : public TTransferViews {
public:
  explicit TWidgetTransferViews(TfrmDataTransferDlg* _TransferDialog);
  ~TWidgetTransferViews() override;
  TWidgetTransferViews(const TWidgetTransferViews&) = delete;
  TWidgetTransferViews& operator=(const TWidgetTransferViews&) = delete;

  void Install();

  TProgressSink& TransferDialog() override;
  TProgressSink& BackupProgress() override { return m_Silent; }

private:
  QPointer<TfrmDataTransferDlg> m_TransferDialog;
  TSilentProgress m_Silent;
  bool m_Installed = false;
};
