/*
 * Builds the scrolled device-status page: a read button with an out-of-date notice, six groups of
 * read-only fields, and the system-message grid below them. ShowStatus copies the bound status
 * table's row into the editors by field name, and turns the two signal fields into bars with a dBm
 * text. It runs when a table is connected and on each change the table reports. SetLive and
 * ShowOutOfDate grey the groups and show the last report's time while there is no live link. An
 * event filter on the sheet's parent switches the groups between two columns and one as the width
 * changes.
 */
#include "ui/StatusPage.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "link/DataTransfer.h"
#include "model/MainDMFields.h"
#include "model/MemTable.h"
#include "model/TextBuffer.h"
#include "ui/Icons.h"
#include "ui/MainPages.h"
#include "ui/SystemLogGrid.h"

namespace {

// The forms the module writes its clock in (its two date formats).
const char* const c_ModuleTimeForms[] = {"yyyy.MM.dd. HH:mm:ss", "dd/MM/yyyy HH:mm:ss"};
// What a field shows at least before the page scrolls: a date and time.
const char* const c_WidestValue = "0000.00.00. 00:00:00";
// This is the largest column count. ArrangeGroups also removes the stretch from the columns beyond
// the count in use.
constexpr int c_GroupColumns = 2;
// Room the editor's frame and text margins take beside the text.
constexpr int c_EditorPadding = 12;
// Between the "Olvasás" button and the out-of-date notice.
constexpr int c_NoticeSpacing = 12;
// Rows of system messages on view before the page scrolls.
constexpr int c_SystemLogRows = 6;

// Signal fields get a bar with a text beside it instead of a text editor.
bool IsBarField(TMemField TDeviceStatusFields::*_Field) {
  return _Field == &TDeviceStatusFields::GSM_RF || _Field == &TDeviceStatusFields::GSM_RF_MIN;
}

// Input and output fields have their background coloured by ShowActivity according to their text.
bool IsActivityField(TMemField TDeviceStatusFields::*_Field) {
  using TFields = TDeviceStatusFields;
  for (auto l_Field : {&TFields::IN1, &TFields::IN2, &TFields::IN3, &TFields::IN4, &TFields::OUT1, &TFields::OUT2})
    if (_Field == l_Field) return true;
  return false;
}

// Dark text on the pale colours: readable whatever the theme's own text colour is.
const QColor g_ActivityText(0, 0, 0);
// This is the text colour of the activity fields while their group is disabled, as it is when the
// data is out of date.
const QColor g_ActivityDisabledText(90, 90, 90);

}  // namespace

