/*
 * Builds the connection page and keeps its relay editors in step with the settings row of the data
 * module. The editors write their settings when editing ends, and ShowSettings copies the settings
 * back into them; m_Showing stops those copies from being written back again. Every keystroke in
 * the server or port editor redraws the QR code through GetQRCode. The connect command commits
 * pending edits, disables the main window, asks for a credential through m_GetPassword and opens
 * the relay connection manager. m_AwaitingConnection then stays set until CheckConnectCommand sees
 * the data model connected or the manager inactive; in the second case EndCommand restores the
 * base mode.
 */
#include "ui/ConnectionPage.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "link/TCPConnectionManager.h"
#include "model/MainDM.h"
#include "ui/ConnectionQRCode.h"
#include "ui/DialogParts.h"
#include "ui/Icons.h"
#include "ui/Main.h"
#include "ui/MainPages.h"
#include "ui/MessageDlg.h"

namespace {

// Wide enough to type a value above the port range: the connect command reports it.
constexpr int c_PortEditorMaximum = 999999;

}  // namespace

// The sheet holds, top to bottom, the command buttons, the mode group and the QR code group,
// followed by a stretch that keeps all three at the top however tall the page is.
TConnectionPage::TConnectionPage(QWidget* _Page, TfrmMain& _Main) : QObject(_Page), m_Main(_Main) {
  QWidget* const l_Sheet = ScrolledSheet(_Page, QStringLiteral("pnlConnection"));
  auto* l_Layout = new QVBoxLayout(l_Sheet);
  BuildButtons(l_Sheet);
  BuildModeGroup(l_Sheet);
  m_QRCode = new TConnectionQRCode(l_Sheet);
  l_Layout->addWidget(m_pnlButtons);
  l_Layout->addWidget(m_grpConnectionMode);
  l_Layout->addWidget(m_QRCode->Group(), 0, Qt::AlignLeft);
  l_Layout->addStretch(1);
}

// The three buttons share one panel, so SetConnectionParametersEnableds can switch them all off in
// USB mode with a single call.
void TConnectionPage::BuildButtons(QWidget* _Sheet) {
  m_pnlButtons = Named(new QWidget(_Sheet), "pnlConnectionButtons");
  auto* l_Layout = new QHBoxLayout(m_pnlButtons);
  l_Layout->setContentsMargins(0, 0, 0, 0);
  m_btnConnect = Named(new QPushButton(Icons().Button(biConnect), QStringLiteral("Kapcsolódás"), m_pnlButtons),
                       "btnConnect");
  m_btnDisconnect = Named(
      new QPushButton(Icons().Button(biDisconnect), QStringLiteral("Kapcsolat bontása"), m_pnlButtons), "btnDisconnect");
  m_btnConnect->setToolTip(QStringLiteral("Kapcsolódás a modulhoz a relay szerveren keresztül"));
  m_btnDisconnect->setToolTip(QStringLiteral("Az Internet kapcsolat bontása"));
  // The identifier book of Internet connections; its command is wired with the dialogs.
  m_btnSimIdentifiers = Named(
      new QPushButton(Icons().Button(biSIM), QStringLiteral("SIM azonosítók"), m_pnlButtons), "btnSimIdentifiers");
  m_btnSimIdentifiers->setToolTip(QStringLiteral("A modulok SIM azonosítóinak listája"));
  l_Layout->addWidget(m_btnConnect);
  l_Layout->addWidget(m_btnDisconnect);
  l_Layout->addWidget(m_btnSimIdentifiers);
  l_Layout->addStretch(1);
  connect(m_btnConnect, &QPushButton::clicked, this, [this] { btnConnectClick(); });
  connect(m_btnDisconnect, &QPushButton::clicked, this, [this] { btnDisconnectClick(); });
}

