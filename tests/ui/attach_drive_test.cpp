// Pairing the module with Google Drive from the installer-settings page: the server
// questions go to the relay emulator, the tokens into the module emulated on USB.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QToolButton>

#include "CommandsFixture.h"
#include "link/TCPClient.h"
#include "module-sim/RelayServer.h"
#include "ui/AttachToGoogleDriveDlg.h"

namespace {

const QString c_Address = QStringLiteral("https://accounts.example.invalid/device");
const QString c_Code = QStringLiteral("KQ7T-M2XD");
const QString c_CloudDevice = QStringLiteral("relay-device-0001");
const QString c_AccessToken = QStringLiteral("ya29.emulated-access-token");
const QString c_RefreshToken = QStringLiteral("1//emulated-refresh-token");
constexpr int c_ModuleError = 5;

class TAttachDriveTest : public TPageCommandsTest {
protected:
  void SetUp() override {
    QString l_Error;
    ASSERT_TRUE(m_Server.Start(0, &l_Error)) << l_Error.toStdString();
    g_TCPClient = new TTCPClient();
    TPageCommandsTest::SetUp();
    // The installer settings name the relay the pairing asks.
    m_DataModule->mdDeviceSettings.Edit();
    m_DataModule->DeviceSettings.SERVER1.SetAsString(QStringLiteral("127.0.0.1"));
    m_DataModule->DeviceSettings.SERVER1_PORT.SetAsInteger(m_Server.Port());
    m_DataModule->mdDeviceSettings.Post();
    Dialog().m_OpenAddress = [this](const QUrl& _Address) { m_Opened << _Address.toString(); };
  }
  void TearDown() override {
    TPageCommandsTest::TearDown();
    if (g_TCPClient) g_TCPClient->Stop();
    delete g_TCPClient;
    g_TCPClient = nullptr;
    m_Server.Stop();
  }

  TfrmAttachToGoogleDriveDlg& Dialog() const { return *m_Dialogs.AttachToGoogleDrive; }
  // Clicks the pairing command; _Act runs once the dialog is up, on the dialog's loop.
  void Attach(std::function<void()> _Act) {
    WhenReady([this] { return Dialog().isVisible(); }, std::move(_Act), [this] { Dialog().reject(); });
    ASSERT_TRUE(Click(mpDeviceSettings, SettingsButton(TDeviceSettingsPage::dbAttachCloud)));
    EXPECT_FALSE(Dialog().isVisible());
  }
  // Once the first step has ended: the code shown, "Tovább" usable.
  void AfterFirstStep(std::function<void()> _Act) {
    WhenReady([this] { return Dialog().NextButton()->isEnabled(); }, std::move(_Act), [this] { Dialog().reject(); });
  }

  TRelayServer m_Server;
  QStringList m_Opened;
};

}  // namespace

// The whole pairing: the address opened without the answer's query name, the code shown
// and copied, and identifier and tokens written into the module whole.
TEST_F(TAttachDriveTest, PairingWritesTheIdentifierAndTokensIntoTheModule) {
  QString l_Copied;
  Attach([&] {
    AfterFirstStep([&] {
      EXPECT_EQ(Dialog().CodeEdit()->text(), c_Code);
      QTest::mouseClick(Dialog().CopyButton(), Qt::LeftButton);
      l_Copied = QGuiApplication::clipboard()->text();
      QTest::mouseClick(Dialog().NextButton(), Qt::LeftButton);
    });
  });
  EXPECT_EQ(m_Opened, QStringList{c_Address});
  EXPECT_EQ(l_Copied, c_Code);
  EXPECT_EQ(m_Module->Setting(TfrmAttachToGoogleDriveDlg::DeviceIdKey), c_CloudDevice);
  EXPECT_EQ(m_Module->Setting(TfrmAttachToGoogleDriveDlg::RefreshTokenKey), c_RefreshToken);
  EXPECT_EQ(m_Module->Setting(TfrmAttachToGoogleDriveDlg::AccessTokenKey), c_AccessToken);
  EXPECT_EQ(NewMessages(), QStringList{Text("pnlAttachToGoogleSucces")});
}

// "Mégse" while the server has not answered yet ends the run with no message.
TEST_F(TAttachDriveTest, CancelWhileTheServerIsAskedEndsQuietly) {
  m_Server.Faults().SwallowReplies = 1;
  Attach([&] {
    WhenReady([&] { return m_Server.ReceivedLines().contains(QStringLiteral("SRURL=?")); },
              [&] { QTest::mouseClick(Dialog().CancelButton(), Qt::LeftButton); }, [this] { Dialog().reject(); });
  });
  EXPECT_EQ(NewMessages(), QStringList());
  EXPECT_EQ(m_Opened, QStringList());
  EXPECT_TRUE(m_Module->Setting(TfrmAttachToGoogleDriveDlg::DeviceIdKey).isEmpty());
}

// The module refuses the refresh token: the access token is not sent, "Sikertelen".
TEST_F(TAttachDriveTest, AFailedWriteStopsTheChain) {
  m_Module->SetKeyError(TfrmAttachToGoogleDriveDlg::RefreshTokenKey, c_ModuleError);
  Attach([&] { AfterFirstStep([&] { QTest::mouseClick(Dialog().NextButton(), Qt::LeftButton); }); });
  EXPECT_EQ(m_Module->Setting(TfrmAttachToGoogleDriveDlg::DeviceIdKey), c_CloudDevice);
  EXPECT_TRUE(m_Module->Setting(TfrmAttachToGoogleDriveDlg::AccessTokenKey).isEmpty());
  EXPECT_EQ(m_Module->LastRequests().filter(TfrmAttachToGoogleDriveDlg::AccessTokenKey).size(), 0);
  EXPECT_EQ(NewMessages().last(), Text("pnlAttachToGoogleFailed"));
}