TStatusPage::TStatusPage(QWidget* _Page) : QObject(_Page), m_Panels(_Page) {
  QWidget* const l_Sheet = ScrolledSheet(_Page, QStringLiteral("pnlDeviceStatus"));
  auto* l_Layout = new QVBoxLayout(l_Sheet);
  m_btnReadDeviceStatus = new QPushButton(Icons().Button(biRead), QStringLiteral("Olvasás"), l_Sheet);
  m_btnReadDeviceStatus->setObjectName(QStringLiteral("btnReadDeviceStatus"));
  m_btnReadDeviceStatus->setToolTip(QStringLiteral("Friss állapotjelentés kérése a modultól"));
  m_btnReadDeviceStatus->setEnabled(false);
  m_btnReadDeviceStatus->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  connect(m_btnReadDeviceStatus, &QPushButton::clicked, this, [] { GetDeviceStatus(); });
  m_lblOutOfDate = new QLabel(l_Sheet);
  m_lblOutOfDate->setWordWrap(true);
  m_lblOutOfDate->setVisible(false);
  m_lblOutOfDate->setStyleSheet(QStringLiteral("font-weight: bold;"));
  auto* l_Buttons = new QHBoxLayout();
  l_Buttons->addWidget(m_btnReadDeviceStatus);
  l_Buttons->addSpacing(c_NoticeSpacing);
  l_Buttons->addWidget(m_lblOutOfDate, 1);
  l_Buttons->addStretch();
  l_Layout->addLayout(l_Buttons);

  // The texts are registered by name and read back through m_Panels.Text. ShowOutOfDate fills the
  // %1 with the formatted time of the last report.
  m_Panels.Add(QStringLiteral("lblOutOfDateText"), QStringLiteral("Elavult adatok – az utolsó jelentés ideje: %1"));
  // Dates are displayed in the first of the module's forms.
  m_Panels.Add(QStringLiteral("lblDateTimeFormat"), QString::fromLatin1(c_ModuleTimeForms[0]));

  using TFields = TDeviceStatusFields;
  // Groups are added to m_Groups in build order, and ArrangeGroups places them in that order. With
  // two columns this gives Module and Network, then Inputs and Uptime, then Voltage and Outputs.
  BuildGroup(l_Sheet, "grpModule", " Modul ",
             {{&TFields::DEVICE_ID, "SIM azonosító"},
              {&TFields::HARDWARE_FAMILY, "Megnevezés"},
              {&TFields::HARWARE_VERSION, "Hardver verzió"},
              {&TFields::FIRMWARE, "Firmware verzió"}});
  BuildGroup(l_Sheet, "grpNetwork", " Hálózat ",
             {{&TFields::GSM_PROVIDER, "Szolgáltató"}, {&TFields::GSM_RF, "Térerő"}, {&TFields::GSM_RF_MIN, "Minimális térerő"}, {&TFields::IP, "IP cím"}});
  BuildGroup(l_Sheet, "grpInputs", " Bemenetek ",
             {{&TFields::IN1, "1. bemenet"}, {&TFields::IN2, "2. bemenet"}, {&TFields::IN3, "3. bemenet"}, {&TFields::IN4, "4. bemenet"}});
  BuildGroup(l_Sheet, "grpUptime", " Üzemidő ",
             {{&TFields::DEVICE_TIME, "Modul ideje"}, {&TFields::DEVICE_UPTIME, "Modul"}, {&TFields::GSM_UPTIME, "GSM"}, {&TFields::IP_UPTIME, "IP"}});
  BuildGroup(l_Sheet, "grpVoltage", " Tápfeszültség ", {{&TFields::VOLTAGE, "Aktuális"}, {&TFields::VOLTAGE_MIN, "Minimális"}});
  BuildGroup(l_Sheet, "grpOutputs", " Kimenetek ", {{&TFields::OUT1, "1. kimenet"}, {&TFields::OUT2, "2. kimenet"}});
  m_GroupGrid = new QGridLayout();
  // This is the first arrangement; later ones come from eventFilter on each resize of the watched
  // parent.
  ArrangeGroups(c_GroupColumns);
  l_Layout->addLayout(m_GroupGrid);
  // Under the groups across their whole width, taking the height the groups leave.
  m_grpSystemLog = new QGroupBox(QStringLiteral(" Rendszerállapot-üzenetek "), l_Sheet);
  m_grpSystemLog->setObjectName(QStringLiteral("grpSystemLog"));
  auto* l_LogLayout = new QVBoxLayout(m_grpSystemLog);
  m_gtvSystemLog = new TSystemLogGrid(m_grpSystemLog);
  const int l_RowHeight = m_gtvSystemLog->verticalHeader()->defaultSectionSize();
  // The height fits the header, six rows and both frames. For example, a 25-pixel header, 30-pixel
  // rows and a 1-pixel frame give 25 + 180 + 2 = 207.
  m_gtvSystemLog->setMinimumHeight(m_gtvSystemLog->horizontalHeader()->sizeHint().height() +
                                   c_SystemLogRows * l_RowHeight + 2 * m_gtvSystemLog->frameWidth());
  l_LogLayout->addWidget(m_gtvSystemLog);
  l_Layout->addWidget(m_grpSystemLog, 1);
  // The groups stand in one column where two would not fit beside each other.
  m_Sheet = l_Sheet;
  // The sheet's parent is the widget whose resize events decide the column count.
  m_Viewport = l_Sheet->parentWidget();
  m_Viewport->installEventFilter(this);
}