void TConnectionPage::BuildModeGroup(QWidget* _Sheet) {
  m_grpConnectionMode = Named(new QGroupBox(QStringLiteral(" Kapcsolódás módja "), _Sheet), "grpConnectionMode");
  auto* l_Layout = new QVBoxLayout(m_grpConnectionMode);
  m_rbUSB = Named(new QRadioButton(QStringLiteral("USB"), m_grpConnectionMode), "rbUSB");
  m_rbInternet = Named(new QRadioButton(QStringLiteral("Internet"), m_grpConnectionMode), "rbInternet");
  m_rbUSB->setChecked(true);

  m_pnlInternet = Named(new QWidget(m_grpConnectionMode), "pnlInternet");
  auto* l_Fields = new QFormLayout(m_pnlInternet);
  m_lblSimIdentifier = Named(new QLabel(QStringLiteral("SIM azonosító"), m_pnlInternet), "lblSimIdentifier");
  m_cmbSimIdentifier = Named(new QComboBox(m_pnlInternet), "cmbSimIdentifier");
  // Qt adds nothing typed to the list (NoInsert); SimIdentifierCommitted puts a new identifier
  // into the book and refills the list from there.
  m_cmbSimIdentifier->setEditable(true);
  m_cmbSimIdentifier->setInsertPolicy(QComboBox::NoInsert);
  m_lblServer = Named(new QLabel(QStringLiteral("Szerver"), m_pnlInternet), "lblServer");
  m_edtServer = Named(new QLineEdit(m_pnlInternet), "edtServer");
  m_edtServer->setMaxLength(50);
  m_lblPort = Named(new QLabel(QStringLiteral("Port"), m_pnlInternet), "lblPort");
  m_edtPort = Named(new QSpinBox(m_pnlInternet), "edtPort");
  m_edtPort->setRange(0, c_PortEditorMaximum);
  m_edtPort->setButtonSymbols(QAbstractSpinBox::NoButtons);
  // With keyboard tracking off, valueChanged fires only when typing ends (Enter or focus loss), so
  // the port setting is written once per edit rather than on each keystroke.
  m_edtPort->setKeyboardTracking(false);
  l_Fields->addRow(m_lblSimIdentifier, m_cmbSimIdentifier);
  l_Fields->addRow(m_lblServer, m_edtServer);
  l_Fields->addRow(m_lblPort, m_edtPort);

  auto* l_InternetRow = new QHBoxLayout();
  l_InternetRow->addWidget(m_rbInternet, 0, Qt::AlignTop);
  l_InternetRow->addWidget(m_pnlInternet, 1);
  l_Layout->addWidget(m_rbUSB);
  l_Layout->addLayout(l_InternetRow);

  // clicked fires only on a user click, not on setChecked, so setting the radio buttons from code
  // writes no CONNECTION_MODE.
  connect(m_rbUSB, &QRadioButton::clicked, this, [this] { RadioClick(false); });
  connect(m_rbInternet, &QRadioButton::clicked, this, [this] { RadioClick(true); });
  // Choosing from the list and finishing typing both commit. A second commit of the same text
  // finds it in the list already, so it is not appended twice.
  connect(m_cmbSimIdentifier, &QComboBox::activated, this, [this] { SimIdentifierCommitted(); });
  connect(m_cmbSimIdentifier->lineEdit(), &QLineEdit::editingFinished, this, [this] { SimIdentifierCommitted(); });
  connect(m_edtServer, &QLineEdit::editingFinished, this, [this] {
    if (!m_Showing) m_Main.WriteSetting(&TSettingsFields::CONNECTION_IP, m_edtServer->text().trimmed());
  });
  // The code follows every keystroke, before the value is stored.
  connect(m_edtServer, &QLineEdit::textChanged, this, [this] { GetQRCode(); });
  // The port editor interprets its text only when typing ends; its editor line tells every keystroke.
  if (auto* l_PortLine = m_edtPort->findChild<QLineEdit*>())
    connect(l_PortLine, &QLineEdit::textChanged, this, [this] { GetQRCode(); });
  // setValue in ShowSettings also emits valueChanged; m_Showing keeps that value from being
  // written back to the row it came from.
  connect(m_edtPort, &QSpinBox::valueChanged, this, [this](int _Value) {
    if (!m_Showing) m_Main.WriteSetting(&TSettingsFields::CONNECTION_PORT, _Value);
  });
}

bool TConnectionPage::InternetSelected() const { return m_rbInternet->isChecked(); }

// The port is read from cleanText, the text being typed, because value() changes only when typing
// ends. A text that is not a number gives an empty port field. The identifier comes from the
// settings row's CONNECTION_DEVICE, not from the drop-down, so a typed but uncommitted identifier
// is not encoded.
QString TConnectionPage::QRCodeText() const {
  bool l_Number = false;
  const int l_Port = m_edtPort->cleanText().toInt(&l_Number);
  const TdmMain* l_DataModule = m_Main.DataModule();
  const QString l_SimIdentifier = l_DataModule != nullptr && l_DataModule->mdSettings.Active()
                                      ? l_DataModule->Settings.CONNECTION_DEVICE.AsString()
                                      : QString();
  return QRConnectionText(m_edtServer->text(), l_Number ? QString::number(l_Port) : QString(), l_SimIdentifier);
}

