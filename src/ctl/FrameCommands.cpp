/*
 * Turns text into HID reports for a USB slot and turns hex reports back into messages, both
 * through a THIDSlot codec. "frame" checks its arguments and prints one uppercase hex line per
 * encoded report. "deframe" checks every hex argument first, feeds each report's payload to the
 * codec in argument order, and only then takes out the finished messages. The two commands share
 * no state, and FrameCommands() lists both.
 */
#include <QJsonArray>
#include <QJsonDocument>

#include "ctl/CtlCommand.h"
#include "link/HIDSlot.h"

namespace {
// Reads only decimal digits and rejects values above 0xFFFF, so "70000" fails; _Slot is written
// only on success.
bool ParseSlot(const QString& _Text, uint16_t& _Slot) {
  bool l_Ok = false;
  const uint32_t l_Value = _Text.toUInt(&l_Ok, 10);
  if (!l_Ok || l_Value > 0xFFFF) return false;
  _Slot = static_cast<uint16_t>(l_Value);
  return true;
}

QString ReportHex(const THIDReport& _Report) {
  // Each of the HIDReportSize bytes becomes two uppercase hex digits.
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(_Report.data()), HIDReportSize).toHex().toUpper());
}

// A message as one JSON string literal, so that CR, LF and quotes stay visible.
QString JsonString(const QString& _Text) {
  // A one-element array in compact form, such as ["a\nb"], lets QJsonDocument do the escaping;
  // mid(1, size - 2) strips the brackets and leaves "a\nb" with its quotes.
  const QByteArray l_Array = QJsonDocument(QJsonArray{_Text}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(l_Array.mid(1, l_Array.size() - 2));
}

int RunFrame(const QStringList& _Args) {
  const QString l_Usage = QStringLiteral("usage: varnokctl frame SLOT TEXT [--counter N]");
  QStringList l_Args = _Args;
  int l_Counter = 1;
  // The option may stand anywhere, and removing it with its value leaves exactly SLOT TEXT; a
  // second "--counter" stays behind and fails the two-argument check.
  const qsizetype l_Option = l_Args.indexOf(QStringLiteral("--counter"));
  if (l_Option >= 0) {
    if (l_Option + 1 >= l_Args.size()) return PrintError(l_Usage);
    bool l_Ok = false;
    l_Counter = l_Args[l_Option + 1].toInt(&l_Ok);
    // Because of the 1 to 254 range, the cast to uint8_t below never truncates.
    if (!l_Ok || l_Counter < 1 || l_Counter > 254) return PrintError("frame counter must be 1 to 254");
    l_Args.remove(l_Option, 2);
  }
  if (l_Args.size() != 2) return PrintError(l_Usage);
  uint16_t l_Slot = 0;
  if (!ParseSlot(l_Args[0], l_Slot)) return PrintError("slot must be a number from 0 to 65535");
  // The limit counts UTF-8 bytes, not characters, so multi-byte text reaches it sooner.
  if (l_Args[1].toUtf8().size() > HIDMaxTextBytes) return PrintError("text longer than 65535 bytes");
  THIDSlot l_Codec(l_Slot, TDataType2::Custom, nullptr);
  l_Codec.SetWriteCounter(static_cast<uint8_t>(l_Counter));
  for (const THIDReport& l_Report : l_Codec.Encode(l_Args[1])) PrintLine(ReportHex(l_Report));
  return ceSuccess;
}

int RunDeframe(const QStringList& _Args) {
  if (_Args.size() < 2) return PrintError("usage: varnokctl deframe SLOT Line|KeyValuePair|Parenthetical HEX...");
  uint16_t l_Slot = 0;
  if (!ParseSlot(_Args[0], l_Slot)) return PrintError("slot must be a number from 0 to 65535");
  TDataType2 l_Kind;
  if (_Args[1] == QLatin1String("Line"))
    l_Kind = TDataType2::Line;
  else if (_Args[1] == QLatin1String("KeyValuePair"))
    l_Kind = TDataType2::KeyValuePair;
  else if (_Args[1] == QLatin1String("Parenthetical"))
    l_Kind = TDataType2::Parenthetical;
  else
    return PrintError("parsing kind must be Line, KeyValuePair or Parenthetical");
  std::vector<THIDReport> l_Reports;
  for (qsizetype i = 2; i < _Args.size(); ++i) {
    const QByteArray l_Hex = _Args[i].toLatin1();
    const QByteArray l_Bytes = QByteArray::fromHex(l_Hex);
    // All three tests are needed: the length, fromHex giving exactly HIDReportSize bytes, and a
    // case-insensitive round trip, because fromHex skips bad digits without reporting them;
    // reports are numbered from 1 (argument i = 2 is report 1).
    if (l_Hex.size() != HIDReportSize * 2 || l_Bytes.size() != HIDReportSize || l_Bytes.toHex().toUpper() != l_Hex.toUpper())
      return PrintError(QStringLiteral("report %1 is not %2 hexadecimal digits").arg(i - 1).arg(HIDReportSize * 2));
    THIDReport l_Report{};
    std::copy(l_Bytes.begin(), l_Bytes.end(), l_Report.begin());
    l_Reports.push_back(l_Report);
  }
  THIDSlot l_Codec(l_Slot, l_Kind, nullptr);
  for (const THIDReport& l_Report : l_Reports) {
    const uint8_t* l_Payload = nullptr;
    int l_Count = 0;
    // A report whose payload ReportPayload cannot take is skipped without a message; the others go
    // in order, so a message spread over several reports comes out whole.
    if (ReportPayload(l_Report.data(), l_Payload, l_Count)) l_Codec.ReadDataFromConnection(l_Payload, l_Count);
  }
  // Messages come out only after every report has been fed, and each one is printed as a JSON
  // string.
  QString l_Message;
  while (l_Codec.GetDataFromBuffer(l_Message)) PrintLine(JsonString(l_Message));
  return ceSuccess;
}
}  // namespace

std::vector<TCtlCommand> FrameCommands() {
  return {
      {"frame", "frame SLOT TEXT [--counter N]  reports of TEXT on USB slot SLOT (130 hex digits each)", RunFrame},
      {"deframe", "deframe SLOT Line|KeyValuePair|Parenthetical HEX...  messages of the reports (JSON strings)",
       RunDeframe},
  };
}