void TStatusPage::ArrangeGroups(int _Columns) {
  // An unchanged count leaves the grid as it is.
  if (_Columns == m_Columns) return;
  m_Columns = _Columns;
  for (QGroupBox* l_Group : m_Groups) m_GroupGrid->removeWidget(l_Group);
  // Index 4 goes to row 2, column 0 with two columns, and to row 4 with one column.
  for (int l_Index = 0; l_Index < static_cast<int>(m_Groups.size()); ++l_Index)
    m_GroupGrid->addWidget(m_Groups[l_Index], l_Index / _Columns, l_Index % _Columns);
  // Columns beyond the count lose their stretch, so a single column does not sit beside an empty
  // stretched second one.
  for (int l_Column = 0; l_Column < c_GroupColumns; ++l_Column)
    m_GroupGrid->setColumnStretch(l_Column, l_Column < _Columns ? 1 : 0);
}

bool TStatusPage::eventFilter(QObject* _Watched, QEvent* _Event) {
  if (_Watched == m_Viewport && _Event->type() == QEvent::Resize) {
    int l_Widest = 0;
    for (const QGroupBox* l_Group : m_Groups) l_Widest = std::max(l_Widest, l_Group->minimumSizeHint().width());
    const QMargins l_Margins = m_Sheet->layout()->contentsMargins();
    // Two columns need room for two of the widest group at its minimum width, plus the spacing and
    // the sheet's side margins. For example, widest 300, spacing 6 and margins 9 and 9 give 624,
    // so a parent 620 wide gets one column.
    const int l_TwoColumns =
        c_GroupColumns * l_Widest + m_GroupGrid->horizontalSpacing() + l_Margins.left() + l_Margins.right();
    ArrangeGroups(m_Viewport->width() >= l_TwoColumns ? c_GroupColumns : 1);
  }
  // The event is always passed on; the filter only watches it.
  return QObject::eventFilter(_Watched, _Event);
}

void TStatusPage::ConnectSystemLog(TMemTable& _SystemLog, TSystemLogFields& _Fields) {
  m_gtvSystemLog->ConnectTable(_SystemLog, _Fields);
}

TStatusPage::~TStatusPage() {
  // Unregisters from the table. m_Table is already null when the table has reported its own
  // destruction.
  if (m_Table != nullptr) m_Table->RemoveListener(this);
}

QGroupBox* TStatusPage::BuildGroup(QWidget* _Parent, const char* _Name, const char* _Caption,
                                   std::initializer_list<std::pair<TMemField TDeviceStatusFields::*, const char*>> _Fields) {
  auto* l_Group = new QGroupBox(QString::fromUtf8(_Caption), _Parent);
  l_Group->setObjectName(QString::fromLatin1(_Name));
  auto* l_Layout = new QFormLayout(l_Group);
  for (const auto& [l_Member, l_Caption] : _Fields) {
    // The member's declared name is the key in m_Editors or m_Bars, and also the column that
    // ShowStatus reads by name.
    const QString l_Field = DeclaredFieldName(l_Member);
    auto* l_Label = new QLabel(QString::fromUtf8(l_Caption), l_Group);
    l_Label->setObjectName(QStringLiteral("lbl") + l_Field);
    QWidget* l_Editor = nullptr;
    if (IsBarField(l_Member)) {
      l_Editor = BuildSignal(l_Group, l_Field);
    } else {
      auto* l_Edit = new QLineEdit(l_Group);
      l_Edit->setReadOnly(true);
      // The editor is wide enough for a date and time, plus both frame widths and the padding.
      l_Edit->setMinimumWidth(QFontMetrics(l_Edit->font()).horizontalAdvance(QString::fromLatin1(c_WidestValue)) +
                              2 * l_Edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + c_EditorPadding);
      l_Edit->setObjectName(QStringLiteral("edt") + l_Field);
      // Only text editors are keyed here; the signal fields go to m_Bars and m_BarTexts instead.
      m_Editors.insert(l_Field, l_Edit);
      if (IsActivityField(l_Member)) {
        connect(l_Edit, &QLineEdit::textChanged, this, [this, l_Edit] { ShowActivity(l_Edit); });
        // Colouring once at build time shows the empty field in the inactive colour from the
        // start.
        ShowActivity(l_Edit);
      }
      l_Editor = l_Edit;
    }
    l_Label->setBuddy(l_Editor);
    l_Layout->addRow(l_Label, l_Editor);
  }
  m_Groups.push_back(l_Group);
  return l_Group;
}

