#pragma once
#include <QString>
#include <cstdint>

// Texts that go to the module inside a command: values of record groups, keys and values
// of "PROP => key=value", terms of a record filter. In the module's language "<" and ">"
// open and close a group and CR or LF ends the command, so a value holding one of them
// could add a field, a record or a whole command of its own. Every such value is checked
// here before anything is sent.

enum class TUnsafeCharacter { ucNone, ucLess, ucGreater, ucCarriageReturn, ucLineFeed };

// The first character of _Value that may not be sent inside a command.
TUnsafeCharacter FindUnsafeCharacter(const QString& _Value);
inline bool IsSafeModuleValue(const QString& _Value) {
  return FindUnsafeCharacter(_Value) == TUnsafeCharacter::ucNone;
}
// The first CR or LF of a whole command text (records keep their "<" and ">").
TUnsafeCharacter FindLineBreak(const QString& _Command);
// "<", ">", "CR" or "LF"; empty for ucNone.
QString UnsafeCharacterName(TUnsafeCharacter _Character);

// The part of a request text that names it in a log line or a message: the text up to
// the first character of _Stops or the first line break, at most RequestNameLength
// characters. For a key _Stops is "=", for a record ":<", so no value follows.
inline constexpr qsizetype RequestNameLength = 64;
QString RequestNameOf(const QString& _Text, const QString& _Stops);

// The link refuses a command that holds a line break, or a key or value that holds any of
// the four, with this error code; nothing is sent.
inline constexpr uint32_t LinkErrorUnsafeText = 112;
