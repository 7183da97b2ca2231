/*
 * Runs the relay client. A client thread (Execute) connects, logs in and keeps the connection
 * alive, while a receive thread (ReceiveData) cuts incoming bytes into lines and routes each one
 * to a command queue or a status queue. Callers send with WriteToCM and WriteToST and wait with
 * ReadFromCM or WaitForLogin. m_OpenGeneration changes on every Open and Close, so a connect or
 * login for old parameters gives up. m_SocketGeneration changes with every new or dropped socket,
 * so waits end and lines of an older connection are discarded.
 */
#include "link/TCPClient.h"

#include <QRegularExpression>
#include <exception>

#include "base/Clock.h"
#include "base/SecuritySettings.h"
#include "base/Logger.h"
#include "link/MD5.h"

TTCPClient* g_TCPClient = nullptr;

namespace {

// Lines whose reply comes back on the command channel; sending one drops older replies.
bool ExpectsCommandReply(const QString& _Data) {
  // For example, "CMVN => PERM?" expects a command reply and "SRPING=90" does not, so sending a
  // ping leaves a pending command reply in place.
  return _Data.startsWith(QLatin1String("CM")) ||
         (_Data.startsWith(QLatin1String("SR")) && !_Data.startsWith(QLatin1String("SRPING=")));
}

void LogDebug(const QString& _Sender, const QString& _Text) {
  // Lines are redacted before logging, and the redaction runs only when debug logging is on.
  if (LogEnabled(ltDebug)) Log(ltDebug, _Sender, RedactRelayText(_Text));
}

// Kinds the attempt record does not tell apart, including an abort, fall through to afOther, the
// only kind that keeps the detail text.
TConnectAttempts::TFailure AttemptFailure(TRelaySocket::TConnectFailure _Failure) {
  switch (_Failure) {
    case TRelaySocket::cfRefused: return TConnectAttempts::afRefused;
    case TRelaySocket::cfNoRoute: return TConnectAttempts::afNoRoute;
    case TRelaySocket::cfTimeout: return TConnectAttempts::afTimeout;
    case TRelaySocket::cfHostNotFound: return TConnectAttempts::afHostNotFound;
    case TRelaySocket::cfNone:
    case TRelaySocket::cfAborted:
    case TRelaySocket::cfOther: break;
  }
  return TConnectAttempts::afOther;
}

// The session identifier of a login reply: exactly 8 hexadecimal digits after "SRSID=".
// Anything else is refused; the identifier goes into later login lines and the log.
bool TakeSessionId(const QString& _Reply, QString& _SID) {
  // The lookahead stops a longer run from matching: "SRSID=" followed by nine hexadecimal digits
  // gives no match.
  static const QRegularExpression l_Form(QStringLiteral("SRSID=([0-9A-Fa-f]{8})(?![0-9A-Za-z])"));
  const QRegularExpressionMatch l_Match = l_Form.match(_Reply);
  // The match must start at the first "SRSID=" of the reply, so a malformed first occurrence is
  // not skipped in favour of a later well-formed one.
  if (!l_Match.hasMatch() || l_Match.capturedStart() != _Reply.indexOf(QLatin1String("SRSID="))) return false;
  _SID = l_Match.captured(1);
  return true;
}
}  // namespace

// The client thread starts with the object and idles until Open sets an address and starts the
// receive thread.
TTCPClient::TTCPClient() { m_Thread = std::thread([this] { Execute(); }); }

TTCPClient::~TTCPClient() {
  // Stop closes the client and waits up to 3 s for the client thread to end, so the join below
  // normally returns at once.
  if (!m_Terminated) Stop();
  m_DoTerminate = true;
  m_Wake.notify_all();
  if (m_Thread.joinable()) m_Thread.join();
  StopReceiveThread();
}

