#pragma once
#include <QByteArray>
#include <QString>

// Values that must match the module and the relay server. None is fixed in the code's
// logic: each starts at its documented default and the settings file may replace it.
// Thread-safe: workers read them while the user-interface thread may change them.
namespace TSecuritySettings {
// 16-byte key of the text cipher, as 32 hexadecimal digits.
inline constexpr const char* DefaultCipherKeyHex = "3E91B7C40D5A6F2819E3C7B05D48A26F";
// 23 upper-case letters appended to passwords before hashing.
inline constexpr const char* DefaultPasswordExtension = "QWERTZUIOPASDFGHJKLYXCV";
// Three characters that open the relay login's challenge answer.
inline constexpr const char* DefaultAnswerPrefix = "VRN";

QByteArray CipherKey();
QString PasswordExtension();
QString AnswerPrefix();

// Each setter refuses a value of the wrong form and returns false, keeping the old one.
bool SetCipherKeyHex(const QString& _Hex);
bool SetPasswordExtension(const QString& _Text);
bool SetAnswerPrefix(const QString& _Text);
void ResetToDefaults();
}  // namespace TSecuritySettings
