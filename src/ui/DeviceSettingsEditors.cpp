/*
 * Builds the installer-settings page: a grid of command buttons, then group boxes of editors, each
 * bound to one settings field through TSettingsBinder. Row creates a label beside an editor and
 * registers both under the field's declared name, which Editor and Label later use for lookups.
 * Text, Number and Lookup each add the matching binding. Spin boxes with units are collected in
 * m_Suffixes and labelled together by ShowSuffixes. Editors that have help are given a help group
 * number and watched through the page's event filter.
 */
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "ui/DeviceSettingsPage.h"
#include "ui/CommandButton.h"
#include "ui/Icons.h"
#include "ui/LookupWatch.h"
#include "ui/Main.h"
#include "ui/MainPages.h"
#include "ui/ReportTypesBox.h"

// Building the installer-settings page: the command buttons and the editor groups.

namespace {

using TFields = TDeviceSettingsFields;

// One entry per button, in the order of TDeviceSettingsPage's button indexes. BuildButtons stores
// button i in m_Buttons[i], so this order ties each entry to its index.
constexpr TCommandButtonInfo c_Buttons[TDeviceSettingsPage::dbButtonCount] = {
    {"btnReadDeviceParameters", "Olvasás", "A telepítői beállítások olvasása a modulból", biRead},
    {"btnWriteDeviceParameters", "Írás", "A telepítői beállítások írása a modulba", biWrite},
    {"btnSyncDateTime", "Idő szinkronizálás", "A modul órájának beállítása", biTimeSync},
    {"btnSendTestEmail", "Teszt e-mail küldése", "Teszt e-mail küldése a modullal", biSendTestEmail},
    {"btnAttachToGoogleDrive", "Google Drive párosítás", "A modul párosítása egy Google Drive fiókkal", biDrive},
    {"btnDetachFromGoogleDrive", "Google Drive párosítás megszüntetése", "A Google Drive fiók leválasztása a modulról",
     biDriveOff},
    {"btnSaveDeviceParameters", "Mentés fájlba", "A telepítői beállítások mentése fájlba", biSaveFile},
    {"btnLoadDeviceParameters", "Betöltés fájlból", "A telepítői beállítások betöltése fájlból", biOpenFile},
    {"btnPrintDeviceParameters", "Nyomtatás", "A telepítői beállítások nyomtatása", biPrint},
    {"btnBackup", "Biztonsági mentés", "A modul minden adatának mentése egy archívumba", biBackup},
    {"btnRestore", "Visszaállítás biztonsági mentésből", "A modul adatainak visszaállítása egy archívumból",
     biRestore},
};
// Four buttons per row: button 9 lands in row 2, column 1.
constexpr int c_ButtonColumns = 4;

// Each rule pairs a validation kind with the text key of its error message; BindText receives it.
constexpr TSettingsBinder::TTextRule c_PhoneRule{vtPhoneNumber, "pnlWrongPhoneNumber"};
constexpr TSettingsBinder::TTextRule c_NameRule{vtName, "pnlWrongName"};
constexpr TSettingsBinder::TTextRule c_EmailRule{vtEmailAddress, "pnlWrongEmailAddress"};
constexpr TSettingsBinder::TTextRule c_MessageRule{vtMessage, "pnlWoingMessage"};

// Unit texts of the number editors: panel name and built-in text.
constexpr const char* c_Seconds = "lblUnitSeconds";
constexpr const char* c_Days = "lblUnitDays";
constexpr const char* c_Milliseconds = "lblUnitMilliseconds";
constexpr const char* c_Pieces = "lblUnitPieces";

// Ranges of the spin boxes below.
constexpr int c_CallLimit = 30;
constexpr int c_MaxPort = 65535;
constexpr int c_TestPeriodMaximum = 31;
constexpr int c_SensitivityMinimum = 10;
constexpr int c_SensitivityMaximum = 65535;
constexpr int c_CallLengthMinimum = 10;
constexpr int c_CallLengthMaximum = 60;
constexpr int c_SmsLimitMaximum = 9999;

// Help groups of the editors that have one.
const std::pair<TMemField TFields::*, int> c_HelpGroups[] = {
    {&TFields::REPORT_SUBJECT, 2}, {&TFields::OWN_PHONE_NUMBER, 2}, {&TFields::SIM_PIN, 2},
    {&TFields::TEST_SMS_PHONE_NUMBER, 5}, {&TFields::TEST_SMS_EMAIL_ADDRESS, 5}, {&TFields::TEST_SMS_PERIOD, 5},
    {&TFields::TEST_SMS_TIME, 5}, {&TFields::APN_ADDRESS, 6}, {&TFields::APN_USER, 6}, {&TFields::APN_PASSWORD, 6},
    {&TFields::SMS_FORWARD, 7}, {&TFields::SMS_LIMIT, 7}, {&TFields::SMS_FORWARD_LIMIT, 7},
    {&TFields::INSTALLER_EMAIL, 7}, {&TFields::CLOSE_INCOMING_CALL_DELAY, 8}, {&TFields::CALL_BACK_TIME, 8},
    {&TFields::SMTP_USER, 9}, {&TFields::SMTP_PASSWORD, 9}, {&TFields::REPORT_EMAIL_ADDRESSES, 10},
    {&TFields::REPORT_TYPES, 10}, {&TFields::REPORT_TIME, 10}, {&TFields::SERVER1, 12}, {&TFields::SERVER1_PORT, 12},
    {&TFields::SERVER2, 12}, {&TFields::SERVER2_PORT, 12}, {&TFields::CAM1, 13}, {&TFields::CAM2, 13},
};
// Help group given to every editor of every input group by InputGroup.
constexpr int c_InputHelpGroup = 3;

}  // namespace

