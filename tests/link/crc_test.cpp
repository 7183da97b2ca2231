/*
 * Checks the CRC-16 and CRC-8 helpers and the byte-based text helpers PosOf and CopyIt. The CRC
 * tests cover the standard "123456789" check string, a start value that carries the CRC across a
 * split block, the longest length each form takes, and the text form hashing UTF-8 bytes. PosOf
 * gives a 1-based byte position, 0 when nothing is found, while CopyIt takes a 0-based byte offset
 * and a count.
 */
#include <gtest/gtest.h>

#include "link/CRC.h"

namespace {
const QByteArray g_Check = "123456789";
const uint8_t* Bytes(const QByteArray& _Data) { return reinterpret_cast<const uint8_t*>(_Data.constData()); }

TEST(CrcTest, CheckValues) {
  EXPECT_EQ(GetCRC16(Bytes(g_Check), 9, 0), 0x31C3);
  EXPECT_EQ(GetCRC8(Bytes(g_Check), 9, 0), 0xBC);
  EXPECT_EQ(GetCRC8(QString("123456789")), 0xBC);
  // With zero bytes the start value comes back unchanged.
  EXPECT_EQ(GetCRC16(Bytes(g_Check), 0, 0x1234), 0x1234);
  EXPECT_EQ(GetCRC8(QString()), 0);
}

TEST(CrcTest, StartValueChainsBlocks) {
  // The CRC of the first 4 bytes, used as the start for the last 5, gives the CRC of all 9.
  EXPECT_EQ(GetCRC16(Bytes(g_Check) + 4, 5, GetCRC16(Bytes(g_Check), 4, 0)), 0x31C3);
  EXPECT_EQ(GetCRC8(Bytes(g_Check) + 4, 5, GetCRC8(Bytes(g_Check), 4, 0)), 0xBC);
}

TEST(CrcTest, FullLengthBlocks) {
  // The widest lengths each form takes: 255 bytes for CRC-16, 65535 for CRC-8.
  QByteArray l_Data(70000, '\0');
  // Bytes that change along the buffer, so that blocks of different length also differ in content.
  for (int i = 0; i < l_Data.size(); ++i) l_Data[i] = char(i * 7 + 3);
  const uint16_t l_Crc16 = GetCRC16(Bytes(l_Data), 255, 0);
  EXPECT_EQ(GetCRC16(Bytes(l_Data) + 200, 55, GetCRC16(Bytes(l_Data), 200, 0)), l_Crc16);
  // The CRC of 254 bytes differs, which shows all 255 were counted.
  EXPECT_NE(GetCRC16(Bytes(l_Data), 254, 0), l_Crc16);
  // The text form takes at most 65535 bytes.
  const QString l_Long(70000, 'x');
  // 'x' is one UTF-8 byte, so characters past 65535 are ignored and 70000 hash like 65535.
  EXPECT_EQ(GetCRC8(l_Long), GetCRC8(QString(65535, 'x')));
  EXPECT_NE(GetCRC8(QString(65534, 'x')), GetCRC8(QString(65535, 'x')));
}

TEST(CrcTest, TextFormCountsUtf8Bytes) {
  const QByteArray l_Utf8 = QString::fromUtf8("Árvíztűrő").toUtf8();
  // Of the 9 letters, 4 take two bytes each: 9 + 4 = 13.
  ASSERT_EQ(l_Utf8.size(), 13);
  EXPECT_EQ(GetCRC8(QString::fromUtf8("Árvíztűrő")), GetCRC8(Bytes(l_Utf8), 13, 0));
}

TEST(TextBytesTest, PosOfCountsBytes) {
  const struct {
    const char* Sub;
    const char* String;
    int Pos;
  } l_Cases[] = {
      {"í", "Árvíz", 5},   // Á takes two bytes, so í starts at byte 5
      {"z", "Árvíz", 7},
      {"Á", "Árvíz", 1},
      {"rv", "Árvíz", 3},
      {"ű", "tűrő ű", 2},  // the first occurrence
      {"x", "Árvíz", 0},
      {"", "Árvíz", 0},
      {"a", "", 0},
      {"Árvíztűrő", "Árvíz", 0},
      {"a", "a", 1},
  };
  // The QString and QByteArray overloads agree on the same UTF-8 text; an empty needle, an empty
  // text and a longer needle all give 0.
  for (const auto& l_Case : l_Cases) {
    EXPECT_EQ(PosOf(QString::fromUtf8(l_Case.Sub), QString::fromUtf8(l_Case.String)), l_Case.Pos) << l_Case.Sub;
    EXPECT_EQ(PosOf(QByteArray(l_Case.Sub), QByteArray(l_Case.String)), l_Case.Pos) << l_Case.Sub;
  }
}

TEST(TextBytesTest, CopyItTakesBytes) {
  const struct {
    int Begin, Length;
    const char* Result;
  } l_Cases[] = {
      {0, 2, "Á"},
      {2, 2, "rv"},
      {4, 2, "í"},
      {2, 100, "rvíz"},  // clipped to the bytes that exist
      {0, 7, "Árvíz"},
      {7, 1, ""},
      {-1, 3, ""},
      {2, 0, ""},
  };
  const QString l_Text = QString::fromUtf8("Árvíz");
  // A begin past the end or below 0 gives an empty text, and a count running past the end is cut
  // to the bytes left.
  for (const auto& l_Case : l_Cases) {
    EXPECT_EQ(CopyIt(l_Text, l_Case.Begin, l_Case.Length), QString::fromUtf8(l_Case.Result)) << l_Case.Begin;
    EXPECT_EQ(CopyIt(l_Text.toUtf8(), l_Case.Begin, l_Case.Length), QString::fromUtf8(l_Case.Result)) << l_Case.Begin;
  }
  // PosOf and CopyIt agree on byte positions.
  const QString l_Reply = QString::fromUtf8("Név=Kovács Árpád\r\nOK");
  // "N", "é" (two bytes) and "v" put "=" at byte position 5, which as a 0-based offset is the
  // first byte after it; "\r" sits at offset l_End - 1, so l_End - 1 - l_Eq bytes span the name.
  const int l_Eq = PosOf(QString("="), l_Reply);
  const int l_End = PosOf(QString("\r\n"), l_Reply);
  EXPECT_EQ(CopyIt(l_Reply, l_Eq, l_End - 1 - l_Eq), QString::fromUtf8("Kovács Árpád"));
}
}  // namespace
