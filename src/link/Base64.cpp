#include "link/Base64.h"

#include <QByteArray>

namespace {
// Characters of one coded group of three bytes.
constexpr qsizetype c_GroupSize = 4;

// Blank, tab, line feed, vertical tab, form feed, carriage return.
bool IsAsciiBlank(QChar _Char) { return _Char == ' ' || (_Char >= '\t' && _Char <= '\r'); }
}  // namespace

bool Base64EncodeAnsi(const QString& _Data, QString& _Result) {
  _Result.clear();
  if (_Data.size() > Base64MaxLength) return false;
  _Result = QString::fromLatin1(_Data.toUtf8().toBase64());
  return true;
}

bool Base64DecodeAnsi(const QString& _Data, QString& _Result) {
  _Result.clear();
  if (_Data.size() > Base64MaxLength) return false;
  // A text wrapped into lines, or broken by blanks on the way, carries the same bytes.
  QByteArray l_Coded;
  l_Coded.reserve(_Data.size());
  for (QChar l_Char : _Data) {
    if (l_Char.unicode() > 0x7F) return false;
    if (!IsAsciiBlank(l_Char)) l_Coded.append(static_cast<char>(l_Char.unicode()));
  }
  // Qt's decoder takes a text without its padding ("QQ" for "QQ=="); the padding is not
  // optional here, so that a cut-off text is not taken for a shorter one.
  if (l_Coded.size() % c_GroupSize != 0) return false;
  const auto l_Decoded = QByteArray::fromBase64Encoding(l_Coded, QByteArray::AbortOnBase64DecodingErrors);
  if (!l_Decoded) return false;
  _Result = QString::fromUtf8(*l_Decoded);
  return true;
}

QString Base64EncodeAnsi(const QString& _Data) {
  QString l_Result;
  Base64EncodeAnsi(_Data, l_Result);
  return l_Result;
}

QString Base64DecodeAnsi(const QString& _Data) {
  QString l_Result;
  Base64DecodeAnsi(_Data, l_Result);
  return l_Result;
}