void TTCPClient::Open(const QString& _Address, quint16 _Port, bool _FullAuthetication, const QString& _Password,
                      const QString& _DeviceId) {
  std::lock_guard l_OpenClose(m_OpenCloseMutex);
  Log(ltDebug, QStringLiteral("TCPClient # Open"),
      QStringLiteral("Address=%1 Port=%2 Full=%3 Device=%4").arg(_Address).arg(_Port).arg(BoolText(_FullAuthetication), _DeviceId));
  {
    std::lock_guard l_Lock(m_ParameterMutex);
    m_Address = _Address;
    m_Port = _Port;
    m_Password = _Password;
    m_DeviceId = _DeviceId;
    // The session identifier is reset, so a new Open does not carry the previous session's
    // identifier into its first login line.
    m_SID = QStringLiteral("00000000");
    // The new generation makes a connect or login still running for the old parameters give up,
    // and it ends WaitForLogin waits once the notify below comes.
    ++m_OpenGeneration;
  }
  m_FullAuthetication = _FullAuthetication;
  m_CasueOfAuthenticationFailed = 0;
  m_AuthenticationFailed = false;
  // The time is set one millisecond in the past, so the client thread's next pass may connect at
  // once, whatever spacing an earlier attempt left.
  m_TryToConnectAt = TClock::Elapsed() - 1;
  {
    std::lock_guard l_Lock(m_AttemptMutex);
    m_Attempts = TConnectAttempts();
    m_Attempts.Host = _Address;
    m_Attempts.Port = _Port;
  }
  if (!m_ReceiveRunning) {
    // A receive thread already told to stop is joined before a new one is assigned; assigning to a
    // joinable std::thread would terminate the program.
    if (m_ReadThread.joinable()) m_ReadThread.join();
    m_ReceiveRunning = true;
    m_ReadThread = std::thread([this] { ReceiveData(); });
  }
  m_Wake.notify_all();
}

void TTCPClient::Close() {
  std::lock_guard l_OpenClose(m_OpenCloseMutex);
  Log(ltDebug, QStringLiteral("TCPClient # Close"), {});
  // The address goes first, so that the client thread does not reconnect behind the
  // reset; a connection attempt or login still running for the old parameters gives up.
  {
    std::lock_guard l_Lock(m_ParameterMutex);
    m_Address.clear();
    m_Port = 0;
    // WaitForLogin and the client thread's wait both watch this generation, and a connect under
    // way aborts on it.
    ++m_OpenGeneration;
  }
  TClock::Sleep(100);
  ResetSocket();
  StopReceiveThread();
}

void TTCPClient::Stop() {
  Log(ltDebug, QStringLiteral("TCPClient"), QStringLiteral("Stop"));
  Close();
  m_DoTerminate = true;
  m_Wake.notify_all();
  // This waits at most 30 × 100 ms = 3 s for Execute to leave its loop.
  for (int i = 0; i < 30 && !m_Terminated; ++i) TClock::Sleep(100);
}

void TTCPClient::StopReceiveThread() {
  m_ReceiveRunning = false;
  m_Wake.notify_all();
  // The receive thread never joins itself, because joining one's own thread throws.
  if (m_ReadThread.joinable() && m_ReadThread.get_id() != std::this_thread::get_id()) m_ReadThread.join();
}

std::shared_ptr<TRelaySocket> TTCPClient::CurrentSocket(quint64* _Generation) const {
  std::lock_guard l_Lock(m_SocketMutex);
  // Socket and generation are read under one lock, so a caller never pairs a socket with another
  // connection's generation.
  if (_Generation) *_Generation = m_SocketGeneration;
  return m_Socket;
}

void TTCPClient::WakeAll() {
  {
    std::lock_guard l_Lock(m_WakeMutex);
  }
  m_Wake.notify_all();
}

bool TTCPClient::GetIsConnected() const {
  const auto l_Socket = CurrentSocket();
  return l_Socket && l_Socket->State() == TRelaySocket::ssConnected;
}

bool TTCPClient::GetIsOpen() const {
  std::lock_guard l_Lock(m_ParameterMutex);
  return !m_Address.isEmpty();
}

