// The connection and status pages against the relay emulator on loopback: the real
// window, data module, relay client, supervisor and login dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <memory>

#include "base/ProgramPaths.h"
#include "base/UserInterface.h"
#include "link/DataTransfer.h"
#include "link/TCPClient.h"
#include "link/TCPConnectionManager.h"
#include "link/TCPSlot.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "module-sim/ModuleSim.h"
#include "module-sim/RelayServer.h"
#include "support/TempDir.h"
#include "ui/ConnectingDlg.h"
#include "ui/ConnectionPage.h"
#include "ui/Main.h"
#include "ui/MainPages.h"
#include "ui/MessageDlg.h"
#include "ui/PasswordDlg.h"
#include "ui/StatusPage.h"
#include "ui/WidgetUserInterface.h"
#include "UiTestHelpers.h"

namespace {

const QString c_DeviceId = QStringLiteral("0A1B2C3D");
const QString c_User = QStringLiteral("admin");
const QString c_Password = QStringLiteral("Kapu-2016");
const QString c_SourceLocalization =
    QStringLiteral(VARNOK_SOURCE_DIR "/resources/Localization");

// The window front end, except that every message the core reports is only recorded.
class TRecordingUserInterface : public TWidgetUserInterface {
public:
  using TWidgetUserInterface::TWidgetUserInterface;
  TModalResult ShowMessage(TMessageType _Type, const QString& _Text, bool) override {
    m_Messages << std::make_pair(_Type, _Text);
    return mrOk;
  }
  QList<std::pair<TMessageType, QString>> m_Messages;
};

class TConnectionPageTest : public ::testing::Test {
protected:
  void SetUp() override {
    qputenv(TProgramPaths::HomeVariable, m_Home.Path().toLocal8Bit());
    QDir().mkpath(TProgramPaths::LocalizationFolder());
    for (const char* l_File : {"1038.lng", "1033.lng"})
      ASSERT_TRUE(QFile::copy(c_SourceLocalization + QLatin1Char('/') + QLatin1String(l_File),
                              TProgramPaths::LocalizationFolder() + QLatin1Char('/') + QLatin1String(l_File)));
    m_Module = std::make_shared<TModuleSim>(c_DeviceId);
    m_Server.AddModule(c_DeviceId, m_Module);
    m_Server.AddAccount({c_User, c_Password, {{c_DeviceId, QStringLiteral("A")}}});
    QString l_Error;
    ASSERT_TRUE(m_Server.Start(0, &l_Error)) << l_Error.toStdString();

    // The program's start-up order: link objects, window, data module, dialogs.
    g_TCPClient = new TTCPClient();
    g_TCPConnectionManager = new TTCPConnectionManager();
    m_Main = std::make_unique<TfrmMain>();
    m_Ui = std::make_unique<TRecordingUserInterface>(m_Main.get());
    m_Ui->Install();
    m_DataModule = std::make_unique<TdmMain>();
    m_Main->ConnectDataModule(*m_DataModule);
    m_DataModule->DataModuleCreate();
    m_Password = new TfrmPasswordDlg(m_Main.get());
    m_Password->m_DisableMainWindow = [this] { m_Main->SetMode(mDisabled, false); };
    m_Main->SetLoginDialog(m_Password);
    m_Main->ConnectionPage()->m_GetPassword = [this](QString& _Credential) {
      return m_Password->GetPassword(_Credential);
    };
    auto* l_Connecting = new TfrmTCPConnectingDlg(m_Main.get());
    l_Connecting->m_DisableMainWindow = [this] { m_Main->SetMode(mDisabled, false); };
    l_Connecting->m_RestoreMainWindow = [this] { m_Main->SetBaseMode(); };
    m_Ui->SetConnectingDialog(l_Connecting);
    m_Ui->AddAbortableDialog(m_Password);
    m_Main->DoAfterCreated();
    m_Main->show();
    m_Main->DoAfterShow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_Main.get()));
  }

  void TearDown() override {
    // The supervisor's thread may still call into the windows until it has stopped.
    g_TCPConnectionManager->Stop();
    if (m_Main) m_Main->close();
    m_Main.reset();
    m_DataModule.reset();
    delete g_TCPConnectionManager;
    g_TCPConnectionManager = nullptr;
    g_TCPClient->Stop();
    delete g_TCPClient;
    g_TCPClient = nullptr;
    m_Server.Stop();
    m_Ui.reset();
    SetUserInterface(nullptr);
    TextBuffer().RestoreDefaults();
    qunsetenv(TProgramPaths::HomeVariable);
  }

  TConnectionPage& Page() const { return *m_Main->ConnectionPage(); }
  TMemTable& Settings() const { return m_DataModule->mdSettings; }
  bool Connected() const { return Settings().FieldByName(QStringLiteral("CONNECTED")).AsBoolean(); }

  // What a user does: Internet, then the relay parameters typed into the page.
  void FillInternet(int _Port) {
    QTest::mouseClick(Page().InternetButton(), Qt::LeftButton);
    ASSERT_TRUE(Page().InternetButton()->isChecked());
    Type(Page().ServerEdit(), QStringLiteral("127.0.0.1"));
    Type(Page().PortEdit(), QString::number(_Port));
    Type(Page().SimIdentifierBox()->lineEdit(), c_DeviceId);
  }

  static void Type(QWidget* _Editor, const QString& _Text) {
    _Editor->setFocus();
    QTest::keyClick(_Editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(_Editor, _Text);
    QTest::keyClick(_Editor, Qt::Key_Tab);
  }

  // Answers the login dialog once it is up.
  void AnswerLogin(const QString& _User, const QString& _Password) {
    WhenReady([this] { return m_Password->isVisible(); },
              [this, _User, _Password] {
                m_Password->UserEdit()->setText(_User);
                m_Password->PasswordEdit()->setText(_Password);
                QTest::mouseClick(m_Password->OkButton(), Qt::LeftButton);
              },
              [this] { m_Password->reject(); });
  }

  // Answers the next message box with OK and keeps its text.
  void AnswerMessageBox(QString* _Text) {
    const auto l_Box = [] {
      for (QWidget* l_Widget : QApplication::topLevelWidgets())
        if (auto* l_Dialog = dynamic_cast<TfrmMessageDlg*>(l_Widget); l_Dialog && l_Dialog->isVisible())
          return l_Dialog;
      return static_cast<TfrmMessageDlg*>(nullptr);
    };
    WhenReady([l_Box] { return l_Box() != nullptr; },
              [l_Box, _Text] {
                TfrmMessageDlg* l_Dialog = l_Box();
                *_Text = l_Dialog->TextArea()->toPlainText();
                QTest::mouseClick(l_Dialog->OkButton(), Qt::LeftButton);
              },
              [l_Box] {
                if (TfrmMessageDlg* l_Dialog = l_Box()) l_Dialog->reject();
              });
  }

  TTempDir m_Home;
  std::shared_ptr<TModuleSim> m_Module;
  TRelayServer m_Server;
  std::unique_ptr<TfrmMain> m_Main;
  std::unique_ptr<TRecordingUserInterface> m_Ui;
  std::unique_ptr<TdmMain> m_DataModule;
  TfrmPasswordDlg* m_Password = nullptr;
};

