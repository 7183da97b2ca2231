#include <gtest/gtest.h>

#include <QFile>
#include <QTcpServer>

#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

// The relay of the settings file: one listening port, one that refuses.
class DoctorTest : public ::testing::Test {
protected:
  TProgramRun RunDoctor(quint16 _Port) {
    QFile l_Settings(m_Home.File("VarnokPro.ini"));
    EXPECT_TRUE(l_Settings.open(QIODevice::WriteOnly));
    // Only the [Connection] group with Address and Port is written.
    l_Settings.write("[Connection]\nAddress=127.0.0.1\nPort=" + QByteArray::number(_Port) + "\n");
    l_Settings.close();
    QProcessEnvironment l_Environment = QProcessEnvironment::systemEnvironment();
    l_Environment.insert("VARNOK_HOME", m_Home.Path());
    return RunProgram(VARNOKCTL_PATH, {"doctor"}, l_Environment);
  }
  TTempDir m_Home;
};

TEST_F(DoctorTest, ReportsTheRelayOfTheSettingsAndTheFolders) {
  QTcpServer l_Relay;
  // Listening without a port makes the system pick a free one.
  ASSERT_TRUE(l_Relay.listen(QHostAddress::LocalHost));
  const TProgramRun l_Run = RunDoctor(l_Relay.serverPort());
  ASSERT_FALSE(l_Run.Crashed);
  const QStringList l_Lines = l_Run.OutLines();
  EXPECT_TRUE(l_Lines.contains(QString("relay: 127.0.0.1:%1 reachable").arg(l_Relay.serverPort()))) << l_Run.Out.toStdString();
  EXPECT_TRUE(l_Lines.contains("settings file: " + m_Home.File("VarnokPro.ini"))) << l_Run.Out.toStdString();
  // Nothing creates the Logs folder, so it is reported as not there yet.
  EXPECT_TRUE(l_Lines.contains("logs: " + m_Home.File("Logs") + " (not there yet)")) << l_Run.Out.toStdString();
  EXPECT_TRUE(l_Run.Out.contains("udev rule 70-varnok.rules: "));
  // A reachable relay gets no remedy line.
  EXPECT_FALSE(l_Run.Out.contains("fix relay"));
}

TEST_F(DoctorTest, AnUnreachableRelayIsAProblemWithItsRemedy) {
  quint16 l_Port = 0;
  {
    // The server is destroyed at the end of the block, so the port was free a moment ago and is
    // now closed.
    QTcpServer l_Closed;
    ASSERT_TRUE(l_Closed.listen(QHostAddress::LocalHost));
    l_Port = l_Closed.serverPort();
  }
  const TProgramRun l_Run = RunDoctor(l_Port);
  ASSERT_FALSE(l_Run.Crashed);
  EXPECT_EQ(l_Run.ExitCode, 1);
  EXPECT_TRUE(l_Run.Out.contains(QString("relay: 127.0.0.1:%1 not reachable (").arg(l_Port))) << l_Run.Out.toStdString();
  EXPECT_TRUE(l_Run.Out.contains("fix relay: "));
}

TEST_F(DoctorTest, TakesNoArguments) {
  // Run without a home folder: the extra argument alone must give exit 2.
  const TProgramRun l_Run = RunProgram(VARNOKCTL_PATH, {"doctor", "now"});
  EXPECT_EQ(l_Run.ExitCode, 2);
  EXPECT_TRUE(l_Run.Err.contains("doctor takes no arguments"));
}

}  // namespace
