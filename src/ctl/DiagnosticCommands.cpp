/*
 * Small one-shot subcommands that each check their argument count, run one checksum, cipher, hash,
 * Base64 or validation routine on the text, and print the result as one line. Argument errors go
 * through PrintError and return its status. Results return ceSuccess, except validate, which
 * returns ceRefused for invalid text. DiagnosticCommands pairs each name with its usage line and
 * its body.
 */
#include "ctl/CtlCommand.h"
#include "link/AES.h"
#include "link/Base64.h"
#include "link/CRC.h"
#include "model/CommonMethods.h"

namespace {
// The value is printed as upper-case hex, padded on the left with zeros to _Digits; for example,
// 0x1A with 4 digits gives "001A".
QString Hex(uint32_t _Value, int _Digits) { return QString::number(_Value, 16).toUpper().rightJustified(_Digits, '0'); }

int RunCrc16(const QStringList& _Args) {
  if (_Args.size() != 1) return PrintError("usage: varnokctl crc16 TEXT");
  const QByteArray l_Bytes = _Args[0].toUtf8();
  // The checksum runs over frames of at most 22 bytes, so its length argument is 8-bit;
  // longer texts are chained block by block.
  uint16_t l_Crc = 0;
  // 255 is the largest length an 8-bit argument holds. Each block is seeded with the CRC so far,
  // so 600 bytes run as blocks of 255, 255 and 90.
  for (qsizetype i = 0; i < l_Bytes.size(); i += 255) {
    const auto l_Length = static_cast<uint8_t>(std::min<qsizetype>(255, l_Bytes.size() - i));
    l_Crc = GetCRC16(reinterpret_cast<const uint8_t*>(l_Bytes.constData() + i), l_Length, l_Crc);
  }
  PrintLine(Hex(l_Crc, 4));
  return ceSuccess;
}

int RunCrc8(const QStringList& _Args) {
  if (_Args.size() != 1) return PrintError("usage: varnokctl crc8 TEXT");
  // The limit counts UTF-8 bytes, not characters, and text over it is refused before GetCRC8 is
  // called.
  if (_Args[0].toUtf8().size() > 0xFFFF) return PrintError("text longer than 65535 bytes");
  PrintLine(Hex(GetCRC8(_Args[0]), 2));
  return ceSuccess;
}
int RunEncrypt(const QStringList& _Args) {
  if (_Args.size() != 1) return PrintError("usage: varnokctl encrypt TEXT");
  QString l_Coded;
  if (!EncryptString(_Args[0], l_Coded)) return PrintError("the cipher failed");
  PrintLine(l_Coded);
  return ceSuccess;
}

int RunDecrypt(const QStringList& _Args) {
  if (_Args.size() != 1) return PrintError("usage: varnokctl decrypt HEX");
  QString l_Plain;
  // Any failure of DecryptString is reported as a non-hex character.
  if (!DecryptString(_Args[0], l_Plain)) return PrintError("HEX holds a character that is not a hexadecimal digit");
  // The padding comes back as zero characters; the text ends at the first one.
  const qsizetype l_End = l_Plain.indexOf(QChar(0));
  // Without a zero character, the whole decoded text is printed.
  PrintLine(l_End < 0 ? l_Plain : l_Plain.left(l_End));
  return ceSuccess;
}

int RunMd5(const QStringList& _Args) {
  if (_Args.size() != 1) return PrintError("usage: varnokctl md5 TEXT");
  PrintLine(HashMD5(_Args[0]));
  return ceSuccess;
}

int RunHashPassword(const QStringList& _Args) {
  if (_Args.size() != 1) return PrintError("usage: varnokctl hash-password TEXT");
  PrintLine(HashPassword(_Args[0], true));
  return ceSuccess;
}

int RunBase64(const QStringList& _Args) {
  if (_Args.size() != 1) return PrintError("usage: varnokctl base64 TEXT");
  QString l_Coded;
  if (!Base64EncodeAnsi(_Args[0], l_Coded))
    return PrintError(QString("text longer than %1 characters").arg(Base64MaxLength));
  PrintLine(l_Coded);
  return ceSuccess;
}

int RunUnbase64(const QStringList& _Args) {
  if (_Args.size() != 1) return PrintError("usage: varnokctl unbase64 TEXT");
  QString l_Plain;
  if (!Base64DecodeAnsi(_Args[0], l_Plain))
    return PrintError(_Args[0].size() > Base64MaxLength ? QString("text longer than %1 characters").arg(Base64MaxLength)
                                                        : QString("not a well-formed Base64 text"));
  PrintLine(l_Plain);
  return ceSuccess;
}

int RunValidate(const QStringList& _Args) {
  static const QString l_Usage = "usage: varnokctl validate name|phone|email|message TEXT";
  if (_Args.size() != 2) return PrintError(l_Usage);
  const QString& l_Kind = _Args[0];
  const QString& l_Text = _Args[1];
  // It is left unset only on the unknown-kind branch, which returns before the value is read.
  bool l_Valid;
  if (l_Kind == "name") l_Valid = IsValidName(l_Text);
  else if (l_Kind == "phone") l_Valid = IsValidPhoneNumber(l_Text);
  else if (l_Kind == "email") l_Valid = IsValidEmailAddress(l_Text);
  else if (l_Kind == "message") l_Valid = IsValidMessage(l_Text);
  else return PrintError("unknown kind \"" + l_Kind + "\"; " + l_Usage);
  PrintLine(l_Valid ? "valid" : "invalid");
  // The verdict is both printed and returned as the exit status, so a script can test either one.
  return l_Valid ? ceSuccess : ceRefused;
}
}  // namespace

// The usage strings are padded so their descriptions line up in one column, and continuation lines
// use the same indent.
std::vector<TCtlCommand> DiagnosticCommands() {
  return {
      {"crc16", "crc16 TEXT            CRC-16 of the UTF-8 bytes of TEXT (4 hex digits)", RunCrc16},
      {"crc8", "crc8 TEXT             CRC-8 of the UTF-8 bytes of TEXT (2 hex digits)", RunCrc8},
      {"encrypt", "encrypt TEXT          TEXT coded with the module cipher (hex)", RunEncrypt},
      {"decrypt", "decrypt HEX           the text coded in HEX, up to its first zero character", RunDecrypt},
      {"md5", "md5 TEXT              MD5 of the Windows-1250 bytes of TEXT", RunMd5},
      {"hash-password", "hash-password TEXT    password digest of TEXT, extended to 16 characters", RunHashPassword},
      {"base64", "base64 TEXT           Base64 of the UTF-8 bytes of TEXT (at most 65535 characters)", RunBase64},
      {"unbase64", "unbase64 TEXT         the text whose UTF-8 bytes TEXT holds in Base64", RunUnbase64},
      {"validate", "validate KIND TEXT    KIND name, phone, email or message: prints valid (exit 0)\n"
                   "                        or invalid (exit 1)", RunValidate},
  };
}
