// The text cipher of the module's secrets.
//
// Properties: every text the code page holds comes back from its coding (up to the zero
// padding); the coded form is whole blocks of upper-case hexadecimal digits; decoding
// accepts exactly the hexadecimal texts and gives one character per byte of whole blocks.
#include "FuzzCheck.h"
#include "link/AES.h"
#include "link/AnsiText.h"

namespace {
constexpr qsizetype c_BlockDigits = 32;

bool IsHex(QChar _Char, bool _UpperOnly) {
  const char16_t l_Unit = _Char.unicode();
  return (l_Unit >= '0' && l_Unit <= '9') || (l_Unit >= 'A' && l_Unit <= 'F') ||
         (!_UpperOnly && l_Unit >= 'a' && l_Unit <= 'f');
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _Data, size_t _Size) {
  QByteArray l_Bytes(reinterpret_cast<const char*>(_Data), static_cast<qsizetype>(_Size));

  // A secret never holds a zero character: the padding is cut at the first one.
  QByteArray l_Plain = l_Bytes;
  l_Plain.replace('\0', '0');
  const QString l_Text = FromAnsi(l_Plain);
  QString l_Coded;
  FUZZ_CHECK(EncryptString(l_Text, l_Coded));
  FUZZ_CHECK(l_Coded.size() % c_BlockDigits == 0);
  FUZZ_CHECK(l_Coded.size() / 2 >= l_Plain.size() && l_Coded.size() / 2 < l_Plain.size() + c_BlockDigits / 2 + 1);
  for (QChar l_Char : l_Coded) FUZZ_CHECK(IsHex(l_Char, true));
  QString l_Back;
  FUZZ_CHECK(DecryptString(l_Coded, l_Back));
  FUZZ_CHECK(l_Back.size() == l_Coded.size() / 2);
  FUZZ_CHECK(l_Back.left(l_Back.indexOf(QChar(0)) < 0 ? l_Back.size() : l_Back.indexOf(QChar(0))) == l_Text);

  // Any text at all as coded input.
  const QString l_Any = QString::fromLatin1(l_Bytes);
  bool l_AllHex = true;
  for (QChar l_Char : l_Any) l_AllHex = l_AllHex && IsHex(l_Char, false);
  QString l_Decoded;
  FUZZ_CHECK(DecryptString(l_Any, l_Decoded) == l_AllHex);
  const qsizetype l_Blocks = (l_Any.size() + c_BlockDigits - 1) / c_BlockDigits;
  FUZZ_CHECK(l_Decoded.size() == (l_AllHex ? l_Blocks * c_BlockDigits / 2 : 0));
  return 0;
}
