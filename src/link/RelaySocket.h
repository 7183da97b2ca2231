#pragma once
#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>

// A TCP client socket of the relay link. The client thread connects and writes; the
// receive thread reads at the same time. Shutdown wakes a blocked reader; the
// descriptor is closed only when the last holder lets go of the object.
class TRelaySocket {
public:
  enum TState { ssClosed, ssConnecting, ssConnected };
  // Why Connect failed, in the terms a user can act on.
  enum TConnectFailure { cfNone, cfRefused, cfNoRoute, cfTimeout, cfHostNotFound, cfAborted, cfOther };

  TRelaySocket() = default;
  ~TRelaySocket();
  TRelaySocket(const TRelaySocket&) = delete;
  TRelaySocket& operator=(const TRelaySocket&) = delete;

  // Resolves and connects; gives up after _TimeoutMs or once _Abort returns true.
  // _Error gets the reason of a failure, ConnectFailure() its kind.
  bool Connect(const QString& _Host, quint16 _Port, int _TimeoutMs, const std::function<bool()>& _Abort,
               QString& _Error);
  // Sends all of _Data (waiting at most _TimeoutMs for room); returns the bytes sent,
  // -1 when the connection failed before any were.
  qsizetype Send(const QByteArray& _Data, int _TimeoutMs = 5000);
  // Waits at most _TimeoutMs for data and reads up to _Size bytes: the count read, 0 when
  // nothing came, -1 once the connection has ended.
  qsizetype Receive(char* _Buffer, qsizetype _Size, int _TimeoutMs);
  void Shutdown();

  TState State() const { return m_State; }
  TConnectFailure ConnectFailure() const { return m_ConnectFailure; }
  static QString StateName(TState _State);

private:
  int m_Fd = -1;
  std::atomic<TState> m_State{ssClosed};
  TConnectFailure m_ConnectFailure = cfNone;
};
