#include "link/Redact.h"

#include <array>

namespace {
// The coded SIM PIN, the coded SMTP password, the APN password and the two cloud tokens.
constexpr std::array<const char*, 5> g_SecretKeys = {"GPRS:APN1.PIN=", "MAIL:SMTP.UPW=", "GPRS:APN1.PW=",
                                                     "GDRV:RTOK.VAL=", "GDRV:ATOK.VAL="};

bool EndsValue(QChar _Char) { return _Char == '\r' || _Char == '\n' || _Char == '<' || _Char == '>'; }
}  // namespace

QString RedactSecrets(const QString& _Text) {
  if (!_Text.contains('=')) return _Text;
  QString l_Result = _Text;
  for (const char* l_Key : g_SecretKeys) {
    const QLatin1String l_Marker(l_Key);
    qsizetype l_From = 0;
    while ((l_From = l_Result.indexOf(l_Marker, l_From, Qt::CaseInsensitive)) >= 0) {
      const qsizetype l_Begin = l_From + l_Marker.size();
      qsizetype l_End = l_Begin;
      while (l_End < l_Result.size() && !EndsValue(l_Result[l_End])) ++l_End;
      l_Result.replace(l_Begin, l_End - l_Begin, QStringLiteral("***"));
      l_From = l_Begin + 3;
    }
  }
  return l_Result;
}
