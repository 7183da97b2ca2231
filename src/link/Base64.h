#pragma once
#include <QString>

// Base64 wrapping of texts (the camera addresses): the UTF-8 bytes of the text in the
// standard alphabet with "=" padding and no line breaks.

// Longest text, in characters, either direction accepts.
inline constexpr qsizetype Base64MaxLength = 65535;

// False, with _Result empty, when _Data is longer than Base64MaxLength.
bool Base64EncodeAnsi(const QString& _Data, QString& _Result);
// False, with _Result empty, when _Data is longer than Base64MaxLength or is not
// well-formed Base64 (characters outside the alphabet, missing or misplaced padding).
// Blanks and line breaks anywhere are ignored.
bool Base64DecodeAnsi(const QString& _Data, QString& _Result);

// The same; an empty text on failure.
QString Base64EncodeAnsi(const QString& _Data);
QString Base64DecodeAnsi(const QString& _Data);
