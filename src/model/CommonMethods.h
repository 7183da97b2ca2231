#pragma once
#include <QString>

// The password digest lives with the other digests in the link; model code finds it here.
#include "link/MD5.h"

// Text rules every editor and every import applies.

// No character of "$&<=>^|~" (they structure the module's records and commands), at most
// 255 characters; the empty text is valid.
bool IsValidName(const QString& _Name);
// The same rule as IsValidName.
bool IsValidMessage(const QString& _Message);
// Empty, or "+" or a digit followed by digits only; at most 255 characters.
bool IsValidPhoneNumber(const QString& _PhoneNumber);
// Dot-separated atoms or a quoted string, "@", and at least two dot-separated domain
// parts that begin with a letter and do not end in a hyphen. The empty text is invalid.
bool IsValidEmailAddress(const QString& _EmailAddress);

// The program's version for an empty _FileName; other files carry no version this
// program can read, so they give the empty text.
QString GetVersion(const QString& _FileName = {});

// Blocks the calling thread (through TClock, so tests can shorten it).
void Delay(int _DelayInMs);
