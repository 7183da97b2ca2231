/*
 * Turns the relay client g_TCPClient into request-and-reply calls for the device. Every request
 * goes through Exchange, which holds m_RequestMutex so that only one request uses the command
 * channel at a time. It waits for the login, sends the line, and reads replies in order, first
 * discarding late replies still owed to earlier unanswered requests on the same connection. The
 * Read and Do methods build the request line and treat a reply containing ERROR as a failure, with
 * its code taken by ExtractRelayErrorCode. Through ShouldRepeat they try once more and reset the
 * connection after a second failure.
 */
#include "link/TCPSlot.h"

#include "base/Clock.h"
#include "base/Logger.h"
#include "link/RelayLine.h"
#include "link/RequestContext.h"
#include "link/TCPClient.h"

TAtomicPointer<TTCPSlot> g_TCPSlot;

namespace {

// "KEY=12" gives "12" and "A=B=C" gives "B=C"; a reply without '=' is returned whole.
QString AfterFirstEqual(const QString& _Reply) {
  const qsizetype l_Equal = _Reply.indexOf('=');
  return l_Equal < 0 ? _Reply : _Reply.mid(l_Equal + 1);
}

void LogRequest(const QString& _Sender, bool _Result, bool _IsRecursion, const QString& _Data) {
  // Only at debug level, and the text passes RedactRelayText first.
  if (LogEnabled(ltDebug))
    Log(ltDebug, _Sender,
        QStringLiteral("Result=%1 IsRecursion=%2 Data=%3").arg(BoolText(_Result), BoolText(_IsRecursion), RedactRelayText(_Data)));
}
}  // namespace

// "X#ERROR#10" splits into "X", "ERROR" and "10" and gives 10; with fewer than three fields or a
// non-numeric third field, _ErrorCode keeps its value.
void ExtractRelayErrorCode(const QString& _Reply, uint32_t& _ErrorCode) {
  const QStringList l_Fields = _Reply.split('#');
  if (l_Fields.size() < 3) return;
  bool l_Ok = false;
  const uint l_Code = l_Fields[2].toUInt(&l_Ok);
  if (l_Ok) _ErrorCode = l_Code;
}

TTCPSlot::~TTCPSlot() {
  // The client is closed only when this slot opened it.
  if (m_Opened && g_TCPClient) g_TCPClient->Close();
}

bool TTCPSlot::GetIsConnected() const { return g_TCPClient && g_TCPClient->GetIsConnected(); }

bool TTCPSlot::GetIsAuthenticated() const { return GetIsConnected() && g_TCPClient->GetIsAuthenticated(); }

int TTCPSlot::GetAuthenticationLevel() const { return g_TCPClient ? g_TCPClient->GetAuthenticationLevel() : 0; }

bool TTCPSlot::GetAuthenticationFailed() const { return g_TCPClient && g_TCPClient->GetAuthenticationFailed(); }

int TTCPSlot::GetCasueOfAuthenticationFailed() const {
  // -1 when no refusal is recorded.
  return GetAuthenticationFailed() ? g_TCPClient->GetCasueOfAuthenticationFailed() : -1;
}

void TTCPSlot::Open(const QString& _Address, quint16 _Port, const QString& _Password, const QString& _DeviceId) {
  Log(ltDebug, QStringLiteral("TCPSlot # Open"), QStringLiteral("Address=%1 Port=%2 Device=%3").arg(_Address).arg(_Port).arg(_DeviceId));
  // A second Open without a Close in between is ignored, even with new parameters; the client is
  // always opened with full authentication.
  if (m_Opened || !g_TCPClient) return;
  m_Opened = true;
  g_TCPClient->Open(_Address, _Port, true, _Password, _DeviceId);
}

void TTCPSlot::Close() {
  Log(ltDebug, QStringLiteral("TCPSlot # Close"), {});
  if (!m_Opened) return;
  if (g_TCPClient) g_TCPClient->Close();
  m_Opened = false;
}

void TTCPSlot::ResetTCPClient() {
  if (GetIsConnected()) g_TCPClient->ResetSocket();
}

bool TTCPSlot::WriteCM(const QString& _Data) {
  // Writing needs a completed login, not only a connection.
  const bool l_Result = GetIsAuthenticated() && g_TCPClient->WriteToCM(_Data);
  LogRequest(QStringLiteral("TCPSlot # WriteCM"), l_Result, false, _Data);
  return l_Result;
}

