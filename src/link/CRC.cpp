/*
 * Table-driven CRC-16 and CRC-8, plus text helpers that count bytes. Both tables are built at
 * compile time by putting each byte value through eight polynomial steps. GetCRC16 and GetCRC8
 * then fold in one input byte per table lookup. Passing the previous result as the start value
 * lets a CRC continue over several pieces.
 */
#include "link/CRC.h"

#include <array>

namespace {
// Byte-at-a-time tables: the codec runs one CRC per candidate frame header.
constexpr std::array<uint16_t, 256> MakeCrc16Table() {
  std::array<uint16_t, 256> l_Table{};
  for (int i = 0; i < 256; ++i) {
    // The byte is placed in the high eight bits, where an MSB-first register first sees it.
    uint16_t l_Crc = static_cast<uint16_t>(i << 8);
    for (int b = 0; b < 8; ++b) l_Crc = (l_Crc & 0x8000) ? static_cast<uint16_t>((l_Crc << 1) ^ 0x1021) : static_cast<uint16_t>(l_Crc << 1);
    l_Table[i] = l_Crc;
  }
  return l_Table;
}

constexpr std::array<uint8_t, 256> MakeCrc8Table() {
  std::array<uint8_t, 256> l_Table{};
  for (int i = 0; i < 256; ++i) {
    uint8_t l_Crc = static_cast<uint8_t>(i);
    for (int b = 0; b < 8; ++b) l_Crc = (l_Crc & 0x80) ? static_cast<uint8_t>((l_Crc << 1) ^ 0xD5) : static_cast<uint8_t>(l_Crc << 1);
    l_Table[i] = l_Crc;
  }
  return l_Table;
}

constexpr auto c_Crc16Table = MakeCrc16Table();
constexpr auto c_Crc8Table = MakeCrc8Table();
}  // namespace

uint16_t GetCRC16(const uint8_t* _Data, uint8_t _Length, uint16_t _StartCRC) {
  uint16_t l_Crc = _StartCRC;
  // _Length is a uint8_t, so one call covers at most 255 bytes.
  for (int i = 0; i < _Length; ++i)
    l_Crc = static_cast<uint16_t>((l_Crc << 8) ^ c_Crc16Table[((l_Crc >> 8) ^ _Data[i]) & 0xFF]);
  return l_Crc;
}

uint8_t GetCRC8(const uint8_t* _Data, uint16_t _Length, uint8_t _StartCRC) {
  uint8_t l_Crc = _StartCRC;
  for (int i = 0; i < _Length; ++i) l_Crc = c_Crc8Table[l_Crc ^ _Data[i]];
  return l_Crc;
}

uint8_t GetCRC8(const QString& _Text) {
  const QByteArray l_Bytes = _Text.toUtf8();
  // Longer texts are cut at 65535 bytes, the most the byte overload's length can hold.
  const auto l_Length = static_cast<uint16_t>(std::min<qsizetype>(l_Bytes.size(), 0xFFFF));
  return GetCRC8(reinterpret_cast<const uint8_t*>(l_Bytes.constData()), l_Length, 0);
}

int PosOf(const QByteArray& _SubString, const QByteArray& _String) {
  if (_SubString.isEmpty() || _String.isEmpty() || _SubString.size() > _String.size()) return 0;
  // indexOf gives -1 when there is no match, so a miss becomes 0 and a match at the start becomes
  // 1.
  return static_cast<int>(_String.indexOf(_SubString)) + 1;
}

int PosOf(const QString& _SubString, const QString& _String) {
  return PosOf(_SubString.toUtf8(), _String.toUtf8());
}

QString CopyIt(const QByteArray& _String, int _Begin, int _Length) {
  if (_Begin < 0 || _Length <= 0 || _Begin >= _String.size()) return {};
  // mid clips to the bytes that exist; e.g. _Begin 2 with _Length 10 on 5 bytes gives 3 bytes.
  return QString::fromUtf8(_String.mid(_Begin, _Length));
}

QString CopyIt(const QString& _String, int _Begin, int _Length) {
  return CopyIt(_String.toUtf8(), _Begin, _Length);
}