QString TTCPClient::GetSID() const {
  std::lock_guard l_Lock(m_ParameterMutex);
  return m_SID;
}

TConnectAttempts TTCPClient::GetConnectAttempts() const {
  std::lock_guard l_Lock(m_AttemptMutex);
  return m_Attempts;
}

void TTCPClient::NoteAttemptFailed(TConnectAttempts::TFailure _Failure, const QString& _Detail) {
  std::lock_guard l_Lock(m_AttemptMutex);
  m_Attempts.LastFailure = _Failure;
  // Only afOther keeps the detail text; for every other kind it is cleared.
  m_Attempts.Detail = _Failure == TConnectAttempts::afOther ? _Detail : QString();
}

void TTCPClient::ResetSocket() {
  ResetSocketIf([] { return true; });
}

void TTCPClient::ResetSocketIfCurrent(const std::shared_ptr<TRelaySocket>& _Socket) {
  ResetSocketIf([&] { return m_Socket == _Socket; });
}

void TTCPClient::ResetConnection(quint64 _Connection) {
  ResetSocketIf([&] { return m_SocketGeneration == _Connection; });
}

template <class TPredicate>
void TTCPClient::ResetSocketIf(TPredicate _IsTarget) {
  Log(ltDebug, QStringLiteral("TCPClient # ResetSocket"), {});
  {
    std::lock_guard l_Lock(m_SocketMutex);
    // The predicate runs under m_SocketMutex, so the check against m_Socket or m_SocketGeneration
    // and the reset form one step, and a socket already replaced is left alone.
    if (!_IsTarget()) return;
    if (m_Socket) {
      // Shutdown wakes the receive thread blocked in Receive; per TRelaySocket, the descriptor
      // closes when the last holder, which may be that thread, lets go.
      m_Socket->Shutdown();
      m_Socket.reset();
      // The generation moves only when a socket was actually dropped.
      ++m_SocketGeneration;
    }
  }
  // Login and keep-alive state are cleared for every targeted reset, even with no socket, because
  // the next connection must log in afresh.
  m_IsAuthenticated = false;
  m_AuthenticationLevel = 0;
  m_PingEchoDue = 0;
  {
    // Taken and released so that a reader between its check and its wait sees the notify.
    std::lock_guard l_Lock(m_CMReadCriticalSection);
  }
  m_CMReadReady.notify_all();
  WakeAll();
}

void TTCPClient::ResetPingAt() { m_PingAt = TClock::Elapsed() + PingPeriodMs; }

bool TTCPClient::Send(const QString& _Data, const QString& _Sender) {
  const auto l_Socket = CurrentSocket();
  const bool l_Connected = l_Socket && l_Socket->State() == TRelaySocket::ssConnected;
  LogDebug(_Sender, QStringLiteral("Data=%1 IsConnected=%2").arg(_Data, BoolText(l_Connected)));
  if (!l_Connected) return false;
  // A stale reply is dropped before a line that expects one, so that ReadFromCM does not return
  // the stale reply as the answer.
  if (ExpectsCommandReply(_Data)) {
    std::lock_guard l_Lock(m_CMReadCriticalSection);
    if (!m_CMReadBuffer.IsEmpty()) {
      LogDebug(_Sender, _Data + QStringLiteral(" !!! Clear buffer: ") + m_CMReadBuffer.Front());
      m_CMReadBuffer.Clear();
    }
  }
  qsizetype l_Sent = 0;
  {
    // m_SendMutex keeps the framed lines of concurrent senders from interleaving on the socket.
    std::lock_guard l_Lock(m_SendMutex);
    l_Sent = l_Socket->Send(FrameRelayLine(_Data));
  }
  // Every send, even a failed one, pushes the next keep-alive ping PingPeriodMs away.
  ResetPingAt();
  if (l_Sent <= 0) WakeAll();
  return l_Sent > 0;
}

bool TTCPClient::WriteToCM(const QString& _Data) { return Send(_Data, QStringLiteral("TCPClient # WriteToCM")); }