TEST_F(TConnectionPageTest, UsbAtStartWithTheInternetFieldsAndCommandsDisabled) {
  EXPECT_TRUE(Page().UsbButton()->isChecked());
  EXPECT_EQ(Settings().FieldByName(QStringLiteral("CONNECTION_MODE")).AsInteger(), 1);
  EXPECT_FALSE(Page().ServerEdit()->isEnabled());
  EXPECT_FALSE(Page().ConnectButton()->isEnabled());
  EXPECT_TRUE(Page().InternetButton()->isEnabled());
  EXPECT_FALSE(m_Main->StatusPage()->ReadButton()->isEnabled());

  QTest::mouseClick(Page().InternetButton(), Qt::LeftButton);
  EXPECT_EQ(Settings().FieldByName(QStringLiteral("CONNECTION_MODE")).AsInteger(), 2);
  EXPECT_TRUE(Page().ServerEdit()->isEnabled());
  EXPECT_TRUE(Page().ConnectButton()->isEnabled());
  EXPECT_FALSE(Page().DisconnectButton()->isEnabled());
  EXPECT_FALSE(m_Main->StatusPage()->ReadButton()->isEnabled()) << "offline";
}

TEST_F(TConnectionPageTest, TypedParametersGoToTheSettingsAndANewIdentifierIntoTheBook) {
  FillInternet(m_Server.Port());
  EXPECT_EQ(Settings().FieldByName(QStringLiteral("CONNECTION_IP")).AsString(), QStringLiteral("127.0.0.1"));
  EXPECT_EQ(Settings().FieldByName(QStringLiteral("CONNECTION_PORT")).AsInteger(), m_Server.Port());
  EXPECT_EQ(Settings().FieldByName(QStringLiteral("CONNECTION_DEVICE")).AsString(), c_DeviceId);
  EXPECT_TRUE(m_DataModule->mdSimIdentifiers.Locate(QStringLiteral("ID"), c_DeviceId));
  EXPECT_GE(Page().SimIdentifierBox()->findText(c_DeviceId), 0);
}

TEST_F(TConnectionPageTest, StoredIdentifierOutsideTheBookShowsAsItselfAndJoinsTheBookOnConnect) {
  QTest::mouseClick(Page().InternetButton(), Qt::LeftButton);
  ASSERT_TRUE(m_Main->WriteSetting(&TSettingsFields::CONNECTION_DEVICE, c_DeviceId));
  EXPECT_EQ(Settings().FieldByName(QStringLiteral("CONNECTION_DEVICE_NAME")).AsString(), QString());
  EXPECT_EQ(Page().SimIdentifierBox()->currentText(), c_DeviceId);
  WhenReady([this] { return m_Password->isVisible(); }, [this] { m_Password->reject(); });
  QTest::mouseClick(Page().ConnectButton(), Qt::LeftButton);
  EXPECT_TRUE(m_DataModule->mdSimIdentifiers.Locate(QStringLiteral("ID"), c_DeviceId));
  EXPECT_EQ(Settings().FieldByName(QStringLiteral("CONNECTION_DEVICE")).AsString(), c_DeviceId);
}

