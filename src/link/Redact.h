#pragma once
#include <QString>

// Replaces the value of every secret module key in _Text ("KEY=" up to CR, LF, "<", ">"
// or the end) with "***": the SIM PIN, the SMTP and APN passwords and the cloud tokens;
// and the app ID of every app-ID record, sent ("<appid=" group) or read (the third group
// of a whole six-group record): an app ID made from a remote-programming password is that
// password's digest, which proves the password to the module like the password itself.
// Every log line of the links that may carry module texts goes through it.
QString RedactSecrets(const QString& _Text);
