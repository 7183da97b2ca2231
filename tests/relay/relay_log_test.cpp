#include "RelayFixture.h"

#include <QDir>
#include <optional>

#include "cloud/TCPServerCommunication.h"
#include "base/Logger.h"
#include "link/MD5.h"
#include "support/TempDir.h"

namespace {
// The program log goes to a file while this lives; the relay connection, whose threads
// log, is closed before the log goes, on every way out of a test.
class TRelayLog {
public:
  TRelayLog() {
    m_Logger.emplace(m_Dir.Path(), QStringLiteral("relay.log"));
    m_Logger->SetParameters(true, true, true, true, true);
    g_Logger = &*m_Logger;
  }
  ~TRelayLog() { Stop(); }
  TRelayLog(const TRelayLog&) = delete;
  TRelayLog& operator=(const TRelayLog&) = delete;

  // Ends the log and returns everything written to it.
  QString Text() {
    Stop();
    return QString::fromUtf8(m_Dir.Read(QStringLiteral("relay.log")));
  }

private:
  void Stop() {
    if (!m_Logger) return;
    if (g_TCPSlot) g_TCPSlot->Close();
    g_Logger = nullptr;
    m_Logger.reset();
  }

  TTempDir m_Dir;
  std::optional<TLogger> m_Logger;
};
}  // namespace

// Every line sent and received is logged; none may carry a secret.
TEST_F(TRelayTest, LogHoldsNoCredentialsAnswersOrTokens) {
  TRelayLog l_Log;
  OpenSlot();
  ASSERT_TRUE(WaitForLogin());
  uint32_t l_Error = 0;
  ASSERT_TRUE(g_TCPSlot->WriteValue("GPRS:APN1.PW", "apn-titok", l_Error, false));
  QString l_Value;
  ASSERT_TRUE(g_TCPSlot->ReadValue("GPRS:APN1.PW", false, l_Error, l_Value));
  EXPECT_EQ(l_Value, "apn-titok");
  {
    TTCPServerCommunication l_Channel(QStringLiteral("127.0.0.1"), m_Server.Port());
    ASSERT_TRUE(l_Channel.Query(QStringLiteral("SRTOKEN=?"), l_Value));
  }
  const QString l_Text = l_Log.Text();
  ASSERT_TRUE(l_Text.contains("SRID=CLIENT,00000000,VarnokPro,***"));
  EXPECT_TRUE(l_Text.contains("SRCAUTH=***"));
  EXPECT_TRUE(l_Text.contains("SRTOKEN=***"));
  for (const QString& l_Secret : {QStringLiteral("Kapu-2016"), HashPassword("admin:Kapu-2016", true), QStringLiteral("apn-titok"),
                                  QStringLiteral("ya29.emulated-access-token"), QStringLiteral("emulated-refresh-token")})
    EXPECT_FALSE(l_Text.contains(l_Secret)) << l_Secret.toStdString();
  EXPECT_FALSE(l_Text.contains(QRegularExpression("SRCAUTH=[0-9A-F]{8}")));
}

// Received data are logged as whole lines: a secret that arrives cut across two reads is
// redacted like any other.
TEST_F(TRelayTest, SecretSplitAcrossTwoReadsIsRedacted) {
  TRelayLog l_Log;
  OpenSlot();
  ASSERT_TRUE(WaitForLogin());
  uint32_t l_Error = 0;
  ASSERT_TRUE(g_TCPSlot->WriteValue("GPRS:APN1.PW", "SplitSecret4711", l_Error, false));
  // Every line now comes in two segments, the reply cut inside the secret.
  m_Server.Faults().SplitLines = true;
  QString l_Value;
  ASSERT_TRUE(g_TCPSlot->ReadValue("GPRS:APN1.PW", false, l_Error, l_Value));
  EXPECT_EQ(l_Value, "SplitSecret4711");
  const QString l_Text = l_Log.Text();
  ASSERT_TRUE(l_Text.contains("GPRS:APN1.PW=***"));
  EXPECT_FALSE(l_Text.contains("Secret4711"));
  EXPECT_FALSE(l_Text.contains("4711"));
}

// A session identifier with a line break neither reaches the next login line, where it
// would hide the login digest from the redaction, nor forges a line of the log.
TEST_F(TRelayTest, ForgedSessionIdentifierLeavesTheLogClean) {
  TRelayLog l_Log;
  m_Server.ReplaceNextSessionIds({QStringLiteral("1\n23:59:59:999 | ltError    | forged")});
  OpenSlot();
  ASSERT_TRUE(WaitForLogin());
  // The next login offers the session identifier kept from this one.
  const int l_Connections = m_Server.AcceptedConnections();
  m_Server.DropAllConnections();
  ASSERT_TRUE(WaitReconnecting(
      [&] { return m_Server.AcceptedConnections() > l_Connections && g_TCPSlot->GetIsAuthenticated(); }));
  const QString l_Text = l_Log.Text();
  EXPECT_FALSE(l_Text.contains(HashPassword("admin:Kapu-2016", true)));
  for (const QString& l_Line : l_Text.split('\n'))
    EXPECT_FALSE(l_Line.startsWith(QLatin1String("23:59:59:999"))) << l_Line.toStdString();
}