bool TTCPClient::WriteToST(const QString& _Data) { return Send(_Data, QStringLiteral("TCPClient # WriteToST")); }

bool TTCPClient::ReadFromCM(QString& _Data, const std::atomic<bool>* _Cancel) {
  _Data.clear();
  // The generation is captured before the wait, so a reset or a new socket during the wait ends it
  // instead of leaving this reader to take another connection's reply.
  const quint64 l_Generation = m_SocketGeneration;
  const bool l_Connected = GetIsConnected();
  const qint64 l_Deadline = TClock::Elapsed() + ReplyTimeoutMs;
  bool l_Result = false;
  {
    std::unique_lock l_Lock(m_CMReadCriticalSection);
    // Without a connection there is no wait, but a reply already queued is still returned.
    if (l_Connected)
      TClock::WaitUntil(m_CMReadReady, l_Lock, l_Deadline, [&] {
        return !m_CMReadBuffer.IsEmpty() || m_SocketGeneration != l_Generation || (_Cancel && *_Cancel) || m_DoTerminate;
      });
    // Pop decides the result, so a wait that ended with an empty queue returns false.
    l_Result = m_CMReadBuffer.Pop(_Data);
  }
  LogDebug(QStringLiteral("TCPClient # ReadFromCM"), QStringLiteral("-> Data=%1 Result=%2").arg(_Data, BoolText(l_Result)));
  return l_Result;
}

bool TTCPClient::ReadFromST(QString& _Data) {
  _Data.clear();
  std::lock_guard l_Lock(m_STReadCriticalSection);
  return m_STReadBuffer.Pop(_Data);
}

bool TTCPClient::WaitForLogin(qint64 _Deadline, const std::atomic<bool>* _Cancel) {
  // Logged in means the login finished and the socket is still connected.
  const auto l_LoggedIn = [this] { return m_IsAuthenticated && GetIsConnected(); };
  if (l_LoggedIn()) return true;
  const quint64 l_Open = m_OpenGeneration;
  // A closed client or a final refusal cannot change by waiting.
  if (!GetIsOpen() || m_AuthenticationFailed) return false;
  Log(ltDebug, QStringLiteral("TCPClient # WaitForLogin"), QStringLiteral("Waiting for the login"));
  ++m_LoginWaiters;
  {
    std::unique_lock l_Lock(m_WakeMutex);
    // The wait ends on a login, a final refusal, an Open or Close, termination or a cancel;
    // Execute's WakeAll after each login attempt wakes it.
    TClock::WaitUntil(m_Wake, l_Lock, _Deadline, [&] {
      return l_LoggedIn() || m_AuthenticationFailed || m_OpenGeneration != l_Open || m_DoTerminate || (_Cancel && *_Cancel);
    });
  }
  --m_LoginWaiters;
  // The state is checked again, because the wait may have ended on the deadline or for another
  // reason.
  return l_LoggedIn();
}

void TTCPClient::Enqueue(TRelayLineQueue& _Queue, std::mutex& _Lock, QString _Line, quint64 _Generation,
                         const QString& _Name) {
  LogDebug(QStringLiteral("TCPClient # Receive"), QStringLiteral("<- ") + _Line);
  bool l_FirstDrop = false;
  {
    // Checked under the queue's lock: the next connection's first line, which empties
    // the queue, comes after every line queued for an older one.
    std::lock_guard l_Lock(_Lock);
    if (m_SocketGeneration != _Generation) return;
    // Push reports only the first drop of a run, so the warning appears once until the queue is
    // read empty.
    l_FirstDrop = _Queue.Push(std::move(_Line));
  }
  if (l_FirstDrop)
    Log(ltWarning, QStringLiteral("TCPClient # Receive"),
        _Name + QStringLiteral(" queue full: the oldest lines are dropped until it is read empty"));
}

