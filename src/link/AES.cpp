/*
 * Turns text into upper-case hexadecimal AES-128 ciphertext and back. EncryptString makes
 * Windows-1250 bytes with ToAnsi, zero-fills them to whole 16-byte blocks and passes them to
 * RunCipher. DecryptString checks and pads the hex digits, decodes them, runs RunCipher the other
 * way and maps each byte back through FromAnsi. RunCipher reads the key from TSecuritySettings on
 * every call. The QString overloads drop the bool and return the result, which is empty on
 * failure.
 */
#include "link/AES.h"

#include <memory>
#include <openssl/evp.h>

#include "base/SecuritySettings.h"
#include "link/AnsiText.h"

namespace {
constexpr int BlockSize = 16;

// Runs AES-128-ECB without padding over whole blocks.
bool RunCipher(const QByteArray& _In, QByteArray& _Out, bool _Encrypt) {
  _Out.clear();
  if (_In.isEmpty()) return true;
  const QByteArray l_Key = TSecuritySettings::CipherKey();
  // Both callers pad their input to whole blocks, so in practice it is the key length that fails
  // here.
  if (l_Key.size() != BlockSize || _In.size() % BlockSize != 0) return false;
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> l_Context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  if (!l_Context) return false;
  const auto* l_Key8 = reinterpret_cast<const unsigned char*>(l_Key.constData());
  if (EVP_CipherInit_ex(l_Context.get(), EVP_aes_128_ecb(), nullptr, l_Key8, nullptr, _Encrypt ? 1 : 0) != 1) return false;
  // Padding is off because the callers supply whole blocks and the output must be exactly as long
  // as the input.
  EVP_CIPHER_CTX_set_padding(l_Context.get(), 0);
  QByteArray l_Out(_In.size() + BlockSize, Qt::Uninitialized);
  int l_Length = 0;
  int l_FinalLength = 0;
  auto* l_Out8 = reinterpret_cast<unsigned char*>(l_Out.data());
  if (EVP_CipherUpdate(l_Context.get(), l_Out8, &l_Length, reinterpret_cast<const unsigned char*>(_In.constData()),
                       static_cast<int>(_In.size())) != 1 ||
      EVP_CipherFinal_ex(l_Context.get(), l_Out8 + l_Length, &l_FinalLength) != 1)
    return false;
  l_Out.truncate(l_Length + l_FinalLength);
  // The whole input must come back with nothing added, e.g. 32 bytes in and 32 out.
  if (l_Out.size() != _In.size()) return false;
  _Out = l_Out;
  return true;
}

bool IsHexDigit(QChar _Char) {
  const char16_t l_Unit = _Char.unicode();
  return (l_Unit >= '0' && l_Unit <= '9') || (l_Unit >= 'A' && l_Unit <= 'F') || (l_Unit >= 'a' && l_Unit <= 'f');
}
}  // namespace

bool EncryptString(const QString& _Data, QString& _Result) {
  _Result.clear();
  QByteArray l_Plain = ToAnsi(_Data);
  // Example: 5 bytes get 11 zero bytes to make one block; 16 bytes get none.
  if (const qsizetype l_Rest = l_Plain.size() % BlockSize) l_Plain.append(BlockSize - l_Rest, '\0');
  QByteArray l_Coded;
  if (!RunCipher(l_Plain, l_Coded, true)) return false;
  _Result = QString::fromLatin1(l_Coded.toHex().toUpper());
  return true;
}

QString EncryptString(const QString& _Data) {
  QString l_Result;
  EncryptString(_Data, l_Result);
  return l_Result;
}

bool DecryptString(const QString& _Data, QString& _Result) {
  _Result.clear();
  // Any character that is not a hex digit rejects the whole text before decoding starts.
  for (QChar l_Char : _Data)
    if (!IsHexDigit(l_Char)) return false;
  QByteArray l_Hex = _Data.toLatin1();
  // Example: 40 digits (20 bytes) get 24 "0" digits, making 64 digits and two blocks.
  if (const qsizetype l_Rest = l_Hex.size() % (2 * BlockSize)) l_Hex.append(2 * BlockSize - l_Rest, '0');
  QByteArray l_Plain;
  if (!RunCipher(QByteArray::fromHex(l_Hex), l_Plain, false)) return false;
  _Result = FromAnsi(l_Plain);
  return true;
}

QString DecryptString(const QString& _Data) {
  QString l_Result;
  DecryptString(_Data, l_Result);
  return l_Result;
}
