/*
 * Emulates the relay between the program and its modules as a TCP server on the loopback address.
 * An accept thread starts one thread per connection, and each of those threads cuts incoming bytes
 * into frames (0x1A, text, two hex CRC8 digits, 0x1B), checks the CRC and passes the line to
 * HandleLine. "SR" lines go through the login steps in order: SRID for account and session,
 * SRDEVID for seeds, SRCAUTH for the challenge answer, then opening the "CM" command and "ST"
 * status channels. "CM" lines run on the TModuleSim registered for the device id. Tests steer the
 * server while it runs through TRelayFaults and through scripted drops, holds and replacement
 * replies kept under m_Mutex, and each connection's writes go through its own WriteMutex.
 */
#include "module-sim/RelayServer.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QRandomGenerator>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/Clock.h"
#include "base/SecuritySettings.h"
#include "link/CRC.h"
#include "link/MD5.h"
#include "module-sim/ModuleSim.h"

// Owned by m_Connections and used through a raw pointer by its own thread. Other threads touch
// only Fd, WriteMutex, Finished, CommandOpen and DeviceId; the login fields are read and written
// by the connection thread alone.
struct TRelayServer::TConnection {
  int Fd = -1;
  std::mutex WriteMutex;
  std::thread Thread;
  // Set by the connection thread as its last step; AcceptLoop then joins the thread and erases the
  // entry.
  std::atomic<bool> Finished{false};
  // Login state of this connection.
  bool Identified = false;
  bool HasAccount = false;
  TRelayAccount Account;
  QString DeviceId;  // written under the server's lock: SetModuleOnline reads it
  QString Seed1, Seed2;
  // True only after an SRCAUTH answer matched the current seeds; the command channel cannot open
  // without it.
  bool Answered = false;
  // Atomic because SetModuleOnline reads it from a test thread while the connection thread writes
  // it.
  std::atomic<bool> CommandOpen{false};
  bool StatusOpen = false;

  // ConnectionLoop only shuts the socket down, so Fd stays a valid number for SendToAll and
  // SetModuleOnline until the entry itself is destroyed.
  ~TConnection() {
    if (Fd >= 0) ::close(Fd);
  }
};

namespace {
// A string with data of its own. Qt counts shared string data with atomics the thread
// checker cannot see: a string kept by a test and by a connection thread, read by one and
// released by the other, would look like a race. What a test hands in and what a
// connection takes out to use after the lock are copied whole.
QString Own(const QString& _Text) { return QString(_Text.constData(), _Text.size()); }

QStringList Own(const QStringList& _Lines) {
  QStringList l_Copies;
  l_Copies.reserve(_Lines.size());
  for (const QString& l_Line : _Lines) l_Copies.append(Own(l_Line));
  return l_Copies;
}

// A 32-bit random number as eight upper-case hex digits, zero-padded: 0xABCDEF becomes "00ABCDEF".
// Used for seeds and session ids.
QString HexId() { return QString::number(QRandomGenerator::global()->generate(), 16).toUpper().rightJustified(8, '0'); }

// The CRC covers at most the first 65535 bytes because GetCRC8 takes a 16-bit length. It is
// written as two upper-case hex digits, so 0x0A becomes "0A".
QByteArray Frame(const QByteArray& _Text) {
  const uint8_t l_Crc = GetCRC8(reinterpret_cast<const uint8_t*>(_Text.constData()),
                                static_cast<uint16_t>(std::min<qsizetype>(_Text.size(), 0xFFFF)), 0);
  return '\x1A' + _Text + QByteArray::number(l_Crc, 16).toUpper().rightJustified(2, '0') + '\x1B';
}

// Retries on EINTR and, when the socket buffer is full, waits up to one second for room. Any other
// error, a zero return or a wait that times out ends the call silently, leaving the rest unsent.
void SendAll(int _Fd, const QByteArray& _Bytes) {
  qsizetype l_Sent = 0;
  while (l_Sent < _Bytes.size()) {
    const ssize_t l_Count = ::send(_Fd, _Bytes.constData() + l_Sent, _Bytes.size() - l_Sent, MSG_NOSIGNAL);
    if (l_Count > 0) {
      l_Sent += l_Count;
      continue;
    }
    if (l_Count < 0 && errno == EINTR) continue;
    if (l_Count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd l_Poll{_Fd, POLLOUT, 0};
      if (::poll(&l_Poll, 1, 1000) > 0) continue;
    }
    return;
  }
}
}  // namespace

