/*
 * Binds the installer-settings editors to the data module and keeps them consistent with the row.
 * ConnectDataModule caps each line edit at its field's size, connects the binder and then calls
 * WatchLookups. WatchLookups fills every drop-down list once and refills it whenever its source
 * table changes, re-showing all row values after each refill. ValuesShown reapplies the enabling
 * rules on each shown change. When the control mode differs from the last one shown, it also loads
 * that mode's help and emits ControlModeChanged. Connection facts decide which command buttons are
 * usable, and a focus filter loads the help that belongs to each editor or button.
 */
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "transfer/TransferViews.h"
#include "ui/DeviceSettingsPage.h"
#include "ui/GlobalRuleCheck.h"
#include "ui/LookupBox.h"
#include "ui/LookupWatch.h"
#include "ui/Main.h"
#include "ui/ReportTypesBox.h"

// The installer-settings page's rules: which editor is usable by which value, the help
// its editors load, the drop-down lists and the connection-dependent commands.

namespace {

using TFields = TDeviceSettingsFields;

// GSM_MODE is compared as text against this constant. Only an exact match enables the call delays,
// the alarm modes and the call lengths, and leaves the alarm-mode list unfiltered.
const QString g_GsmOnly = QStringLiteral("GSM");
// The alarm mode from which a notification is a call with a length.
constexpr int c_SmsAlarmMode = 1;
// REPORT_DAY is usable only when REPORT_PERIOD holds this id.
constexpr int c_WeeklyReport = 1;
// SMTP user and password are usable only when SMTP_MODE holds this id.
constexpr int c_OwnSmtpAccount = 1;
// Bit of the report types that sends the periodic event list.
constexpr int c_EventListReport = 1;

// There is one row per input, indexed from 0 to InputCount - 1. InputFields and the enabling loop
// both read this table, so a new input needs a row here and a larger InputCount.
const TDeviceSettingsPage::TInputFields c_Inputs[TDeviceSettingsPage::InputCount] = {
    {&TFields::IN1, &TFields::IN1_SENSITIVITY, &TFields::IN1_PHONE_NUMBER, &TFields::IN1_ALARM_MODE,
     &TFields::IN1_CALL_LENGTH, &TFields::IN1_EMAIL, &TFields::IN1_MESSAGE},
    {&TFields::IN2, &TFields::IN2_SENSITIVITY, &TFields::IN2_PHONE_NUMBER, &TFields::IN2_ALARM_MODE,
     &TFields::IN2_CALL_LENGTH, &TFields::IN2_EMAIL, &TFields::IN2_MESSAGE},
    {&TFields::IN3, &TFields::IN3_SENSITIVITY, &TFields::IN3_PHONE_NUMBER, &TFields::IN3_ALARM_MODE,
     &TFields::IN3_CALL_LENGTH, &TFields::IN3_EMAIL, &TFields::IN3_MESSAGE},
    {&TFields::IN4, &TFields::IN4_SENSITIVITY, &TFields::IN4_PHONE_NUMBER, &TFields::IN4_ALARM_MODE,
     &TFields::IN4_CALL_LENGTH, &TFields::IN4_EMAIL, &TFields::IN4_MESSAGE},
};

}  // namespace

// There is no range check, so _Input must lie between 0 and InputCount - 1.
const TDeviceSettingsPage::TInputFields& TDeviceSettingsPage::InputFields(int _Input) { return c_Inputs[_Input]; }

void TDeviceSettingsPage::ConnectDataModule(TdmMain& _DataModule) {
  // A text longer than its field could not be stored; the editor takes no more.
  for (auto l_It = m_Editors.cbegin(); l_It != m_Editors.cend(); ++l_It)
    if (auto* l_Edit = qobject_cast<QLineEdit*>(l_It.value()))
      l_Edit->setMaxLength(_DataModule.mdDeviceSettings.FieldByName(l_It.key()).Size());
  // The refills below call m_Binder->ShowAll and FillReportTypes reads m_Binder->DataModule(), so
  // the binder is connected before WatchLookups runs.
  m_Binder->Connect(_DataModule);
  WatchLookups(_DataModule);
}