TDeviceSettingsPage::TDeviceSettingsPage(QWidget* _Page, TfrmMain& _Main)
    : TPageController(_Page),
      m_Main(_Main),
      m_Panels(_Page),
      m_Binder(std::make_unique<TSettingsBinder>(_Main.ValidationError(), this)) {
  // Everything is built on a scrolling sheet inside the page.
  QWidget* const l_Sheet = ScrolledSheet(_Page, QStringLiteral("pnlDeviceSettings"));
  auto* l_Layout = new QVBoxLayout(l_Sheet);
  // Registers the unit texts and the empty-report text with their built-in defaults before any
  // editor reads them.
  m_Panels.Add(QString::fromLatin1(c_Seconds), QStringLiteral("s"));
  m_Panels.Add(QString::fromLatin1(c_Days), QStringLiteral("nap"));
  m_Panels.Add(QString::fromLatin1(c_Milliseconds), QStringLiteral("ms"));
  m_Panels.Add(QString::fromLatin1(c_Pieces), QStringLiteral("db"));
  m_Panels.Add(QStringLiteral("lblReportTypesNone"), QStringLiteral("Nincs"));
  // Buttons come first, then the groups, matching their top-to-bottom order on the page.
  BuildButtons(l_Layout, l_Sheet);
  BuildGroups(l_Layout, l_Sheet);
  l_Layout->addStretch(1);
  // Runs after BuildGroups, because Editor() finds only editors already created.
  for (const auto& [l_Field, l_Group] : c_HelpGroups) m_HelpGroups.insert(Editor(l_Field), l_Group);
  for (QWidget* l_Editor : m_HelpGroups.keys()) l_Editor->installEventFilter(this);
  // Applies the units once every spin box with a unit has been collected.
  ShowSuffixes();
  connect(m_Binder.get(), &TSettingsBinder::ValuesShown, this, [this] { ValuesShown(); });
}

TDeviceSettingsPage::~TDeviceSettingsPage() = default;

void TDeviceSettingsPage::BuildButtons(QVBoxLayout* _Layout, QWidget* _Sheet) {
  auto* l_Grid = new QGridLayout();
  for (int l_Index = 0; l_Index < dbButtonCount; ++l_Index) {
    const TCommandButtonInfo& l_Info = c_Buttons[l_Index];
    QPushButton* l_Button =
        CommandButton(_Sheet, nullptr, l_Info.Icon, QString::fromLatin1(l_Info.Name), l_Info.Caption, l_Info.Hint);
    l_Button->installEventFilter(this);
    m_Buttons[l_Index] = l_Button;
    l_Grid->addWidget(l_Button, l_Index / c_ButtonColumns, l_Index % c_ButtonColumns);
  }
  // An empty stretching fifth column keeps the buttons packed to the left.
  l_Grid->setColumnStretch(c_ButtonColumns, 1);
  _Layout->addLayout(l_Grid);
}

