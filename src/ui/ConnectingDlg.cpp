#include "ui/ConnectingDlg.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "link/TCPConnectionManager.h"
#include "model/TextBuffer.h"
#include "ui/Icons.h"

TfrmTCPConnectingDlg::TfrmTCPConnectingDlg(QWidget* _Parent)
    : QDialog(_Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(SectionName);
  m_imgConnecting = new QLabel(this);
  m_imgConnecting->setPixmap(ResourcePicture(this, QStringLiteral("Images/Connecting.png"), QStyle::SP_DriveNetIcon));
  m_imgConnecting->setAlignment(Qt::AlignTop);
  m_lblMessage = new QLabel(this);
  m_lblMessage->setWordWrap(true);
  m_lblMessage->setMinimumWidth(320);
  m_pbProgress = new QProgressBar(this);
  m_pbProgress->setObjectName(QStringLiteral("pbProgress"));
  m_pbProgress->setRange(0, 0);
  m_pbProgress->setTextVisible(false);
  m_btnCancel = new QPushButton(QStringLiteral("Mégse"), this);
  m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
  m_btnCancel->setDefault(true);
  connect(m_btnCancel, &QPushButton::clicked, this, &TfrmTCPConnectingDlg::reject);

  auto* l_Text = new QVBoxLayout;
  l_Text->addWidget(m_lblMessage, 1);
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
  SetText(true);
}

void TfrmTCPConnectingDlg::SetText(bool _ManualOpen) {
  m_ManualOpen = _ManualOpen;
  m_lblMessage->setText(TextBuffer().Text(_ManualOpen ? QStringLiteral("pnlConnecting") : QStringLiteral("pnlReConnecting")));
}

QString TfrmTCPConnectingDlg::Text() const { return m_lblMessage->text(); }

void TfrmTCPConnectingDlg::showEvent(QShowEvent* _Event) {
  const bool l_Pending = m_IsTransferPending && m_IsTransferPending();
  if (!l_Pending && m_DisableMainWindow) m_DisableMainWindow();
  QDialog::showEvent(_Event);
  m_btnCancel->setFocus(Qt::OtherFocusReason);
}

void TfrmTCPConnectingDlg::hideEvent(QHideEvent* _Event) {
  QDialog::hideEvent(_Event);
  // The system hides the window with a minimised main window; that ends nothing.
  if (!_Event->spontaneous() && m_RestoreMainWindow) m_RestoreMainWindow();
}

void TfrmTCPConnectingDlg::reject() {
  if (m_SetConnectionParametersEnableds) m_SetConnectionParametersEnableds();
  if (g_TCPConnectionManager) {
    g_TCPConnectionManager->SetManualClose(true);
    // Close hides this window through the user-interface thread.
    g_TCPConnectionManager->Close();
  }
  if (isVisible()) QDialog::reject();
}
