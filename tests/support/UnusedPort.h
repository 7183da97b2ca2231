#pragma once
#include <QHostAddress>
#include <QTcpServer>

// A loopback port nothing listens on: taken from the system, then let go.
inline quint16 UnusedPort() {
  QTcpServer l_Server;
  if (!l_Server.listen(QHostAddress::LocalHost, 0)) return 0;
  const quint16 l_Port = l_Server.serverPort();
  l_Server.close();
  return l_Port;
}