QGroupBox* TDeviceSettingsPage::Group(QWidget* _Parent, const char* _Name, const char* _Caption) {
  auto* l_Group = new QGroupBox(QString::fromUtf8(_Caption), _Parent);
  l_Group->setObjectName(QString::fromLatin1(_Name));
  // Each group gets a QFormLayout, which Row and ControlGroup rely on when they cast the group's
  // layout.
  new QFormLayout(l_Group);
  return l_Group;
}

template <class TEditor>
TEditor* TDeviceSettingsPage::Row(QGroupBox* _Group, TField _Field, const char* _Caption, TEditor* _Editor) {
  const QString l_Name = DeclaredFieldName(_Field);
  auto* l_Label = new QLabel(QString::fromUtf8(_Caption), _Group);
  l_Label->setObjectName(QStringLiteral("lbl") + l_Name);
  l_Label->setBuddy(_Editor);
  static_cast<QFormLayout*>(_Group->layout())->addRow(l_Label, _Editor);
  m_Editors.insert(l_Name, _Editor);
  m_Labels.insert(l_Name, l_Label);
  return _Editor;
}

QLineEdit* TDeviceSettingsPage::Text(QGroupBox* _Group, TField _Field, const char* _Caption,
                                     const TSettingsBinder::TTextRule* _Rule, bool _Masked) {
  auto* l_Edit = new QLineEdit(_Group);
  l_Edit->setObjectName(QStringLiteral("dbte") + DeclaredFieldName(_Field));
  // Masked fields hide what is typed.
  if (_Masked) l_Edit->setEchoMode(QLineEdit::Password);
  Row(_Group, _Field, _Caption, l_Edit);
  m_Binder->BindText(l_Edit, _Field, _Rule);
  return l_Edit;
}

TSpinEdit* TDeviceSettingsPage::Number(QGroupBox* _Group, TField _Field, const char* _Caption, int _Minimum,
                                       int _Maximum, const char* _Suffix) {
  auto* l_Spin = new TSpinEdit(_Group);
  l_Spin->setObjectName(QStringLiteral("dbse") + DeclaredFieldName(_Field));
  l_Spin->setRange(_Minimum, _Maximum);
  // Spin boxes without a unit, such as the ports, get no suffix.
  if (_Suffix != nullptr) m_Suffixes.emplace_back(l_Spin, QString::fromLatin1(_Suffix));
  Row(_Group, _Field, _Caption, l_Spin);
  m_Binder->BindInteger(l_Spin, _Field);
  return l_Spin;
}

TLookupCombo* TDeviceSettingsPage::Lookup(QGroupBox* _Group, TField _Field, const char* _Caption) {
  auto* l_Box = new TLookupCombo(_Group);
  l_Box->setObjectName(QStringLiteral("dblc") + DeclaredFieldName(_Field));
  l_Box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  Row(_Group, _Field, _Caption, l_Box);
  m_Binder->BindLookup(l_Box, _Field);
  return l_Box;
}

void TDeviceSettingsPage::ShowSuffixes() {
  // Each suffix is a space plus the panel's current text, for example " s" from the built-in text
  // of "lblUnitSeconds".
  for (const auto& [l_Spin, l_Panel] : m_Suffixes) l_Spin->setSuffix(QLatin1Char(' ') + m_Panels.Text(l_Panel));
}

// Null for a field that has no editor or label on the page.
QWidget* TDeviceSettingsPage::Editor(TField _Field) const { return m_Editors.value(DeclaredFieldName(_Field)); }
QLabel* TDeviceSettingsPage::Label(TField _Field) const { return m_Labels.value(DeclaredFieldName(_Field)); }

