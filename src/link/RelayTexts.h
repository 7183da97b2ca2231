#pragma once
#include <QString>

// The relay supervisor's user-visible messages, kept together so that the message-text
// table can take them over by entry name.
namespace TRelayTexts {
// pnlConnecting
inline QString Connecting() { return QStringLiteral("A kapcsolódás folyamatban van,  kérem várjon!"); }
// pnlReConnecting
inline QString ReConnecting() {
  return QStringLiteral("Megszakadt a kapcsolat a modullal. Az újrakapcsolódás folyamatban van, kérem várjon!");
}
// lblAuthenticationFailedUnknownUser
inline QString AuthenticationFailedUnknownUser() {
  return QStringLiteral("A hitelesítés sikertelen! Ismeretlen felhasználó, vagy hibás jelszó!");
}
// lblAuthenticationFailedNoAccessPermissions
inline QString AuthenticationFailedNoAccessPermissions() {
  return QStringLiteral("A hitelesítés sikertelen! A felhasználónak nincs jogosultsága hozzáférni az eszközhöz!");
}
// lblAuthenticationFailed
inline QString AuthenticationFailed() { return QStringLiteral("A hitelesítés sikertelen!"); }
}  // namespace TRelayTexts
