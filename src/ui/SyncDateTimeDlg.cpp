/*
 * Builds the modal clock-setting dialog and answers the question of how the module's clock is to
 * be set. GetSyncTimeMode starts from smAuto and the current time and returns at once unless the
 * settings' DEBUG_MODE is c_DebugMode. Only then does Choose run the dialog through exec and read
 * SyncMode and Manual from the radio buttons and the date-time edit. SyncModeChanged enables the
 * edit and its "Most" and "Ma" buttons only in manual mode, and each showing resets the dialog to
 * PC time and the current moment.
 */
#include "ui/SyncDateTimeDlg.h"

#include <QButtonGroup>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "model/MainDM.h"
#include "ui/DialogParts.h"

namespace {

// The settings' DEBUG_MODE value that asks before the clock is set.
constexpr int c_DebugMode = 1;
const QString c_DisplayFormat = QStringLiteral("yyyy.MM.dd. HH:mm:ss");

}  // namespace

TfrmSyncDateTimeDlg::TfrmSyncDateTimeDlg(QWidget* _Parent)
    : QDialog(_Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(SectionName);
  setModal(true);
  m_rgSyncMode = new QGroupBox(this);
  m_rgSyncMode->setObjectName(QStringLiteral("rgSyncMode"));
  m_rbPcTime = new QRadioButton(QStringLiteral("PC idő"), m_rgSyncMode);
  m_rbPcTime->setObjectName(QStringLiteral("rbPcTime"));
  m_rbManual = new QRadioButton(QStringLiteral("Megadott időpont"), m_rgSyncMode);
  m_rbManual->setObjectName(QStringLiteral("rbManual"));
  // The button ids are the TSyncMode values, but SyncModeChanged and SyncMode read the buttons
  // themselves rather than the id.
  m_SyncModes = new QButtonGroup(this);
  m_SyncModes->addButton(m_rbPcTime, smAuto);
  m_SyncModes->addButton(m_rbManual, smManual);
  auto* l_Modes = new QHBoxLayout(m_rgSyncMode);
  l_Modes->addWidget(m_rbPcTime);
  l_Modes->addWidget(m_rbManual);

  m_deSyncDateTime = new QDateTimeEdit(this);
  m_deSyncDateTime->setObjectName(QStringLiteral("deSyncDateTime"));
  m_deSyncDateTime->setDisplayFormat(c_DisplayFormat);
  m_deSyncDateTime->setCalendarPopup(true);
  m_btnNow = new QToolButton(this);
  m_btnNow->setObjectName(QStringLiteral("btnNow"));
  m_btnNow->setText(QStringLiteral("Most"));
  m_btnToday = new QToolButton(this);
  m_btnToday->setObjectName(QStringLiteral("btnToday"));
  m_btnToday->setText(QStringLiteral("Ma"));
  connect(m_btnNow, &QToolButton::clicked, this,
          [this] { m_deSyncDateTime->setDateTime(QDateTime::currentDateTime()); });
  // Today keeps the time of day already set.
  connect(m_btnToday, &QToolButton::clicked, this,
          [this] { m_deSyncDateTime->setDate(QDate::currentDate()); });

  m_btnWrite = DialogButton(this, "btnWrite", QStringLiteral("Írás"), bdDefault);
  m_btnCancel = DialogButton(this, "btnCancel", QStringLiteral("Mégse"), bdNoAutoDefault);
  connect(m_btnWrite, &QPushButton::clicked, this, &TfrmSyncDateTimeDlg::accept);
  connect(m_btnCancel, &QPushButton::clicked, this, &TfrmSyncDateTimeDlg::reject);
  // idToggled fires for the button turning off and again for the one turning on, so
  // SyncModeChanged runs twice per switch; it only reads m_rbManual, so both runs give the same
  // state.
  connect(m_SyncModes, &QButtonGroup::idToggled, this, [this] { SyncModeChanged(); });

  auto* l_Moment = new QHBoxLayout;
  l_Moment->addWidget(m_deSyncDateTime, 1);
  l_Moment->addWidget(m_btnNow);
  l_Moment->addWidget(m_btnToday);
  QHBoxLayout* l_Buttons = RightButtonRow({m_btnWrite, m_btnCancel});
  auto* l_Layout = new QVBoxLayout(this);
  l_Layout->addWidget(m_rgSyncMode);
  l_Layout->addLayout(l_Moment);
  l_Layout->addLayout(l_Buttons);
  l_Layout->setSizeConstraint(QLayout::SetFixedSize);
  setWindowTitle(QStringLiteral("Időszinkronizálás"));
  // The dialog opens in PC-time mode with the edit and its two buttons disabled.
  m_rbPcTime->setChecked(true);
  SyncModeChanged();
}

void TfrmSyncDateTimeDlg::SyncModeChanged() {
  const bool l_Manual = m_rbManual->isChecked();
  m_deSyncDateTime->setEnabled(l_Manual);
  m_btnNow->setEnabled(l_Manual);
  m_btnToday->setEnabled(l_Manual);
}

// Every showing, each exec in Choose included, drops the last answer, so a manual moment never
// carries over to the next question. Focus is set after the base showEvent so that Írás holds it
// when the user first presses a key.
void TfrmSyncDateTimeDlg::showEvent(QShowEvent* _Event) {
  m_rbPcTime->setChecked(true);
  m_deSyncDateTime->setDateTime(QDateTime::currentDateTime());
  SyncModeChanged();
  QDialog::showEvent(_Event);
  m_btnWrite->setFocus(Qt::OtherFocusReason);
}

// smManual only while the manual button is checked; any other state counts as smAuto.
TSyncMode TfrmSyncDateTimeDlg::SyncMode() const { return m_rbManual->isChecked() ? smManual : smAuto; }

// The edit's moment whichever mode is chosen; in PC-time mode it is the time set at the last
// showing.
QDateTime TfrmSyncDateTimeDlg::Manual() const { return m_deSyncDateTime->dateTime(); }

// The installed chooser is cleared only when it is this dialog, so destroying another instance
// leaves it in place.
TfrmSyncDateTimeDlg::~TfrmSyncDateTimeDlg() {
  if (&SyncTimeChooser() == this) SetSyncTimeChooser(nullptr);
}

// The outputs are filled before any check, so the caller gets smAuto and now even when no question
// is asked; a missing dmMain counts as outside debug mode.
bool TfrmSyncDateTimeDlg::GetSyncTimeMode(TSyncMode& _SyncMode, QDateTime& _Manual) {
  _SyncMode = smAuto;
  _Manual = QDateTime::currentDateTime();
  TdmMain* const l_Data = dmMain();
  if (l_Data == nullptr || l_Data->Settings.DEBUG_MODE.AsInteger() != c_DebugMode) return true;
  return Choose(_SyncMode, _Manual);
}

// Mégse or the window's close button makes exec return Rejected: the result is false and the
// outputs keep the values they came in with.
bool TfrmSyncDateTimeDlg::Choose(TSyncMode& _SyncMode, QDateTime& _Manual) {
  if (exec() != QDialog::Accepted) return false;
  _SyncMode = SyncMode();
  _Manual = Manual();
  return true;
}
