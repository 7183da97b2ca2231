/*
 * Computes upper-case hex MD5 digests of Windows-1250 text, and a password digest that upper-cases
 * the ASCII letters first.
 */
#include "link/MD5.h"

#include <QCryptographicHash>

#include "base/SecuritySettings.h"
#include "link/AnsiText.h"

QString HashMD5(const QString& _Text) {
  return QString::fromLatin1(QCryptographicHash::hash(ToAnsi(_Text), QCryptographicHash::Md5).toHex().toUpper());
}

QString HashPassword(const QString& _Password, bool _Expand) {
  QString l_Text = _Password;
  for (QChar& l_Char : l_Text)
    if (l_Char >= u'a' && l_Char <= u'z') l_Char = QChar(l_Char.unicode() - u'a' + u'A');
  // A 5-character password keeps at most the first 11 characters of the extension, and a password
  // longer than 16 characters is cut to 16 as well.
  if (_Expand) l_Text = (l_Text + TSecuritySettings::PasswordExtension()).left(16);
  return HashMD5(l_Text);
}
