/*
 * Implements the connecting window: a message, a summary of connection attempts and a busy bar,
 * with a single "Mégse" button. The summary comes from m_ConnectAttempts when it is set, otherwise
 * from g_TCPClient. It is built from text panels registered in the constructor and redrawn by a
 * timer while the window is shown. Showing the window disables the main window unless a transfer
 * is pending, and a non-spontaneous hide restores it. Cancel asks the connection manager to close
 * the connection.
 */
#include "ui/ConnectingDlg.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "base/MainWindowInterface.h"
#include "link/TCPConnectionManager.h"
#include "model/TextBuffer.h"
#include "ui/DialogParts.h"
#include "ui/Icons.h"

namespace {

// Fixed label width in pixels, so growing text wraps instead of widening the window.
constexpr int c_MessageWidth = 360;

// The text panel of each failure kind.
const char* FailurePanel(TConnectAttempts::TFailure _Failure) {
  switch (_Failure) {
    case TConnectAttempts::afRefused: return "lblFailureRefused";
    case TConnectAttempts::afNoRoute: return "lblFailureNoRoute";
    case TConnectAttempts::afTimeout: return "lblFailureTimeout";
    case TConnectAttempts::afHostNotFound: return "lblFailureHostNotFound";
    case TConnectAttempts::afLoginFailed: return "lblFailureLogin";
    case TConnectAttempts::afConnectionLost: return "lblFailureConnectionLost";
    case TConnectAttempts::afModuleLost: return "lblFailureModuleLost";
    case TConnectAttempts::afNone:
    case TConnectAttempts::afOther: break;
  }
  return nullptr;
}

}  // namespace

