/*
 * Base of the read-query dialogs. A subclass lays out its fields and implements Filter, and
 * AddButtons appends the buttons. AskExpression runs the dialog, and AcceptFilter keeps it open
 * while the filter is refused.
 */
#include "ui/ReadQueryDlg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/DialogParts.h"
#include "ui/MessageDlg.h"

TReadQueryDlg::TReadQueryDlg(QWidget* _Parent, const QString& _SectionName)
    : QDialog(_Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(_SectionName);
  setModal(true);
}

// Builds the filter anew on each call and returns its expression even when the filter is refused.
QString TReadQueryDlg::GetExpression() const { return Filter().m_Expression; }

void TReadQueryDlg::AddButtons(QLayout* _Fields, const QString& _Title) {
  m_btnRead = DialogButton(this, "btnRead", QStringLiteral("Olvasás"), bdDefault);
  m_btnCancel = DialogButton(this, "btnCancel", QStringLiteral("Mégse"), bdNoAutoDefault);
  // accept is virtual: the dialog's own checks run first.
  connect(m_btnRead, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  // The layout is installed on the dialog itself, so AddButtons can be called only once per
  // dialog.
  auto* l_Layout = new QVBoxLayout(this);
  l_Layout->addLayout(_Fields);
  l_Layout->addLayout(RightButtonRow({m_btnRead, m_btnCancel}));
  l_Layout->setSizeConstraint(QLayout::SetFixedSize);
  setWindowTitle(_Title);
}

bool TReadQueryDlg::AskExpression(QString& _Parameters) {
  const bool l_Ok = exec() == QDialog::Accepted;
  _Parameters = l_Ok ? GetExpression() : QString();
  return l_Ok;
}

void TReadQueryDlg::AcceptFilter() {
  // A refused filter shows its refusal text and leaves the dialog open for correction.
  if (const TRecordFilter l_Filter = Filter(); l_Filter.IsRefused()) {
    ShowError(this, l_Filter.m_Refusal);
    return;
  }
  QDialog::accept();
}