bool TTCPSlot::ReadCM(QString& _Data, const std::atomic<bool>* _Cancel) {
  // Cleared first, so a failed read leaves the text empty.
  _Data.clear();
  const bool l_Result = GetIsConnected() && g_TCPClient->ReadFromCM(_Data, _Cancel);
  LogRequest(QStringLiteral("TCPSlot # ReadCM"), l_Result, false, _Data);
  return l_Result;
}

bool TTCPSlot::ReadST(QString& _Data) {
  _Data.clear();
  return GetIsConnected() && g_TCPClient->ReadFromST(_Data);
}

void TTCPSlot::GetDeviceStatus() { WriteCM(QStringLiteral("STGETSTATUS")); }

TTCPSlot::TExchange TTCPSlot::Exchange(const QString& _Line, const std::atomic<bool>* _Cancel) {
  // Until the line goes out, a caller that gives up ends the wait; afterwards a worker's
  // request waits for its reply also then, so that the reply never reaches the next
  // request, and only a stop ends the wait early.
  const std::atomic<bool>* l_GiveUp = _Cancel ? _Cancel : RequestCancelFlag();
  const std::atomic<bool>* l_Stop = _Cancel ? _Cancel : RequestStopFlag();
  // One request at a time keeps each reply matched to the line that asked for it.
  std::lock_guard l_Lock(m_RequestMutex);
  TExchange l_Exchange;
  // The previous request's failure is cleared, so the caller sees only this request's outcome.
  NoteRequestFailure(TRequestFailure::rfNone);
  // A reconnection in progress: the request waits for the new login instead of failing.
  if (RequestCancelled() || !g_TCPClient ||
      !g_TCPClient->WaitForLogin(TClock::Elapsed() + TTCPClient::ReplyTimeoutMs, l_GiveUp)) {
    LogRequest(QStringLiteral("TCPSlot # WriteCM"), false, false, _Line + QStringLiteral(" (not logged in)"));
    NoteRequestFailure(RequestCancelled() ? TRequestFailure::rfCancelled : TRequestFailure::rfLinkLost);
    return l_Exchange;
  }
  // Read before sending, so that ShouldRepeat can reset exactly this connection and owed replies
  // stay tied to it.
  l_Exchange.Connection = g_TCPClient->GetConnection();
  l_Exchange.Sent = WriteCM(_Line);
  if (!l_Exchange.Sent) {
    NoteRequestFailure(TRequestFailure::rfLinkLost);
    return l_Exchange;
  }
  // The replies owed to earlier attempts come first; taking one of them as this
  // request's answer would give this request another request's value or success.
  if (m_OwedConnection != l_Exchange.Connection) m_OwedReplies = 0;
  bool l_OwedTaken = true;
  while (m_OwedReplies > 0 && (l_OwedTaken = ReadCM(l_Exchange.Reply, l_Stop))) --m_OwedReplies;
  l_Exchange.Replied = l_OwedTaken && ReadCM(l_Exchange.Reply, l_Stop);
  if (!l_Exchange.Replied) {
    NoteUnanswered();
    // The unanswered reply may still arrive later, so the next request on this connection skips
    // it.
    ++m_OwedReplies;
    m_OwedConnection = l_Exchange.Connection;
    l_Exchange.Reply.clear();
  }
  // Cancelled, still connected but silent, or link gone: in that order.
  if (!l_Exchange.Replied)
    NoteRequestFailure(RequestCancelled() ? TRequestFailure::rfCancelled
                       : GetIsConnected() ? TRequestFailure::rfNoReply
                                          : TRequestFailure::rfLinkLost);
  else if (l_Exchange.Reply.contains(QLatin1String("ERROR")))
    NoteRequestFailure(TRequestFailure::rfModuleError);
  return l_Exchange;
}

bool TTCPSlot::ShouldRepeat(const TExchange& _Exchange, bool _IsRecursion, const std::atomic<bool>* _Cancel) {
  // Nothing is repeated when the line never went out on a connection or the request was cancelled.
  if (!_Exchange.Connection || (_Cancel && *_Cancel) || RequestCancelled()) return false;
  // The first failure earns one more attempt; after the second, the connection it ran on is reset,
  // so each request makes at most two attempts.
  if (!_IsRecursion) return true;
  if (g_TCPClient) g_TCPClient->ResetConnection(_Exchange.Connection);
  return false;
}

