#include "ui/SimIdentifierEditDlg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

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
  m_btnOk = new QPushButton(QStringLiteral("Rendben"), this);
  m_btnOk->setObjectName(QStringLiteral("btnOk"));
  m_btnOk->setDefault(true);
  m_btnCancel = new QPushButton(QStringLiteral("Mégse"), this);
  m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
  m_btnCancel->setAutoDefault(false);
  connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  const auto l_Label = [this](const char* _Name, const QString& _Text, QWidget* _Buddy) {
    auto* l_Result = new QLabel(_Text, this);
    l_Result->setObjectName(QString::fromLatin1(_Name));
    l_Result->setBuddy(_Buddy);
    return l_Result;
  };
  auto* l_Form = new QFormLayout;
  l_Form->addRow(l_Label("lblLabel", QStringLiteral("Név"), m_dbteLabel), m_dbteLabel);
  l_Form->addRow(l_Label("lblId", QStringLiteral("SIM azonosító"), m_dbteId), m_dbteId);
  auto* l_Buttons = new QHBoxLayout;
  l_Buttons->addStretch();
  l_Buttons->addWidget(m_btnOk);
  l_Buttons->addWidget(m_btnCancel);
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
  if (exec() != QDialog::Accepted) return false;
  TMemField l_Label = _Fields.LABEL, l_Id = _Fields.ID;
  return l_Label.SetAsString(m_dbteLabel->text()) && l_Id.SetAsString(m_dbteId->text());
}

void TfrmSimIdentifierEditDlg::showEvent(QShowEvent* _Event) {
  adjustSize();
  CentreForm(this);
  QDialog::showEvent(_Event);
  m_dbteLabel->setFocus(Qt::OtherFocusReason);
  m_dbteLabel->selectAll();
}
