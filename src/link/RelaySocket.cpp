/*
 * Wraps one non-blocking TCP connection to the relay. Connect resolves the host, connects with an
 * abortable time-out and sets socket options. After that, Send and Receive move bytes until an
 * error sets the state to closed. Send and Receive check the state, not the descriptor, so
 * Shutdown stops both at once, while the descriptor stays open until the destructor closes it.
 */
#include "link/RelaySocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/Clock.h"

namespace {
// The kernel's own watch over a peer gone without closing (a pulled cable): probes after
// a minute of silence, and unacknowledged data given up after 90 seconds instead of the
// default retransmission time of about a quarter of an hour. The relay client's
// keep-alive answer check does the same on the line level.
constexpr int c_KeepAliveIdleSeconds = 60;
// After 60 idle seconds, three probes 10 seconds apart go unanswered, so a silent dead peer is
// detected about 90 seconds after the last traffic.
constexpr int c_KeepAliveIntervalSeconds = 10;
constexpr int c_KeepAliveProbes = 3;
// Unlike the keep-alive options, which are in seconds, TCP_USER_TIMEOUT is in milliseconds.
constexpr unsigned c_UserTimeoutMs = 90000;

// A failing option is not reported; the connection then keeps the kernel's default for that
// option.
void WatchForDeadPeer(int _Fd) {
  int l_On = 1;
  ::setsockopt(_Fd, SOL_SOCKET, SO_KEEPALIVE, &l_On, sizeof(l_On));
  ::setsockopt(_Fd, IPPROTO_TCP, TCP_KEEPIDLE, &c_KeepAliveIdleSeconds, sizeof(c_KeepAliveIdleSeconds));
  ::setsockopt(_Fd, IPPROTO_TCP, TCP_KEEPINTVL, &c_KeepAliveIntervalSeconds, sizeof(c_KeepAliveIntervalSeconds));
  ::setsockopt(_Fd, IPPROTO_TCP, TCP_KEEPCNT, &c_KeepAliveProbes, sizeof(c_KeepAliveProbes));
  ::setsockopt(_Fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &c_UserTimeoutMs, sizeof(c_UserTimeoutMs));
}
}  // namespace

TRelaySocket::~TRelaySocket() {
  if (m_Fd >= 0) ::close(m_Fd);
}

namespace {

// Maps connect errors to the failure kinds callers report; any errno not listed becomes cfOther.
TRelaySocket::TConnectFailure FailureOfErrno(int _Error) {
  switch (_Error) {
    case ECONNREFUSED: return TRelaySocket::cfRefused;
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ENETDOWN:
    case EHOSTDOWN: return TRelaySocket::cfNoRoute;
    case ETIMEDOUT: return TRelaySocket::cfTimeout;
    default: return TRelaySocket::cfOther;
  }
}

}  // namespace

QString TRelaySocket::StateName(TState _State) {
  switch (_State) {
    case ssClosed: return QStringLiteral("closed");
    case ssConnecting: return QStringLiteral("connecting");
    case ssConnected: return QStringLiteral("connected");
  }
  return {};
}

