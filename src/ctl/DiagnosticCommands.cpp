#include "ctl/CtlCommand.h"
#include "link/CRC.h"

namespace {
QString Hex(uint32_t _Value, int _Digits) { return QString::number(_Value, 16).toUpper().rightJustified(_Digits, '0'); }

int RunCrc16(const QStringList& _Args) {
  if (_Args.size() != 1) return PrintError("usage: varnokctl crc16 TEXT");
  const QByteArray l_Bytes = _Args[0].toUtf8();
  // The checksum runs over frames of at most 22 bytes, so its length argument is 8-bit;
  // longer texts are chained block by block.
  uint16_t l_Crc = 0;
  for (qsizetype i = 0; i < l_Bytes.size(); i += 255) {
    const auto l_Length = static_cast<uint8_t>(std::min<qsizetype>(255, l_Bytes.size() - i));
    l_Crc = GetCRC16(reinterpret_cast<const uint8_t*>(l_Bytes.constData() + i), l_Length, l_Crc);
  }
  PrintLine(Hex(l_Crc, 4));
  return ceSuccess;
}

int RunCrc8(const QStringList& _Args) {
  if (_Args.size() != 1) return PrintError("usage: varnokctl crc8 TEXT");
  if (_Args[0].toUtf8().size() > 0xFFFF) return PrintError("text longer than 65535 bytes");
  PrintLine(Hex(GetCRC8(_Args[0]), 2));
  return ceSuccess;
}
}  // namespace

std::vector<TCtlCommand> DiagnosticCommands() {
  return {
      {"crc16", "crc16 TEXT            CRC-16 of the UTF-8 bytes of TEXT (4 hex digits)", RunCrc16},
      {"crc8", "crc8 TEXT             CRC-8 of the UTF-8 bytes of TEXT (2 hex digits)", RunCrc8},
  };
}
