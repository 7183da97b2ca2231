#pragma once
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>

#include "base/Clock.h"
#include "link/TCPClient.h"
#include "link/ThreadParameters.h"
#include "link/TCPSlot.h"
#include "module-sim/ModuleSim.h"
#include "module-sim/RelayServer.h"
#include "support/WaitFor.h"

inline const QString g_DeviceId = QStringLiteral("0A1B2C3D");

// A relay emulator on a free loopback port with one module and three accounts (roles
// A, M and U for the module), and the program's relay client and Internet slot.
class TRelayTest : public ::testing::Test {
protected:
  void SetUp() override {
    TClock::SetManual(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    m_Module = std::make_shared<TModuleSim>(g_DeviceId);
    m_Module->AddUsers(10);
    m_Server.AddModule(g_DeviceId, m_Module);
    m_Server.AddAccount({QStringLiteral("admin"), QStringLiteral("Kapu-2016"), {{g_DeviceId, QStringLiteral("A")}}});
    m_Server.AddAccount({QStringLiteral("manager"), QStringLiteral("Sorompo9"), {{g_DeviceId, QStringLiteral("M")}}});
    m_Server.AddAccount({QStringLiteral("viewer"), QStringLiteral("csak-nezni"), {{g_DeviceId, QStringLiteral("U")}}});
    QString l_Error;
    ASSERT_TRUE(m_Server.Start(0, &l_Error)) << l_Error.toStdString();
    g_TCPClient = new TTCPClient();
    g_TCPSlot = new TTCPSlot();
  }

  void TearDown() override {
    // Requests a test gave up on may still wait on the relay client.
    FinishWorkers();
    delete g_TCPSlot;
    g_TCPSlot = nullptr;
    g_TCPClient->Stop();
    delete g_TCPClient;
    g_TCPClient = nullptr;
    m_Server.Stop();
    TClock::SetAutomatic();
  }

  void OpenSlot(const QString& _User = QStringLiteral("admin"), const QString& _Password = QStringLiteral("Kapu-2016")) {
    g_TCPSlot->Open(QStringLiteral("127.0.0.1"), m_Server.Port(), _User + ':' + _Password, g_DeviceId);
  }

  // Moves test time past the reconnection spacing while the client is not connected,
  // once for each pass of the client thread that ended without a connection: only the
  // spacing is skipped, never a reply wait of the login or of a request. The first look
  // only notes the pass count, so an attempt already under way keeps its spacing (moving
  // time then would leave the spacing used up as soon as that connection is there).
  // _Seen: the pass count at the last look that counted.
  static void HurryReconnection(std::optional<quint64>& _Seen) {
    const quint64 l_Passes = g_TCPClient->GetPasses();
    if (g_TCPClient->GetIsConnected()) return;
    if (!_Seen) {
      _Seen = l_Passes;
      return;
    }
    if (l_Passes <= *_Seen) return;
    TClock::Advance(TTCPClient::ReconnectSpacingMs);
    _Seen = l_Passes;
  }

  // Until _Done holds, hurrying reconnections along.
  static bool WaitReconnecting(const std::function<bool()>& _Done) {
    std::optional<quint64> l_Seen;
    return WaitFor([&] {
      if (_Done()) return true;
      HurryReconnection(l_Seen);
      return false;
    });
  }

  // Logged in, moving test time past the reconnection spacing when needed.
  static bool WaitForLogin() {
    return WaitReconnecting([] { return g_TCPSlot->GetIsAuthenticated(); });
  }

  // Until the relay client has finished two more passes: one of them began after now,
  // so it has seen the state (and the test time) as it is now.
  static bool WaitForClientPasses() {
    const quint64 l_Passes = g_TCPClient->GetPasses();
    return WaitFor([&] { return g_TCPClient->GetPasses() >= l_Passes + 2; });
  }

  // Until _Done holds, moving test time a second per look: a wait with a time-out of
  // seconds runs out whenever it began.
  static bool WaitMovingTime(const std::function<bool()>& _Done) {
    return WaitFor([&] {
      if (_Done()) return true;
      TClock::Advance(1000);
      return false;
    });
  }

  int ReceivedCount(const QString& _Text) const {
    int l_Count = 0;
    for (const QString& l_Line : m_Server.ReceivedLines()) l_Count += l_Line.contains(_Text) ? 1 : 0;
    return l_Count;
  }

  std::shared_ptr<TModuleSim> m_Module;
  TRelayServer m_Server;
};
