#include "link/Base64.h"

#include <QByteArray>

bool Base64EncodeAnsi(const QString& _Data, QString& _Result) {
  _Result.clear();
  if (_Data.size() > Base64MaxLength) return false;
  _Result = QString::fromLatin1(_Data.toUtf8().toBase64());
  return true;
}

bool Base64DecodeAnsi(const QString& _Data, QString& _Result) {
  _Result.clear();
  if (_Data.size() > Base64MaxLength) return false;
  for (QChar l_Char : _Data)
    if (l_Char.unicode() > 0x7F) return false;
  const auto l_Decoded = QByteArray::fromBase64Encoding(_Data.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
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
