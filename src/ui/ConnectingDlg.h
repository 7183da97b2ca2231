#pragma once
#include <QDialog>
#include <QString>
#include <QTimer>
#include <functional>

#include "link/TCPClient.h"
#include "ui/MainTexts.h"

class QLabel;
class QProgressBar;
class QPushButton;

// The relay supervisor's connecting window: up while the Internet link is down, with
// "Mégse" to give up the connection. Shown and hidden without blocking; the main window
// is disabled while it is up and back in its base mode afterwards. Below the
// supervisor's message it tells where the client is connecting to, how many attempts
// it has made and why the last one failed, refreshed while the window is up.
class TfrmTCPConnectingDlg : public QDialog {
public:
  static inline const QString SectionName = QStringLiteral("TCPConnectingDlg");
  static constexpr int AttemptsRefreshMs = 250;

  explicit TfrmTCPConnectingDlg(QWidget* _Parent = nullptr);

  // The first connection (opened by the user's connect command) or a reconnection.
  void SetText(bool _ManualOpen);
  QString Text() const;
  // The attempts line under the message, as shown.
  QString AttemptsText() const;
  // The text for a state of the attempts, in the window's language.
  QString DescribeAttempts(const TConnectAttempts& _Attempts) const;

  // A table read waits for the link to come back: the main window then keeps its mode.
  // Empty: none waits.
  std::function<bool()> m_IsTransferPending;
  // The relay client's attempts; empty: the program's relay client.
  std::function<TConnectAttempts()> m_ConnectAttempts;

  QPushButton* CancelButton() const { return m_btnCancel; }
  QProgressBar* ProgressBar() const { return m_pbProgress; }

  // "Mégse", Escape and the close box all give up the connection.
  void reject() override;

protected:
  void showEvent(QShowEvent* _Event) override;
  void hideEvent(QHideEvent* _Event) override;

private:
  void ShowAttempts();

  TTextPanels m_Panels;
  QLabel* m_imgConnecting = nullptr;
  QLabel* m_lblMessage = nullptr;
  QLabel* m_lblAttempts = nullptr;
  QProgressBar* m_pbProgress = nullptr;
  QPushButton* m_btnCancel = nullptr;
  QTimer m_tmrAttempts;
  bool m_ManualOpen = true;
};
