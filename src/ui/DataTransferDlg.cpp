/*
 * A modeless progress window driven through the TProgressSink callbacks. OperationStarted fills it
 * from the operation through InitForm and shows it centred. ProgressChanged keeps the message and
 * bar in step. OperationFinished brings the main window forward and hides the dialog. Cancelling
 * by button, Escape or close box all go through reject, which cancels the running operation via
 * OperationRunner unless the cancel button is disabled.
 */
#include "ui/DataTransferDlg.h"

#include <QCloseEvent>
#include <algorithm>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "model/TextBuffer.h"
#include "transfer/Operation.h"
#include "transfer/OperationRunner.h"
#include "ui/DialogParts.h"
#include "ui/Icons.h"

namespace {

// The message area is fixed at 360 pixels wide. Its height is three lines plus the document margin
// at top and bottom; line spacing 17 and margin 4 give 3*17 + 8 = 59.
constexpr int c_MessageWidth = 360;
constexpr int c_MessageLines = 3;

}  // namespace

TfrmDataTransferDlg::TfrmDataTransferDlg(QWidget* _Parent)
    : QDialog(_Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(SectionName);
  setModal(false);
  m_imgRead = new QLabel(this);
  m_imgRead->setPixmap(ResourcePicture(this, QStringLiteral("Images/Read.png"), QStyle::SP_ArrowDown));
  m_imgRead->setAlignment(Qt::AlignTop);
  m_imgWrite = new QLabel(this);
  m_imgWrite->setPixmap(ResourcePicture(this, QStringLiteral("Images/Write.png"), QStyle::SP_ArrowUp));
  m_imgWrite->setAlignment(Qt::AlignTop);
  m_memoMessage = new QPlainTextEdit(this);
  m_memoMessage->setObjectName(QStringLiteral("memoMessage"));
  m_memoMessage->setReadOnly(true);
  m_memoMessage->setFocusPolicy(Qt::NoFocus);
  m_memoMessage->setFrameShape(QFrame::NoFrame);
  m_memoMessage->viewport()->setAutoFillBackground(false);
  m_memoMessage->setFixedWidth(c_MessageWidth);
  m_memoMessage->setFixedHeight(QFontMetrics(m_memoMessage->font()).lineSpacing() * c_MessageLines +
                                2 * static_cast<int>(m_memoMessage->document()->documentMargin()));
  m_pbDataTransfer = new QProgressBar(this);
  m_pbDataTransfer->setObjectName(QStringLiteral("pbDataTransfer"));
  m_btnCancel = DialogButton(this, "btnCancel", QStringLiteral("Mégse"), bdDefault);
  connect(m_btnCancel, &QPushButton::clicked, this, &TfrmDataTransferDlg::reject);

  auto* l_Text = new QVBoxLayout;
  l_Text->addWidget(m_memoMessage, 1);
  l_Text->addWidget(m_pbDataTransfer);
  auto* l_Body = new QHBoxLayout;
  l_Body->addWidget(m_imgRead);
  l_Body->addWidget(m_imgWrite);
  l_Body->addLayout(l_Text, 1);
  auto* l_Buttons = new QHBoxLayout;
  l_Buttons->addStretch();
  l_Buttons->addWidget(m_btnCancel);
  l_Buttons->addStretch();
  auto* l_Layout = new QVBoxLayout(this);
  l_Layout->addLayout(l_Body);
  l_Layout->addLayout(l_Buttons);
  // With a fixed-size constraint, the window always takes its layout's size, and the user cannot
  // resize it.
  l_Layout->setSizeConstraint(QLayout::SetFixedSize);
  // Starts in the read state with an empty message, an empty bar and cancel enabled, so the
  // widgets are consistent before any operation.
  InitForm(TTRead, QString(), 0, true);
}

void TfrmDataTransferDlg::InitForm(TTransferType _TransferType, const QString& _Message, int _ProgressMax,
                                   bool _EnableCancelButton) {
  m_TransferType = _TransferType;
  const bool l_Read = _TransferType == TTRead;
  m_imgRead->setVisible(l_Read);
  m_imgWrite->setVisible(!l_Read);
  setWindowTitle(TextBuffer().Text(l_Read ? QStringLiteral("pnlRead") : QStringLiteral("pnlWrite")));
  m_memoMessage->setPlainText(_Message);
  // A maximum of 0 would turn the bar into a busy indicator.
  m_pbDataTransfer->setRange(0, std::max(_ProgressMax, 1));
  m_pbDataTransfer->setValue(0);
  m_btnCancel->setEnabled(_EnableCancelButton);
}

void TfrmDataTransferDlg::ShowCentred() {
  // adjustSize comes first so width() and height() are final when centring.
  adjustSize();
  const QWidget* l_Main = parentWidget() ? parentWidget()->window() : nullptr;
  QRect l_Area;
  // Centres on the main window's frame when it is visible, otherwise on the screen's available
  // area. If neither is known, the position is left as it is.
  if (l_Main && l_Main->isVisible())
    l_Area = l_Main->frameGeometry();
  else if (const QScreen* l_Screen = screen())
    l_Area = l_Screen->availableGeometry();
  if (l_Area.isValid()) move(l_Area.center() - QPoint(width() / 2, height() / 2));
  show();
  raise();
  // Paints at once, so the window shows its content even before control returns to the event loop.
  repaint();
}

void TfrmDataTransferDlg::OperationStarted(const TOperation& _Operation) {
  InitForm(_Operation.TransferType(), _Operation.Description(), _Operation.Maximum(), _Operation.IsCancellable());
  ShowCentred();
}

void TfrmDataTransferDlg::ProgressChanged(const TOperation& _Operation) {
  // The text is replaced only when it changes, sparing the memo a reset on every progress step.
  if (m_memoMessage->toPlainText() != _Operation.Description()) m_memoMessage->setPlainText(_Operation.Description());
  const int l_Maximum = std::max(_Operation.Maximum(), 1);
  if (m_pbDataTransfer->maximum() != l_Maximum) m_pbDataTransfer->setMaximum(l_Maximum);
  // The maximum is kept at least 1, as in InitForm, and the position is clamped to it.
  m_pbDataTransfer->setValue(std::min(_Operation.Position(), l_Maximum));
}

void TfrmDataTransferDlg::OperationFinished(const TOperation&, const TOperationResult&) {
  BringMainWindowForward();
  if (isVisible()) hide();
}

void TfrmDataTransferDlg::BringMainWindowForward() {
  QWidget* l_Main = parentWidget() ? parentWidget()->window() : nullptr;
  if (l_Main == nullptr || !l_Main->isVisible()) return;
  l_Main->raise();
  l_Main->activateWindow();
}

void TfrmDataTransferDlg::reject() {
  // A deletion under way is left to finish: neither Escape nor the close box stops it.
  if (!m_btnCancel->isEnabled()) return;
  OperationRunner().CancelCurrent();
  hide();
}

void TfrmDataTransferDlg::closeEvent(QCloseEvent* _Event) {
  // Closing is turned into a reject. While cancel is disabled, the close box leaves the window
  // open too.
  _Event->ignore();
  reject();
}

void TfrmDataTransferDlg::showEvent(QShowEvent* _Event) {
  QDialog::showEvent(_Event);
  // Puts the focus on "Mégse" when shown, so Enter or Space cancels; a disabled button is skipped.
  if (m_btnCancel->isEnabled()) m_btnCancel->setFocus(Qt::OtherFocusReason);
}