TRelayServer::TRelayServer() : m_AnswerPrefix(TSecuritySettings::DefaultAnswerPrefix) {}

TRelayServer::~TRelayServer() { Stop(); }

bool TRelayServer::Start(quint16 _Port, QString* _Error) {
  m_ListenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int l_On = 1;
  ::setsockopt(m_ListenFd, SOL_SOCKET, SO_REUSEADDR, &l_On, sizeof(l_On));
  sockaddr_in l_Address{};
  l_Address.sin_family = AF_INET;
  l_Address.sin_port = htons(_Port);
  l_Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (m_ListenFd < 0 || ::bind(m_ListenFd, reinterpret_cast<sockaddr*>(&l_Address), sizeof(l_Address)) < 0 ||
      ::listen(m_ListenFd, 16) < 0) {
    // Any of the three calls failing reports errno's text, and the listening socket is closed
    // again.
    if (_Error) *_Error = QString::fromLocal8Bit(std::strerror(errno));
    if (m_ListenFd >= 0) ::close(m_ListenFd);
    m_ListenFd = -1;
    return false;
  }
  socklen_t l_Size = sizeof(l_Address);
  ::getsockname(m_ListenFd, reinterpret_cast<sockaddr*>(&l_Address), &l_Size);
  m_Port = ntohs(l_Address.sin_port);
  // Cleared before the accept thread starts, so a server can be started again after Stop.
  m_Stopping = false;
  m_AcceptThread = std::thread([this] { AcceptLoop(); });
  return true;
}

// Order matters here. The stop flag is set under the lock and held lines are woken so their
// threads can leave. The accept thread is joined before the list is taken, so no connection can be
// added afterwards. Connections are shut down and joined outside the lock, because their threads
// take m_Mutex in HandleLine.
void TRelayServer::Stop() {
  {
    std::lock_guard l_Lock(m_Mutex);
    m_Stopping = true;
  }
  m_HoldReleased.notify_all();
  if (m_AcceptThread.joinable()) m_AcceptThread.join();
  if (m_ListenFd >= 0) ::close(m_ListenFd);
  m_ListenFd = -1;
  std::list<std::unique_ptr<TConnection>> l_Connections;
  {
    std::lock_guard l_Lock(m_Mutex);
    l_Connections.swap(m_Connections);
  }
  for (auto& l_Connection : l_Connections) {
    ::shutdown(l_Connection->Fd, SHUT_RDWR);
    // The sockets themselves are closed when l_Connections is destroyed at the end of this scope.
    if (l_Connection->Thread.joinable()) l_Connection->Thread.join();
  }
}

