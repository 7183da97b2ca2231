/*
 * A modal login dialog that asks for a user name and a password. GetPassword runs it with exec.
 * Each time it opens, showEvent resets the fields and disables the main window. accept refuses
 * empty fields. On acceptance the two texts are joined into one credential, the name is remembered
 * and the m_UserNameAccepted callback is told.
 */
#include "ui/PasswordDlg.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "base/MainWindowInterface.h"
#include "model/TextBuffer.h"
#include "ui/DialogParts.h"
#include "ui/Icons.h"
#include "ui/MessageDlg.h"

TfrmPasswordDlg::TfrmPasswordDlg(QWidget* _Parent)
    : QDialog(_Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(SectionName);
  setModal(true);
  m_imgPassword = new QLabel(this);
  m_imgPassword->setPixmap(ResourcePicture(this, QStringLiteral("Images/Password.png"), QStyle::SP_MessageBoxQuestion));
  m_imgPassword->setAlignment(Qt::AlignTop);
  m_edtUser = new QLineEdit(this);
  m_edtUser->setObjectName(QStringLiteral("edtUser"));
  m_edtPassword = new QLineEdit(this);
  m_edtPassword->setObjectName(QStringLiteral("edtPassword"));
  m_edtPassword->setEchoMode(QLineEdit::Password);
  // The login shows "*" for every typed character, whatever the style's own mask is.
  m_edtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
  m_lblUser = BuddyLabel(this, "lblUser", QStringLiteral("Felhasználó"), m_edtUser);
  m_lblPassword = BuddyLabel(this, "lblPassword", QStringLiteral("Jelszó"), m_edtPassword);
  m_btnOk = DialogButton(this, "btnOk", QStringLiteral("Rendben"), bdDefault);
  m_btnCancel = DialogButton(this, "btnCancel", QStringLiteral("Mégse"), bdNoAutoDefault);
  // accept is overridden, so OK runs the empty-field checks before the dialog closes.
  connect(m_btnOk, &QPushButton::clicked, this, &TfrmPasswordDlg::accept);
  connect(m_btnCancel, &QPushButton::clicked, this, &TfrmPasswordDlg::reject);

  auto* l_Fields = new QGridLayout;
  l_Fields->addWidget(m_lblUser, 0, 0);
  l_Fields->addWidget(m_edtUser, 0, 1);
  l_Fields->addWidget(m_lblPassword, 1, 0);
  l_Fields->addWidget(m_edtPassword, 1, 1);
  l_Fields->setColumnMinimumWidth(1, 200);
  auto* l_Body = new QHBoxLayout;
  l_Body->addWidget(m_imgPassword);
  l_Body->addLayout(l_Fields, 1);
  QHBoxLayout* l_Buttons = RightButtonRow({m_btnOk, m_btnCancel});
  auto* l_Layout = new QVBoxLayout(this);
  l_Layout->addLayout(l_Body);
  l_Layout->addLayout(l_Buttons);
  // The fixed size constraint holds the dialog at its layout's size; the user cannot resize it.
  l_Layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmPasswordDlg::showEvent(QShowEvent* _Event) {
  MainWindow().SetMode(mDisabled, false);
  const QWidget* l_Main = parentWidget() ? parentWidget()->window() : nullptr;
  // The title follows the main window's, or the application's display name when the dialog has no
  // parent.
  setWindowTitle(l_Main ? l_Main->windowTitle() : QGuiApplication::applicationDisplayName());
  m_edtUser->setText(m_LastUserName);
  m_edtPassword->clear();
  // Focus is set after the base show: to the user field when no name is remembered, otherwise
  // straight to the password.
  QDialog::showEvent(_Event);
  (m_LastUserName.isEmpty() ? m_edtUser : m_edtPassword)->setFocus(Qt::OtherFocusReason);
}

void TfrmPasswordDlg::accept() {
  const bool l_NoUser = m_edtUser->text().isEmpty();
  const bool l_NoPassword = m_edtPassword->text().isEmpty();
  // Both errors are shown when both fields are empty; the focus then goes to the user field, the
  // first one refused.
  if (l_NoUser) ShowError(this, TextBuffer().Text(QStringLiteral("pnlWrongUserName")));
  if (l_NoPassword) ShowError(this, TextBuffer().Text(QStringLiteral("pnlWrongPassword")));
  if (l_NoUser || l_NoPassword) {
    (l_NoUser ? m_edtUser : m_edtPassword)->setFocus(Qt::OtherFocusReason);
    return;
  }
  QDialog::accept();
}

bool TfrmPasswordDlg::GetPassword(QString& _Credential) {
  const bool l_Ok = exec() == QDialog::Accepted;
  if (l_Ok) {
    // For user op and password pw1 the credential is op:pw1; a colon inside the password stays as
    // typed.
    _Credential = m_edtUser->text() + QLatin1Char(':') + m_edtPassword->text();
    m_LastUserName = m_edtUser->text();
    if (m_UserNameAccepted) m_UserNameAccepted(m_LastUserName);
  }
  // The field is cleared on OK and Cancel alike, so the password does not wait in the hidden
  // dialog.
  m_edtPassword->clear();
  return l_Ok;
}
