#pragma once
#include <QString>

// Replaces the value of every secret module key in _Text ("KEY=" up to CR, LF, "<", ">"
// or the end) with "***": the SIM PIN, the SMTP and APN passwords and the cloud tokens.
// Every log line of the links that may carry module texts goes through it.
QString RedactSecrets(const QString& _Text);
