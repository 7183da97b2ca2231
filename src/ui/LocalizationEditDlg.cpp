/*
 * A modal dialog that shows one localisation entry's caption read-only and lets the user edit its
 * custom text. EditRow copies the fields into m_Fields, fills and limits the editors, and runs the
 * dialog. accept checks the typed text and then calls WriteRow, which edits and posts the field's
 * table and calls AppendOrChangeRecord; only a true result closes the dialog. When that call
 * fails, WriteRow posts the previous text back. WriteRow works on the fields EditRow stored, so
 * EditRow must come first.
 */
#include "ui/LocalizationEditDlg.h"

#include <algorithm>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/MemTable.h"
#include "model/TextBuffer.h"
#include "transfer/DataTransferDlg.h"
#include "ui/DialogParts.h"
#include "ui/EditorValidation.h"
#include "ui/FormPosition.h"

namespace {
constexpr int c_EditorWidth = 420;
const QString c_LocalizationTable = QStringLiteral("TRANSL");
}  // namespace

TfrmLocalizationEditDlg::TfrmLocalizationEditDlg(QWidget* _Parent)
    : QDialog(_Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(SectionName);
  setModal(true);
  setWindowTitle(QStringLiteral("Személyre szabás"));
  m_dbteCaption = new QLineEdit(this);
  m_dbteCaption->setObjectName(QStringLiteral("dbteCaption"));
  m_dbteCaption->setReadOnly(true);
  // Read-only: the tab key passes it by.
  m_dbteCaption->setFocusPolicy(Qt::NoFocus);
  m_dbteCaption->setMinimumWidth(c_EditorWidth);
  m_dbteLocalization = new QLineEdit(this);
  m_dbteLocalization->setObjectName(QStringLiteral("dbteLocalization"));
  m_btnWrite = DialogButton(this, "btnWrite", QStringLiteral("Írás"), bdDefault);
  m_btnCancel = DialogButton(this, "btnCancel", QStringLiteral("Mégse"), bdNoAutoDefault);
  // This connects to the overridden accept, so "Írás" always goes through the check and the write.
  // Cancel goes straight to QDialog::reject.
  connect(m_btnWrite, &QPushButton::clicked, this, &TfrmLocalizationEditDlg::accept);
  connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* l_Form = new QFormLayout;
  l_Form->addRow(BuddyLabel(this, "lblCaption", QStringLiteral("Eseménynapló elem"), m_dbteCaption), m_dbteCaption);
  l_Form->addRow(BuddyLabel(this, "lblLocalization", QStringLiteral("Egyedi megnevezés"), m_dbteLocalization),
                 m_dbteLocalization);
  QHBoxLayout* l_Buttons = RightButtonRow({m_btnWrite, m_btnCancel});
  auto* l_Layout = new QVBoxLayout(this);
  l_Layout->addLayout(l_Form);
  l_Layout->addLayout(l_Buttons);
  // The dialog keeps its size hint, so the user cannot resize it.
  l_Layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool TfrmLocalizationEditDlg::EditRow(const TLocalizationFields& _Fields) {
  m_Fields = _Fields;
  m_dbteCaption->setText(_Fields.CAPTION.AsString());
  // The module takes no more characters than the entry's own limit, nor the field more.
  const int l_Length = _Fields.LENGTH.AsInteger();
  // Example: LENGTH 30 with a field size of 50 gives 30. LENGTH 0 or below means the entry sets no
  // limit, so the field size of 50 applies.
  m_dbteLocalization->setMaxLength(l_Length > 0 ? std::min(l_Length, _Fields.LOCALIZATION.Size())
                                                : _Fields.LOCALIZATION.Size());
  m_dbteLocalization->setText(_Fields.LOCALIZATION.AsString());
  return exec() == QDialog::Accepted;
}

void TfrmLocalizationEditDlg::showEvent(QShowEvent* _Event) {
  // The size is fixed before centring, so CentreForm places the final size.
  adjustSize();
  CentreForm(this);
  QDialog::showEvent(_Event);
  // Focus is set after the base handler, on each showing of the reused dialog.
  m_dbteLocalization->setFocus(Qt::OtherFocusReason);
}

bool TfrmLocalizationEditDlg::WriteRow() {
  TMemTable* l_Table = m_Fields.LOCALIZATION.Table();
  // There is no table, or it is not already editing and Edit fails: nothing is written, and the
  // dialog stays open.
  if (l_Table == nullptr || (!l_Table->IsEditing() && !l_Table->Edit())) return false;
  // The old text is kept before the field changes, so it can be posted back if the write fails.
  const QString l_Previous = m_Fields.LOCALIZATION.AsString();
  if (!m_Fields.LOCALIZATION.SetAsString(m_dbteLocalization->text()) || !l_Table->Post()) {
    // Cancel drops the half-made edit when either setting the text or posting fails.
    l_Table->Cancel();
    return false;
  }
  // Only a true result for the TRANSL table counts as written. After a false result the already
  // posted text is replaced below.
  if (AppendOrChangeRecord(c_LocalizationTable, StateEdit, true, true, false)) return true;
  // The entry shows what the module holds: a cancel after this could no longer undo the post.
  if (l_Table->Edit()) {
    m_Fields.LOCALIZATION.SetAsString(l_Previous);
    l_Table->Post();
  }
  return false;
}

void TfrmLocalizationEditDlg::accept() {
  const QString l_Text = m_dbteLocalization->text();
  // A refused text returns the focus to the editor, and the dialog stays open with the typed text.
  if (!IsValidData(m_dbteLocalization, l_Text, TextBuffer().Text(QStringLiteral("pnlWoingMessage")), vtMessage)) {
    m_dbteLocalization->setFocus(Qt::OtherFocusReason);
    return;
  }
  // A failed write also leaves the dialog open, so the user can try again or cancel.
  if (!WriteRow()) return;
  QDialog::accept();
}