void TDeviceSettingsPage::WatchLookups(TdmMain& _DataModule) {
  TdmMain& l_Dm = _DataModule;
  // Each entry names the field whose combo box shows the list, the column shown as text and the
  // column stored as the value. One table can serve several fields, as alarm modes and camera
  // modes do.
  const std::initializer_list<std::tuple<TField, TMemField, TMemField>> l_Lists = {
      {&TFields::CONTROL_MODE, l_Dm.ControlModes.DESCRIPTION, l_Dm.ControlModes.ID},
      {&TFields::GSM_MODE, l_Dm.GsmMode.CAPTION, l_Dm.GsmMode.ID},
      {&TFields::SMTP_MODE, l_Dm.SmtpModes.NAME, l_Dm.SmtpModes.ID},
      {&TFields::IN1_ALARM_MODE, l_Dm.AlarmModes.NAME, l_Dm.AlarmModes.ID},
      {&TFields::IN2_ALARM_MODE, l_Dm.AlarmModes.NAME, l_Dm.AlarmModes.ID},
      {&TFields::IN3_ALARM_MODE, l_Dm.AlarmModes.NAME, l_Dm.AlarmModes.ID},
      {&TFields::IN4_ALARM_MODE, l_Dm.AlarmModes.NAME, l_Dm.AlarmModes.ID},
      {&TFields::CAM1_TYPE, l_Dm.CamMode.CAPTION, l_Dm.CamMode.CODE},
      {&TFields::CAM2_TYPE, l_Dm.CamMode.CAPTION, l_Dm.CamMode.CODE},
      {&TFields::REPORT_PERIOD, l_Dm.ReportPeriod.NAME, l_Dm.ReportPeriod.ID},
      {&TFields::REPORT_DAY, l_Dm.WeekDays.NAME, l_Dm.WeekDays.ID},
      {&TFields::TIME_ZONE, l_Dm.TimeZones.NAME, l_Dm.TimeZones.ID},
      {&TFields::PUSH_LANGUAGE, l_Dm.PushLanguages.CAPTION, l_Dm.PushLanguages.SIGN},
      {&TFields::DATE_FORMAT, l_Dm.DateFormat.CAPTION, l_Dm.DateFormat.KEY},
      {&TFields::FIRST_WEEKDAY, l_Dm.StartDay.NAME, l_Dm.StartDay.ID},
  };
  // Watches from an earlier connection are destroyed first, so each list has exactly one watch.
  m_Watches.clear();
  for (const auto& [l_Field, l_Display, l_Key] : l_Lists) {
    // The editor of every listed field is taken to be a combo box; the cast is unchecked.
    auto* l_Box = static_cast<QComboBox*>(Editor(l_Field));
    const TMemField l_Text = l_Display, l_Code = l_Key;
    auto l_Refill = [this, l_Box, l_Text, l_Code] {
      {
        // The box sends no signals while its items are replaced. ShowAll afterwards writes the
        // row's values back into every editor, so the selection matches the row again.
        const QSignalBlocker l_Quiet(l_Box);
        FillLookupBox(l_Box, l_Text, {l_Code});
      }
      m_Binder->ShowAll();
    };
    // The watch follows the table that owns the display column. The list is then filled once right
    // away.
    m_Watches.push_back(std::make_unique<TLookupWatch>(*l_Text.Table(), l_Refill));
    l_Refill();
  }
  // Report types feed the report-type box instead of a combo box, so they have their own watch and
  // fill.
  m_Watches.push_back(std::make_unique<TLookupWatch>(l_Dm.mdReportTypes, [this] { FillReportTypes(); }));
  FillReportTypes();
}

void TDeviceSettingsPage::FillReportTypes() {
  TdmMain* const l_Dm = m_Binder->DataModule();
  if (l_Dm == nullptr) return;
  TMemTable& l_Table = l_Dm->mdReportTypes;
  QStringList l_Names, l_Short;
  // If the table is inactive, both lists stay empty and SetItems receives only the localized
  // "none" text.
  if (l_Table.Active())
    for (int l_Row = 0; l_Row < l_Table.RecordCount(); ++l_Row) {
      l_Names << l_Table.ValueAt(l_Row, l_Dm->ReportTypes.NAME.Index()).toString();
      l_Short << l_Table.ValueAt(l_Row, l_Dm->ReportTypes.SHORT_NAME.Index()).toString();
    }
  m_ReportTypes->SetItems(l_Names, l_Short, m_Panels.Text(QStringLiteral("lblReportTypesNone")));
  m_Binder->ShowAll();
}

