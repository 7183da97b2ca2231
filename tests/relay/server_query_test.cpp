#include "RelayFixture.h"

#include <QTimer>
#include <memory>

#include "cloud/TCPServerCommunication.h"
#include "support/ClockPump.h"

namespace {
const QString g_Url = QStringLiteral("https://accounts.example.invalid/device");
}

TEST_F(TRelayTest, QueryWithoutModuleConnectionUsesAServerOnlyLogin) {
  QString l_Reply;
  {
    TTCPServerCommunication l_Channel(QStringLiteral("127.0.0.1"), m_Server.Port());
    ASSERT_TRUE(l_Channel.Query(QStringLiteral("SRURL=?"), l_Reply)) << m_Server.ReceivedLines().join("|").toStdString();
    // The relay path hands over the whole line.
    EXPECT_EQ(l_Reply, "SRURL=" + g_Url + "|KQ7T-M2XD|relay-device-0001");
    ASSERT_TRUE(l_Channel.Query(QStringLiteral("SRTOKEN=?"), l_Reply));
    EXPECT_EQ(l_Reply, QStringLiteral("SRTOKEN=ya29.emulated-access-token|1//emulated-refresh-token"));
    EXPECT_EQ(m_Server.AcceptedConnections(), 1);
    // No module was named: a login without device, challenge or channels.
    EXPECT_EQ(m_Server.ReceivedLines().filter("SRDEVID").size(), 0);
    EXPECT_FALSE(g_TCPClient->GetFullAuthetication());
  }
  // Destroying the channel ends the server-only connection it opened.
  EXPECT_FALSE(g_TCPClient->GetIsOpen());
  EXPECT_TRUE(WaitFor([&] { return m_Server.OpenConnections() == 0; }));
}

TEST_F(TRelayTest, QueryWithModuleConnectionGoesThroughTheSlot) {
  OpenSlot();
  ASSERT_TRUE(WaitForLogin());
  QString l_Reply;
  {
    TTCPServerCommunication l_Channel(QStringLiteral("127.0.0.1"), m_Server.Port());
    ASSERT_TRUE(l_Channel.Query(QStringLiteral("SRURL=?"), l_Reply));
  }
  // The slot hands over the text after the first "=".
  EXPECT_EQ(l_Reply, g_Url + "|KQ7T-M2XD|relay-device-0001");
  EXPECT_EQ(m_Server.AcceptedConnections(), 1);
  EXPECT_EQ(m_Server.ReceivedLines().last(), "SRURL=?\r\n");
  // The module connection stays.
  EXPECT_TRUE(g_TCPSlot->GetIsAuthenticated());
  EXPECT_TRUE(g_TCPClient->GetIsOpen());
}

TEST_F(TRelayTest, CancelEndsAWaitingQueryAtOnce) {
  m_Server.Faults().SwallowReplies = 1;
  TTCPServerCommunication l_Channel(QStringLiteral("127.0.0.1"), m_Server.Port());
  QTimer::singleShot(0, [&] {
    WaitFor([&] { return m_Server.ReceivedLines().contains("SRURL=?"); });
    l_Channel.Cancel();
  });
  QString l_Reply = QStringLiteral("old");
  EXPECT_FALSE(l_Channel.Query(QStringLiteral("SRURL=?"), l_Reply));
  EXPECT_TRUE(l_Reply.isEmpty());
  // The channel stays usable: once the abandoned question's wait is over, the next one
  // gets its own answer.
  QTimer::singleShot(0, [] { TClock::Advance(TTCPClient::ReplyTimeoutMs); });
  ASSERT_TRUE(l_Channel.Query(QStringLiteral("SRTOKEN=?"), l_Reply));
  EXPECT_TRUE(l_Reply.startsWith("SRTOKEN=")) << l_Reply.toStdString();
}

TEST_F(TRelayTest, TheLateAnswerOfACancelledQueryNeverAnswersTheNext) {
  TTCPServerCommunication l_Channel(QStringLiteral("127.0.0.1"), m_Server.Port());
  QString l_Reply;
  ASSERT_TRUE(l_Channel.Query(QStringLiteral("SRTOKEN=?"), l_Reply));
  m_Server.Faults().ReplyDelayMs = 5000;
  QTimer::singleShot(0, [&] {
    WaitFor([&] { return m_Server.ReceivedLines().contains("SRURL=?"); });
    l_Channel.Cancel();
  });
  EXPECT_FALSE(l_Channel.Query(QStringLiteral("SRURL=?"), l_Reply));
  // Time moves only once the next question has had its chance to go out too early.
  std::unique_ptr<TClockPump> l_Pump;
  QTimer::singleShot(0, [&] {
    WaitFor([&] { return m_Server.ReceivedLines().filter("SRTOKEN=?").size() == 2; }, 300);
    l_Pump = std::make_unique<TClockPump>(20);
  });
  ASSERT_TRUE(l_Channel.Query(QStringLiteral("SRTOKEN=?"), l_Reply));
  l_Pump.reset();
  EXPECT_TRUE(l_Reply.startsWith("SRTOKEN=")) << l_Reply.toStdString();
}

namespace {
// While the query waits, test time moves a second per event-loop turn once _From holds:
// its time-outs run out whenever they began.
class TMovingTime {
public:
  explicit TMovingTime(std::function<bool()> _From) : m_From(std::move(_From)) {
    QObject::connect(&m_Timer, &QTimer::timeout, [this] {
      if (m_From()) TClock::Advance(1000);
    });
    m_Timer.start(0);
  }

private:
  std::function<bool()> m_From;
  QTimer m_Timer;
};
}  // namespace

TEST_F(TRelayTest, UnansweredQueryFailsAfterThirtySeconds) {
  m_Server.Faults().SwallowReplies = 1;
  TTCPServerCommunication l_Channel(QStringLiteral("127.0.0.1"), m_Server.Port());
  // Only after the query went out: the login itself must not run out of time.
  const TMovingTime l_Time([&] { return m_Server.ReceivedLines().contains("SRURL=?"); });
  QString l_Reply;
  EXPECT_FALSE(l_Channel.Query(QStringLiteral("SRURL=?"), l_Reply));
}

TEST_F(TRelayTest, QueryGivesUpWhenTheServerOnlyLoginDoesNotComeWithinItsLimit) {
  const quint16 l_Port = m_Server.Port();
  m_Server.Stop();
  TTCPServerCommunication l_Channel(QStringLiteral("127.0.0.1"), l_Port);
  const TMovingTime l_Time([] { return true; });
  QString l_Reply;
  EXPECT_FALSE(l_Channel.Query(QStringLiteral("SRURL=?"), l_Reply));
}