bool TTCPSlot::Read(const QString& _Query, bool _IsRecursion, uint32_t& _ErrorCode, QString& _Value,
                    const std::atomic<bool>* _Cancel) {
  _Value.clear();
  // A request AdmitRequest refuses fails without anything being sent.
  if (!AdmitRequest(QStringLiteral("Read"), RequestNameOf(_Query, QStringLiteral("=")), FindLineBreak(_Query), _ErrorCode))
    return false;
  const TExchange l_Exchange = Exchange(_Query + QStringLiteral("\r\n"), _Cancel);
  const bool l_Result = l_Exchange.Replied && !l_Exchange.Reply.contains(QLatin1String("ERROR"));
  if (l_Result)
    _Value = AfterFirstEqual(l_Exchange.Reply);
  else
    ExtractRelayErrorCode(l_Exchange.Reply, _ErrorCode);
  // The query's own name keeps the answer recognisable to the redaction ("SRTOKEN=...").
  const QString l_Name = _Query.section('=', 0, 0);
  LogRequest(QStringLiteral("TCPSlot # Read"), l_Result, _IsRecursion, l_Name + '=' + (l_Result ? _Value : l_Exchange.Reply));
  if (l_Result) return true;
  // Unlike the Do methods, Read passes the caller's cancel flag on to the repeat.
  return ShouldRepeat(l_Exchange, _IsRecursion, _Cancel) && Read(_Query, true, _ErrorCode, _Value, _Cancel);
}

bool TTCPSlot::DoReadValue(const QString& _Key, bool _IsRecursion, uint32_t& _ErrorCode, QString& _Value) {
  _Value.clear();
  const TExchange l_Exchange = Exchange(QStringLiteral("CMPROP => %1?\r\n").arg(_Key));
  const bool l_Result = l_Exchange.Replied && !l_Exchange.Reply.contains(QLatin1String("ERROR"));
  if (l_Result)
    _Value = AfterFirstEqual(l_Exchange.Reply);
  else
    ExtractRelayErrorCode(l_Exchange.Reply, _ErrorCode);
  LogRequest(QStringLiteral("TCPSlot # ReadValue"), l_Result, _IsRecursion, _Key + '=' + (l_Result ? _Value : l_Exchange.Reply));
  if (l_Result) return true;
  return ShouldRepeat(l_Exchange, _IsRecursion) && DoReadValue(_Key, true, _ErrorCode, _Value);
}

bool TTCPSlot::DoWriteValue(const QString& _Key, const QString& _Value, uint32_t& _ErrorCode, bool _IsRecursion) {
  _ErrorCode = 0;
  const TExchange l_Exchange = Exchange(QStringLiteral("CMPROP => %1=%2\r\n").arg(_Key, _Value));
  const bool l_Result = l_Exchange.Replied && !l_Exchange.Reply.contains(QLatin1String("ERROR"));
  if (!l_Result) ExtractRelayErrorCode(l_Exchange.Reply, _ErrorCode);
  LogRequest(QStringLiteral("TCPSlot # WriteValue"), l_Result, _IsRecursion, _Key + '=' + _Value);
  if (l_Result) return true;
  return ShouldRepeat(l_Exchange, _IsRecursion) && DoWriteValue(_Key, _Value, _ErrorCode, true);
}

bool TTCPSlot::DoWriteRecord(const QString& _Record, const QString& _Table, const QString& _Field, bool _IsRecursion,
                           bool _HasTimeOut, uint32_t& _ErrorCode) {
  _ErrorCode = 0;
  const TExchange l_Exchange = Exchange(QStringLiteral("CMVN => %1\r\n").arg(_Record));
  // Long module operations may outlast the reply wait; without a time-out only an error
  // reply counts as failure.
  const bool l_Result =
      l_Exchange.Sent && !l_Exchange.Reply.contains(QLatin1String("ERROR")) && (l_Exchange.Replied || !_HasTimeOut);
  if (!l_Result) ExtractRelayErrorCode(l_Exchange.Reply, _ErrorCode);
  LogRequest(QStringLiteral("TCPSlot # WriteRecord"), l_Result, _IsRecursion, _Record + QStringLiteral(" Reply=") + l_Exchange.Reply);
  if (l_Result) return true;
  // The repeat passes true for _HasTimeOut, so on the second attempt only a received reply counts
  // as success.
  return ShouldRepeat(l_Exchange, _IsRecursion) && DoWriteRecord(_Record, _Table, _Field, true, true, _ErrorCode);
}

