#pragma once
#include <QString>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "link/RelayLine.h"
#include "link/RelayLineQueue.h"
#include "link/RelaySocket.h"

// How the connection attempts since the last Open or the last login went, for the
// connecting window: the server tried, the attempts made and why the last one failed.
struct TConnectAttempts {
  // Beyond the socket's kinds: connected but the login did not complete, an established
  // connection that ended, and the relay reporting that it has lost the module.
  enum TFailure {
    afNone, afRefused, afNoRoute, afTimeout, afHostNotFound, afLoginFailed, afConnectionLost, afModuleLost, afOther
  };

  QString Host;
  quint16 Port = 0;
  int Count = 0;
  TFailure LastFailure = afNone;
  QString Detail;  // the system's own words for an afOther failure
};

// The relay-server client: one object for the program. Its client thread connects,
// reconnects every 5 seconds, logs in on every new connection, sends the keep-alive
// after a minute without traffic and drops a connection whose keep-alive goes
// unanswered; its receive thread cuts the incoming bytes into lines and sorts them into
// the command-channel queue and the status queue, both bounded.
class TTCPClient {
public:
  // Periods, in TClock milliseconds.
  static constexpr qint64 ReconnectSpacingMs = 5000;
  static constexpr qint64 PingPeriodMs = 60000;
  static constexpr qint64 ReplyTimeoutMs = 30000;
  // A keep-alive not answered within this ends the connection: with the minute of
  // silence before it, a peer gone without closing is noticed within 90 seconds.
  static constexpr qint64 PingEchoTimeoutMs = 30000;
  // The relay's answer to the permission query for credentials it does not accept (the
  // module's access error). Only this refusal is final; other error replies are retried.
  static constexpr uint AccessRefusedErrorCode = 10;

  TTCPClient();
  ~TTCPClient();
  TTCPClient(const TTCPClient&) = delete;
  TTCPClient& operator=(const TTCPClient&) = delete;

  // _Password: user name, ":" and password. A new Open forgets the session identifier
  // and any refusal, and makes the next connection attempt due at once.
  void Open(const QString& _Address, quint16 _Port, bool _FullAuthetication, const QString& _Password,
            const QString& _DeviceId);
  void Close();
  // Close, then end the client thread (waits at most 3 seconds).
  void Stop();

  bool GetIsConnected() const;
  bool GetIsAuthenticated() const { return m_IsAuthenticated; }
  int GetAuthenticationLevel() const { return m_AuthenticationLevel; }
  // A refusal stays recorded until the next Open; while it is, no reconnection is tried.
  bool GetAuthenticationFailed() const { return m_AuthenticationFailed; }
  int GetCasueOfAuthenticationFailed() const { return m_CasueOfAuthenticationFailed; }
  bool GetIsOpen() const;
  bool GetFullAuthetication() const { return m_FullAuthetication; }
  QString GetSID() const;
  // A copy, safe from any thread.
  TConnectAttempts GetConnectAttempts() const;
  // Identifies the current connection; changes with every new or reset socket.
  quint64 GetConnection() const { return m_SocketGeneration; }
  // Passes the client thread has finished, and requests now waiting for a login (for
  // watching it work).
  quint64 GetPasses() const { return m_Passes; }
  int GetLoginWaiters() const { return m_LoginWaiters; }

  // Waits until the current connection is logged in, at most until _Deadline (TClock
  // milliseconds): true when it is. Ends at once when the client is closed or a refusal
  // is recorded, and early when *_Cancel becomes true.
  bool WaitForLogin(qint64 _Deadline, const std::atomic<bool>* _Cancel = nullptr);

