#pragma once
#include <QByteArray>
#include <QString>

// The single-byte text the cipher and the digests work on: Windows-1250, the code page
// of the module's Central European users.

// A character the code page cannot hold becomes "?" (one per character, also for a
// character outside the Basic Multilingual Plane).
QByteArray ToAnsi(const QString& _Text);
// Every byte becomes one character. The five bytes the code page leaves undefined
// become the control characters of the same code, so ToAnsi(FromAnsi(b)) == b.
QString FromAnsi(const QByteArray& _Bytes);
