#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// Relay lines: 0x1A, the UTF-8 text (channel tag first), two upper-case hex digits of
// GetCRC8 over the text, 0x1B. Used by the relay client and by varnokctl.
inline constexpr char RelayLineStart = 0x1A;
inline constexpr char RelayLineEnd = 0x1B;

QByteArray FrameRelayLine(const QString& _Text);

// Cuts a received byte stream into line texts without their checksum digits (which are
// not verified). A line that arrives over several chunks is kept until its end byte
// comes; bytes outside a line are dropped.
class TRelayLineCutter {
public:
  // An unfinished line longer than this is garbage: it is dropped.
  static constexpr qsizetype MaxPendingBytes = 4 * 1024 * 1024;

  QList<QByteArray> Feed(const QByteArray& _Chunk);
  void Clear() { m_Pending.clear(); }
  bool HasPending() const { return !m_Pending.isEmpty(); }

private:
  QByteArray m_Pending;  // from a start byte on, still waiting for its end byte
};

// Where a received line goes after the receive rules.
enum TRelayQueue { rqNone, rqCommand, rqStatus };

struct TRelayLine {
  TRelayQueue Queue = rqNone;
  QString Text;             // the line as queued (command-channel replies rewritten)
  bool ModuleLost = false;  // the relay reports that the module went away
};

// The receive rules: command-channel replies become their text before "\r\nOK\r\n", an
// empty text for "CMOK", or "#ERROR#n#"; server lines other than keep-alive answers go
// to the command queue, status lines to the status queue. _FullLogin: a module session,
// where "SROPENECHO=FAILED" or a non-zero "SRSTATUS=" mean the module is lost.
TRelayLine ProcessRelayLine(const QString& _Line, bool _FullLogin);

// The text with every secret of the relay dialogue replaced by "***": the login digest
// of "SRID=", the challenge answer of "SRCAUTH=", cloud tokens in "SRTOKEN=" answers,
// and the secret module keys.
QString RedactRelayText(const QString& _Text);