void TDeviceSettingsPage::BuildGroups(QVBoxLayout* _Layout, QWidget* _Sheet) {
  auto* l_Columns = new QGridLayout();
  QGroupBox* const l_Control = ControlGroup(_Sheet);

  QGroupBox* const l_Identity = Group(_Sheet, "grpIdentity", " Azonosítás ");
  Text(l_Identity, &TFields::REPORT_SUBJECT, "Eszköznév", &c_NameRule);
  Text(l_Identity, &TFields::OWN_PHONE_NUMBER, "Telefonszám", &c_PhoneRule);
  Text(l_Identity, &TFields::SIM_PIN, "PIN kód", nullptr, true);

  QGroupBox* const l_Calls = Group(_Sheet, "grpCallLengths", " Hívás időtartamok ");
  Number(l_Calls, &TFields::CLOSE_INCOMING_CALL_DELAY, "Bejövő hívás", 0, c_CallLimit, c_Seconds);
  Number(l_Calls, &TFields::CALL_BACK_TIME, "Visszahívás", 0, c_CallLimit, c_Seconds);

  QGroupBox* const l_Internet = Group(_Sheet, "grpInternet", " Internet elérés ");
  Text(l_Internet, &TFields::APN_ADDRESS, "APN", &c_MessageRule);
  Text(l_Internet, &TFields::APN_USER, "Felhasználó név", &c_MessageRule);
  Text(l_Internet, &TFields::APN_PASSWORD, "Jelszó", nullptr, true);
  Lookup(l_Internet, &TFields::GSM_MODE, "Online üzemmód");

  QGroupBox* const l_Smtp = Group(_Sheet, "grpSmtp", " Kimenő e-mail fiók ");
  Lookup(l_Smtp, &TFields::SMTP_MODE, "SMTP kiszolgáló");
  Text(l_Smtp, &TFields::SMTP_USER, "Felhasználói fiók", &c_MessageRule);
  Text(l_Smtp, &TFields::SMTP_PASSWORD, "Jelszó", nullptr, true);

  QGroupBox* const l_Servers = Group(_Sheet, "grpServers", " Szerverek ");
  Text(l_Servers, &TFields::SERVER1, "1.  Szerver címe", nullptr);
  Number(l_Servers, &TFields::SERVER1_PORT, "1. Szerver portja", 0, c_MaxPort, nullptr);
  Text(l_Servers, &TFields::SERVER2, "2.  Szerver címe", &c_MessageRule);
  Number(l_Servers, &TFields::SERVER2_PORT, "2. Szerver portja", 0, c_MaxPort, nullptr);

  QGroupBox* const l_Test = Group(_Sheet, "grpTestReport", " Tesztjelentés ");
  Text(l_Test, &TFields::TEST_SMS_PHONE_NUMBER, "Telefonszám", &c_PhoneRule);
  Text(l_Test, &TFields::TEST_SMS_EMAIL_ADDRESS, "E-mail cím", &c_EmailRule);
  Number(l_Test, &TFields::TEST_SMS_PERIOD, "Gyakoriság", 1, c_TestPeriodMaximum, c_Days);
  auto* l_TestTime = Row(l_Test, &TFields::TEST_SMS_TIME, "Időpont", new QTimeEdit(l_Test));
  l_TestTime->setObjectName(QStringLiteral("dbtmTEST_SMS_TIME"));
  m_Binder->BindTime(l_TestTime, &TFields::TEST_SMS_TIME);

  QGroupBox* const l_Cameras = Group(_Sheet, "grpCameras", " Kamerák ");
  Text(l_Cameras, &TFields::CAM1, "1. Kamera URL", nullptr);
  Lookup(l_Cameras, &TFields::CAM1_TYPE, "1. Kamera típus");
  Text(l_Cameras, &TFields::CAM2, "2. Kamera URL", nullptr);
  Lookup(l_Cameras, &TFields::CAM2_TYPE, "2. Kamera típus");

  // Row 0: the control-mode group across both columns. Rows 1 to 3: the paired groups. Then the
  // inputs across both columns, report beside cameras, and finally the other settings across both
  // columns.
  int l_Row = 0;
  l_Columns->addWidget(l_Control, l_Row++, 0, 1, 2);
  for (const auto& [l_Left, l_Right] : std::initializer_list<std::pair<QGroupBox*, QGroupBox*>>{
           {l_Identity, l_Internet}, {l_Calls, l_Smtp}, {l_Test, l_Servers}})
    l_Columns->addWidget(l_Left, l_Row, 0), l_Columns->addWidget(l_Right, l_Row++, 1);

  auto* l_Inputs = new QGroupBox(QStringLiteral("Bemenetek / Események "), _Sheet);
  l_Inputs->setObjectName(QStringLiteral("grpInputEvents"));
  auto* l_InputRow = new QGridLayout(l_Inputs);
  // Two inputs per row: input index 2 goes to row 1, column 0.
  for (int l_Input = 0; l_Input < InputCount; ++l_Input)
    l_InputRow->addWidget(InputGroup(l_Inputs, l_Input), l_Input / 2, l_Input % 2);
  l_Columns->addWidget(l_Inputs, l_Row++, 0, 1, 2);
  l_Columns->addWidget(ReportGroup(_Sheet), l_Row, 0);
  l_Columns->addWidget(l_Cameras, l_Row++, 1);
  l_Columns->addWidget(OtherGroup(_Sheet), l_Row++, 0, 1, 2);
  l_Columns->setColumnStretch(0, 1);
  l_Columns->setColumnStretch(1, 1);
  _Layout->addLayout(l_Columns);
}

