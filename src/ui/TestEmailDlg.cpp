/*
 * Asks for the address the module sends a test e-mail to. GetAddress gathers the address field's
 * values from its table, fills the editable combo box with them, clears the stored address and
 * runs the dialog. accept checks the typed text's length and form, and only then stores it in
 * m_Address and closes. GetAddress therefore hands back an address only after Küldés has passed
 * both checks.
 */
#include "ui/TestEmailDlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/MemTable.h"
#include "model/TextBuffer.h"
#include "ui/DialogParts.h"
#include "ui/EditorValidation.h"
#include "ui/FormPosition.h"
#include "ui/Icons.h"
#include "ui/MessageDlg.h"

namespace {
constexpr int c_EditorWidth = 320;
constexpr int c_PictureSize = 48;
// Looks up a text by its entry name through TextBuffer; accept uses it for its two warnings.
QString Text(const char* _Entry) { return TextBuffer().Text(QString::fromLatin1(_Entry)); }
}  // namespace

TfrmTestEmailDlg::TfrmTestEmailDlg(QWidget* _Parent)
    : QDialog(_Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(SectionName);
  setModal(true);
  setWindowTitle(QStringLiteral("Teszt e-mail küldés"));
  m_imgEmail = new QLabel(this);
  m_imgEmail->setPixmap(
      ResourcePicture(QStringLiteral("Images/SendTestEmail.png"), Icons().Button(biSendTestEmail), c_PictureSize));
  m_imgEmail->setAlignment(Qt::AlignTop);
  m_cbEmailAddress = new QComboBox(this);
  m_cbEmailAddress->setObjectName(QStringLiteral("cbEmailAddress"));
  m_cbEmailAddress->setEditable(true);
  // Enter sends; it does not add the typed text to the list.
  m_cbEmailAddress->setInsertPolicy(QComboBox::NoInsert);
  m_cbEmailAddress->setMinimumWidth(c_EditorWidth);
  m_btnSend = DialogButton(this, "btnSend", QStringLiteral("Küldés"), bdDefault);
  m_btnCancel = DialogButton(this, "btnCancel", QStringLiteral("Mégse"), bdNoAutoDefault);
  connect(m_btnSend, &QPushButton::clicked, this, &TfrmTestEmailDlg::accept);
  connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  QLabel* l_Label = BuddyLabel(this, "lblEmailAddress", QStringLiteral("E-mail cím"), m_cbEmailAddress);
  auto* l_Fields = new QVBoxLayout;
  l_Fields->addWidget(l_Label);
  l_Fields->addWidget(m_cbEmailAddress);
  l_Fields->addStretch();
  auto* l_Top = new QHBoxLayout;
  l_Top->addWidget(m_imgEmail);
  l_Top->addLayout(l_Fields, 1);
  QHBoxLayout* l_Buttons = RightButtonRow({m_btnSend, m_btnCancel});
  auto* l_Layout = new QVBoxLayout(this);
  l_Layout->addLayout(l_Top);
  l_Layout->addLayout(l_Buttons);
  l_Layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool TfrmTestEmailDlg::GetAddress(const TMemField& _Addresses, QString& _Address) {
  QStringList l_Known;
  // The table is walked from first to last record, and the bookmark then restores its cursor, so
  // the caller's current record is unchanged. A missing or inactive table leaves the list empty.
  if (TMemTable* l_Table = _Addresses.Table(); l_Table != nullptr && l_Table->Active()) {
    const TMemBookmark l_Place = l_Table->GetBookmark();
    for (l_Table->First(); !l_Table->Eof(); l_Table->Next()) l_Known << _Addresses.AsString();
    l_Table->GotoBookmark(l_Place);
  }
  // The list is rebuilt on every call, so it follows the table's current contents; a value stored
  // twice appears twice.
  m_cbEmailAddress->clear();
  m_cbEmailAddress->addItems(l_Known);
  // Cleared before exec, so after Mégse or a close no earlier address can be returned.
  m_Address.clear();
  const bool l_Sent = exec() == QDialog::Accepted;
  _Address = l_Sent ? m_Address : QString();
  return l_Sent;
}

void TfrmTestEmailDlg::showEvent(QShowEvent* _Event) {
  // Every showing starts without an address.
  m_cbEmailAddress->setCurrentIndex(-1);
  m_cbEmailAddress->setEditText(QString());
  // The size is fitted before CentreForm, so centring uses the final size.
  adjustSize();
  CentreForm(this);
  QDialog::showEvent(_Event);
  m_cbEmailAddress->setFocus(Qt::OtherFocusReason);
}

void TfrmTestEmailDlg::accept() {
  const QString l_Text = m_cbEmailAddress->currentText();
  // The length check comes first, with its own warning: a 65-character text is refused here and
  // never reaches the form check.
  if (l_Text.size() > MaxAddressLength) {
    ShowWarning(this, Text("pnlTooLongEmailAddress"));
    return;
  }
  // An empty text keeps the dialog open without a message. A text that fails IsValidData against
  // vtEmailAddress also keeps it open, and IsValidData is given the combo's line edit and the
  // wrong-address text.
  if (l_Text.isEmpty() ||
      !IsValidData(m_cbEmailAddress->lineEdit(), l_Text, Text("pnlWrongEmailAddress"), vtEmailAddress))
    return;
  // Only a text that passed both checks is stored, then the dialog closes.
  m_Address = l_Text;
  QDialog::accept();
}