void TTCPClient::Receive(const std::shared_ptr<TRelaySocket>& _Socket, quint64 _Generation, TRelayLineCutter& _Cutter,
                         bool _NewSocket) {
  // A new socket starts with an empty cutter, so a partial line of the old connection cannot
  // prefix the first line of the new one.
  if (_NewSocket) _Cutter.Clear();
  char l_Buffer[1024];
  // The read waits at most 100 ms, so the loop rechecks m_ReceiveRunning and socket changes at
  // least that often.
  const qsizetype l_Count = _Socket->Receive(l_Buffer, sizeof(l_Buffer), 100);
  if (l_Count < 0) {
    // The peer closed: waiting readers stop and the client thread reconnects.
    Log(ltDebug, QStringLiteral("TCPClient # Receive"), QStringLiteral("Connection ended"));
    // Only the current socket's end is recorded, so an older socket ending after a replacement
    // does not mark the new connection as failed.
    if (CurrentSocket() == _Socket) NoteAttemptFailed(TConnectAttempts::afConnectionLost);
    ResetSocketIfCurrent(_Socket);
    return;
  }
  if (l_Count == 0) return;
  // Anything from the peer shows that the connection is alive.
  ResetPingAt();
  // Any data counts as the ping's echo, which cancels the pending keep-alive check.
  m_PingEchoDue = 0;
  // Feed returns the complete lines these bytes finish; a trailing fragment stays in the cutter
  // for the next read.
  for (const QByteArray& l_Bytes : _Cutter.Feed(QByteArray(l_Buffer, l_Count))) {
    const QString l_Line = QString::fromUtf8(l_Bytes);
    // Logged whole, after reassembly: a secret cut across two reads is redacted too.
    LogDebug(QStringLiteral("TCPClient # Receive"), l_Line);
    TRelayLine l_Processed = ProcessRelayLine(l_Line, m_FullAuthetication);
    if (l_Processed.ModuleLost) {
      // The rest of this connection's lines are dropped: a reader of the next one would
      // take them for its own replies.
      LogDebug(QStringLiteral("TCPClient # Receive"), QStringLiteral("<- lost in space -> buf:") + l_Line);
      if (CurrentSocket() == _Socket) NoteAttemptFailed(TConnectAttempts::afModuleLost);
      ResetSocketIfCurrent(_Socket);
      TClock::Sleep(100);
      return;
    }
    if (l_Processed.Queue == rqCommand) {
      Enqueue(m_CMReadBuffer, m_CMReadCriticalSection, std::move(l_Processed.Text), _Generation, QStringLiteral("Command"));
      // Only the command queue has waiters to notify; status lines are taken by polling
      // ReadFromST.
      m_CMReadReady.notify_all();
    } else if (l_Processed.Queue == rqStatus) {
      Enqueue(m_STReadBuffer, m_STReadCriticalSection, std::move(l_Processed.Text), _Generation, QStringLiteral("Status"));
    }
  }
}

void TTCPClient::ReceiveData() {
  Log(ltDebug, QStringLiteral("TCPClient"), QStringLiteral("ReceiveData # Start"));
  TRelayLineCutter l_Cutter;
  quint64 l_SeenGeneration = 0;
  while (m_ReceiveRunning) {
    // Socket and generation are read together: a generation read before a new socket
    // came would clear the cutter one read late, dropping the start of a split line.
    quint64 l_Generation = 0;
    const auto l_Socket = CurrentSocket(&l_Generation);
    if (l_Socket && l_Socket->State() == TRelaySocket::ssConnected) {
      // The last argument is true on the first read of a new generation, which clears the cutter.
      Receive(l_Socket, l_Generation, l_Cutter, l_Generation != l_SeenGeneration);
      l_SeenGeneration = l_Generation;
      continue;
    }
    std::unique_lock l_Lock(m_WakeMutex);
    // Without a connected socket the thread sleeps up to 500 ms, waking early when the socket
    // generation changes or the thread is stopped.
    m_Wake.wait_for(l_Lock, std::chrono::milliseconds(500),
                    [&] { return !m_ReceiveRunning || m_SocketGeneration != l_Generation; });
  }
  Log(ltDebug, QStringLiteral("TCPClient"), QStringLiteral("ReceiveData # Stop"));
}