QGroupBox* TDeviceSettingsPage::ControlGroup(QWidget* _Parent) {
  QGroupBox* const l_Group = Group(_Parent, "grpControlMode", " Vezérlési mód ");
  m_dblcControlMode = Lookup(l_Group, &TFields::CONTROL_MODE, "Vezérlési mód");
  // The binder asks ControlModeAllowed about each control mode before accepting it.
  m_Binder->SetCheck(m_dblcControlMode, [this](const QVariant& _Mode) { return ControlModeAllowed(_Mode); });
  m_ControlHelpEditors << m_dblcControlMode;
  // Help "G1-0" shows while the mode list is open. Closing the list hands back to ControlModeHelp.
  connect(m_dblcControlMode, &TLookupCombo::PopupShown, this, [this] { m_Main.LoadHelp(QStringLiteral("G1-0")); });
  connect(m_dblcControlMode, &TLookupCombo::PopupHidden, this, [this] { ControlModeHelp(); });

  // The six parameters stand in two rows of three beside their letters.
  auto* l_Parameters = new QWidget(l_Group);
  auto* l_Grid = new QGridLayout(l_Parameters);
  l_Grid->setContentsMargins(0, 0, 0, 0);
  const std::pair<TField, const char*> l_Letters[] = {{&TFields::CONTROL_A, "A"}, {&TFields::CONTROL_B, "B"},
                                                      {&TFields::CONTROL_W, "W"}, {&TFields::CONTROL_X, "X"},
                                                      {&TFields::CONTROL_Y, "Y"}, {&TFields::CONTROL_Z, "Z"}};
  constexpr int c_PerRow = 3;
  int l_Index = 0;
  // Label and spin box share a row at columns 2k and 2k+1. "Y", at index 4, sits in row 1 with its
  // label at column 2 and its spin box at column 3.
  for (const auto& [l_Field, l_Letter] : l_Letters) {
    const QString l_Name = DeclaredFieldName(l_Field);
    auto* l_Label = new QLabel(QString::fromLatin1(l_Letter), l_Parameters);
    l_Label->setObjectName(QStringLiteral("lbl") + l_Name);
    auto* l_Spin = new TSpinEdit(l_Parameters);
    l_Spin->setObjectName(QStringLiteral("dbse") + l_Name);
    l_Spin->setRange(0, ControlParameterMaximum);
    // An empty spin box counts as its minimum of 0.
    l_Spin->SetEmptyIsMinimum(true);
    m_Suffixes.emplace_back(l_Spin, QString::fromLatin1(c_Seconds));
    l_Label->setBuddy(l_Spin);
    l_Grid->addWidget(l_Label, l_Index / c_PerRow, 2 * (l_Index % c_PerRow));
    l_Grid->addWidget(l_Spin, l_Index / c_PerRow, 2 * (l_Index % c_PerRow) + 1);
    // Registered by hand, since these editors bypass Row and the form layout.
    m_Editors.insert(l_Name, l_Spin);
    m_Labels.insert(l_Name, l_Label);
    m_Binder->BindInteger(l_Spin, l_Field);
    m_ControlHelpEditors << l_Spin;
    ++l_Index;
  }
  static_cast<QFormLayout*>(l_Group->layout())->addRow(l_Parameters);
  m_chkContinuous = new QCheckBox(QStringLiteral("Második hívás esetén folyamatos kapu nyitvatartás"), l_Group);
  m_chkContinuous->setObjectName(QStringLiteral("dbcbCONTROL_CONTINUOUS"));
  m_Editors.insert(DeclaredFieldName(&TFields::CONTROL_CONTINUOUS), m_chkContinuous);
  static_cast<QFormLayout*>(l_Group->layout())->addRow(m_chkContinuous);
  m_Binder->BindCheck(m_chkContinuous, &TFields::CONTROL_CONTINUOUS);
  m_ControlHelpEditors << m_chkContinuous;
  // Every control-mode editor is watched by the page's event filter.
  for (QWidget* l_Editor : m_ControlHelpEditors) l_Editor->installEventFilter(this);
  return l_Group;
}