bool TRelaySocket::Connect(const QString& _Host, quint16 _Port, int _TimeoutMs, const std::function<bool()>& _Abort,
                           QString& _Error) {
  // A descriptor already held makes the call fail without touching it.
  if (m_Fd >= 0) {
    _Error = QStringLiteral("socket already used");
    m_ConnectFailure = cfOther;
    return false;
  }
  m_ConnectFailure = cfNone;
  m_State = ssConnecting;
  addrinfo l_Hints{};
  l_Hints.ai_family = AF_UNSPEC;
  l_Hints.ai_socktype = SOCK_STREAM;
  addrinfo* l_Found = nullptr;
  // AF_UNSPEC lets the resolver return IPv4 or IPv6 addresses; only the first result is tried.
  const int l_Resolve = ::getaddrinfo(_Host.toUtf8().constData(), QByteArray::number(_Port).constData(), &l_Hints, &l_Found);
  if (l_Resolve != 0 || !l_Found) {
    _Error = QString::fromUtf8(::gai_strerror(l_Resolve));
    // Unknown names and temporary or permanent resolver failures count as host not found; other
    // resolver errors are cfOther.
    m_ConnectFailure = l_Resolve == EAI_NONAME || l_Resolve == EAI_AGAIN || l_Resolve == EAI_FAIL ? cfHostNotFound : cfOther;
    m_State = ssClosed;
    return false;
  }
  // SOCK_NONBLOCK makes connect return EINPROGRESS at once, so the wait below can be polled and
  // aborted. SOCK_CLOEXEC keeps the descriptor out of child processes.
  m_Fd = ::socket(l_Found->ai_family, l_Found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, l_Found->ai_protocol);
  int l_Result = m_Fd < 0 ? -1 : ::connect(m_Fd, l_Found->ai_addr, l_Found->ai_addrlen);
  ::freeaddrinfo(l_Found);
  // Only EINPROGRESS leads to the wait; an immediate success skips it, and any other error is
  // classified from errno.
  if (m_Fd < 0 || (l_Result < 0 && errno != EINPROGRESS)) {
    _Error = QString::fromLocal8Bit(std::strerror(errno));
    m_ConnectFailure = FailureOfErrno(errno);
    m_State = ssClosed;
    return false;
  }
  if (l_Result < 0) {
    // Checked in slices so that a close or stop does not wait for the whole time-out.
    const qint64 l_Deadline = TClock::Elapsed() + _TimeoutMs;
    pollfd l_Poll{m_Fd, POLLOUT, 0};
    for (;;) {
      if (_Abort && _Abort()) {
        _Error = QStringLiteral("aborted");
        m_ConnectFailure = cfAborted;
        m_State = ssClosed;
        return false;
      }
      l_Result = ::poll(&l_Poll, 1, 50);
      if (l_Result > 0) break;
      // An interrupted poll goes round again; any other poll error is reported as a time-out, as
      // is passing the deadline.
      if ((l_Result < 0 && errno != EINTR) || TClock::Elapsed() >= l_Deadline) {
        _Error = QStringLiteral("time-out");
        m_ConnectFailure = cfTimeout;
        m_State = ssClosed;
        return false;
      }
    }
    // Writability only means the attempt has finished; SO_ERROR tells whether it succeeded, and
    // ECONNREFUSED, for example, becomes cfRefused.
    int l_SocketError = 0;
    socklen_t l_Size = sizeof(l_SocketError);
    ::getsockopt(m_Fd, SOL_SOCKET, SO_ERROR, &l_SocketError, &l_Size);
    if (l_SocketError != 0) {
      _Error = QString::fromLocal8Bit(std::strerror(l_SocketError));
      m_ConnectFailure = FailureOfErrno(l_SocketError);
      m_State = ssClosed;
      return false;
    }
  }
  // Lines are short requests waiting for replies: send them at once.
  int l_On = 1;
  ::setsockopt(m_Fd, IPPROTO_TCP, TCP_NODELAY, &l_On, sizeof(l_On));
  WatchForDeadPeer(m_Fd);
  m_State = ssConnected;
  return true;
}

qsizetype TRelaySocket::Send(const QByteArray& _Data, int _TimeoutMs) {
  if (m_State != ssConnected) return -1;
  qsizetype l_Sent = 0;
  while (l_Sent < _Data.size()) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a signal that
    // would end the process.
    const ssize_t l_Count = ::send(m_Fd, _Data.constData() + l_Sent, _Data.size() - l_Sent, MSG_NOSIGNAL);
    if (l_Count > 0) {
      l_Sent += l_Count;
      continue;
    }
    if (l_Count < 0 && errno == EINTR) continue;
    // When the send buffer is full, waits up to _TimeoutMs for room; a time-out there, or any
    // other error, sets the state to closed.
    if (l_Count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd l_Poll{m_Fd, POLLOUT, 0};
      if (::poll(&l_Poll, 1, _TimeoutMs) > 0) continue;
    }
    m_State = ssClosed;
    break;
  }
  // A partial send returns the bytes sent before the failure, with the state already closed: 100
  // of 300 bytes followed by a time-out returns 100. When nothing was sent, including for an empty
  // _Data, the result is -1.
  return l_Sent > 0 ? l_Sent : -1;
}

qsizetype TRelaySocket::Receive(char* _Buffer, qsizetype _Size, int _TimeoutMs) {
  if (m_State != ssConnected) return -1;
  pollfd l_Poll{m_Fd, POLLIN, 0};
  const int l_Ready = ::poll(&l_Poll, 1, _TimeoutMs);
  // 0 means nothing arrived within _TimeoutMs or the wait was interrupted; the connection stays
  // open.
  if (l_Ready == 0 || (l_Ready < 0 && errno == EINTR)) return 0;
  if (l_Ready < 0) {
    m_State = ssClosed;
    return -1;
  }
  // MSG_DONTWAIT keeps recv from blocking when readiness was reported but no data is left; that
  // case returns 0.
  const ssize_t l_Count = ::recv(m_Fd, _Buffer, _Size, MSG_DONTWAIT);
  if (l_Count > 0) return l_Count;
  if (l_Count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return 0;
  // A recv result of 0 means the peer closed the connection; that and any other error set the
  // state to closed and return -1.
  m_State = ssClosed;
  return -1;
}

void TRelaySocket::Shutdown() {
  // The state is set to closed first, so Send and Receive refuse at once. shutdown ends traffic
  // both ways but leaves the descriptor number held until the destructor closes it.
  m_State = ssClosed;
  if (m_Fd >= 0) ::shutdown(m_Fd, SHUT_RDWR);
}
