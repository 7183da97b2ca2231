#pragma once
#include <QString>

// The text cipher for the secrets the module stores (SIM PIN, SMTP password): AES-128
// in electronic-codebook mode under TSecuritySettings::CipherKey(), zero-padded to whole
// 16-byte blocks, the coded bytes written as upper-case hexadecimal digits.

// Encrypts the Windows-1250 bytes of _Data. An empty text gives an empty result.
// False only when the crypto library fails; _Result is then empty.
bool EncryptString(const QString& _Data, QString& _Result);
// The same; an empty text on failure.
QString EncryptString(const QString& _Data);

// The inverse. _Data is hexadecimal (either case); a short last block is filled with
// "0" digits. Each decrypted byte becomes one Windows-1250 character, so the padding
// comes back as trailing zero characters; callers cut at the first one.
// False, with _Result empty, when _Data holds a character that is not a hex digit.
bool DecryptString(const QString& _Data, QString& _Result);
// The same; an empty text when _Data is not hexadecimal.
QString DecryptString(const QString& _Data);