void TConnectionPage::GetQRCode() {
  if (!m_Main.IsWindowVisibleFlag()) return;
  m_QRCode->Show(QRCodeText());
}

// Loads the help for the chosen mode, then stores the mode and re-enables the controls.
void TConnectionPage::RadioClick(bool _Internet) {
  m_Main.LoadHelp(ConnectionHelpId(_Internet));
  SetConnectionParametersEnableds();
}

// Does nothing until there is an active settings row. Example: Internet chosen, not connected and
// manager inactive gives an editable panel, Connect enabled, Disconnect disabled and both radio
// buttons enabled. Connected with Internet chosen locks the panel and both radio buttons and
// enables only Disconnect.
void TConnectionPage::SetConnectionParametersEnableds() {
  TdmMain* l_DataModule = m_Main.DataModule();
  if (l_DataModule == nullptr || !l_DataModule->mdSettings.Active()) return;
  const bool l_Internet = InternetSelected();
  // Called by EndCommand as well, so the mode is written again after each connect command.
  m_Main.WriteSetting(&TSettingsFields::CONNECTION_MODE, l_Internet ? cmInternet : cmUSB);
  const bool l_Connected = l_DataModule->Settings.CONNECTED.AsBoolean();
  // The parameters of a standing or wanted connection stay as they were used.
  const bool l_InUse = l_Connected || (g_TCPConnectionManager != nullptr && g_TCPConnectionManager->GetActive());
  m_pnlInternet->setEnabled(l_Internet && !l_InUse);
  // A disabled parent panel disables its buttons whatever their own state below, so in USB mode no
  // command button can be pressed.
  m_pnlButtons->setEnabled(l_Internet);
  // From the state, not from the buttons: while the window is disabled every button
  // reads as disabled.
  m_btnConnect->setEnabled(!l_Connected);
  m_btnDisconnect->setEnabled(l_Connected);
  // While an Internet connection stands the mode cannot be switched.
  const bool l_ModeChangeable = !l_Connected || m_rbUSB->isChecked();
  m_rbUSB->setEnabled(l_ModeChangeable);
  m_rbInternet->setEnabled(l_ModeChangeable);
}

// With an inactive book the list is emptied. The walk over the book ends at Eof, so its bookmark
// is restored to leave the current record where other code left it.
void TConnectionPage::FillSimIdentifiers() {
  TdmMain* l_DataModule = m_Main.DataModule();
  if (l_DataModule == nullptr) return;
  TMemTable& l_Book = l_DataModule->mdSimIdentifiers;
  QStringList l_Labels;
  if (l_Book.Active()) {
    const TMemBookmark l_Place = l_Book.GetBookmark();
    for (l_Book.First(); !l_Book.Eof(); l_Book.Next()) l_Labels << l_DataModule->SimIdentifiers.LABEL.AsString();
    l_Book.GotoBookmark(l_Place);
  }
  // clear() also empties the edit line, so the typed text is saved first and put back afterwards.
  const QString l_Current = m_cmbSimIdentifier->currentText();
  m_cmbSimIdentifier->clear();
  m_cmbSimIdentifier->addItems(l_Labels);
  m_cmbSimIdentifier->setEditText(l_Current);
}

// Returns at once when called again while it is already running. The list is refilled only when
// its length differs from the book's record count; an edit that keeps the count needs an explicit
// FillSimIdentifiers.
void TConnectionPage::ShowSettings() {
  TdmMain* l_DataModule = m_Main.DataModule();
  if (l_DataModule == nullptr || !l_DataModule->mdSettings.Active() || m_Showing) return;
  m_Showing = true;
  const TSettingsFields& l_Settings = l_DataModule->Settings;
  if (m_cmbSimIdentifier->count() != l_DataModule->mdSimIdentifiers.RecordCount()) FillSimIdentifiers();
  // An identifier the book lacks shows as itself; connecting takes it into the book.
  QString l_Name = l_Settings.CONNECTION_DEVICE_NAME.AsString();
  if (l_Name.isEmpty()) l_Name = l_Settings.CONNECTION_DEVICE.AsString();
  // A focused editor is left alone so that text still being typed is not overwritten.
  if (!m_cmbSimIdentifier->lineEdit()->hasFocus() && m_cmbSimIdentifier->currentText() != l_Name)
    m_cmbSimIdentifier->setEditText(l_Name);
  const QString l_Address = l_Settings.CONNECTION_IP.AsString();
  if (!m_edtServer->hasFocus() && m_edtServer->text() != l_Address) m_edtServer->setText(l_Address);
  const int l_Port = l_Settings.CONNECTION_PORT.AsInteger();
  if (m_edtPort->value() != l_Port) m_edtPort->setValue(l_Port);
  m_Showing = false;
  // The identifier may have changed behind the page (the book, a connect command).
  if (m_QRCode->Text() != QRCodeText()) GetQRCode();
}

