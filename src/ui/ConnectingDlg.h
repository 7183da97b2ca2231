#pragma once
#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// The relay supervisor's connecting window: up while the Internet link is down, with
// "Mégse" to give up the connection. Shown and hidden without blocking.
class TfrmTCPConnectingDlg : public QDialog {
public:
  static inline const QString SectionName = QStringLiteral("TCPConnectingDlg");

  explicit TfrmTCPConnectingDlg(QWidget* _Parent = nullptr);

  // The first connection (opened by the user's connect command) or a reconnection.
  void SetText(bool _ManualOpen);
  QString Text() const;

  // Set by the main window; each may stay empty.
  // A table read waits for the link to come back: the window then leaves the mode alone.
  std::function<bool()> m_IsTransferPending;
  std::function<void()> m_DisableMainWindow;
  // Re-applies the connection page's enabling.
  std::function<void()> m_SetConnectionParametersEnableds;
  // Back to the base mode with the installer-setting dependencies re-applied.
  std::function<void()> m_RestoreMainWindow;

  QPushButton* CancelButton() const { return m_btnCancel; }
  QProgressBar* ProgressBar() const { return m_pbProgress; }

  // "Mégse", Escape and the close box all give up the connection.
  void reject() override;

protected:
  void showEvent(QShowEvent* _Event) override;
  void hideEvent(QHideEvent* _Event) override;

private:
  QLabel* m_imgConnecting = nullptr;
  QLabel* m_lblMessage = nullptr;
  QProgressBar* m_pbProgress = nullptr;
  QPushButton* m_btnCancel = nullptr;
  bool m_ManualOpen = true;
};
