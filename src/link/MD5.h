#pragma once
#include <QString>

// MD5 of the Windows-1250 bytes of _Text, as 32 upper-case hexadecimal digits.
QString HashMD5(const QString& _Text);

// The password digest of the relay login and the app IDs: the letters a-z of _Password
// upper-cased (accented letters stay as they are); with _Expand the text is made
// exactly 16 characters long by appending TSecuritySettings::PasswordExtension() and
// cutting; then HashMD5.
QString HashPassword(const QString& _Password, bool _Expand);