// A language change redoes only the unit suffixes and the report-type names; the lookup combos are
// left as they are.
void TDeviceSettingsPage::Localize() {
  ShowSuffixes();
  FillReportTypes();
}

// Example: offline with USB chosen leaves Read, Write, time sync, Backup, the test e-mail and both
// cloud buttons disabled, but enables Restore.
void TDeviceSettingsPage::ApplyConnection(const TConnectionFacts& _Facts) {
  const bool l_Online = _Facts.Online;
  m_Buttons[dbRead]->setEnabled(l_Online);
  m_Buttons[dbWrite]->setEnabled(l_Online && _Facts.CanWriteDeviceSettings);
  for (TButton l_Button : {dbTimeSync, dbBackup}) m_Buttons[l_Button]->setEnabled(l_Online);
  ApplyStatus(_Facts);
  // A restore brings its own module data: with USB chosen it needs no standing connection.
  m_Buttons[dbRestore]->setEnabled(_Facts.UsbSelected);
}

// The test e-mail needs the module's Internet address, which its status reports.
void TDeviceSettingsPage::ApplyStatus(const TConnectionFacts& _Facts) {
  m_Buttons[dbSendTestEmail]->setEnabled(_Facts.Online && _Facts.ModuleHasIp);
  for (TButton l_Button : {dbAttachCloud, dbDetachCloud}) m_Buttons[l_Button]->setEnabled(_Facts.Online);
}

void TDeviceSettingsPage::Entered() {
  if (m_Buttons[dbRead]->isEnabled()) m_Buttons[dbRead]->setFocus();
  else m_Buttons[dbPrint]->setFocus();
}

int TDeviceSettingsPage::ControlMode() const {
  // A missing field or a null value counts as mode 0.
  const TMemField l_Mode = m_Binder->Field(&TFields::CONTROL_MODE);
  return l_Mode.Exists() && !l_Mode.IsNull() ? l_Mode.AsInteger() : 0;
}

bool TDeviceSettingsPage::ControlModeAllowed(const QVariant& _Mode) const {
  TdmMain* const l_Dm = m_Binder->DataModule();
  // With no data module every mode passes, and a null mode is tested as 0.
  return l_Dm == nullptr || ControlModeFitsGlobalRule(*l_Dm, _Mode.isNull() ? 0 : _Mode.toInt(), m_Main.window());
}

void TDeviceSettingsPage::ControlModeHelp() {
  TdmMain* const l_Dm = m_Binder->DataModule();
  // Help is skipped when there is no data module, when the window is not visible, or when
  // CONNECTION_MODE_CHANGE is set. Otherwise mode 3, for example, loads "G1-3".
  if (l_Dm == nullptr || !m_Main.IsWindowVisibleFlag() || l_Dm->Settings.CONNECTION_MODE_CHANGE.AsBoolean()) return;
  m_Main.LoadHelp(QStringLiteral("G1-%1").arg(ControlMode()));
}

// Every change of the row, from an editor or from a transfer, comes here once shown.
void TDeviceSettingsPage::ValuesShown() {
  SetControlParametersEnabled();
  const int l_Mode = ControlMode();
  // If the mode is unchanged, only the enabling above was needed.
  if (l_Mode == m_ShownControlMode) return;
  // m_ShownControlMode starts at -1, so the first shown value loads no help but still emits.
  // Example: from -1 to 2 emits 2 only; from 2 to 3 loads "G1-3" when help is available and emits
  // 3.
  const bool l_First = m_ShownControlMode < 0;
  m_ShownControlMode = l_Mode;
  TdmMain* const l_Dm = m_Binder->DataModule();
  if (!l_First && l_Dm != nullptr && l_Dm->CanGetHelp()) ControlModeHelp();
  emit ControlModeChanged(l_Mode);
}

