/*
 * Builds the event-log query dialog and turns its answers into a record filter. The constructor
 * lays out a user box, an event-type lookup and two optional period bounds, whose date editors
 * follow their check boxes. Each showing calls Prepare, which refills the lists from the data
 * module and resets the bounds. Filter gathers the chosen fields into a TEventLogQuery for
 * BuildEventLogFilter. accept checks the typed user name before AcceptFilter runs, and
 * GetEventLogParameters runs the modal question through the inherited AskExpression.
 */
#include "ui/EventListParametersDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "model/CommonMethods.h"
#include "model/MainDM.h"
#include "model/ModuleDateFormat.h"
#include "model/TextBuffer.h"
#include "ui/DialogParts.h"
#include "ui/LookupBox.h"
#include "ui/MessageDlg.h"
#include "transfer/RecordFilters.h"

namespace {

// Minimum width of the user box, in pixels.
constexpr int c_FieldWidth = 240;
// Used when the module has no stored date format. It is written in the module's notation and goes
// through DateTimePatternFromModuleFormat like a stored one.
const QString c_DefaultDateFormat = QStringLiteral("YYYY.MM.DD. hh:mm:ss");

// Creates a calendar date editor that starts disabled and is enabled or disabled by _Switch's
// toggled signal, so an unticked bound cannot be edited.
QDateTimeEdit* PeriodEdit(const char* _Name, QCheckBox* _Switch, QWidget* _Parent) {
  auto* l_Edit = new QDateTimeEdit(_Parent);
  l_Edit->setObjectName(QString::fromLatin1(_Name));
  l_Edit->setCalendarPopup(true);
  l_Edit->setEnabled(false);
  QObject::connect(_Switch, &QCheckBox::toggled, l_Edit, &QWidget::setEnabled);
  return l_Edit;
}

// The module's text of one of its event keys (empty before the texts were read).
QString ModuleText(TdmMain& _Data, const QString& _DeviceKey) {
  return _Data.mdLocalization
      .Lookup(_Data.Localization.DEVICE_KEY.Name(), {_DeviceKey}, _Data.Localization.LOCALIZATION.Name())
      .toString();
}

}  // namespace

TfrmEventListParametersDlg::TfrmEventListParametersDlg(QWidget* _Parent) : TReadQueryDlg(_Parent, SectionName) {
  m_lcPhoneNumber = new QComboBox(this);
  m_lcPhoneNumber->setObjectName(QStringLiteral("lcPhoneNumber"));
  // The box is editable so that any name can be typed; NoInsert keeps typed text out of the list.
  m_lcPhoneNumber->setEditable(true);
  m_lcPhoneNumber->setInsertPolicy(QComboBox::NoInsert);
  m_lcPhoneNumber->setMinimumWidth(c_FieldWidth);
  m_dblcEventType = new QComboBox(this);
  m_dblcEventType->setObjectName(QStringLiteral("dblcEventType"));
  m_cbBegin = new QCheckBox(QStringLiteral("Időszak kezdete"), this);
  m_cbBegin->setObjectName(QStringLiteral("cbBegin"));
  m_cbEnd = new QCheckBox(QStringLiteral("Időszak vége"), this);
  m_cbEnd->setObjectName(QStringLiteral("cbEnd"));
  m_deBegin = PeriodEdit("deBegin", m_cbBegin, this);
  m_deEnd = PeriodEdit("deEnd", m_cbEnd, this);

  auto* l_Fields = new QGridLayout;
  l_Fields->addWidget(BuddyLabel(this, "lblUser", QStringLiteral("Felhasználó"), m_lcPhoneNumber), 0, 0);
  l_Fields->addWidget(m_lcPhoneNumber, 0, 1);
  l_Fields->addWidget(BuddyLabel(this, "lblEventType", QStringLiteral("Esemény típusa"), m_dblcEventType), 1, 0);
  l_Fields->addWidget(m_dblcEventType, 1, 1);
  l_Fields->addWidget(m_cbBegin, 2, 0);
  l_Fields->addWidget(m_deBegin, 2, 1);
  l_Fields->addWidget(m_cbEnd, 3, 0);
  l_Fields->addWidget(m_deEnd, 3, 1);
  AddButtons(l_Fields, QStringLiteral("Eseménynapló olvasása"));
}