  // Frame _Data (channel tag included) and send it; true when bytes went out.
  bool WriteToCM(const QString& _Data);
  bool WriteToST(const QString& _Data);
  // Waits up to 30 s for the oldest command-channel line. The wait ends early when the
  // connection is lost or *_Cancel becomes true.
  bool ReadFromCM(QString& _Data, const std::atomic<bool>* _Cancel = nullptr);
  // The oldest status line, without waiting.
  bool ReadFromST(QString& _Data);
  void ResetSocket();
  // Resets only while _Connection (GetConnection) is still the current one, so that a
  // request failing on an old connection does not cut the login of the next.
  void ResetConnection(quint64 _Connection);

private:
  void Execute();
  void ReceiveData();
  // One read from _Socket, of generation _Generation.
  void Receive(const std::shared_ptr<TRelaySocket>& _Socket, quint64 _Generation, TRelayLineCutter& _Cutter,
               bool _NewSocket);
  bool Authenticate();
  bool Send(const QString& _Data, const QString& _Sender);
  void Connect();
  void Ping();
  void ResetPingAt();
  void StopReceiveThread();
  // Resets only while _Socket is still the current one: a stale end of an old connection
  // must not cut the next.
  void ResetSocketIfCurrent(const std::shared_ptr<TRelaySocket>& _Socket);
  void NoteAttemptFailed(TConnectAttempts::TFailure _Failure, const QString& _Detail = {});
  // Resets while _IsTarget(), asked under the socket lock, holds.
  template <class TPredicate>
  void ResetSocketIf(TPredicate _IsTarget);
  // The socket and, read with it, its generation.
  std::shared_ptr<TRelaySocket> CurrentSocket(quint64* _Generation = nullptr) const;
  // Queues a line of the connection of _Generation, unless that connection has gone.
  void Enqueue(TRelayLineQueue& _Queue, std::mutex& _Lock, QString _Line, quint64 _Generation, const QString& _Name);
  void CheckKeepAlive();
  // Wakes every waiter on m_Wake; the lock is taken so that none misses it between its
  // check and its wait.
  void WakeAll();

  // Connection parameters, guarded by m_ParameterMutex.
  mutable std::mutex m_ParameterMutex;
  QString m_Address;
  quint16 m_Port = 0;
  QString m_DeviceId;
  QString m_Password;
  QString m_SID = QStringLiteral("00000000");
  std::atomic<quint64> m_OpenGeneration{0};  // changes with every Open and Close

  mutable std::mutex m_AttemptMutex;
  TConnectAttempts m_Attempts;

  std::atomic<bool> m_FullAuthetication{true};
  std::atomic<bool> m_IsAuthenticated{false};
  std::atomic<int> m_AuthenticationLevel{0};
  std::atomic<bool> m_AuthenticationFailed{false};
  std::atomic<int> m_CasueOfAuthenticationFailed{0};
  std::atomic<qint64> m_TryToConnectAt{0};
  std::atomic<qint64> m_PingAt{0};
  std::atomic<qint64> m_PingEchoDue{0};  // a keep-alive awaits its answer until then; 0: none
  std::atomic<quint64> m_Passes{0};
  std::atomic<int> m_LoginWaiters{0};
  TRelaySocket::TState m_LastSocketState = TRelaySocket::ssClosed;

  mutable std::mutex m_SocketMutex;
  std::shared_ptr<TRelaySocket> m_Socket;
  std::atomic<quint64> m_SocketGeneration{0};  // changes with every new or reset socket
  std::mutex m_SendMutex;                       // one line at a time on the wire

  std::mutex m_CMReadCriticalSection;
  std::condition_variable m_CMReadReady;
  TRelayLineQueue m_CMReadBuffer;
  std::mutex m_STReadCriticalSection;
  TRelayLineQueue m_STReadBuffer;

  // Wakes the client thread (Open, Close, lost socket), the receive thread (new socket)
  // and requests waiting for the login.
  std::mutex m_WakeMutex;
  std::condition_variable m_Wake;
  std::mutex m_OpenCloseMutex;
  std::atomic<bool> m_ReceiveRunning{false};
  std::thread m_ReadThread;
  std::atomic<bool> m_DoTerminate{false};
  std::atomic<bool> m_Terminated{false};
  std::thread m_Thread;
};

// The program's relay client; null until the program creates it.
extern TTCPClient* g_TCPClient;