void TTCPClient::Connect() {
  if (GetIsConnected()) return;
  QString l_Address;
  quint16 l_Port = 0;
  quint64 l_Generation = 0;
  {
    std::lock_guard l_Lock(m_ParameterMutex);
    l_Address = m_Address;
    l_Port = m_Port;
    l_Generation = m_OpenGeneration;
  }
  // A refused login stays refused: the same credentials would only be refused again.
  if (l_Address.isEmpty() || m_AuthenticationFailed || TClock::Elapsed() < m_TryToConnectAt) return;
  // Attempts are at least ReconnectSpacingMs apart, and the same span is the connect time-out.
  m_TryToConnectAt = TClock::Elapsed() + ReconnectSpacingMs;
  Log(ltDebug, QStringLiteral("TCPClient # Execute"), QStringLiteral("Connecting"));
  {
    std::lock_guard l_Lock(m_AttemptMutex);
    ++m_Attempts.Count;
  }
  auto l_Socket = std::make_shared<TRelaySocket>();
  QString l_Error;
  const bool l_Connected = l_Socket->Connect(
      l_Address, l_Port, static_cast<int>(ReconnectSpacingMs),
      [&] { return m_DoTerminate || m_OpenGeneration != l_Generation; }, l_Error);
  if (!l_Connected) {
    Log(ltDebug, QStringLiteral("TCPClient # Execute"), QStringLiteral("Connect failed: ") + l_Error);
    // A failure after a new Open or Close belongs to parameters no longer in use and is not
    // recorded.
    if (m_OpenGeneration == l_Generation) NoteAttemptFailed(AttemptFailure(l_Socket->ConnectFailure()), l_Error);
    return;
  }
  {
    std::lock_guard l_Lock(m_SocketMutex);
    // A socket connected for parameters already replaced is not installed; it is released on
    // return.
    if (m_OpenGeneration != l_Generation) return;
    // A new connection is not logged in, whatever the previous one was.
    m_IsAuthenticated = false;
    m_AuthenticationLevel = 0;
    m_PingEchoDue = 0;
    m_Socket = std::move(l_Socket);
    // The new generation ends the waits of the receive thread and of Execute.
    ++m_SocketGeneration;
  }
  ResetPingAt();
  WakeAll();
}

void TTCPClient::Ping() {
  // Due before the line goes out: the answer may come before Send returns.
  m_PingEchoDue = TClock::Elapsed() + PingEchoTimeoutMs;
  Send(QStringLiteral("SRPING=90"), QStringLiteral("TCPClient # Ping"));
  ResetPingAt();
}

void TTCPClient::CheckKeepAlive() {
  // Keep-alive runs only for a logged-in full authentication.
  if (!m_FullAuthetication || !m_IsAuthenticated) return;
  const qint64 l_EchoDue = m_PingEchoDue;
  // An echo due and passed means nothing arrived since the ping, because Receive zeroes
  // m_PingEchoDue on any data.
  if (l_EchoDue != 0 && TClock::Elapsed() > l_EchoDue) {
    // The peer is gone without closing (a pulled cable): the kernel would take many
    // minutes to notice. The connection is dropped and built again.
    Log(ltWarning, QStringLiteral("TCPClient # Execute"), QStringLiteral("Keep-alive not answered: connection reset"));
    ResetSocket();
  } else if (l_EchoDue == 0 && TClock::Elapsed() > m_PingAt) {
    Ping();
  }
}

