#include "RelayFixture.h"

#include <QDir>

#include "cloud/TCPServerCommunication.h"
#include "base/Logger.h"
#include "link/MD5.h"
#include "support/TempDir.h"

// Every line sent and received is logged; none may carry a secret.
TEST_F(TRelayTest, LogHoldsNoCredentialsAnswersOrTokens) {
  TTempDir l_Dir;
  QString l_Text;
  {
    TLogger l_Logger(l_Dir.Path(), QStringLiteral("relay.log"));
    l_Logger.SetParameters(true, true, true, true, true);
    g_Logger = &l_Logger;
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
    g_TCPSlot->Close();
    g_Logger = nullptr;
  }
  l_Text = QString::fromUtf8(l_Dir.Read(QStringLiteral("relay.log")));
  ASSERT_TRUE(l_Text.contains("SRID=CLIENT,00000000,VarnokPro,***"));
  EXPECT_TRUE(l_Text.contains("SRCAUTH=***"));
  EXPECT_TRUE(l_Text.contains("SRTOKEN=***"));
  for (const QString& l_Secret : {QStringLiteral("Kapu-2016"), HashPassword("admin:Kapu-2016", true), QStringLiteral("apn-titok"),
                                  QStringLiteral("ya29.emulated-access-token"), QStringLiteral("emulated-refresh-token")})
    EXPECT_FALSE(l_Text.contains(l_Secret)) << l_Secret.toStdString();
  EXPECT_FALSE(l_Text.contains(QRegularExpression("SRCAUTH=[0-9A-F]{8}")));
}
