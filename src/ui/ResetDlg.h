#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;

// The deleting window, up while a module table is emptied. It has no buttons and
// refuses every close the user attempts; only the deleting code closes it (Finish).
// The main window is disabled while it is up and back in its base mode afterwards.
class TfrmResetDlg : public QDialog {
public:
  static inline const QString SectionName = QStringLiteral("ResetDlg");

  explicit TfrmResetDlg(QWidget* _Parent = nullptr);

  // Shows the window without blocking.
  void Start();
  // Allows the close and closes the window.
  void Finish();

  QLabel* MessageLabel() const { return m_lblMessage; }
  QProgressBar* ProgressBar() const { return m_pbProgress; }

  void reject() override;

protected:
  void showEvent(QShowEvent* _Event) override;
  void hideEvent(QHideEvent* _Event) override;
  void closeEvent(QCloseEvent* _Event) override;

private:
  QLabel* m_imgDelete = nullptr;
  QLabel* m_lblMessage = nullptr;
  QProgressBar* m_pbProgress = nullptr;
  bool m_CanClose = false;
};
