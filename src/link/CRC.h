#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

// CRC-16/XMODEM style: polynomial 0x1021, MSB first, no reflection, no final XOR.
// Frames of the USB link carry it over their first 22 bytes.
uint16_t GetCRC16(const uint8_t* _Data, uint8_t _Length, uint16_t _StartCRC);
// CRC-8/DVB-S2 style: polynomial 0xD5, MSB first, no reflection, no final XOR.
// Relay lines carry it over their text.
uint8_t GetCRC8(const uint8_t* _Data, uint16_t _Length, uint8_t _StartCRC);
// GetCRC8 from 0 over the UTF-8 bytes of _Text (at most 65535 bytes are taken).
uint8_t GetCRC8(const QString& _Text);

// Byte-level text helpers: positions count UTF-8 bytes, not characters.
// 1-based position of _SubString in _String; 0 when either is empty or it does not occur.
int PosOf(const QByteArray& _SubString, const QByteArray& _String);
int PosOf(const QString& _SubString, const QString& _String);
// _Length bytes of _String from the 0-based byte index _Begin, read as UTF-8
// (clipped to the bytes that exist).
QString CopyIt(const QByteArray& _String, int _Begin, int _Length);
QString CopyIt(const QString& _String, int _Begin, int _Length);
