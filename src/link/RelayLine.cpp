/*
 * Frames outgoing relay text, cuts incoming bytes into line texts, routes and rewrites received
 * lines, and masks relay secrets for logs. The cutter's m_Pending carries a partial line from one
 * Feed call to the next. As a result, each byte stream needs its own cutter, and Clear discards
 * the partial line.
 */
#include "link/RelayLine.h"

#include <QRegularExpression>

#include "link/CRC.h"
#include "link/Redact.h"

QByteArray FrameRelayLine(const QString& _Text) {
  const QByteArray l_Text = _Text.toUtf8();
  // The checksum covers at most the first 65535 bytes, because the length passed to GetCRC8 is
  // 16-bit; the whole text is still sent.
  const auto l_Length = static_cast<uint16_t>(std::min<qsizetype>(l_Text.size(), 0xFFFF));
  const uint8_t l_Crc = GetCRC8(reinterpret_cast<const uint8_t*>(l_Text.constData()), l_Length, 0);
  QByteArray l_Line;
  l_Line.reserve(l_Text.size() + 4);
  l_Line.append(RelayLineStart);
  l_Line.append(l_Text);
  // The CRC byte becomes two upper-case hex digits, zero-padded: 10 gives "0A" and 171 gives "AB".
  l_Line.append(QByteArray::number(l_Crc, 16).toUpper().rightJustified(2, '0'));
  l_Line.append(RelayLineEnd);
  return l_Line;
}

QList<QByteArray> TRelayLineCutter::Feed(const QByteArray& _Chunk) {
  QList<QByteArray> l_Lines;
  qsizetype l_Pos = 0;
  while (l_Pos < _Chunk.size()) {
    // Outside a line, bytes up to the next start byte are skipped; with no start byte left, the
    // rest of the chunk is dropped.
    if (m_Pending.isEmpty()) {
      const qsizetype l_Start = _Chunk.indexOf(RelayLineStart, l_Pos);
      if (l_Start < 0) break;
      l_Pos = l_Start;
      m_Pending.append(RelayLineStart);
      ++l_Pos;
      continue;
    }
    const qsizetype l_End = _Chunk.indexOf(RelayLineEnd, l_Pos);
    const qsizetype l_Restart = _Chunk.indexOf(RelayLineStart, l_Pos);
    if (l_Restart >= 0 && (l_End < 0 || l_Restart < l_End)) {
      // A start byte inside a line: the earlier line was cut off, the new one begins here.
      m_Pending = QByteArray(1, RelayLineStart);
      l_Pos = l_Restart + 1;
      continue;
    }
    if (l_End < 0) {
      m_Pending.append(_Chunk.mid(l_Pos));
      // An unfinished line beyond MaxPendingBytes is discarded whole; later bytes are then skipped
      // until the next start byte.
      if (m_Pending.size() > MaxPendingBytes) m_Pending.clear();
      break;
    }
    m_Pending.append(_Chunk.mid(l_Pos, l_End - l_Pos));
    // Text without the start byte and the two checksum digits.
    l_Lines.append(m_Pending.size() > 3 ? m_Pending.mid(1, m_Pending.size() - 3) : QByteArray());
    m_Pending.clear();
    l_Pos = l_End + 1;
  }
  return l_Lines;
}

namespace {
QString CommandReply(const QString& _Line) {
  // Only the text before the OK ending is kept, tag included: "CMVAL=5\r\nOK\r\n" becomes
  // "CMVAL=5".
  const qsizetype l_Ok = _Line.indexOf(QLatin1String("\r\nOK\r\n"));
  if (l_Ok >= 0) return _Line.left(l_Ok);
  if (_Line.contains(QLatin1String("CMOK"))) return {};
  // A reply with no OK ending, no "CMOK" and no error line is reported as code 255.
  if (!_Line.contains(QLatin1String("\r\nERROR"))) return QStringLiteral("#ERROR#255#");
  uint l_Code = 0;
  if (_Line.contains(QLatin1String("ERROR("))) {
    const qsizetype l_Open = _Line.indexOf('(');
    const qsizetype l_Close = _Line.indexOf(')');
    // The code is read between the first "(" and the first ")" of the whole line. Text that is not
    // a number gives 0, as does an error line without parentheses.
    if (l_Open >= 0 && l_Close > l_Open) l_Code = _Line.mid(l_Open + 1, l_Close - l_Open - 1).trimmed().toUInt();
  }
  return QStringLiteral("#ERROR#%1#").arg(l_Code);
}
}  // namespace

TRelayLine ProcessRelayLine(const QString& _Line, bool _FullLogin) {
  TRelayLine l_Result;
  const QStringView l_Tag = QStringView(_Line).left(2);
  l_Result.Text = l_Tag == QLatin1String("CM") ? CommandReply(_Line) : _Line;
  if (_FullLogin)
    l_Result.ModuleLost = _Line.contains(QLatin1String("SROPENECHO=FAILED")) ||
                          (_Line.contains(QLatin1String("SRSTATUS=")) && !_Line.contains(QLatin1String("SRSTATUS=0")));
  // Keep-alive answers ("SRPING=") and lines with any other tag keep rqNone and reach no queue.
  if (l_Tag == QLatin1String("CM") || (l_Tag == QLatin1String("SR") && !_Line.contains(QLatin1String("SRPING="))))
    l_Result.Queue = rqCommand;
  else if (l_Tag == QLatin1String("ST"))
    l_Result.Queue = rqStatus;
  return l_Result;
}

QString RedactRelayText(const QString& _Text) {
  // A field runs up to a line end, a frame byte or the end of the text.
  static const QRegularExpression l_Login(QStringLiteral("(SRID=[^,\\x1a\\x1b\\r\\n]*,[^,\\x1a\\x1b\\r\\n]*,[^,\\x1a\\x1b\\r\\n]*,)[^\\x1a\\x1b\\r\\n]*"));
  static const QRegularExpression l_Answer(QStringLiteral("(SRCAUTH=)[^\\x1a\\x1b\\r\\n]*"));
  // The negative look-ahead leaves a "SRTOKEN=?" query readable and masks only an answer with a
  // value.
  static const QRegularExpression l_Token(QStringLiteral("(SRTOKEN=)(?!\\?)[^\\x1a\\x1b\\r\\n]+"));
  QString l_Result = RedactSecrets(_Text);
  // Secret module keys are masked first; the relay patterns run only when the text holds "SR" at
  // all.
  if (!l_Result.contains(QLatin1String("SR"))) return l_Result;
  // The login keeps its first three comma-separated fields: "SRID=a,b,c,digest" becomes
  // "SRID=a,b,c,***".
  l_Result.replace(l_Login, QStringLiteral("\\1***"));
  l_Result.replace(l_Answer, QStringLiteral("\\1***"));
  l_Result.replace(l_Token, QStringLiteral("\\1***"));
  return l_Result;
}