void TTCPClient::Execute() {
  while (!m_DoTerminate) {
    try {
      // The thread stays idle until Open starts the receive thread; Close stops it.
      if (m_ReceiveRunning) {
        Connect();
        const bool l_Connected = GetIsConnected();
        if (!l_Connected) {
          m_IsAuthenticated = false;
          m_AuthenticationLevel = 0;
        } else if (!m_IsAuthenticated) {
          // The generation before the login shows whether the same connection survived it.
          const quint64 l_Generation = m_SocketGeneration;
          const bool l_Authenticated = Authenticate();
          const bool l_Same = GetIsConnected() && m_SocketGeneration == l_Generation;
          // A login that succeeded on a connection replaced meanwhile does not count.
          m_IsAuthenticated = l_Authenticated && l_Same;
          // A failed login on a live connection drops it; the next pass reconnects unless the
          // refusal was final, since Connect skips when m_AuthenticationFailed is set.
          if (l_Same && !l_Authenticated) {
            NoteAttemptFailed(TConnectAttempts::afLoginFailed);
            ResetSocket();
          }
          if (m_IsAuthenticated) {
            // The link is up: the next failures count afresh.
            std::lock_guard l_Lock(m_AttemptMutex);
            m_Attempts.Count = 0;
            m_Attempts.LastFailure = TConnectAttempts::afNone;
            m_Attempts.Detail.clear();
          }
          // This wakes WaitForLogin callers after a login attempt, whether it succeeded or failed.
          WakeAll();
        }
        const auto l_Socket = CurrentSocket();
        const TRelaySocket::TState l_State = l_Socket ? l_Socket->State() : TRelaySocket::ssClosed;
        if (l_State != m_LastSocketState) {
          Log(ltDebug, QStringLiteral("TCPClient # Execute"),
              QStringLiteral("Socket state changed to ") + TRelaySocket::StateName(l_State));
          m_LastSocketState = l_State;
        }
        CheckKeepAlive();
      }
    } catch (const std::exception& l_Error) {
      // An exception drops the connection, and the loop goes on with the next pass.
      Log(ltError, QStringLiteral("TCPClient # Execute # 2"), QString::fromLocal8Bit(l_Error.what()));
      ResetSocket();
    }
    ++m_Passes;
    // A pass about every 0.55 s; Open, Close and a lost connection wake it earlier.
    std::unique_lock l_Lock(m_WakeMutex);
    // The generations are read under m_WakeMutex, so a change made after this point and followed
    // by WakeAll ends the wait.
    const quint64 l_Generation = m_SocketGeneration;
    const quint64 l_Open = m_OpenGeneration;
    TClock::WaitUntil(m_Wake, l_Lock, TClock::Elapsed() + 550, [&] {
      return m_DoTerminate || m_SocketGeneration != l_Generation || m_OpenGeneration != l_Open;
    });
  }
  // Stop polls this flag to know that the loop has ended.
  m_Terminated = true;
}