// The value stands beside its bar, never on it: on the bar it would be cut in two
// colours where the filled part ends.
QWidget* TStatusPage::BuildSignal(QWidget* _Parent, const QString& _Field) {
  auto* l_Row = new QWidget(_Parent);
  auto* l_Layout = new QHBoxLayout(l_Row);
  l_Layout->setContentsMargins(0, 0, 0, 0);
  auto* l_Bar = new QProgressBar(l_Row);
  l_Bar->setObjectName(QStringLiteral("edt") + _Field);
  l_Bar->setRange(SignalFloor, SignalCeiling);
  l_Bar->setTextVisible(false);
  // Reset shows the bar empty until a valid value arrives.
  l_Bar->reset();
  auto* l_Text = new QLabel(l_Row);
  l_Text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The label has room for the widest dBm text plus a small margin, so the bar does not shift when
  // the text changes.
  l_Text->setMinimumWidth(QFontMetrics(l_Text->font()).horizontalAdvance(QStringLiteral("-113 dBm")) + 4);
  l_Layout->addWidget(l_Bar, 1);
  l_Layout->addWidget(l_Text);
  m_Bars.insert(_Field, l_Bar);
  m_BarTexts.insert(_Field, l_Text);
  return l_Row;
}

QString TStatusPage::SignalText(const QString& _Field) const {
  // A field with no bar text yields null here, and so an empty string.
  const QLabel* l_Text = m_BarTexts.value(_Field);
  return l_Text ? l_Text->text() : QString();
}

void TStatusPage::ConnectTable(TMemTable& _Status) {
  // Rebinding first unregisters from the old table, so the page listens to one table at a time.
  if (m_Table != nullptr) m_Table->RemoveListener(this);
  m_Table = &_Status;
  m_Table->AddListener(this);
  ShowStatus();
}

void TStatusPage::TableChanged(const TMemTableChange& _Change) {
  // A destroyed table is forgotten without a refresh. Later calls to ShowStatus find no table and
  // clear every field.
  if (_Change.m_Kind == ckDestroyed) {
    m_Table = nullptr;
    return;
  }
  ShowStatus();
}

QString TStatusPage::DateTimeText(const QDateTime& _Value) const {
  return _Value.toString(m_Panels.Text(QStringLiteral("lblDateTimeFormat")));
}

QString TStatusPage::ModuleTimeText(const QString& _Text) const {
  for (const char* l_Form : c_ModuleTimeForms) {
    const QDateTime l_Time = QDateTime::fromString(_Text.trimmed(), QString::fromLatin1(l_Form));
    // The first form that parses wins. Text in day/month/year form fails the first form, parses
    // with the second, and is shown in the display format.
    if (l_Time.isValid()) return DateTimeText(l_Time);
  }
  // Text in neither form, empty text included, is shown as it came.
  return _Text;
}

