#include "ui/UserParametersDlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/CommonMethods.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "ui/LookupBox.h"
#include "ui/MessageDlg.h"
#include "transfer/RecordFilters.h"

namespace {

constexpr int c_FieldWidth = 240;

QLabel* FieldLabel(const char* _Name, const QString& _Text, QWidget* _Buddy, QWidget* _Parent) {
  auto* l_Label = new QLabel(_Text, _Parent);
  l_Label->setObjectName(QString::fromLatin1(_Name));
  l_Label->setBuddy(_Buddy);
  return l_Label;
}

std::optional<QString> Chosen(const QComboBox* _Box) {
  const QVariantList l_Key = ChosenLookup(_Box);
  if (l_Key.isEmpty()) return std::nullopt;
  return l_Key.first().toString();
}

}  // namespace

TfrmUserParametersDlg::TfrmUserParametersDlg(QWidget* _Parent)
    : QDialog(_Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(SectionName);
  setModal(true);
  m_teName = new QLineEdit(this);
  m_teName->setObjectName(QStringLiteral("teName"));
  m_tePhoneNumber = new QLineEdit(this);
  m_tePhoneNumber->setObjectName(QStringLiteral("tePhoneNumber"));
  m_dblcRole = new QComboBox(this);
  m_dblcRole->setObjectName(QStringLiteral("dblcRole"));
  m_dblcShema = new QComboBox(this);
  m_dblcShema->setObjectName(QStringLiteral("dblcShema"));
  m_dblcOVRType = new QComboBox(this);
  m_dblcOVRType->setObjectName(QStringLiteral("dblcOVRType"));
  m_teName->setMinimumWidth(c_FieldWidth);
  m_btnRead = new QPushButton(QStringLiteral("Olvasás"), this);
  m_btnRead->setObjectName(QStringLiteral("btnRead"));
  m_btnRead->setDefault(true);
  m_btnCancel = new QPushButton(QStringLiteral("Mégse"), this);
  m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
  m_btnCancel->setAutoDefault(false);
  connect(m_btnRead, &QPushButton::clicked, this, &TfrmUserParametersDlg::accept);
  connect(m_btnCancel, &QPushButton::clicked, this, &TfrmUserParametersDlg::reject);

  auto* l_Fields = new QFormLayout;
  l_Fields->addRow(FieldLabel("lblName", QStringLiteral("Név"), m_teName, this), m_teName);
  l_Fields->addRow(FieldLabel("lblPhoneNumber", QStringLiteral("Telefonszám"), m_tePhoneNumber, this), m_tePhoneNumber);
  l_Fields->addRow(FieldLabel("lblRole", QStringLiteral("Jogosultság"), m_dblcRole, this), m_dblcRole);
  l_Fields->addRow(FieldLabel("lblShema", QStringLiteral("Belépési séma"), m_dblcShema, this), m_dblcShema);
  l_Fields->addRow(FieldLabel("lblOVRType", QStringLiteral("Egyedi szabály"), m_dblcOVRType, this), m_dblcOVRType);
  auto* l_Buttons = new QHBoxLayout;
  l_Buttons->addStretch();
  l_Buttons->addWidget(m_btnRead);
  l_Buttons->addWidget(m_btnCancel);
  auto* l_Layout = new QVBoxLayout(this);
  l_Layout->addLayout(l_Fields);
  l_Layout->addLayout(l_Buttons);
  l_Layout->setSizeConstraint(QLayout::SetFixedSize);
  setWindowTitle(QStringLiteral("Felhasználók olvasása"));
}

void TfrmUserParametersDlg::Prepare() {
  m_teName->clear();
  m_tePhoneNumber->clear();
  if (TdmMain* l_Data = dmMain()) {
    FillLookupBox(m_dblcRole, l_Data->UserRole.NAME, {l_Data->UserRole.CODE});
    FillLookupBox(m_dblcShema, l_Data->Shemas.NAME, {l_Data->Shemas.NAME});
    FillLookupBox(m_dblcOVRType, l_Data->OVRTypes.NAME, {l_Data->OVRTypes.CODE});
  } else {
    for (QComboBox* l_Box : {m_dblcRole, m_dblcShema, m_dblcOVRType}) FillLookupBox(l_Box, TMemField(), {});
  }
}

void TfrmUserParametersDlg::showEvent(QShowEvent* _Event) {
  Prepare();
  QDialog::showEvent(_Event);
  m_teName->setFocus(Qt::OtherFocusReason);
}

TRecordFilter TfrmUserParametersDlg::Filter() const {
  TUserQuery l_Query;
  l_Query.m_Name = m_teName->text();
  l_Query.m_PhoneNumber = m_tePhoneNumber->text();
  l_Query.m_Role = Chosen(m_dblcRole).value_or(QString());
  l_Query.m_Shema = Chosen(m_dblcShema).value_or(QString());
  const std::optional<QString> l_RuleType = Chosen(m_dblcOVRType);
  l_Query.m_RuleTypeSet = l_RuleType.has_value();
  l_Query.m_RuleType = l_RuleType.value_or(QString());
  return BuildUserFilter(l_Query);
}

QString TfrmUserParametersDlg::GetExpression() const { return Filter().m_Expression; }

void TfrmUserParametersDlg::accept() {
  if (!IsValidName(m_teName->text())) {
    ShowError(this, TextBuffer().Text(QStringLiteral("pnlWrongName")));
    m_teName->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (!IsValidPhoneNumber(m_tePhoneNumber->text())) {
    ShowError(this, TextBuffer().Text(QStringLiteral("pnlWrongPhoneNumber")));
    m_tePhoneNumber->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (const TRecordFilter l_Filter = Filter(); l_Filter.IsRefused()) {
    ShowError(this, l_Filter.m_Refusal);
    return;
  }
  QDialog::accept();
}

bool TfrmUserParametersDlg::GetUserParameters(QString& _Parameters) {
  const bool l_Ok = exec() == QDialog::Accepted;
  _Parameters = l_Ok ? GetExpression() : QString();
  return l_Ok;
}