TfrmTCPConnectingDlg::TfrmTCPConnectingDlg(QWidget* _Parent)
    : QDialog(_Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_Panels(this) {
  setObjectName(SectionName);
  m_imgConnecting = new QLabel(this);
  m_imgConnecting->setPixmap(ResourcePicture(this, QStringLiteral("Images/Connecting.png"), QStyle::SP_DriveNetIcon));
  m_imgConnecting->setAlignment(Qt::AlignTop);
  m_lblMessage = new QLabel(this);
  m_lblMessage->setWordWrap(true);
  m_lblMessage->setFixedWidth(c_MessageWidth);
  m_lblAttempts = new QLabel(this);
  m_lblAttempts->setWordWrap(true);
  m_lblAttempts->setFixedWidth(c_MessageWidth);
  m_lblAttempts->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_pbProgress = new QProgressBar(this);
  m_pbProgress->setObjectName(QStringLiteral("pbProgress"));
  // A range of 0..0 makes the bar a busy indicator, because the length of the wait is unknown.
  m_pbProgress->setRange(0, 0);
  m_pbProgress->setTextVisible(false);
  m_btnCancel = DialogButton(this, "btnCancel", QStringLiteral("Mégse"), bdDefault);
  // Cancel takes the same path as Escape and the close box.
  connect(m_btnCancel, &QPushButton::clicked, this, &TfrmTCPConnectingDlg::reject);

  // Text panels with their built-in texts, looked up by key; the %1 and %2 placeholders take the
  // host, port, count or reason.
  m_Panels.Add(QStringLiteral("lblServerText"), QStringLiteral("Kiszolgáló: %1:%2"));
  m_Panels.Add(QStringLiteral("lblAttemptsText"), QStringLiteral("Kapcsolódási kísérletek: %1"));
  m_Panels.Add(QStringLiteral("lblLastFailureText"), QStringLiteral("Az utolsó kísérlet eredménye: %1"));
  m_Panels.Add(QStringLiteral("lblFailureRefused"),
               QStringLiteral("a kiszolgáló elutasította a kapcsolatot (ezen a porton nem fut relay szerver)"));
  m_Panels.Add(QStringLiteral("lblFailureNoRoute"), QStringLiteral("a kiszolgáló nem érhető el (nincs útvonal)"));
  m_Panels.Add(QStringLiteral("lblFailureTimeout"), QStringLiteral("időtúllépés, a kiszolgáló nem válaszolt"));
  m_Panels.Add(QStringLiteral("lblFailureHostNotFound"), QStringLiteral("a kiszolgáló neve nem található"));
  m_Panels.Add(QStringLiteral("lblFailureLogin"),
               QStringLiteral("a kapcsolat létrejött, de a bejelentkezés nem fejeződött be"));
  m_Panels.Add(QStringLiteral("lblFailureConnectionLost"), QStringLiteral("a kiszolgáló bontotta a kapcsolatot"));
  m_Panels.Add(QStringLiteral("lblFailureModuleLost"), QStringLiteral("a relay szerver nem éri el a modult"));

  auto* l_Text = new QVBoxLayout;
  l_Text->addWidget(m_lblMessage, 1);
  l_Text->addWidget(m_lblAttempts);
  l_Text->addWidget(m_pbProgress);
  auto* l_Body = new QHBoxLayout;
  l_Body->addWidget(m_imgConnecting);
  l_Body->addLayout(l_Text, 1);
  auto* l_Buttons = new QHBoxLayout;
  l_Buttons->addStretch();
  l_Buttons->addWidget(m_btnCancel);
  l_Buttons->addStretch();
  auto* l_Layout = new QVBoxLayout(this);
  l_Layout->addLayout(l_Body);
  l_Layout->addLayout(l_Buttons);
  l_Layout->setSizeConstraint(QLayout::SetFixedSize);
  setWindowTitle(QStringLiteral("Kapcsolódás"));

  m_tmrAttempts.setInterval(AttemptsRefreshMs);
  connect(&m_tmrAttempts, &QTimer::timeout, this, [this] { ShowAttempts(); });
  // Starts with the first-connection message; SetText(false) switches to the reconnecting one.
  SetText(true);
}

void TfrmTCPConnectingDlg::SetText(bool _ManualOpen) {
  // Recorded so that the current kind of wait can be told later.
  m_ManualOpen = _ManualOpen;
  m_lblMessage->setText(TextBuffer().Text(_ManualOpen ? QStringLiteral("pnlConnecting") : QStringLiteral("pnlReConnecting")));
  ShowAttempts();
}

QString TfrmTCPConnectingDlg::Text() const { return m_lblMessage->text(); }

QString TfrmTCPConnectingDlg::AttemptsText() const { return m_lblAttempts->text(); }

QString TfrmTCPConnectingDlg::DescribeAttempts(const TConnectAttempts& _Attempts) const {
  // No host means nothing has been attempted yet; the empty result hides the label.
  if (_Attempts.Host.isEmpty()) return {};
  // For example, a host with port 5000, three attempts and a last failure of afTimeout give three
  // lines: the server, the attempt count 3, and the last result with the timeout text.
  QStringList l_Lines{m_Panels.Text(QStringLiteral("lblServerText")).arg(_Attempts.Host).arg(_Attempts.Port)};
  // Before the first attempt, the count line is left out.
  if (_Attempts.Count > 0) l_Lines << m_Panels.Text(QStringLiteral("lblAttemptsText")).arg(_Attempts.Count);
  if (_Attempts.LastFailure != TConnectAttempts::afNone) {
    const char* l_Panel = FailurePanel(_Attempts.LastFailure);
    const QString l_Reason = l_Panel ? m_Panels.Text(QString::fromLatin1(l_Panel)) : _Attempts.Detail;
    // An unknown failure with no detail text adds no last-result line.
    if (!l_Reason.isEmpty()) l_Lines << m_Panels.Text(QStringLiteral("lblLastFailureText")).arg(l_Reason);
  }
  return l_Lines.join(QLatin1Char('\n'));
}

void TfrmTCPConnectingDlg::ShowAttempts() {
  TConnectAttempts l_Attempts;
  // The m_ConnectAttempts source takes precedence over the global client. With neither, a default
  // TConnectAttempts is described, which hides the label.
  if (m_ConnectAttempts)
    l_Attempts = m_ConnectAttempts();
  else if (g_TCPClient)
    l_Attempts = g_TCPClient->GetConnectAttempts();
  const QString l_Text = DescribeAttempts(l_Attempts);
  // Only a changed summary is set, so timer ticks leave an unchanged label alone.
  if (l_Text != m_lblAttempts->text()) m_lblAttempts->setText(l_Text);
  m_lblAttempts->setVisible(!l_Text.isEmpty());
}

void TfrmTCPConnectingDlg::showEvent(QShowEvent* _Event) {
  // An unset hook counts as no transfer pending.
  const bool l_Pending = m_IsTransferPending && m_IsTransferPending();
  if (!l_Pending) MainWindow().SetMode(mDisabled, false);
  ShowAttempts();
  m_tmrAttempts.start();
  QDialog::showEvent(_Event);
  // Focus is set after the base show, so Cancel is the focused control once the window appears.
  m_btnCancel->setFocus(Qt::OtherFocusReason);
}

void TfrmTCPConnectingDlg::hideEvent(QHideEvent* _Event) {
  QDialog::hideEvent(_Event);
  // The system hides the window with a minimised main window; that ends nothing.
  if (_Event->spontaneous()) return;
  // A hide requested by the program ends the wait: the timer stops, and the main window gets its
  // base mode and its own enabled states back.
  m_tmrAttempts.stop();
  MainWindow().SetBaseMode();
  MainWindow().SetBackCustomEnableds();
}

void TfrmTCPConnectingDlg::reject() {
  // The connection settings become editable again before the connection is closed.
  MainWindow().SetConnectionParametersEnableds();
  if (g_TCPConnectionManager) {
    // The close is marked as manual before Close is called.
    g_TCPConnectionManager->SetManualClose(true);
    // Close hides this window through the user-interface thread.
    g_TCPConnectionManager->Close();
  }
  // The dialog is rejected only while it is still shown.
  if (isVisible()) QDialog::reject();
}