bool TTCPSlot::DoGetRecordCount(const QString& _Table, bool _IsRecursion, uint16_t& _RecordCount) {
  _RecordCount = 0;
  const TExchange l_Exchange = Exchange(QStringLiteral("CMTAB => %1<00>STAT<==>valid=V\r\n").arg(_Table));
  const bool l_Result = l_Exchange.Replied && !l_Exchange.Reply.contains(QLatin1String("ERROR"));
  if (l_Result) {
    bool l_Number = false;
    const int l_Count = AfterFirstEqual(l_Exchange.Reply).toInt(&l_Number);
    // The count must fit uint16_t (0 to 65535); a reply such as "...=70000" or a non-number fails
    // at once, with no repeat.
    if (!l_Number || l_Count < 0 || l_Count > 0xFFFF) {
      Log(ltError, QStringLiteral("TTCPSlot # GetR.Count # Failed"), QStringLiteral("Data=") + l_Exchange.Reply);
      return false;
    }
    _RecordCount = static_cast<uint16_t>(l_Count);
  }
  LogRequest(QStringLiteral("TTCPSlot # GetR.Count "), l_Result, _IsRecursion,
             QStringLiteral("%1 RecordCount=%2").arg(l_Exchange.Reply).arg(_RecordCount));
  if (l_Result) return true;
  return ShouldRepeat(l_Exchange, _IsRecursion) && DoGetRecordCount(_Table, true, _RecordCount);
}

bool TTCPSlot::DoReadRecordWindow(const QString& _Key, bool _IsRecursion, uint32_t& _ErrorCode, QStringList& _Values) {
  _ErrorCode = 0;
  _Values.clear();
  const TExchange l_Exchange = Exchange(QStringLiteral("CM") + _Key + QStringLiteral("\r\n"));
  // Only "#ERROR#" marks failure here, whereas Exchange notes a module error for any "ERROR".
  const bool l_Result = l_Exchange.Replied && !l_Exchange.Reply.contains(QLatin1String("#ERROR#"));
  if (l_Result)
    BuildReadRecordsResult(l_Exchange.Reply, _Values);
  else
    ExtractRelayErrorCode(l_Exchange.Reply, _ErrorCode);
  LogRequest(QStringLiteral("TCPSlot # ReadValues"), l_Result, _IsRecursion,
             QStringLiteral("%1 Lines=%2").arg(_Key).arg(_Values.size()));
  if (l_Result) return true;
  return ShouldRepeat(l_Exchange, _IsRecursion) && DoReadRecordWindow(_Key, true, _ErrorCode, _Values);
}

bool TTCPSlot::BuildReadRecordsResult(const QString& _Reply, QStringList& _Values) {
  const bool l_Log = LogEnabled(ltDebug);
  if (l_Log) Log(ltDebug, QStringLiteral("TCPSlot # BuildReadRecordsResult"), QStringLiteral("--> _data= \"%1\"").arg(RedactRelayText(_Reply)));
  // A reply longer than 3 characters loses its first two.
  QString l_Text = _Reply.size() > 3 ? _Reply.mid(2) : _Reply;
  // An empty text still yields one empty value.
  if (l_Text.isEmpty()) {
    _Values.append(QString());
  } else {
    l_Text.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    QString l_Last;
    for (const QString& l_Piece : l_Text.split('\r'))
      if (l_Piece.size() > 2) {
        _Values.append(l_Piece);
        l_Last = l_Piece;
      }
    if (l_Log && !l_Last.isEmpty()) Log(ltDebug, QStringLiteral("TCPSlot # BuildReadRecordsResult"), QStringLiteral("--> tagi=\"%1\"").arg(RedactRelayText(l_Last)));
  }
  if (l_Log) Log(ltDebug, QStringLiteral("TCPSlot # BuildReadRecordsResult"), QStringLiteral("<--"));
  return true;
}