void TfrmEventListParametersDlg::Prepare() {
  TdmMain* const l_Data = dmMain();
  m_lcPhoneNumber->clear();
  // Users come only from an active user table. Each non-empty name is added once, compared exactly
  // and case-sensitively, so two records named "Anna" give one entry.
  if (l_Data != nullptr && l_Data->mdUser.Active()) {
    TMemTable& l_Users = l_Data->mdUser;
    for (int l_Row = 0; l_Row < l_Users.RecordCount(); ++l_Row) {
      const QString l_Name = l_Users.ValueAt(l_Row, l_Data->User.NAME.Index()).toString();
      if (!l_Name.isEmpty() && m_lcPhoneNumber->findText(l_Name, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
        m_lcPhoneNumber->addItem(l_Name);
    }
  }
  // No user is preselected: index -1 and empty edit text leave the user term empty until a name is
  // chosen or typed.
  m_lcPhoneNumber->setCurrentIndex(-1);
  m_lcPhoneNumber->clearEditText();
  if (l_Data != nullptr)
    FillLookupBox(m_dblcEventType, l_Data->EventType.CAPTION, {l_Data->EventType.CODE, l_Data->EventType.ORIG_CODE});
  else
    FillLookupBox(m_dblcEventType, TMemField(), {});

  // A missing data module and an empty stored format both fall back to c_DefaultDateFormat.
  QString l_Format = l_Data != nullptr ? l_Data->DeviceSettings.DATE_FORMAT.AsString() : QString();
  if (l_Format.isEmpty()) l_Format = c_DefaultDateFormat;
  const QString l_Pattern = DateTimePatternFromModuleFormat(l_Format);
  const QDate l_Today = QDate::currentDate();
  // Both bounds are unticked on every opening, which leaves their editors disabled through the
  // toggled connection.
  m_cbBegin->setChecked(false);
  m_cbEnd->setChecked(false);
  m_deBegin->setDisplayFormat(l_Pattern);
  m_deEnd->setDisplayFormat(l_Pattern);
  // Ticking a bound offers the whole of today.
  m_deBegin->setDateTime(QDateTime(l_Today, QTime(0, 0)));
  m_deEnd->setDateTime(QDateTime(l_Today, QTime(23, 59, 59)));
}

void TfrmEventListParametersDlg::showEvent(QShowEvent* _Event) {
  // Prepare runs before the base showEvent so the dialog appears already filled; focus moves to
  // the user box afterwards.
  Prepare();
  QDialog::showEvent(_Event);
  m_lcPhoneNumber->setFocus(Qt::OtherFocusReason);
}

TRecordFilter TfrmEventListParametersDlg::Filter() const {
  TEventLogQuery l_Query;
  // currentText covers both a chosen name and a typed one.
  l_Query.m_User = m_lcPhoneNumber->currentText();
  const QVariantList l_Type = ChosenLookup(m_dblcEventType);
  // The key values arrive in the order given to FillLookupBox in Prepare: CODE first, ORIG_CODE
  // second.
  if (!l_Type.isEmpty()) {
    l_Query.m_EventType = l_Type.value(0).toString();
    l_Query.m_EventTypeOrigin = l_Type.value(1).toString();
    // The module logs a refused call as a call whose outcome is the refusal, in its own texts.
    if (TdmMain* const l_Data = dmMain()) {
      l_Query.m_GateCallText = ModuleText(*l_Data, CallType);
      l_Query.m_CallDeniedText = ModuleText(*l_Data, DeniedResult);
    }
  }
  // An unticked bound leaves its query member unset, so the period is open on that side.
  if (m_cbBegin->isChecked()) l_Query.m_Begin = m_deBegin->dateTime();
  if (m_cbEnd->isChecked()) l_Query.m_End = m_deEnd->dateTime();
  return BuildEventLogFilter(l_Query);
}

void TfrmEventListParametersDlg::accept() {
  // The name goes into the filter as typed; the name rule keeps it from ending its term.
  if (!IsValidName(m_lcPhoneNumber->currentText())) {
    ShowError(this, TextBuffer().Text(QStringLiteral("pnlWrongName")));
    m_lcPhoneNumber->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Reached only with a name that passed IsValidName.
  AcceptFilter();
}

// The inherited AskExpression runs the dialog modally and fills _Parameters.
bool TfrmEventListParametersDlg::GetEventLogParameters(QString& _Parameters) { return AskExpression(_Parameters); }