// The 50 ms poll lets the loop notice m_Stopping without a pending connection.
void TRelayServer::AcceptLoop() {
  while (!m_Stopping) {
    pollfd l_Poll{m_ListenFd, POLLIN, 0};
    if (::poll(&l_Poll, 1, 50) <= 0) continue;
    const int l_Fd = ::accept4(m_ListenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (l_Fd < 0) continue;
    int l_On = 1;
    ::setsockopt(l_Fd, IPPROTO_TCP, TCP_NODELAY, &l_On, sizeof(l_On));
    auto l_Connection = std::make_unique<TConnection>();
    l_Connection->Fd = l_Fd;
    TConnection* l_Raw = l_Connection.get();
    // Reaping, adding and starting the thread all happen under the lock. Threads being joined have
    // already set Finished, so each join returns promptly.
    std::lock_guard l_Lock(m_Mutex);
    // Connections that ended are forgotten here, in the one thread that adds them.
    for (auto l_It = m_Connections.begin(); l_It != m_Connections.end();) {
      if ((*l_It)->Finished) {
        if ((*l_It)->Thread.joinable()) (*l_It)->Thread.join();
        l_It = m_Connections.erase(l_It);
      } else {
        ++l_It;
      }
    }
    ++m_Accepted;
    m_Connections.push_back(std::move(l_Connection));
    // The raw pointer stays valid for the thread's whole life, because its entry is erased only
    // after Finished and a join, or after Stop joins it.
    l_Raw->Thread = std::thread([this, l_Raw] { ConnectionLoop(l_Raw); });
  }
}

void TRelayServer::ConnectionLoop(TConnection* _Connection) {
  QByteArray l_Pending;
  char l_Buffer[4096];
  bool l_Open = true;
  while (l_Open && !m_Stopping) {
    pollfd l_Poll{_Connection->Fd, POLLIN, 0};
    const int l_Ready = ::poll(&l_Poll, 1, 50);
    // A timeout or an interrupted poll just loops, so the stop flag is checked at least every 50
    // ms. A closed peer, a recv error or a poll error ends the connection.
    if (l_Ready == 0 || (l_Ready < 0 && errno == EINTR)) continue;
    const ssize_t l_Count = l_Ready < 0 ? -1 : ::recv(_Connection->Fd, l_Buffer, sizeof(l_Buffer), 0);
    if (l_Count <= 0) break;
    l_Pending.append(l_Buffer, l_Count);
    for (;;) {
      const qsizetype l_Start = l_Pending.indexOf('\x1A');
      // Bytes before any start byte cannot belong to a frame and are dropped. This is how noise
      // from GarbageBetweenLines is skipped.
      if (l_Start < 0) {
        l_Pending.clear();
        break;
      }
      const qsizetype l_End = l_Pending.indexOf('\x1B', l_Start);
      // A frame without its end byte yet is kept from its start byte on, so frames split over
      // several reads (SplitLines) are joined.
      if (l_End < 0) {
        l_Pending.remove(0, l_Start);
        break;
      }
      const QByteArray l_Framed = l_Pending.mid(l_Start + 1, l_End - l_Start - 1);
      l_Pending.remove(0, l_End + 1);
      // Fewer than two characters cannot hold the CRC digits, so such a frame is ignored.
      if (l_Framed.size() < 2) continue;
      // The server checks what the client's framing claims.
      const QByteArray l_Text = l_Framed.chopped(2);
      const uint8_t l_Crc = GetCRC8(reinterpret_cast<const uint8_t*>(l_Text.constData()),
                                    static_cast<uint16_t>(std::min<qsizetype>(l_Text.size(), 0xFFFF)), 0);
      // A frame whose CRC does not match is dropped without any reply.
      if (l_Framed.right(2) != QByteArray::number(l_Crc, 16).toUpper().rightJustified(2, '0')) continue;
      if (!HandleLine(*_Connection, QString::fromUtf8(l_Text))) {
        l_Open = false;
        break;
      }
    }
  }
  ::shutdown(_Connection->Fd, SHUT_RDWR);
  _Connection->Finished = true;
}

// Every line is recorded first. Then scripted drop texts are checked (one-shot: the first match is
// removed and the connection closes), then hold texts (this thread waits until ReleaseHeld or
// Stop), then the DropAfterLines countdown, and only then the line is dispatched by its prefix.
bool TRelayServer::HandleLine(TConnection& _Connection, const QString& _Line) {
  {
    std::unique_lock l_Lock(m_Mutex);
    m_Received.append(_Line);
    for (qsizetype i = 0; i < m_DropTexts.size(); ++i)
      if (_Line.contains(m_DropTexts[i])) {
        m_DropTexts.removeAt(i);
        l_Lock.unlock();
        RunBeforeDrop(_Connection, _Line);
        return false;
      }
    for (qsizetype i = 0; i < m_HoldTexts.size(); ++i)
      if (_Line.contains(m_HoldTexts[i])) {
        m_HoldTexts.removeAt(i);
        m_Holding = true;
        // The wait releases m_Mutex, so other connections and test calls go on; only this
        // connection stalls. m_Holding is a single flag, so one ReleaseHeld frees every held line.
        m_HoldReleased.wait(l_Lock, [this] { return !m_Holding || m_Stopping; });
        break;
      }
  }
  // Decrements only while the count is at least 0; the line that takes it from 0 to -1 is dropped.
  // With 2, the next two lines are answered (2 to 1, 1 to 0), the third is dropped and later lines
  // see -1 and pass.
  int l_Left = m_Faults.DropAfterLines.load();
  while (l_Left >= 0 && !m_Faults.DropAfterLines.compare_exchange_weak(l_Left, l_Left - 1)) {
  }
  if (l_Left == 0) {
    RunBeforeDrop(_Connection, _Line);
    return false;
  }
  // SR lines are trimmed, while CM lines keep their line end because the module receives the
  // request text exactly as it arrived. STGETSTATUS is answered only on an open status channel
  // with the module online; otherwise nothing is sent.
  if (_Line.startsWith(QLatin1String("SR")))
    HandleServerLine(_Connection, _Line.trimmed());
  else if (_Line.startsWith(QLatin1String("CM")))
    HandleCommandLine(_Connection, _Line);
  else if (_Line.startsWith(QLatin1String("STGETSTATUS")) && _Connection.StatusOpen) {
    bool l_Online = false;
    if (auto l_Module = Module(_Connection.DeviceId, &l_Online); l_Module && l_Online)
      SendLine(_Connection, QStringLiteral("ST") + QString::fromUtf8(l_Module->StatusReport()));
  }
  return true;
}

// The name is the text before the first '=' and the value is everything after it: "SRCLOSE=CM"
// gives "SRCLOSE" and "CM". A line without '=' is all name with an empty value.
void TRelayServer::HandleServerLine(TConnection& _Connection, const QString& _Line) {
  const QString l_Name = _Line.section('=', 0, 0);
  const QString l_Value = _Line.section('=', 1);
  if (l_Name == QLatin1String("SRID")) {
    // "SRID=CLIENT," session ",VarnokPro," digest of "user:password".
    const QStringList l_Fields = l_Value.split(',');
    const QString l_Offered = l_Fields.value(1);
    const QString l_Digest = l_Fields.value(3);
    QString l_Session;
    {
      std::lock_guard l_Lock(m_Mutex);
      m_OfferedSessionIds.append(l_Offered);
      _Connection.HasAccount = false;
      // Every account is compared and the last match wins. HasAccount is reset first, so a failed
      // re-login drops the earlier account.
      for (const TRelayAccount& l_Account : m_Accounts)
        if (HashPassword(l_Account.User + ':' + l_Account.Password, true) == l_Digest) {
          _Connection.HasAccount = true;
          _Connection.Account = l_Account;
        }
      // An offered id comes back only if this server issued it and ForgetHistory has not cleared
      // it. A scripted replacement overrides that, and with neither a new id is issued.
      l_Session = m_SessionIds.contains(l_Offered) ? l_Offered : QString();
      if (!m_SessionIdReplacements.isEmpty()) l_Session = m_SessionIdReplacements.takeFirst();
    }
    if (l_Session.isEmpty()) l_Session = NewSessionId();
    // The connection counts as identified even when no account matched; only PERM? then answers
    // with an access error.
    _Connection.Identified = true;
    SendLine(_Connection, QStringLiteral("SRSID=") + l_Session);
  } else if (l_Name == QLatin1String("SRDEVID")) {
    {
      std::lock_guard l_Lock(m_Mutex);
      _Connection.DeviceId = l_Value;
    }
    // Each SRDEVID gives new seeds and clears Answered, so SRCAUTH must answer the latest seeds.
    // Seeds are sent only when identified and the device is registered, whether or not it is
    // online.
    _Connection.Seed1 = HexId();
    _Connection.Seed2 = HexId();
    _Connection.Answered = false;
    if (_Connection.Identified && Module(l_Value))
      SendLine(_Connection, QStringLiteral("SRDEVSEED=%1,%2").arg(_Connection.Seed1, _Connection.Seed2));
    else
      SendLine(_Connection, QStringLiteral("SRDEVID=FAILED"));
  } else if (l_Name == QLatin1String("SRCAUTH")) {
    QString l_Prefix;
    {
      std::lock_guard l_Lock(m_Mutex);
      l_Prefix = Own(m_AnswerPrefix);
    }
    // The expected answer is HashMD5 of HashMD5 of the upper-cased prefix, ':' and Seed1, then ':'
    // and Seed2.
    const QString l_Expected =
        HashMD5(HashMD5(l_Prefix.toUpper() + ':' + _Connection.Seed1) + ':' + _Connection.Seed2);
    // Before any SRDEVID the seeds are empty, so no answer is accepted then. A failed answer also
    // clears an earlier success.
    _Connection.Answered = !_Connection.Seed1.isEmpty() && l_Value == l_Expected;
    SendLine(_Connection, _Connection.Answered ? QStringLiteral("SRCAUTH=STATUS=0") : QStringLiteral("SRCAUTH=FAILED"));
  } else if (_Line == QLatin1String("SROPENECHO=CM")) {
    bool l_Online = false;
    const bool l_Known = Module(_Connection.DeviceId, &l_Online) != nullptr;
    // The command channel needs a matched challenge and a registered, online module.
    _Connection.CommandOpen = _Connection.Answered && l_Known && l_Online;
    SendLine(_Connection, _Connection.CommandOpen ? QStringLiteral("SROPENECHO=CM,STATUS=0") : QStringLiteral("SROPENECHO=FAILED"));
  } else if (_Line == QLatin1String("SROPEN=ST")) {
    // The status channel opens only on top of an open command channel.
    _Connection.StatusOpen = _Connection.CommandOpen;
    SendLine(_Connection, _Connection.StatusOpen ? QStringLiteral("SROPEN=ST,STATUS=0") : QStringLiteral("SROPEN=FAILED"));
  } else if (l_Name == QLatin1String("SRCLOSE")) {
    if (l_Value == QLatin1String("CM")) _Connection.CommandOpen = false;
    if (l_Value == QLatin1String("ST")) _Connection.StatusOpen = false;
    // Acknowledged for any value, including channels that were never open.
    SendLine(_Connection, QStringLiteral("SRCLOSE=%1,STATUS=0").arg(l_Value));
  } else if (l_Name == QLatin1String("SRPING")) {
    {
      std::lock_guard l_Lock(m_Mutex);
      ++m_Pings;
    }
    // Keep-alives are counted even when SwallowKeepAlive leaves them unanswered.
    if (!m_Faults.SwallowKeepAlive) SendLine(_Connection, QStringLiteral("SRPING=OK"));
  } else if ((_Line == QLatin1String("SRURL=?") || _Line == QLatin1String("SRTOKEN=?")) && SwallowThisReply()) {
    return;
  } else if (_Line == QLatin1String("SRURL=?") && _Connection.Identified) {
    std::unique_lock l_Lock(m_Mutex);
    const QString l_Answer = QStringLiteral("SRURL=%1|%2|%3").arg(m_CloudAnswers.Url, m_CloudAnswers.PairingCode, m_CloudAnswers.CloudDevice);
    l_Lock.unlock();
    SendLine(_Connection, l_Answer);
  } else if (_Line == QLatin1String("SRTOKEN=?") && _Connection.Identified) {
    std::unique_lock l_Lock(m_Mutex);
    const QString l_Answer = QStringLiteral("SRTOKEN=%1|%2").arg(m_CloudAnswers.AccessToken, m_CloudAnswers.RefreshToken);
    l_Lock.unlock();
    SendLine(_Connection, l_Answer);
  } else {
    SendLine(_Connection, QStringLiteral("SRERROR=") + l_Name);
  }
}

// The checks run in a fixed order: channel open, swallow, flood, scripted replacement, standing
// answer, PERM?, and only then the module. Earlier faults therefore take precedence over scripted
// answers.
void TRelayServer::HandleCommandLine(TConnection& _Connection, const QString& _Line) {
  if (!_Connection.CommandOpen) {
    {
      std::lock_guard l_Lock(m_Mutex);
      // Counted so a test can see requests sent before the login finished.
      ++m_CommandsBeforeLogin;
    }
    SendLine(_Connection, QStringLiteral("CM") + QString::fromUtf8(SimError(seAccess)));
    return;
  }
  if (SwallowThisReply()) return;
  // Same countdown as DropAfterLines, but it stops at 0 and fires while the count is still
  // positive.
  int l_Flood = m_Faults.FloodReplies.load();
  while (l_Flood > 0 && !m_Faults.FloodReplies.compare_exchange_weak(l_Flood, l_Flood - 1)) {
  }
  if (l_Flood > 0) {
    Flood(_Connection);
    return;
  }
  {
    std::unique_lock l_Lock(m_Mutex);
    // Replacements are used in order by the next CM requests whatever their text, across all
    // connections.
    if (!m_Replacements.isEmpty()) {
      const QString l_Line = m_Replacements.takeFirst();
      l_Lock.unlock();
      SendLine(_Connection, l_Line);
      return;
    }
    // The standing answer is not consumed. It answers every request whose text after "CM" starts
    // with m_AnsweredRequest, until AnswerRequests sets an empty line.
    if (!m_StandingAnswer.isEmpty() && _Line.mid(2).startsWith(m_AnsweredRequest)) {
      const QString l_Line = Own(m_StandingAnswer);
      l_Lock.unlock();
      SendLine(_Connection, l_Line);
      return;
    }
  }
  const QString l_Request = _Line.mid(2);
  QByteArray l_Reply;
  // Trimmed, so the request matches with or without its CR LF.
  if (l_Request.trimmed() == QLatin1String("VN => PERM?")) {
    // The relay knows the user's role for the module; the module is not asked.
    if (!_Connection.HasAccount)
      l_Reply = SimError(seAccess);
    else
      l_Reply = SimOk("PERM=" + _Connection.Account.Roles.value(_Connection.DeviceId, QStringLiteral("U")).toUtf8());
  } else {
    bool l_Online = false;
    const auto l_Module = Module(_Connection.DeviceId, &l_Online);
    if (!l_Module || !l_Online) {
      // For a missing or offline module the relay answers with a status line instead of a CM
      // reply.
      SendLine(_Connection, QStringLiteral("SRSTATUS=3"));
      return;
    }
    QElapsedTimer l_Timer;
    l_Timer.start();
    l_Reply = l_Module->Execute(l_Request, ssRelay);
    // Sums the time spent inside the module's Execute over all connections.
    m_ModuleNanoseconds += l_Timer.nsecsElapsed();
  }
  // A bare acknowledgement travels as "CMOK".
  SendLine(_Connection, l_Reply == SimOk() ? QStringLiteral("CMOK") : QStringLiteral("CM") + QString::fromUtf8(l_Reply));
}

// The command runs only for CM lines on an open command channel with the module online; its reply
// is thrown away.
void TRelayServer::RunBeforeDrop(TConnection& _Connection, const QString& _Line) {
  if (!m_Faults.RunBeforeDrop || !_Line.startsWith(QLatin1String("CM")) || !_Connection.CommandOpen) return;
  bool l_Online = false;
  if (const auto l_Module = Module(_Connection.DeviceId, &l_Online); l_Module && l_Online) l_Module->Execute(_Line.mid(2), ssRelay);
}

// Builds a chunk of at least 1024 bytes from repeated record lines, then sends a frame start and
// "CM" with no end byte. One chunk per millisecond gives about 1 MB/s. WriteMutex stays held
// throughout, so no other line reaches this connection, and the thread reads nothing more until
// the client closes or Stop is called.
void TRelayServer::Flood(TConnection& _Connection) {
  QByteArray l_Chunk;
  while (l_Chunk.size() < 1024) l_Chunk += "<1><Flood><+36301234567><><><1><0><0><0><0>\r\n";
  std::lock_guard l_Lock(_Connection.WriteMutex);
  bool l_Open = ::send(_Connection.Fd, "\x1A" "CM", 3, MSG_NOSIGNAL) == 3;
  while (l_Open && !m_Stopping) {
    // Non-blocking, so a client that stops reading cannot hold the server's shutdown.
    const ssize_t l_Sent = ::send(_Connection.Fd, l_Chunk.constData(), l_Chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    // A full buffer or an interrupt keeps the flood going; any other error means the client has
    // gone.
    l_Open = l_Sent >= 0 || errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// One counter serves SR queries and CM requests on all connections. It is decremented only while
// positive, and true means this reply is skipped.
bool TRelayServer::SwallowThisReply() {
  int l_Swallow = m_Faults.SwallowReplies.load();
  while (l_Swallow > 0 && !m_Faults.SwallowReplies.compare_exchange_weak(l_Swallow, l_Swallow - 1)) {
  }
  return l_Swallow > 0;
}

// The delay is applied before taking WriteMutex. Noise goes in front of the frame and carries no
// frame bytes, so the receiver must skip it. With SplitLines a 20-byte frame leaves as 10 bytes, a
// 30 ms pause, then 10 more.
void TRelayServer::SendLine(TConnection& _Connection, const QString& _Text) {
  if (const int l_Delay = m_Faults.ReplyDelayMs; l_Delay > 0) TClock::Sleep(l_Delay);
  QByteArray l_Bytes = Frame(_Text.toUtf8());
  if (m_Faults.GarbageBetweenLines) l_Bytes.prepend("\r\n#noise~42 \x01\x7f");
  std::lock_guard l_Lock(_Connection.WriteMutex);
  if (m_Faults.SplitLines && l_Bytes.size() > 2) {
    const qsizetype l_Half = l_Bytes.size() / 2;
    SendAll(_Connection.Fd, l_Bytes.left(l_Half));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    SendAll(_Connection.Fd, l_Bytes.mid(l_Half));
  } else {
    SendAll(_Connection.Fd, l_Bytes);
  }
}

// Registered so that a later SRID offering this id gets it back.
QString TRelayServer::NewSessionId() {
  const QString l_Id = HexId();
  std::lock_guard l_Lock(m_Mutex);
  m_SessionIds.append(l_Id);
  return l_Id;
}

// An unknown id gives null and offline. The shared pointer keeps the module alive after the lock
// is released.
std::shared_ptr<TModuleSim> TRelayServer::Module(const QString& _DeviceId, bool* _Online) const {
  std::lock_guard l_Lock(m_Mutex);
  if (_Online) *_Online = m_Online.value(_DeviceId, false);
  return m_Modules.value(_DeviceId);
}

// Registers the module as online; a module already under this id is replaced.
void TRelayServer::AddModule(const QString& _DeviceId, std::shared_ptr<TModuleSim> _Module) {
  std::lock_guard l_Lock(m_Mutex);
  m_Modules.insert(_DeviceId, std::move(_Module));
  m_Online.insert(_DeviceId, true);
}

// Going offline sends "SRSTATUS=3" to every live connection whose command channel is open on that
// device, but does not close the channel. Going online sends nothing.
void TRelayServer::SetModuleOnline(const QString& _DeviceId, bool _Online) {
  std::vector<TConnection*> l_Affected;
  {
    std::lock_guard l_Lock(m_Mutex);
    m_Online.insert(_DeviceId, _Online);
    if (!_Online)
      for (auto& l_Connection : m_Connections)
        if (!l_Connection->Finished && l_Connection->CommandOpen && l_Connection->DeviceId == _DeviceId)
          l_Affected.push_back(l_Connection.get());
    // The connections stay listed (and alive) while the lock is held below.
    for (TConnection* l_Connection : l_Affected) SendLine(*l_Connection, QStringLiteral("SRSTATUS=3"));
  }
}

// Duplicates are kept; at SRID the last matching account wins.
void TRelayServer::AddAccount(const TRelayAccount& _Account) {
  std::lock_guard l_Lock(m_Mutex);
  m_Accounts.append(_Account);
}

// A missing "accounts" key is allowed. Accounts before a failing entry stay added. The cloud
// answers are replaced by a fresh TRelayCloudAnswers filled only from keys that hold strings, and
// the answer prefix changes only when given as a string.
bool TRelayServer::LoadJson(const QJsonObject& _Relay, QString* _Error) {
  const QJsonValue l_Accounts = _Relay.value(QStringLiteral("accounts"));
  if (!l_Accounts.isUndefined() && !l_Accounts.isArray()) {
    if (_Error) *_Error = QStringLiteral("relay.accounts must be an array");
    return false;
  }
  for (const QJsonValue& l_Value : l_Accounts.toArray()) {
    const QJsonObject l_Object = l_Value.toObject();
    TRelayAccount l_Account;
    l_Account.User = l_Object.value(QStringLiteral("user")).toString();
    l_Account.Password = l_Object.value(QStringLiteral("password")).toString();
    const QJsonObject l_Roles = l_Object.value(QStringLiteral("roles")).toObject();
    for (auto l_It = l_Roles.begin(); l_It != l_Roles.end(); ++l_It) l_Account.Roles.insert(l_It.key(), l_It.value().toString());
    if (l_Account.User.isEmpty()) {
      if (_Error) *_Error = QStringLiteral("relay account without a user name");
      return false;
    }
    AddAccount(l_Account);
  }
  TRelayCloudAnswers l_Answers;
  auto l_Text = [&](const char* _Key, QString& _Target) {
    const QJsonValue l_Value = _Relay.value(QLatin1String(_Key));
    if (l_Value.isString()) _Target = l_Value.toString();
  };
  l_Text("url", l_Answers.Url);
  l_Text("pairingCode", l_Answers.PairingCode);
  l_Text("cloudDevice", l_Answers.CloudDevice);
  l_Text("accessToken", l_Answers.AccessToken);
  l_Text("refreshToken", l_Answers.RefreshToken);
  SetCloudAnswers(l_Answers);
  if (_Relay.value(QStringLiteral("answerPrefix")).isString())
    SetAnswerPrefix(_Relay.value(QStringLiteral("answerPrefix")).toString());
  return true;
}

void TRelayServer::SetCloudAnswers(const TRelayCloudAnswers& _Answers) {
  std::lock_guard l_Lock(m_Mutex);
  m_CloudAnswers = _Answers;
}

void TRelayServer::SetAnswerPrefix(const QString& _Prefix) {
  std::lock_guard l_Lock(m_Mutex);
  m_AnswerPrefix = Own(_Prefix);
}

// One-shot: the first line containing _Text closes its connection and the text is removed.
void TRelayServer::DropWhenReceived(const QString& _Text) {
  std::lock_guard l_Lock(m_Mutex);
  m_DropTexts.append(Own(_Text));
}

// Appended to the queue; each entry answers exactly one later CM request.
void TRelayServer::ReplaceNextReplies(const QStringList& _Lines) {
  std::lock_guard l_Lock(m_Mutex);
  m_Replacements += Own(_Lines);
}

// Only one standing pair exists; a new call replaces the previous one.
void TRelayServer::AnswerRequests(const QString& _Request, const QString& _Line) {
  std::lock_guard l_Lock(m_Mutex);
  m_AnsweredRequest = Own(_Request);
  m_StandingAnswer = Own(_Line);
}

void TRelayServer::ReplaceNextSessionIds(const QStringList& _Ids) {
  std::lock_guard l_Lock(m_Mutex);
  m_SessionIdReplacements += Own(_Ids);
}

void TRelayServer::HoldWhenReceived(const QString& _Text) {
  std::lock_guard l_Lock(m_Mutex);
  m_HoldTexts.append(Own(_Text));
}

// Pending hold texts are cleared as well, so lines that have not arrived yet are no longer held.
void TRelayServer::ReleaseHeld() {
  {
    std::lock_guard l_Lock(m_Mutex);
    m_HoldTexts.clear();
    m_Holding = false;
  }
  m_HoldReleased.notify_all();
}

// Sends to every live connection with no reply delay, split or noise. Holding m_Mutex keeps the
// entries from being erased while sending.
void TRelayServer::SendToAll(const QStringList& _Lines) {
  QByteArray l_Bytes;
  for (const QString& l_Line : _Lines) l_Bytes += Frame(l_Line.toUtf8());
  std::lock_guard l_Lock(m_Mutex);
  // The connections stay listed (and alive) while the lock is held.
  for (auto& l_Connection : m_Connections)
    if (!l_Connection->Finished) {
      std::lock_guard l_Write(l_Connection->WriteMutex);
      SendAll(l_Connection->Fd, l_Bytes);
    }
}

// Shutdown only: each connection thread then sees its socket end, finishes, and is reaped by
// AcceptLoop later.
void TRelayServer::DropAllConnections() {
  std::lock_guard l_Lock(m_Mutex);
  for (auto& l_Connection : m_Connections)
    if (!l_Connection->Finished) ::shutdown(l_Connection->Fd, SHUT_RDWR);
}

// Counts every accepted connection, including those that have ended.
int TRelayServer::AcceptedConnections() const {
  std::lock_guard l_Lock(m_Mutex);
  return m_Accepted;
}

int TRelayServer::OpenConnections() const {
  std::lock_guard l_Lock(m_Mutex);
  int l_Count = 0;
  for (const auto& l_Connection : m_Connections) l_Count += l_Connection->Finished ? 0 : 1;
  return l_Count;
}

// A copy of its own: a list shared with the server thread would be grown in place there
// once the caller's share is gone, with no order between the two threads.
QStringList TRelayServer::ReceivedLines() const {
  std::lock_guard l_Lock(m_Mutex);
  return QStringList(m_Received.cbegin(), m_Received.cend());
}

// Forgetting the issued session ids means an older id offered later gets a new one, unless a
// replacement is queued. The counters are not reset.
void TRelayServer::ForgetHistory() {
  std::lock_guard l_Lock(m_Mutex);
  m_Received.clear();
  m_OfferedSessionIds.clear();
  m_SessionIds.clear();
}

QStringList TRelayServer::OfferedSessionIds() const {
  std::lock_guard l_Lock(m_Mutex);
  return QStringList(m_OfferedSessionIds.cbegin(), m_OfferedSessionIds.cend());
}

int TRelayServer::CommandsBeforeLogin() const {
  std::lock_guard l_Lock(m_Mutex);
  return m_CommandsBeforeLogin;
}

int TRelayServer::PingCount() const {
  std::lock_guard l_Lock(m_Mutex);
  return m_Pings;
}

// Module runs made by RunBeforeDrop are not included in this total.
qint64 TRelayServer::ModuleNanoseconds() const { return m_ModuleNanoseconds; }
