// The device status row and the connection bookkeeping of the data module.
#include <QLocale>
#include <algorithm>
#include <array>

#include "base/Logger.h"
#include "base/MainWindowInterface.h"
#include "link/DataTransfer.h"
#include "link/DeviceStatusSlot.h"
#include "link/TCPSlot.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"

namespace {

// One input of the status row: its shown text and the two fields it is made of.
struct TInputFields {
  // m_Text is the shown active or inactive text, derived from the polarity (IN<n>S) and the raw
  // value (IN<n>D).
  TMemField m_Text, m_Polarity, m_Value;
};

// The four inputs in order, so the loops below handle IN1 to IN4 alike.
std::array<TInputFields, 4> InputFields(TDeviceStatusFields& _Fields) {
  return {{{_Fields.IN1, _Fields.IN1S, _Fields.IN1D},
           {_Fields.IN2, _Fields.IN2S, _Fields.IN2D},
           {_Fields.IN3, _Fields.IN3S, _Fields.IN3D},
           {_Fields.IN4, _Fields.IN4S, _Fields.IN4D}}};
}

// Items and key lengths beyond these are not the module's; they are not looked at.
constexpr int c_MaxKeyLength = 255;
// A bracketed status line yields at most this many items; anything after the 255th is dropped.
constexpr int c_MaxLineItems = 255;

void EnsureEditing(TMemTable& _Table) {
  if (!_Table.IsEditing()) _Table.Edit();
}

// The module reports millivolts; the window shows volts with the user's decimal separator.
bool MillivoltsText(const QString& _Value, QString& _Text) {
  // Example: "12345" becomes 12.345, is formatted with three decimals and is shown as "12,345 V"
  // where the system separator is a comma. A value that is not an integer leaves _Text untouched
  // and returns false.
  bool l_IsNumber = false;
  const qlonglong l_Millivolts = _Value.toLongLong(&l_IsNumber);
  if (!l_IsNumber) return false;
  _Text = QString::number(static_cast<double>(l_Millivolts) / 1000.0, 'f', 3);
  _Text.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
  _Text += QStringLiteral(" V");
  return true;
}

using TStatusField = TMemField TDeviceStatusFields::*;

// Status keys whose value is stored unchanged.
const QHash<QString, TStatusField>& PlainKeys() {
  using TFields = TDeviceStatusFields;
  // Built once on first use. Each key maps to a pointer to a member field, which is applied to the
  // DeviceStatus row when an item arrives.
  static const QHash<QString, TStatusField> l_Keys = {
      {QStringLiteral("DID"), &TFields::DEVICE_ID},       {QStringLiteral("TPv"), &TFields::HARDWARE_FAMILY},
      {QStringLiteral("HWv"), &TFields::HARWARE_VERSION}, {QStringLiteral("FWv"), &TFields::FIRMWARE},
      {QStringLiteral("GSMP"), &TFields::GSM_PROVIDER},   {QStringLiteral("GUTM"), &TFields::GSM_UPTIME},
      {QStringLiteral("RFE"), &TFields::GSM_RF_MIN},      {QStringLiteral("DTS"), &TFields::DEVICE_TIME},
      {QStringLiteral("SUTM"), &TFields::DEVICE_UPTIME},  {QStringLiteral("GIPA"), &TFields::IP},
      {QStringLiteral("IUTM"), &TFields::IP_UPTIME},      {QStringLiteral("IN1S"), &TFields::IN1S},
      {QStringLiteral("IN2S"), &TFields::IN2S},           {QStringLiteral("IN3S"), &TFields::IN3S},
      {QStringLiteral("IN4S"), &TFields::IN4S},           {QStringLiteral("IN1V"), &TFields::IN1D},
      {QStringLiteral("IN2V"), &TFields::IN2D},           {QStringLiteral("IN3V"), &TFields::IN3D},
      {QStringLiteral("IN4V"), &TFields::IN4D},           {QStringLiteral("IRIP"), &TFields::IRIP},
  };
  return l_Keys;
}

}  // namespace

// The HID link is preferred whenever it is open. The TCP link is read only when HID is closed or
// absent, and with neither link nothing happens.
void TdmMain::RefreshDeviceStatus() {
  if (g_DeviceStatus && g_DeviceStatus->CheckIsOpened())
    RefreshDeviceStatusFromHID();
  else if (g_TCPSlot && g_TCPSlot->GetIsConnected())
    RefreshDeviceStatusFromTCP();
}

// Reads key=value items until the link closes, the buffer gives nothing, or an item has at most
// one character. Items without '=' or with a key longer than 255 characters are skipped, and
// controls stay disabled while the row is updated item by item.
void TdmMain::RefreshDeviceStatusFromHID() {
  if (!g_DeviceStatus) return;
  mdDeviceStatus.DisableControls();
  QString l_Item;
  while (g_DeviceStatus->CheckIsOpened() && g_DeviceStatus->GetDataFromBuffer(l_Item) && l_Item.length() > 1) {
    const int l_Equals = l_Item.indexOf(QLatin1Char('='));
    if (l_Equals < 0 || l_Equals > c_MaxKeyLength) continue;
    RefreshDeviceStatusItems(l_Item.left(l_Equals), l_Item.mid(l_Equals + 1));
  }
  mdDeviceStatus.EnableControls();
}

