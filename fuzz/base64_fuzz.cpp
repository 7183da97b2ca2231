// Base64 wrapping of texts.
//
// Properties: every text up to the length limit comes back from its coding; decoding
// accepts a text exactly when it is well-formed Base64 (blanks aside): whole groups of
// four, the alphabet, and "=" only as the last one or two characters.
#include "FuzzCheck.h"
#include "link/Base64.h"

namespace {
bool IsAlphabet(char _Char) {
  return (_Char >= 'A' && _Char <= 'Z') || (_Char >= 'a' && _Char <= 'z') || (_Char >= '0' && _Char <= '9') ||
         _Char == '+' || _Char == '/';
}

bool IsBlank(char _Char) { return _Char == ' ' || (_Char >= '\t' && _Char <= '\r'); }

bool WellFormed(const QByteArray& _Text) {
  QByteArray l_Coded;
  for (char l_Char : _Text) {
    if (static_cast<unsigned char>(l_Char) > 0x7F) return false;
    if (!IsBlank(l_Char)) l_Coded.append(l_Char);
  }
  if (l_Coded.size() % 4 != 0) return false;
  qsizetype l_Padding = 0;
  while (l_Padding < l_Coded.size() && l_Padding < 2 && l_Coded[l_Coded.size() - 1 - l_Padding] == '=') ++l_Padding;
  for (qsizetype i = 0; i < l_Coded.size() - l_Padding; ++i)
    if (!IsAlphabet(l_Coded[i])) return false;
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _Data, size_t _Size) {
  const QByteArray l_Bytes(reinterpret_cast<const char*>(_Data), static_cast<qsizetype>(_Size));

  const QString l_Text = QString::fromUtf8(l_Bytes);
  QString l_Coded;
  QString l_Back;
  FUZZ_CHECK(Base64EncodeAnsi(l_Text, l_Coded));
  FUZZ_CHECK(WellFormed(l_Coded.toLatin1()));
  FUZZ_CHECK(Base64DecodeAnsi(l_Coded, l_Back));
  FUZZ_CHECK(l_Back == l_Text);

  // Latin-1 keeps every input byte as one character, so the check sees what the decoder sees.
  QString l_Decoded;
  const bool l_Accepted = Base64DecodeAnsi(QString::fromLatin1(l_Bytes), l_Decoded);
  FUZZ_CHECK(l_Accepted == WellFormed(l_Bytes));
  if (!l_Accepted) FUZZ_CHECK(l_Decoded.isEmpty());
  FUZZ_CHECK(l_Decoded.size() <= l_Bytes.size());
  return 0;
}
