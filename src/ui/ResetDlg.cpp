/*
 * Shows a modal window with no buttons and a busy bar while data is deleted, and keeps the main
 * window disabled for that time. Start and Finish bracket the work. m_CanClose is true only inside
 * Finish, so Escape (reject) and every close request are refused at any other time. showEvent
 * disables the main window; a hide that the program itself causes puts back its base mode and its
 * own enabled states.
 */
#include "ui/ResetDlg.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QVBoxLayout>

#include "base/MainWindowInterface.h"
#include "model/TextBuffer.h"
#include "ui/Icons.h"

// With CustomizeWindowHint and only the title hint, the title bar shows no close button.
TfrmResetDlg::TfrmResetDlg(QWidget* _Parent)
    : QDialog(_Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(SectionName);
  setWindowModality(Qt::ApplicationModal);
  m_imgDelete = new QLabel(this);
  m_imgDelete->setPixmap(ResourcePicture(this, QStringLiteral("Images/Delete.png"), QStyle::SP_TrashIcon));
  m_imgDelete->setAlignment(Qt::AlignTop);
  m_lblMessage = new QLabel(this);
  m_lblMessage->setWordWrap(true);
  m_lblMessage->setMinimumWidth(320);
  m_pbProgress = new QProgressBar(this);
  m_pbProgress->setObjectName(QStringLiteral("pbProgress"));
  // A 0..0 range turns the bar into a busy indicator, because the work reports no progress.
  m_pbProgress->setRange(0, 0);
  m_pbProgress->setTextVisible(false);

  auto* l_Text = new QVBoxLayout;
  l_Text->addWidget(m_lblMessage, 1);
  l_Text->addWidget(m_pbProgress);
  auto* l_Layout = new QHBoxLayout(this);
  l_Layout->addWidget(m_imgDelete);
  l_Layout->addLayout(l_Text, 1);
  l_Layout->setSizeConstraint(QLayout::SetFixedSize);
  setWindowTitle(QStringLiteral("Törlés"));
}

void TfrmResetDlg::Start() {
  m_CanClose = false;
  m_lblMessage->setText(TextBuffer().Text(QStringLiteral("pnlReset")));
  adjustSize();
  show();
  raise();
}

void TfrmResetDlg::Finish() {
  m_CanClose = true;
  close();
  // close() runs closeEvent at once, so the flag can drop straight after and any later close is
  // refused again.
  m_CanClose = false;
}

void TfrmResetDlg::reject() {
  if (m_CanClose) QDialog::reject();
}

void TfrmResetDlg::closeEvent(QCloseEvent* _Event) {
  if (!m_CanClose) {
    _Event->ignore();
    return;
  }
  QDialog::closeEvent(_Event);
}

void TfrmResetDlg::showEvent(QShowEvent* _Event) {
  // Runs on every show, including a window the system shows again after hiding it.
  MainWindow().SetMode(mDisabled, false);
  QDialog::showEvent(_Event);
}

void TfrmResetDlg::hideEvent(QHideEvent* _Event) {
  QDialog::hideEvent(_Event);
  // The system hides the window with a minimised main window; that ends nothing.
  if (_Event->spontaneous()) return;
  MainWindow().SetBaseMode();
  MainWindow().SetBackCustomEnableds();
}
