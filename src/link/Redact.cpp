#include "link/Redact.h"

#include <QRegularExpression>
#include <QStringView>
#include <array>

namespace {
// The coded SIM PIN, the coded SMTP password, the APN password, the two cloud tokens, and
// the app ID of an app-ID record sent to the module.
constexpr std::array<QLatin1StringView, 6> c_SecretKeys = {
    QLatin1StringView("GPRS:APN1.PIN="), QLatin1StringView("MAIL:SMTP.UPW="), QLatin1StringView("GPRS:APN1.PW="),
    QLatin1StringView("GDRV:RTOK.VAL="), QLatin1StringView("GDRV:ATOK.VAL="), QLatin1StringView("<appid=")};

bool EndsValue(QChar _Char) { return _Char == '\r' || _Char == '\n' || _Char == '<' || _Char == '>'; }

QString RedactKeyValues(const QString& _Text) {
  if (!_Text.contains('=')) return _Text;
  // One pass: the result is built from the pieces between secrets, and each key's next
  // occurrence is searched again only once the pass has gone beyond it, so a long text
  // full of secrets costs no more per character than a short one.
  std::array<qsizetype, c_SecretKeys.size()> l_Next;
  for (size_t i = 0; i < c_SecretKeys.size(); ++i) l_Next[i] = _Text.indexOf(c_SecretKeys[i], 0, Qt::CaseInsensitive);
  QString l_Result;
  qsizetype l_Copied = 0;
  for (;;) {
    size_t l_Key = c_SecretKeys.size();
    for (size_t i = 0; i < c_SecretKeys.size(); ++i)
      if (l_Next[i] >= 0 && (l_Key == c_SecretKeys.size() || l_Next[i] < l_Next[l_Key])) l_Key = i;
    if (l_Key == c_SecretKeys.size()) break;
    const qsizetype l_Begin = l_Next[l_Key] + c_SecretKeys[l_Key].size();
    qsizetype l_End = l_Begin;
    while (l_End < _Text.size() && !EndsValue(_Text[l_End])) ++l_End;
    if (l_Result.isEmpty()) l_Result.reserve(_Text.size());
    l_Result.append(QStringView(_Text).sliced(l_Copied, l_Begin - l_Copied));
    l_Result.append(QLatin1StringView("***"));
    l_Copied = l_End;
    for (size_t i = 0; i < c_SecretKeys.size(); ++i)
      if (l_Next[i] >= 0 && l_Next[i] < l_Copied) l_Next[i] = _Text.indexOf(c_SecretKeys[i], l_Copied, Qt::CaseInsensitive);
  }
  if (l_Copied == 0) return _Text;
  l_Result.append(QStringView(_Text).sliced(l_Copied));
  return l_Result;
}

// An app-ID record read from the module is a whole record of six groups: index, user name,
// app ID, device name and the two notification flags. It stands at the start of the text
// or of a line, after "=", a quote or the relay's "CM" tag, and ends the text or its line.
// Its third group is the app ID.
QString RedactAppidRecords(const QString& _Text) {
  if (!_Text.contains(QLatin1String("><0>")) && !_Text.contains(QLatin1String("><1>"))) return _Text;
  static const QRegularExpression c_Record(QStringLiteral(
      "(?:^|(?<=[\\n\"=\\x1a\\x1b])|(?<=CM))<[0-9]+><[^<>\\r\\n]*><([^<>\\r\\n]*)><[^<>\\r\\n]*><[01]><[01]>(?=$|[\\r\\n\"\\x1a\\x1b])"));
  QString l_Result;
  qsizetype l_Copied = 0;
  for (QRegularExpressionMatchIterator l_It = c_Record.globalMatch(_Text); l_It.hasNext();) {
    const QRegularExpressionMatch l_Match = l_It.next();
    l_Result.append(QStringView(_Text).sliced(l_Copied, l_Match.capturedStart(1) - l_Copied));
    l_Result.append(QLatin1StringView("***"));
    l_Copied = l_Match.capturedEnd(1);
  }
  if (l_Copied == 0) return _Text;
  l_Result.append(QStringView(_Text).sliced(l_Copied));
  return l_Result;
}
}  // namespace

QString RedactSecrets(const QString& _Text) { return RedactAppidRecords(RedactKeyValues(_Text)); }