QGroupBox* TDeviceSettingsPage::InputGroup(QWidget* _Parent, int _Input) {
  const TInputFields& l_Fields = InputFields(_Input);
  // Caption and name use the 1-based input number. The byte arrays stay alive while Group copies
  // their contents.
  const QByteArray l_Caption = QStringLiteral(" IN%1 ").arg(_Input + 1).toUtf8();
  const QByteArray l_Name = QStringLiteral("grpIN%1").arg(_Input + 1).toLatin1();
  QGroupBox* const l_Group = Group(_Parent, l_Name.constData(), l_Caption.constData());
  TLookupCombo* const l_Polarity = Lookup(l_Group, l_Fields.Polarity, "Bemenet típus");
  // The status page's input fields already carry the plain input names.
  Label(l_Fields.Polarity)->setObjectName(QStringLiteral("lblIN%1_TYPE").arg(_Input + 1));
  // "NO" and "NC" are added as entries, each carrying its code in a one-element list.
  for (const char* l_Code : {"NO", "NC"})
    l_Polarity->addItem(QString::fromLatin1(l_Code), QVariantList{QString::fromLatin1(l_Code)});
  Number(l_Group, l_Fields.Sensitivity, "Érzékenység", c_SensitivityMinimum, c_SensitivityMaximum, c_Milliseconds);
  Text(l_Group, l_Fields.PhoneNumber, "Telefonszám", &c_PhoneRule);
  Lookup(l_Group, l_Fields.AlarmMode, "Értesítési mód");
  Number(l_Group, l_Fields.CallLength, "Hívás időtartama", c_CallLengthMinimum, c_CallLengthMaximum, c_Seconds);
  Text(l_Group, l_Fields.Email, "E-mail cím", &c_EmailRule);
  Text(l_Group, l_Fields.Message, "Üzenet", &c_MessageRule);
  // Every editor of the input group is entered under the shared input help group.
  for (TField l_Field : {l_Fields.Polarity, l_Fields.Sensitivity, l_Fields.PhoneNumber, l_Fields.AlarmMode,
                         l_Fields.CallLength, l_Fields.Email, l_Fields.Message})
    m_HelpGroups.insert(Editor(l_Field), c_InputHelpGroup);
  return l_Group;
}

QGroupBox* TDeviceSettingsPage::ReportGroup(QWidget* _Parent) {
  QGroupBox* const l_Group = Group(_Parent, "grpEmailReport", " E-mail riport ");
  m_ReportTypes = Row(l_Group, &TFields::REPORT_TYPES, "Tartalom", new TReportTypesBox(l_Group));
  m_ReportTypes->setObjectName(QStringLiteral("dbccREPORT_TYPES"));
  // The report-type box is bound as a mask over REPORT_TYPES.
  m_Binder->BindMask(m_ReportTypes, &TFields::REPORT_TYPES);
  Text(l_Group, &TFields::REPORT_EMAIL_ADDRESSES, "E-mail cím", &c_EmailRule);
  Lookup(l_Group, &TFields::REPORT_PERIOD, "Eseménylista küldés");
  Lookup(l_Group, &TFields::REPORT_DAY, "Küldés napja");
  auto* l_Time = Row(l_Group, &TFields::REPORT_TIME, "Időpont", new QTimeEdit(l_Group));
  l_Time->setObjectName(QStringLiteral("dbtmREPORT_TIME"));
  m_Binder->BindTime(l_Time, &TFields::REPORT_TIME);
  return l_Group;
}

QGroupBox* TDeviceSettingsPage::OtherGroup(QWidget* _Parent) {
  QGroupBox* const l_Group = Group(_Parent, "grpOtherSettings", " További beállítások ");
  Text(l_Group, &TFields::INSTALLER_EMAIL, "Telepítő e-mail címe", &c_EmailRule);
  Text(l_Group, &TFields::SMS_FORWARD, "SMS továbbküldés", nullptr);
  Number(l_Group, &TFields::SMS_LIMIT, "Napi SMS korlát", 0, c_SmsLimitMaximum, c_Pieces);
  Number(l_Group, &TFields::SMS_FORWARD_LIMIT, "Napi továbbított SMS korlát", 0, c_SmsLimitMaximum, c_Pieces);
  Lookup(l_Group, &TFields::TIME_ZONE, "Időzóna");
  Lookup(l_Group, &TFields::PUSH_LANGUAGE, "Push üzenetek nyelve");
  Lookup(l_Group, &TFields::DATE_FORMAT, "Dátum formátum");
  Lookup(l_Group, &TFields::FIRST_WEEKDAY, "A hét első napja");
  return l_Group;
}
