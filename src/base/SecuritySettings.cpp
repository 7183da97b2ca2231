/*
 * Holds the three protocol values in file-scope globals behind one mutex. Getters return copies
 * under the lock, and setters check the form before locking, changing nothing on refusal.
 * ResetToDefaults restores all three in one locked step.
 */
#include "base/SecuritySettings.h"

#include <QRegularExpression>
#include <mutex>

namespace {
std::mutex g_Mutex;
QByteArray g_CipherKey = QByteArray::fromHex(TSecuritySettings::DefaultCipherKeyHex);
QString g_PasswordExtension = TSecuritySettings::DefaultPasswordExtension;
QString g_AnswerPrefix = TSecuritySettings::DefaultAnswerPrefix;
}  // namespace

namespace TSecuritySettings {

QByteArray CipherKey() {
  std::lock_guard l_Lock(g_Mutex);
  return g_CipherKey;
}

QString PasswordExtension() {
  std::lock_guard l_Lock(g_Mutex);
  return g_PasswordExtension;
}

QString AnswerPrefix() {
  std::lock_guard l_Lock(g_Mutex);
  return g_AnswerPrefix;
}

bool SetCipherKeyHex(const QString& _Hex) {
  // The anchors demand exactly 32 hex digits, so fromHex always yields 16 bytes; longer, shorter
  // or padded text is refused.
  static const QRegularExpression l_Form("^[0-9A-Fa-f]{32}$");
  if (!l_Form.match(_Hex).hasMatch()) return false;
  std::lock_guard l_Lock(g_Mutex);
  g_CipherKey = QByteArray::fromHex(_Hex.toLatin1());
  return true;
}

bool SetPasswordExtension(const QString& _Text) {
  // Exactly 23 ASCII capital letters; lower-case or accented letters are refused.
  static const QRegularExpression l_Form("^[A-Z]{23}$");
  if (!l_Form.match(_Text).hasMatch()) return false;
  std::lock_guard l_Lock(g_Mutex);
  g_PasswordExtension = _Text;
  return true;
}

bool SetAnswerPrefix(const QString& _Text) {
  // Only the length is checked: any three UTF-16 code units pass.
  if (_Text.size() != 3) return false;
  std::lock_guard l_Lock(g_Mutex);
  g_AnswerPrefix = _Text;
  return true;
}

void ResetToDefaults() {
  std::lock_guard l_Lock(g_Mutex);
  g_CipherKey = QByteArray::fromHex(DefaultCipherKeyHex);
  g_PasswordExtension = DefaultPasswordExtension;
  g_AnswerPrefix = DefaultAnswerPrefix;
}

}  // namespace TSecuritySettings