void TdmMain::RefreshDeviceStatusFromTCP() {
  if (!g_TCPSlot) return;
  mdDeviceStatus.DisableControls();
  QString l_Line;
  while (g_TCPSlot->GetIsConnected() && g_TCPSlot->ReadStatus(l_Line) && l_Line.length() > 1)
    RefreshDeviceStatusLine(l_Line);
  mdDeviceStatus.EnableControls();
}

// A line holds items as {KEY=VALUE}. Example: "x{DID=7}{RFP=20}" splits at '{' into "x", "DID=7}"
// and "RFP=20}". The text before the first brace is ignored, each part is cut at its '}', and a
// part without '}' is skipped.
void TdmMain::RefreshDeviceStatusLine(const QString& _Line) {
  const QStringList l_Parts = _Line.split(QLatin1Char('{'));
  if (l_Parts.size() < 2) return;
  const int l_Last = std::min<int>(static_cast<int>(l_Parts.size()) - 1, c_MaxLineItems);
  for (int l_Index = 1; l_Index <= l_Last; ++l_Index) {
    const QString& l_Part = l_Parts[l_Index];
    const int l_Close = l_Part.indexOf(QLatin1Char('}'));
    if (l_Close < 0) continue;
    const QString l_Item = l_Part.left(l_Close);
    const int l_Equals = l_Item.indexOf(QLatin1Char('='));
    if (l_Equals < 0 || l_Equals > c_MaxKeyLength) continue;
    RefreshDeviceStatusItems(l_Item.left(l_Equals), l_Item.mid(l_Equals + 1));
  }
}

// Every item, even one with an unknown key, records the report time and posts the row, but only
// known keys change a field.
void TdmMain::RefreshDeviceStatusItems(const QString& _Key, const QString& _Value) {
  if (!mdDeviceStatus.Active()) return;
  m_LastStatusReport = QDateTime::currentDateTime();
  EnsureEditing(mdDeviceStatus);
  if (const auto l_Plain = PlainKeys().constFind(_Key); l_Plain != PlainKeys().constEnd()) {
    (DeviceStatus.*l_Plain.value()).SetAsString(_Value);
  } else if (_Key == QLatin1String("RFP")) {
    // A signal value that is not an integer leaves GSM_RF unchanged.
    bool l_IsNumber = false;
    const int l_Signal = _Value.toInt(&l_IsNumber);
    if (l_IsNumber) DeviceStatus.GSM_RF.SetAsInteger(l_Signal);
  } else if (_Key == QLatin1String("VSU") || _Key == QLatin1String("VSE")) {
    // VSU goes to VOLTAGE and VSE to VOLTAGE_MIN; a value that does not parse leaves the field as
    // it was.
    QString l_Text;
    if (MillivoltsText(_Value, l_Text))
      (_Key == QLatin1String("VSU") ? DeviceStatus.VOLTAGE : DeviceStatus.VOLTAGE_MIN).SetAsString(l_Text);
  } else if (_Key == QLatin1String("RE1") || _Key == QLatin1String("RE2")) {
    // Relay contacts report as normally closed.
    (_Key == QLatin1String("RE1") ? DeviceStatus.OUT1 : DeviceStatus.OUT2)
        .SetAsString(GetStatusText(QStringLiteral("NC"), _Value));
  }
  mdDeviceStatus.Post();
}

// With polarity "NC" a value of "1" is active; with any other polarity a value of "0" is active,
// and every other value reads as inactive. The result is the localized panel text.
QString TdmMain::GetStatusText(const QString& _Active, const QString& _Value) {
  const bool l_NormallyClosed = _Active == QLatin1String("NC");
  const bool l_IsActive = l_NormallyClosed ? _Value == QLatin1String("1") : _Value == QLatin1String("0");
  return TextBuffer().Text(l_IsActive ? QStringLiteral("pnlActive") : QStringLiteral("pnlInactive"));
}