bool TTCPClient::Authenticate() {
  const QString l_Sender = QStringLiteral("TCPClient # Authenticate");
  // The level stays 0 unless step 5 finds a role.
  m_AuthenticationLevel = 0;
  QString l_Password, l_DeviceId, l_SID;
  {
    std::lock_guard l_Lock(m_ParameterMutex);
    l_Password = m_Password;
    l_DeviceId = m_DeviceId;
    l_SID = m_SID;
  }
  const bool l_Full = m_FullAuthetication;
  bool l_Result = false;
  try {
    QString l_Reply;
    // 1. Who we are; the server names the session.
    l_Result = WriteToCM(QStringLiteral("SRID=CLIENT,%1,VarnokPro,%2").arg(l_SID, HashPassword(l_Password, true))) &&
               ReadFromCM(l_Reply);
    if (l_Result) {
      QString l_NewSID;
      l_Result = TakeSessionId(l_Reply, l_NewSID);
      if (l_Result) {
        std::lock_guard l_Lock(m_ParameterMutex);
        m_SID = l_NewSID;
      } else {
        Log(ltDebug, l_Sender, QStringLiteral("SRSID # Failed: no session identifier of 8 hexadecimal digits"));
      }
    }
    // Only a full login goes on; otherwise step 1 alone decides.
    if (l_Full) {
      // 2. The module and its challenge.
      QByteArray l_Seeds;
      l_Result = l_Result && WriteToCM(QStringLiteral("SRDEVID=") + l_DeviceId) && ReadFromCM(l_Reply) &&
                 l_Reply.contains(QLatin1String("DEVSEED"));
      if (l_Result) l_Seeds = l_Reply.toUtf8();
      // The seeds are read at fixed offsets from the first "=": eight characters starting one past
      // it and eight starting ten past it. After a failed step they come out empty and go unused.
      const qsizetype l_Equal = l_Seeds.indexOf('=');
      const QString l_Seed1 = QString::fromUtf8(l_Seeds.mid(l_Equal + 1, 8));
      const QString l_Seed2 = QString::fromUtf8(l_Seeds.mid(l_Equal + 10, 8));
      // 3. The answer proves the program knows the shared prefix.
      if (l_Result) {
        // The answer chains MD5 twice: over the upper-cased prefix, ":" and seed 1, then over that
        // digest, ":" and seed 2.
        const QString l_First = HashMD5(TSecuritySettings::AnswerPrefix().toUpper() + ':' + l_Seed1);
        const QString l_Answer = HashMD5(l_First + ':' + l_Seed2);
        l_Result = WriteToCM(QStringLiteral("SRCAUTH=") + l_Answer) && ReadFromCM(l_Reply) &&
                   l_Reply.contains(QLatin1String("STATUS=0"));
      }
      // 4. The command channel.
      if (l_Result) {
        l_Result = WriteToCM(QStringLiteral("SROPENECHO=CM")) && ReadFromCM(l_Reply) &&
                   l_Reply.contains(QLatin1String("STATUS=0"));
        Log(ltDebug, l_Sender, l_Result ? QStringLiteral("CM opened") : QStringLiteral("SROPENECHO=CM # Failed"));
      }
      // 5. The user's role for this module.
      if (l_Result) {
        const bool l_Got = WriteToCM(QStringLiteral("CMVN => PERM?\r\n")) && ReadFromCM(l_Reply);
        // "=A" gives level 2 and "=M" level 1; any other reply marks the user as lacking
        // permission, a final refusal with cause 2.
        if (l_Got && !l_Reply.contains(QLatin1String("ERROR"))) {
          if (l_Reply.contains(QLatin1String("=A")))
            m_AuthenticationLevel = 2;
          else if (l_Reply.contains(QLatin1String("=M")))
            m_AuthenticationLevel = 1;
          else {
            m_CasueOfAuthenticationFailed = 2;
            m_AuthenticationFailed = true;
          }
        } else {
          // Only the relay's explicit refusal of the credentials is final. A malformed or
          // other error reply may be a passing fault: the login is simply tried again.
          if (l_Got && l_Reply == QStringLiteral("#ERROR#%1#").arg(AccessRefusedErrorCode)) {
            m_CasueOfAuthenticationFailed = 1;
            m_AuthenticationFailed = true;
          } else {
            LogDebug(l_Sender, QStringLiteral("PERM # Failed: ") + (l_Got ? l_Reply : QStringLiteral("no reply")));
          }
          l_Result = false;
        }
      }
      // 6. The status channel.
      if (l_Result) {
        l_Result = WriteToCM(QStringLiteral("SROPEN=ST")) && ReadFromCM(l_Reply) &&
                   l_Reply.contains(QLatin1String("STATUS=0"));
        Log(ltDebug, l_Sender, l_Result ? QStringLiteral("ST opened") : QStringLiteral("SROPEN=ST # Failed"));
      }
      // A user without permission is not logged in, whatever the remaining steps said.
      if (m_AuthenticationFailed) l_Result = false;
    }
  } catch (const std::exception& l_Error) {
    Log(ltError, l_Sender, QString::fromLocal8Bit(l_Error.what()));
    l_Result = false;
  }
  // Any failed login leaves level 0, even one that got a role in step 5 before step 6 failed.
  if (!l_Result) m_AuthenticationLevel = 0;
  Log(ltDebug, l_Sender, QStringLiteral("Result=") + BoolText(l_Result));
  return l_Result;
}