TEST_F(TConnectionPageTest, ConnectLogsInFillsTheStatusPageAndDisconnectEnablesConnectAgain) {
  FillInternet(m_Server.Port());
  AnswerLogin(c_User, c_Password);
  QTest::mouseClick(Page().ConnectButton(), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([this] { return Connected(); }, 60000)) << "never logged in";
  ASSERT_TRUE(WaitFor([this] { return m_Main->ActMode() == mFullAccess && m_Main->centralWidget()->isEnabled(); }));

  EXPECT_FALSE(Page().ConnectButton()->isEnabled());
  EXPECT_TRUE(Page().DisconnectButton()->isEnabled());
  EXPECT_FALSE(Page().UsbButton()->isEnabled()) << "the mode stays while an Internet connection stands";
  EXPECT_FALSE(Page().InternetButton()->isEnabled());

  TStatusPage& l_Status = *m_Main->StatusPage();
  m_Main->Pages()->setCurrentIndex(mpDeviceStatus);
  ASSERT_TRUE(l_Status.ReadButton()->isEnabled());
  QTest::mouseClick(l_Status.ReadButton(), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return l_Status.FieldEditor(QStringLiteral("DEVICE_ID"))->text() == c_DeviceId; }));
  EXPECT_EQ(l_Status.FieldEditor(QStringLiteral("FIRMWARE"))->text(), QStringLiteral("3.07.12"));
  EXPECT_GT(l_Status.SignalBar(QStringLiteral("GSM_RF"))->value(), TStatusPage::SignalFloor);

  m_Main->Pages()->setCurrentIndex(mpConnection);
  QTest::mouseClick(Page().DisconnectButton(), Qt::LeftButton);
  EXPECT_FALSE(g_TCPConnectionManager->GetActive());
  ASSERT_TRUE(WaitFor([this] { return !Connected(); }));
  EXPECT_TRUE(Page().ConnectButton()->isEnabled());
  EXPECT_FALSE(Page().DisconnectButton()->isEnabled());
  EXPECT_TRUE(Page().UsbButton()->isEnabled());
  EXPECT_FALSE(l_Status.ReadButton()->isEnabled());
}

TEST_F(TConnectionPageTest, WrongPasswordShowsTheRefusalOnceAndStaysDisconnected) {
  FillInternet(m_Server.Port());
  AnswerLogin(c_User, QStringLiteral("wrong"));
  QTest::mouseClick(Page().ConnectButton(), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([this] { return !m_Ui->m_Messages.isEmpty(); }, 60000)) << "no refusal shown";
  // A few supervisor passes more: the refusal must not come again.
  QTest::qWait(1000);
  ASSERT_EQ(m_Ui->m_Messages.size(), 1);
  EXPECT_EQ(m_Ui->m_Messages.front().first, mtError);
  EXPECT_EQ(m_Ui->m_Messages.front().second, QStringLiteral("A hitelesítés sikertelen! Ismeretlen felhasználó, vagy hibás jelszó!"));
  EXPECT_FALSE(Connected());
  EXPECT_FALSE(g_TCPConnectionManager->GetActive());
}

TEST_F(TConnectionPageTest, PortAboveTheRangeEndsConnectWithARangeErrorAndSendsNothing) {
  FillInternet(70000);
  ASSERT_EQ(Settings().FieldByName(QStringLiteral("CONNECTION_PORT")).AsInteger(), 70000);
  AnswerLogin(c_User, c_Password);
  QString l_Shown;
  AnswerMessageBox(&l_Shown);
  QTest::mouseClick(Page().ConnectButton(), Qt::LeftButton);
  EXPECT_EQ(l_Shown, TConnectionPage::RangeErrorText);
  EXPECT_FALSE(g_TCPConnectionManager->GetActive());
  QTest::qWait(300);
  EXPECT_EQ(m_Server.AcceptedConnections(), 0);
  EXPECT_EQ(m_Main->ActMode(), mFullAccess) << "the window is usable again";
  EXPECT_TRUE(Page().ConnectButton()->isEnabled());
}

TEST_F(TConnectionPageTest, CancelledLoginConnectsNothingAndRestoresTheWindow) {
  FillInternet(m_Server.Port());
  WhenReady([this] { return m_Password->isVisible(); },
            [this] { QTest::mouseClick(m_Password->CancelButton(), Qt::LeftButton); });
  QTest::mouseClick(Page().ConnectButton(), Qt::LeftButton);
  EXPECT_FALSE(g_TCPConnectionManager->GetActive());
  EXPECT_EQ(m_Main->ActMode(), mFullAccess);
  EXPECT_TRUE(Page().ConnectButton()->isEnabled());
  EXPECT_EQ(m_Server.AcceptedConnections(), 0);
}

}  // namespace
