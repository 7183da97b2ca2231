/*
 * Collects an optional user query and turns it into a record filter. Each showing empties the text
 * fields and refills the role, schema and rule type lists from the data module. accept checks the
 * name and phone number before handing over to the base class's AcceptFilter, and Filter builds
 * the query from whatever is then entered. GetUserParameters runs the whole exchange through the
 * base class's AskExpression.
 */
#include "ui/UserParametersDlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "model/CommonMethods.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "ui/DialogParts.h"
#include "ui/LookupBox.h"
#include "ui/MessageDlg.h"
#include "transfer/RecordFilters.h"

namespace {

constexpr int c_FieldWidth = 240;

// Gives no value when no lookup item is chosen, otherwise the first value of the chosen key as
// text.
std::optional<QString> Chosen(const QComboBox* _Box) {
  const QVariantList l_Key = ChosenLookup(_Box);
  if (l_Key.isEmpty()) return std::nullopt;
  return l_Key.first().toString();
}

}  // namespace

TfrmUserParametersDlg::TfrmUserParametersDlg(QWidget* _Parent) : TReadQueryDlg(_Parent, SectionName) {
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

  auto* l_Fields = new QFormLayout;
  l_Fields->addRow(BuddyLabel(this, "lblName", QStringLiteral("Név"), m_teName), m_teName);
  l_Fields->addRow(BuddyLabel(this, "lblPhoneNumber", QStringLiteral("Telefonszám"), m_tePhoneNumber),
                   m_tePhoneNumber);
  l_Fields->addRow(BuddyLabel(this, "lblRole", QStringLiteral("Jogosultság"), m_dblcRole), m_dblcRole);
  l_Fields->addRow(BuddyLabel(this, "lblShema", QStringLiteral("Belépési séma"), m_dblcShema), m_dblcShema);
  l_Fields->addRow(BuddyLabel(this, "lblOVRType", QStringLiteral("Egyedi szabály"), m_dblcOVRType), m_dblcOVRType);
  AddButtons(l_Fields, QStringLiteral("Felhasználók olvasása"));
}

void TfrmUserParametersDlg::Prepare() {
  m_teName->clear();
  m_tePhoneNumber->clear();
  if (TdmMain* l_Data = dmMain()) {
    FillLookupBox(m_dblcRole, l_Data->UserRole.NAME, {l_Data->UserRole.CODE});
    // The schema list is keyed by the schema name itself, so the filter receives a name rather
    // than a code.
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
  // A role or schema left unchosen becomes empty text.
  l_Query.m_Role = Chosen(m_dblcRole).value_or(QString());
  l_Query.m_Shema = Chosen(m_dblcShema).value_or(QString());
  const std::optional<QString> l_RuleType = Chosen(m_dblcOVRType);
  // The rule type keeps a separate flag, so the filter can tell no choice from a chosen item whose
  // code is empty text.
  l_Query.m_RuleTypeSet = l_RuleType.has_value();
  l_Query.m_RuleType = l_RuleType.value_or(QString());
  return BuildUserFilter(l_Query);
}

void TfrmUserParametersDlg::accept() {
  // Name first, then phone number: the first refused value shows its message, takes the focus and
  // keeps the dialog open.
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
  AcceptFilter();
}

bool TfrmUserParametersDlg::GetUserParameters(QString& _Parameters) { return AskExpression(_Parameters); }