// Input texts are rebuilt from their stored polarity and value. The relay outputs keep only their
// text, so they are swapped only while they still equal the previous language's active or inactive
// text.
void TdmMain::LocalizeDeviceStatus(const QString& _OldActive, const QString& _OldInactive) {
  if (!mdDeviceStatus.Active() || mdDeviceStatus.IsEmpty()) return;
  const QString l_Active = TextBuffer().Text(QStringLiteral("pnlActive"));
  const QString l_Inactive = TextBuffer().Text(QStringLiteral("pnlInactive"));
  mdDeviceStatus.DisableControls();
  EnsureEditing(mdDeviceStatus);
  for (TInputFields l_Input : InputFields(DeviceStatus))
    l_Input.m_Text.SetAsString(GetStatusText(l_Input.m_Polarity.AsString(), l_Input.m_Value.AsString()));
  for (TMemField l_Field : {DeviceStatus.OUT1, DeviceStatus.OUT2}) {
    if (l_Field.AsString() == _OldActive)
      l_Field.SetAsString(l_Active);
    else if (l_Field.AsString() == _OldInactive)
      l_Field.SetAsString(l_Inactive);
  }
  mdDeviceStatus.Post();
  mdDeviceStatus.EnableControls();
}

void TdmMain::mdDeviceStatusINChange(TMemField _Sender) {
  // The sender is the polarity (IN<n>S) or the value (IN<n>D) of one input; its text follows both.
  for (TInputFields l_Input : InputFields(DeviceStatus))
    if (_Sender.Index() == l_Input.m_Polarity.Index() || _Sender.Index() == l_Input.m_Value.Index())
      l_Input.m_Text.SetAsString(GetStatusText(l_Input.m_Polarity.AsString(), l_Input.m_Value.AsString()));
}

// A new device id puts a browsing settings row into edit mode.
void TdmMain::mdDeviceStatusDEVICE_IDChange(TMemField) {
  if (mdSettings.Active() && mdSettings.State() == tsBrowse) mdSettings.Edit();
}

// Any stored mode other than USB or Internet, and an inactive settings table, read as cmNone.
TConnectionMode TdmMain::ConnectionMode() const {
  if (!mdSettings.Active()) return cmNone;
  const int l_Mode = Settings.CONNECTION_MODE.AsInteger();
  return l_Mode == cmUSB || l_Mode == cmInternet ? static_cast<TConnectionMode>(l_Mode) : cmNone;
}

// CONNECTED is assigned only when it differs, so mdSettingsCONNECTEDChange runs only on a real
// change.
void TdmMain::SetConnected(bool _Connected) {
  if (!mdSettings.Active()) return;
  TMemField l_Connected = Settings.CONNECTED;
  if (l_Connected.AsBoolean() == _Connected) return;
  if (mdSettings.State() == tsBrowse) mdSettings.Edit();
  l_Connected.SetAsBoolean(_Connected);
}

// Only the settings row follows here; what a connection or its loss does beyond that
// (the window's modes, the reads of a new connection) is the connection controller's, on
// its next tick.
void TdmMain::mdSettingsCONNECTEDChange(TMemField _Sender) {
  // m_Connected mirrors the last handled value, so the change count grows once for each actual
  // change.
  if (_Sender.AsBoolean() == m_Connected) return;
  m_Connected = _Sender.AsBoolean();
  ++m_ConnectionChangeCount;
  EnsureEditing(mdSettings);
  // USB needs no login, and without a connection nothing is limited.
  if (!m_Connected || ConnectionMode() == cmUSB) Settings.AUTHENTICATION_LEVEL.SetAsInteger(alFull);
  SetLevel();
}

// The connection controller opens or closes the USB connection for the new mode on its
// next tick.
void TdmMain::mdSettingsCONNECTION_MODEChange(TMemField _Sender) {
  // CONNECTION_MODE_CHANGE is true only while SetConnected and SetStatusIcon run for the new mode,
  // and is false again at the end. Switching to Internet clears the connection flag, which runs
  // mdSettingsCONNECTEDChange.
  const int l_Mode = _Sender.AsInteger();
  if (l_Mode == m_LastConnectionMode) return;
  Settings.CONNECTION_MODE_CHANGE.SetAsBoolean(true);
  Settings.OLD_IS_CONNECTED.SetAsBoolean(false);
  m_LastConnectionMode = l_Mode;
  if (l_Mode == cmInternet) SetConnected(false);
  SetStatusIcon();
  EnsureEditing(mdSettings);
  Settings.CONNECTION_MODE_CHANGE.SetAsBoolean(false);
}

// The validation error is forgotten even when the mode is cmNone. Only the USB and Internet modes
// change the icon, which is green when connected and grey otherwise.
void TdmMain::SetStatusIcon() {
  const TConnectionMode l_Mode = ConnectionMode();
  const bool l_Connected = Settings.CONNECTED.AsBoolean();
  Log(ltDebug, QStringLiteral("SetStatusIcon"),
      QStringLiteral("Mode: %1 connected: %2")
          .arg(Settings.CONNECTION_MODE.AsInteger())
          .arg(l_Connected ? "True" : "False"));
  MainWindow().ForgetValidationError();
  if (l_Mode == cmNone) return;
  if (l_Mode == cmUSB)
    MainWindow().SetConnectionStateIcon(l_Connected ? siUSBGreen : siUSBGrey);
  else
    MainWindow().SetConnectionStateIcon(l_Connected ? siInternetGreen : siInternetGrey);
}