// An empty or closed table shows empty fields and empty bars.
void TStatusPage::ShowStatus() {
  // A refresh with the controls disabled arrives as one reset when it is done.
  if (m_Table != nullptr && m_Table->ControlsDisabled()) return;
  // Without a row, every editor and bar is cleared rather than left holding old values.
  const bool l_HasRow = m_Table != nullptr && m_Table->Active() && !m_Table->IsEmpty();
  for (auto l_It = m_Editors.cbegin(); l_It != m_Editors.cend(); ++l_It) {
    QString l_Text = l_HasRow ? m_Table->FieldByName(l_It.key()).AsString() : QString();
    // Only the module's clock is reformatted; every other field shows the table's text as it is.
    if (l_It.key() == QLatin1String("DEVICE_TIME")) l_Text = ModuleTimeText(l_Text);
    l_It.value()->setText(l_Text);
  }
  for (auto l_It = m_Bars.cbegin(); l_It != m_Bars.cend(); ++l_It) {
    bool l_Ok = false;
    // A value that is not numeric leaves l_Ok false, so the bar is reset and its text cleared.
    const int l_Value = l_HasRow ? m_Table->FieldByName(l_It.key()).AsString().toInt(&l_Ok) : 0;
    QLabel* l_Text = m_BarTexts.value(l_It.key());
    int l_Level = SignalFloor;
    if (l_Ok && SignalLevel(l_Value, l_Level)) {
      l_It.value()->setValue(l_Level);
      // The bar shows steps, while the text always shows dBm, whichever kind the module reported.
      l_Text->setText(QStringLiteral("%1 dBm").arg(SignalDbm(l_Value)));
    } else {
      l_It.value()->reset();
      l_Text->clear();
    }
  }
  // The notice is refreshed with every status, so the greying follows the current live state.
  ShowOutOfDate();
}

bool TStatusPage::SignalLevel(int _Reported, int& _Level) {
  if (_Reported < 0) {
    // Negative reports are dBm values, converted into bar steps and clamped to the bar's range.
    // Non-negative reports are already steps.
    _Level = qBound(SignalFloor, (_Reported - SignalFloorDbm) / SignalStepDb, SignalCeiling);
    return true;
  }
  // A step above the ceiling is rejected, which leaves an empty bar.
  if (_Reported > SignalCeiling) return false;
  _Level = _Reported;
  return true;
}

int TStatusPage::SignalDbm(int _Reported) {
  // A dBm report is shown as it is; a step count is converted to dBm counting up from the floor.
  return _Reported < 0 ? _Reported : SignalFloorDbm + SignalStepDb * _Reported;
}

void TStatusPage::ShowActivity(QLineEdit* _Editor) {
  // The field counts as active only when its text equals the "pnlActive" message text exactly. Any
  // other text, empty included, gets the inactive colour.
  const bool l_Active = _Editor->text() == TextBuffer().Text(QStringLiteral("pnlActive"));
  QPalette l_Palette = _Editor->palette();
  l_Palette.setColor(QPalette::Base, l_Active ? ActiveColour : InactiveColour);
  l_Palette.setColor(QPalette::Active, QPalette::Text, g_ActivityText);
  l_Palette.setColor(QPalette::Inactive, QPalette::Text, g_ActivityText);
  l_Palette.setColor(QPalette::Disabled, QPalette::Text, g_ActivityDisabledText);
  _Editor->setPalette(l_Palette);
}

void TStatusPage::SetLive(bool _Live, const QDateTime& _LastReport) {
  // An unchanged live state and report time skip the update.
  if (_Live == m_Live && _LastReport == m_LastReport) return;
  m_Live = _Live;
  m_LastReport = _LastReport;
  ShowOutOfDate();
}

// Values without a live link are the last report's: greyed, under its time.
void TStatusPage::ShowOutOfDate() {
  // The data is out of date only when there is no live link and a report time is known. Before the
  // first report nothing is greyed and no notice is shown.
  m_OutOfDate = !m_Live && m_LastReport.isValid();
  for (QGroupBox* l_Group : m_Groups) l_Group->setEnabled(!m_OutOfDate);
  m_lblOutOfDate->setText(m_OutOfDate ? m_Panels.Text(QStringLiteral("lblOutOfDateText")).arg(DateTimeText(m_LastReport))
                                      : QString());
  m_lblOutOfDate->setVisible(m_OutOfDate);
}