void TDeviceSettingsPage::SetControlParametersEnabled() {
  TdmMain* const l_Dm = m_Binder->DataModule();
  // Nothing is enabled or disabled until the settings table is active.
  if (l_Dm == nullptr || !l_Dm->mdDeviceSettings.Active()) return;
  const TDeviceSettingsFields& l_Values = l_Dm->DeviceSettings;
  const auto l_Enable = [this](TField _Field, bool _Enabled) {
    if (QWidget* l_Editor = Editor(_Field)) l_Editor->setEnabled(_Enabled);
    if (QLabel* l_Label = Label(_Field)) l_Label->setEnabled(_Enabled);
  };
  // Example: mode 3 enables X, Z, W, Y and the continuous box. Mode 4 enables the same except W,
  // mode 5 only X and Z, modes 1 and 2 only A and B, and mode 0 none of them.
  const int l_Mode = ControlMode();
  l_Enable(&TFields::CONTROL_A, l_Mode == 1 || l_Mode == 2);
  l_Enable(&TFields::CONTROL_B, l_Mode == 1 || l_Mode == 2);
  l_Enable(&TFields::CONTROL_X, l_Mode >= 3 && l_Mode <= 5);
  l_Enable(&TFields::CONTROL_Z, l_Mode >= 3 && l_Mode <= 5);
  l_Enable(&TFields::CONTROL_W, l_Mode == 3);
  l_Enable(&TFields::CONTROL_Y, l_Mode == 3 || l_Mode == 4);
  l_Enable(&TFields::CONTROL_CONTINUOUS, l_Mode == 3 || l_Mode == 4);

  const bool l_GsmOnly = l_Values.GSM_MODE.AsString() == g_GsmOnly;
  l_Enable(&TFields::CLOSE_INCOMING_CALL_DELAY, l_GsmOnly);
  l_Enable(&TFields::CALL_BACK_TIME, l_GsmOnly);
  for (const TInputFields& l_Input : c_Inputs) {
    l_Enable(l_Input.AlarmMode, l_GsmOnly);
    // The call length is usable only in GSM mode with an alarm mode above c_SmsAlarmMode. Alarm
    // mode 2 enables it, while 0 or 1 does not.
    l_Enable(l_Input.CallLength, l_GsmOnly && (l_Values.*l_Input.AlarmMode).AsInteger() > c_SmsAlarmMode);
  }

  // This is a bit test: REPORT_TYPES 3 has the event-list bit set, while 2 does not.
  const bool l_EventList = (l_Values.REPORT_TYPES.AsInteger() & c_EventListReport) != 0;
  l_Enable(&TFields::REPORT_PERIOD, l_EventList);
  l_Enable(&TFields::REPORT_TIME, l_EventList);
  l_Enable(&TFields::REPORT_DAY, l_EventList && l_Values.REPORT_PERIOD.AsInteger() == c_WeeklyReport);

  const bool l_OwnAccount = l_Values.SMTP_MODE.AsInteger() == c_OwnSmtpAccount;
  l_Enable(&TFields::SMTP_USER, l_OwnAccount);
  l_Enable(&TFields::SMTP_PASSWORD, l_OwnAccount);

  // A non-empty phone number or e-mail address is enough to enable the test period and time.
  const bool l_TestTarget =
      !l_Values.TEST_SMS_PHONE_NUMBER.AsString().isEmpty() || !l_Values.TEST_SMS_EMAIL_ADDRESS.AsString().isEmpty();
  l_Enable(&TFields::TEST_SMS_PERIOD, l_TestTarget);
  l_Enable(&TFields::TEST_SMS_TIME, l_TestTarget);

  // With mobile data on, only SMS notifications are offered; the row follows the list.
  if (l_Dm->mdAlarmModes.Filtered() != !l_GsmOnly) {
    l_Dm->FilterAlarmModes(!l_GsmOnly);
    if (l_Dm->mdDeviceSettings.IsEditing()) l_Dm->mdDeviceSettings.Post();
  }
}

bool TDeviceSettingsPage::eventFilter(QObject* _Watched, QEvent* _Event) {
  // Only a control the user sees: a page being closed may pass the focus through hidden ones.
  auto* const l_Widget = qobject_cast<QWidget*>(_Watched);
  // A focus on a visible widget picks its help. Control-mode editors load the mode help, other
  // editors load "G" plus their group number, and command buttons load ButtonHelpId.
  if (_Event->type() == QEvent::FocusIn && l_Widget != nullptr && l_Widget->isVisible()) {
    if (m_ControlHelpEditors.contains(l_Widget)) ControlModeHelp();
    else if (m_HelpGroups.contains(l_Widget)) m_Main.LoadHelp(QStringLiteral("G%1").arg(m_HelpGroups.value(l_Widget)));
    else if (std::find(m_Buttons.begin(), m_Buttons.end(), l_Widget) != m_Buttons.end()) m_Main.LoadHelp(ButtonHelpId);
  }
  // The event is always passed on to the base filter and never consumed here.
  return TPageController::eventFilter(_Watched, _Event);
}
