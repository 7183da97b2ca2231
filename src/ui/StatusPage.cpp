#include "ui/StatusPage.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "link/DataTransfer.h"
#include "model/MainDMFields.h"
#include "model/MemTable.h"
#include "ui/Icons.h"

namespace {

bool IsBarField(TMemField TDeviceStatusFields::*_Field) {
  return _Field == &TDeviceStatusFields::GSM_RF || _Field == &TDeviceStatusFields::GSM_RF_MIN;
}

}  // namespace

TStatusPage::TStatusPage(QWidget* _Page) : QObject(_Page) {
  // Scrolled, so the fields never make the window taller than a small screen.
  auto* l_PageLayout = new QVBoxLayout(_Page);
  l_PageLayout->setContentsMargins(0, 0, 0, 0);
  auto* l_Scroll = new QScrollArea(_Page);
  l_Scroll->setObjectName(QStringLiteral("sbDeviceStatus"));
  l_Scroll->setWidgetResizable(true);
  l_Scroll->setFrameShape(QFrame::NoFrame);
  l_PageLayout->addWidget(l_Scroll);
  auto* l_Sheet = new QWidget(l_Scroll);
  l_Sheet->setObjectName(QStringLiteral("pnlDeviceStatus"));
  l_Scroll->setWidget(l_Sheet);
  auto* l_Layout = new QVBoxLayout(l_Sheet);
  m_btnReadDeviceStatus = new QPushButton(Icons().Button(biRead), QStringLiteral("Olvasás"), l_Sheet);
  m_btnReadDeviceStatus->setObjectName(QStringLiteral("btnReadDeviceStatus"));
  m_btnReadDeviceStatus->setEnabled(false);
  connect(m_btnReadDeviceStatus, &QPushButton::clicked, this, [] { GetDeviceStatus(); });
  auto* l_Buttons = new QHBoxLayout();
  l_Buttons->addWidget(m_btnReadDeviceStatus);
  l_Buttons->addStretch(1);
  l_Layout->addLayout(l_Buttons);

  using TFields = TDeviceStatusFields;
  auto* l_Groups = new QGridLayout();
  l_Groups->addWidget(BuildGroup(l_Sheet, "grpModule", " Modul ",
                                 {{&TFields::DEVICE_ID, "SIM azonosító"},
                                  {&TFields::HARDWARE_FAMILY, "Megnevezés"},
                                  {&TFields::HARWARE_VERSION, "Hardver verzió"},
                                  {&TFields::FIRMWARE, "Firmware verzió"}}),
                      0, 0);
  l_Groups->addWidget(BuildGroup(l_Sheet, "grpNetwork", " Hálózat ",
                                 {{&TFields::GSM_PROVIDER, "Szolgáltató"},
                                  {&TFields::GSM_RF, "Térerő"},
                                  {&TFields::GSM_RF_MIN, "Minimális térerő"},
                                  {&TFields::IP, "IP cím"}}),
                      0, 1);
  l_Groups->addWidget(BuildGroup(l_Sheet, "grpInputs", " Bemenetek ",
                                 {{&TFields::IN1, "1. bemenet"},
                                  {&TFields::IN2, "2. bemenet"},
                                  {&TFields::IN3, "3. bemenet"},
                                  {&TFields::IN4, "4. bemenet"}}),
                      1, 0);
  l_Groups->addWidget(BuildGroup(l_Sheet, "grpUptime", " Üzemidő ",
                                 {{&TFields::DEVICE_TIME, "Modul ideje"},
                                  {&TFields::DEVICE_UPTIME, "Modul"},
                                  {&TFields::GSM_UPTIME, "GSM"},
                                  {&TFields::IP_UPTIME, "IP"}}),
                      1, 1);
  l_Groups->addWidget(
      BuildGroup(l_Sheet, "grpVoltage", " Tápfeszültség ",
                 {{&TFields::VOLTAGE, "Aktuális"}, {&TFields::VOLTAGE_MIN, "Minimális"}}),
      2, 0);
  l_Groups->addWidget(
      BuildGroup(l_Sheet, "grpOutputs", " Kimenetek ", {{&TFields::OUT1, "1. kimenet"}, {&TFields::OUT2, "2. kimenet"}}),
      2, 1);
  l_Layout->addLayout(l_Groups);
  l_Layout->addStretch(1);
}

TStatusPage::~TStatusPage() {
  if (m_Table != nullptr) m_Table->RemoveListener(this);
}

QWidget* TStatusPage::BuildGroup(QWidget* _Parent, const char* _Name, const char* _Caption,
                                 std::initializer_list<std::pair<TMemField TDeviceStatusFields::*, const char*>> _Fields) {
  auto* l_Group = new QGroupBox(QString::fromUtf8(_Caption), _Parent);
  l_Group->setObjectName(QString::fromLatin1(_Name));
  auto* l_Layout = new QFormLayout(l_Group);
  for (const auto& [l_Member, l_Caption] : _Fields) {
    const QString l_Field = DeclaredFieldName(l_Member);
    auto* l_Label = new QLabel(QString::fromUtf8(l_Caption), l_Group);
    l_Label->setObjectName(QStringLiteral("lbl") + l_Field);
    QWidget* l_Editor = nullptr;
    if (IsBarField(l_Member)) {
      auto* l_Bar = new QProgressBar(l_Group);
      l_Bar->setRange(SignalFloor, SignalCeiling);
      l_Bar->setFormat(QStringLiteral("%v dBm"));
      l_Bar->setValue(SignalFloor);
      m_Bars.insert(l_Field, l_Bar);
      l_Editor = l_Bar;
    } else {
      auto* l_Edit = new QLineEdit(l_Group);
      l_Edit->setReadOnly(true);
      m_Editors.insert(l_Field, l_Edit);
      l_Editor = l_Edit;
    }
    l_Editor->setObjectName(QStringLiteral("edt") + l_Field);
    l_Label->setBuddy(l_Editor);
    l_Layout->addRow(l_Label, l_Editor);
  }
  return l_Group;
}

void TStatusPage::ConnectTable(TMemTable& _Status) {
  if (m_Table != nullptr) m_Table->RemoveListener(this);
  m_Table = &_Status;
  m_Table->AddListener(this);
  ShowStatus();
}

void TStatusPage::TableChanged(const TMemTableChange& _Change) {
  if (_Change.m_Kind == ckDestroyed) {
    m_Table = nullptr;
    return;
  }
  ShowStatus();
}

// An empty or closed table shows empty fields and bars at their floor.
void TStatusPage::ShowStatus() {
  // A refresh with the controls disabled arrives as one reset when it is done.
  if (m_Table != nullptr && m_Table->ControlsDisabled()) return;
  const bool l_HasRow = m_Table != nullptr && m_Table->Active() && !m_Table->IsEmpty();
  for (auto l_It = m_Editors.cbegin(); l_It != m_Editors.cend(); ++l_It)
    l_It.value()->setText(l_HasRow ? m_Table->FieldByName(l_It.key()).AsString() : QString());
  for (auto l_It = m_Bars.cbegin(); l_It != m_Bars.cend(); ++l_It) {
    bool l_Ok = false;
    const int l_Value = l_HasRow ? m_Table->FieldByName(l_It.key()).AsString().toInt(&l_Ok) : 0;
    l_It.value()->setValue(l_Ok ? qBound(SignalFloor, l_Value, SignalCeiling) : SignalFloor);
  }
}
