#pragma once
#include <QString>

#include "base/CancelToken.h"
#include "link/ThreadParameters.h"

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
  // A running Query stops waiting and returns false; its request is abandoned.
  void Cancel();

private:
  // The worker body: Key is the query with its channel tag, e.g. "SRURL=?".
  static void QueryBody(TThreadParameters& _Parameters);

  const QString m_Server;
  const quint16 m_Port;
  TCancelToken m_Cancel;
};
