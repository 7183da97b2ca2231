#pragma once
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

// One request of a server query, shared by the caller and the request thread, so that it
// outlives a caller that stopped waiting.
struct TQueryThreadParameters {
  std::mutex CriticalSection;
  bool Ready = false;
  QString Query;  // channel tag included, e.g. "SRURL=?"
  QString Value;
  bool Success = false;
  int ErrorCode = 0;
  std::atomic<bool> Canceled{false};  // the caller gave up; the request thread stops waiting
};

// Asks the relay server one question and returns its one-line answer without blocking the
// user interface: through the Internet slot when a module connection is open, otherwise
// over a server-only login of the relay client to the address it was created with.
class TTCPServerCommunication {
public:
  // How long the relay path waits for the server-only login.
  static constexpr qint64 LoginTimeoutMs = 30000;

  TTCPServerCommunication(const QString& _Server, quint16 _Port);
  // Ends a server-only connection this object may have opened.
  ~TTCPServerCommunication();
  TTCPServerCommunication(const TTCPServerCommunication&) = delete;
  TTCPServerCommunication& operator=(const TTCPServerCommunication&) = delete;

  // True with _Reply set when an answer arrived and the request was not cancelled. Over
  // the slot the answer is the text after the first "="; over the relay path the whole line.
  bool Query(const QString& _Query, QString& _Reply);
  // A running Query stops waiting and returns false.
  void Cancel();

private:
  static void RequestThread(const std::shared_ptr<TQueryThreadParameters>& _Parameters);
  void FinishThread();

  const QString m_Server;
  const quint16 m_Port;
  std::mutex m_CriticalSection;
  std::shared_ptr<TQueryThreadParameters> m_Current;
  std::atomic<bool> m_Canceled{false};
  std::thread m_Thread;
};
