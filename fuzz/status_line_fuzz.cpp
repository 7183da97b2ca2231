// The module's status reports, over both links: USB sends one "key=value" item per
// message, the relay one line "{key=value}{key=value}...".
//
// Properties: the status table keeps its single row, and the same items give the same
// status whichever link brought them.
#include "FuzzCheck.h"
#include "ScratchModel.h"

namespace {
QStringList StatusRow(TdmMain& _Model) {
  FUZZ_CHECK(_Model.mdDeviceStatus.RecordCount() == 1);
  QStringList l_Values;
  for (int i = 0; i < _Model.mdDeviceStatus.FieldCount(); ++i) l_Values << _Model.mdDeviceStatus.Field(i).AsString();
  return l_Values;
}

QString Clean(QByteArray _Bytes, bool _Key) {
  for (char& l_Byte : _Bytes)
    if (l_Byte == '{' || l_Byte == '}' || (_Key && l_Byte == '=')) l_Byte = '_';
  return QString::fromUtf8(_Bytes);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _Data, size_t _Size) {
  TdmMain& l_Model = fuzzmodel::Model();
  TFuzzInput l_Input(_Data, _Size);

  // The first part: items, sent both ways.
  QList<QPair<QString, QString>> l_Items;
  const int l_Count = l_Input.Byte() % 8;
  static const char* const c_Keys[] = {"RFP", "VSU", "VSE", "RE1", "RE2", "IN1S", "IN2V", "IRIP"};
  for (int i = 0; i < l_Count; ++i) {
    const uint8_t l_Pick = l_Input.Byte();
    const QString l_Key = l_Pick < 128 ? QString::fromLatin1(c_Keys[l_Pick % 8]) : Clean(l_Input.Piece(8), true);
    if (l_Key.isEmpty()) continue;
    l_Items.append({l_Key, Clean(l_Input.Piece(16), false)});
  }
  l_Model.InitDeviceStatus();
  QString l_Line;
  for (const auto& [l_Key, l_Value] : l_Items) {
    l_Model.RefreshDeviceStatusItems(l_Key, l_Value);
    l_Line += QLatin1Char('{') + l_Key + QLatin1Char('=') + l_Value + QLatin1Char('}');
  }
  const QStringList l_FromUsb = StatusRow(l_Model);
  l_Model.InitDeviceStatus();
  l_Model.RefreshDeviceStatusLine(l_Line);
  FUZZ_CHECK(StatusRow(l_Model) == l_FromUsb);

  // The rest: any relay line at all.
  l_Model.RefreshDeviceStatusLine(QString::fromUtf8(l_Input.Rest()));
  StatusRow(l_Model);
  return 0;
}
