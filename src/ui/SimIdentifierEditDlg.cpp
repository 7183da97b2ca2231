/*
 * Builds the fixed-size modal editor for one identifier entry and runs it. EditRow caps and fills
 * the two line editors from the row's fields, runs the dialog, and on "Rendben" writes both texts
 * back through field handles taken from the row. The caller keeps the row's edit or insert state
 * and posts or cancels it afterwards.
 */
#include "ui/SimIdentifierEditDlg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/DialogParts.h"
#include "ui/FormPosition.h"

namespace {
constexpr int c_EditorWidth = 240;
}

TfrmSimIdentifierEditDlg::TfrmSimIdentifierEditDlg(QWidget* _Parent)
    : QDialog(_Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(SectionName);
  setModal(true);
  setWindowTitle(QStringLiteral("SIM azonosító"));
  m_dbteLabel = new QLineEdit(this);
  m_dbteLabel->setObjectName(QStringLiteral("dbteLabel"));
  m_dbteLabel->setMinimumWidth(c_EditorWidth);
  m_dbteId = new QLineEdit(this);
  m_dbteId->setObjectName(QStringLiteral("dbteId"));
  m_btnOk = DialogButton(this, "btnOk", QStringLiteral("Rendben"), bdDefault);
  m_btnCancel = DialogButton(this, "btnCancel", QStringLiteral("Mégse"), bdNoAutoDefault);
  connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* l_Form = new QFormLayout;
  l_Form->addRow(BuddyLabel(this, "lblLabel", QStringLiteral("Név"), m_dbteLabel), m_dbteLabel);
  l_Form->addRow(BuddyLabel(this, "lblId", QStringLiteral("SIM azonosító"), m_dbteId), m_dbteId);
  QHBoxLayout* l_Buttons = RightButtonRow({m_btnOk, m_btnCancel});
  auto* l_Layout = new QVBoxLayout(this);
  l_Layout->addLayout(l_Form);
  l_Layout->addLayout(l_Buttons);
  l_Layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool TfrmSimIdentifierEditDlg::EditRow(const TSimIdentifiersFields& _Fields) {
  // The editors keep what the fields can hold.
  m_dbteLabel->setMaxLength(_Fields.LABEL.Size());
  m_dbteId->setMaxLength(_Fields.ID.Size());
  m_dbteLabel->setText(_Fields.LABEL.AsString());
  m_dbteId->setText(_Fields.ID.AsString());
  // Every way out other than "Rendben" rejects, including "Mégse", the close button and Escape, so
  // nothing is written to the row.
  if (exec() != QDialog::Accepted) return false;
  TMemField l_Label = _Fields.LABEL, l_Id = _Fields.ID;
  // The name is written first. If that write fails, && skips the identifier and the result is
  // false, so the caller cancels the row.
  return l_Label.SetAsString(m_dbteLabel->text()) && l_Id.SetAsString(m_dbteId->text());
}

void TfrmSimIdentifierEditDlg::showEvent(QShowEvent* _Event) {
  // The dialog is sized and centred before the base class shows it, so it appears in place. Focus
  // and selection come after, so typing replaces the whole name.
  adjustSize();
  CentreForm(this);
  QDialog::showEvent(_Event);
  m_dbteLabel->setFocus(Qt::OtherFocusReason);
  m_dbteLabel->selectAll();
}