// An identifier the book lacks is taken into it, so it can be chosen next time.
void TConnectionPage::SimIdentifierCommitted() {
  // Ignored during ShowSettings and for blank text. The list is searched for an exact,
  // case-sensitive match; for example, "abc" does not match "ABC" and is appended to the book as a
  // new entry.
  TdmMain* l_DataModule = m_Main.DataModule();
  if (l_DataModule == nullptr || m_Showing) return;
  const QString l_Text = m_cmbSimIdentifier->currentText().trimmed();
  if (l_Text.isEmpty()) return;
  if (m_cmbSimIdentifier->findText(l_Text, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0) {
    l_DataModule->AppendNewSimIdentifier(l_Text);
    FillSimIdentifiers();
  }
  m_Main.WriteSetting(&TSettingsFields::CONNECTION_DEVICE_NAME, l_Text);
  GetQRCode();
}

// Clears the waiting flag, returns the main window to its base mode and re-enables the page's
// controls by the current state.
void TConnectionPage::EndCommand() {
  m_AwaitingConnection = false;
  m_Main.SetBaseMode();
  SetConnectionParametersEnableds();
}

// The connect command ends when the data model takes the connection over, or when the
// supervisor gave it up without one: a refused login or a cancelled connecting window.
void TConnectionPage::CheckConnectCommand() {
  // Three outcomes: once connected, only the flag is cleared and the mode is left as it is; while
  // the manager is still active, it keeps waiting; otherwise the command ends through EndCommand.
  if (!m_AwaitingConnection) return;
  TdmMain* l_DataModule = m_Main.DataModule();
  if (l_DataModule != nullptr && l_DataModule->Settings.CONNECTED.AsBoolean()) {
    m_AwaitingConnection = false;
    return;
  }
  if (g_TCPConnectionManager != nullptr && g_TCPConnectionManager->GetActive()) return;
  EndCommand();
}

// Does nothing in USB mode. Each failed step below ends through EndCommand, which restores the
// base mode and the buttons.
void TConnectionPage::btnConnectClick() {
  TdmMain* l_DataModule = m_Main.DataModule();
  if (l_DataModule == nullptr || !InternetSelected()) return;
  // Values still being typed count.
  SimIdentifierCommitted();
  m_Main.WriteSetting(&TSettingsFields::CONNECTION_IP, m_edtServer->text().trimmed());
  m_edtPort->interpretText();
  m_Main.WriteSetting(&TSettingsFields::LEVEL_SET, false);
  m_Main.SetMode(mDisabled, false);
  // Stays disabled until EndCommand or SetConnectionParametersEnableds enables it again from the
  // connection state.
  m_btnConnect->setEnabled(false);
  l_DataModule->ResetDatasets(true);
  QString l_Credential;
  // A missing credential callback is treated like a cancelled one.
  if (!m_GetPassword || !m_GetPassword(l_Credential)) {
    EndCommand();
    return;
  }
  const TSettingsFields& l_Settings = l_DataModule->Settings;
  const int l_Port = l_Settings.CONNECTION_PORT.AsInteger();
  // Example: a stored port of 70000 shows the range error and ends the command without opening a
  // connection.
  if (l_Port < 0 || l_Port > MaxPort) {
    ShowError(&m_Main, RangeErrorText);
    EndCommand();
    return;
  }
  if (g_TCPConnectionManager == nullptr) {
    EndCommand();
    return;
  }
  // After the range check the port fits in quint16 without wrapping.
  g_TCPConnectionManager->Open(l_Settings.CONNECTION_IP.AsString(),
                               static_cast<quint16>(l_Port), l_Credential,
                               l_Settings.CONNECTION_DEVICE.AsString());
  // Set only after Open; from here on CheckConnectCommand decides when the command is over.
  m_AwaitingConnection = true;
}

// The manager is marked as closing manually before Close is called. Afterwards the main window is
// put in full access, not in the base mode that EndCommand uses.
void TConnectionPage::btnDisconnectClick() {
  m_AwaitingConnection = false;
  m_Main.SetMode(mDisabled, false);
  if (g_TCPConnectionManager != nullptr) {
    g_TCPConnectionManager->SetManualClose(true);
    g_TCPConnectionManager->Close();
  }
  m_btnConnect->setEnabled(true);
  m_Main.SetMode(mFullAccess, false);
}
