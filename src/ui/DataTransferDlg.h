#pragma once
#include <QDialog>
#include <QString>

#include "base/CommonTypes.h"
#include "transfer/ProgressSink.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The progress window of module work: a read or write picture and caption, what is being
// done, a bar and "Mégse". Modeless, so the windows keep repainting while the operation
// waits for the module through the event loop. As the view of an operation it shows itself
// centred on the main window when the work starts and hides when it ends; "Mégse", Escape
// and the close box cancel the operation that runs (OperationRunner) and hide the window.
class TfrmDataTransferDlg : public QDialog, public TProgressSink {
public:
  static inline const QString SectionName = QStringLiteral("DataTransferDlg");

  explicit TfrmDataTransferDlg(QWidget* _Parent = nullptr);

  // Prepares the window for one piece of work: the picture and caption of the direction,
  // the message, an empty bar up to _ProgressMax, and whether the user may cancel.
  void InitForm(TTransferType _TransferType, const QString& _Message, int _ProgressMax, bool _EnableCancelButton);
  // Shows the window centred on the main window, or brings it forward when it is up.
  void ShowCentred();

  void OperationStarted(const TOperation& _Operation) override;
  void ProgressChanged(const TOperation& _Operation) override;
  void OperationFinished(const TOperation& _Operation, const TOperationResult& _Result) override;

  TTransferType TransferType() const { return m_TransferType; }
  QLabel* ReadPicture() const { return m_imgRead; }
  QLabel* WritePicture() const { return m_imgWrite; }
  QPlainTextEdit* MessageMemo() const { return m_memoMessage; }
  QProgressBar* ProgressBar() const { return m_pbDataTransfer; }
  QPushButton* CancelButton() const { return m_btnCancel; }

  void reject() override;

protected:
  void showEvent(QShowEvent* _Event) override;
  void closeEvent(QCloseEvent* _Event) override;

private:
  void BringMainWindowForward();

  QLabel* m_imgRead = nullptr;
  QLabel* m_imgWrite = nullptr;
  QPlainTextEdit* m_memoMessage = nullptr;
  QProgressBar* m_pbDataTransfer = nullptr;
  QPushButton* m_btnCancel = nullptr;
  TTransferType m_TransferType = TTRead;
};
