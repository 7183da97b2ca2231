/*
 * Runs the program's connection page against the module emulator's relay server on loopback. The
 * server holds one module and two accounts mapped to it, and a failed start fails the test. SetUp
 * creates the global TCP client and connection manager, the window, a user interface that only
 * records core messages, the data module and the dialogs, in the program's order. The helpers act
 * like a user: choosing Internet and typing the relay parameters, typing into an editor, and
 * answering the login dialog or the next message box once it appears. TearDown stops the
 * supervisor before any window goes, then deletes the link objects, stops the server and restores
 * the globals.
 */
#pragma once
// The program's main window, data module, dialogs, relay client and supervisor against
// the module emulator's relay server on loopback.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <memory>

#include "UiTestHelpers.h"
#include "base/ProgramPaths.h"
#include "base/UserInterface.h"
#include "link/TCPClient.h"
#include "link/TCPConnectionManager.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "module-sim/ModuleSim.h"
#include "module-sim/RelayServer.h"
#include "support/TempDir.h"
#include "ui/ConnectingDlg.h"
#include "ui/ConnectionPage.h"
#include "ui/Dialogs.h"
#include "ui/Main.h"
#include "ui/MessageDlg.h"
#include "ui/PasswordDlg.h"
#include "ui/WidgetUserInterface.h"

// The same id registers the module with the server, maps it in both accounts, and is typed into
// the page's identifier box.
inline const QString c_DeviceId = QStringLiteral("0A1B2C3D");
inline const QString c_User = QStringLiteral("admin");
inline const QString c_Password = QStringLiteral("Kapu-2016");
// An account the relay knows whose role gives no access to the module.
inline const QString c_PlainUser = QStringLiteral("user");
inline const QString c_PlainUserPassword = QStringLiteral("demo-user");

// The window front end, except that every message the core reports is only recorded.
class TRecordingUserInterface : public TWidgetUserInterface {
public:
  using TWidgetUserInterface::TWidgetUserInterface;
  // The message is only stored as a type and text pair and always answered with mrOk, so no window
  // is shown. The last parameter is ignored.
  TModalResult ShowMessage(TMessageType _Type, const QString& _Text, bool) override {
    m_Messages << std::make_pair(_Type, _Text);
    return mrOk;
  }
  QList<std::pair<TMessageType, QString>> m_Messages;
};

class TConnectionPageTest : public ::testing::Test {
protected:
  void SetUp() override {
    PrepareHome(m_Home);
    m_Module = std::make_shared<TModuleSim>(c_DeviceId);
    m_Server.AddModule(c_DeviceId, m_Module);
    // Each account maps the device id to a role letter: "A" for this account and "U" for the plain
    // one.
    m_Server.AddAccount({c_User, c_Password, {{c_DeviceId, QStringLiteral("A")}}});
    m_Server.AddAccount({c_PlainUser, c_PlainUserPassword, {{c_DeviceId, QStringLiteral("U")}}});
    QString l_Error;
    ASSERT_TRUE(m_Server.Start(0, &l_Error)) << l_Error.toStdString();

    // The program's start-up order: link objects, window, data module, dialogs.
    g_TCPClient = new TTCPClient();
    g_TCPConnectionManager = new TTCPConnectionManager();
    m_Main = std::make_unique<TfrmMain>();
    m_Ui = std::make_unique<TRecordingUserInterface>(m_Main.get());
    // Install makes this recording interface the one the program uses.
    m_Ui->Install();
    m_DataModule = std::make_unique<TdmMain>();
    m_Main->ConnectDataModule(*m_DataModule);
    m_DataModule->DataModuleCreate();
    // The password and connecting dialogs are taken from the created set, and the set keeps them
    // alive.
    m_Dialogs = CreateDialogs(*m_Main, *m_Ui);
    m_Password = m_Dialogs.Password;
    m_Connecting = m_Dialogs.Connecting;
    m_Main->DoAfterCreated();
    m_Main->show();
    m_Main->DoAfterShow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_Main.get()));
  }

  void TearDown() override {
    // The supervisor's thread may still call into the windows until it has stopped.
    if (g_TCPConnectionManager) g_TCPConnectionManager->Stop();
    if (m_Main) m_Main->close();
    m_Main.reset();
    m_DataModule.reset();
    // The manager is deleted before the client stops. Both globals are reset to null so that later
    // code finds none.
    delete g_TCPConnectionManager;
    g_TCPConnectionManager = nullptr;
    if (g_TCPClient) g_TCPClient->Stop();
    delete g_TCPClient;
    g_TCPClient = nullptr;
    // The server stops only after the program's client is gone.
    m_Server.Stop();
    m_Ui.reset();
    // The interface object is destroyed first, and then the global reference to a user interface
    // is cleared.
    SetUserInterface(nullptr);
    TextBuffer().RestoreDefaults();
    qunsetenv(TProgramPaths::HomeVariable);
  }

  TConnectionPage& Page() const { return *m_Main->ConnectionPage(); }
  TMemTable& Settings() const { return m_DataModule->mdSettings; }
  // The connected state is read from the settings table by field name.
  bool Connected() const { return Settings().FieldByName(QStringLiteral("CONNECTED")).AsBoolean(); }

  // What a user does: Internet, then the relay parameters typed into the page.
  void FillInternet(int _Port) {
    QTest::mouseClick(Page().InternetButton(), Qt::LeftButton);
    // Clicking Internet must leave its button checked before the relay fields are filled in.
    ASSERT_TRUE(Page().InternetButton()->isChecked());
    Type(Page().ServerEdit(), QStringLiteral("127.0.0.1"));
    Type(Page().PortEdit(), QString::number(_Port));
    Type(Page().SimIdentifierBox()->lineEdit(), c_DeviceId);
  }

  static void Type(QWidget* _Editor, const QString& _Text) {
    _Editor->setFocus();
    // Ctrl+A selects the existing text so the typed text replaces it. Tab then moves focus out of
    // the editor.
    QTest::keyClick(_Editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(_Editor, _Text);
    QTest::keyClick(_Editor, Qt::Key_Tab);
  }

  // Answers the login dialog once it is up.
  void AnswerLogin(const QString& _User, const QString& _Password) {
    // The first callable tells when the dialog is up, and the second fills it in and clicks OK.
    // The third rejects the dialog.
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
    // Each call scans the top-level widgets for a visible message dialog and returns null if there
    // is none, so it finds whichever box is up at that moment.
    const auto l_Box = [] {
      for (QWidget* l_Widget : QApplication::topLevelWidgets())
        if (auto* l_Dialog = dynamic_cast<TfrmMessageDlg*>(l_Widget); l_Dialog && l_Dialog->isVisible())
          return l_Dialog;
      // The cast gives the lambda a single return type for both of its returns.
      return static_cast<TfrmMessageDlg*>(nullptr);
    };
    WhenReady([l_Box] { return l_Box() != nullptr; },
              [l_Box, _Text] {
                TfrmMessageDlg* l_Dialog = l_Box();
                *_Text = l_Dialog->TextArea()->toPlainText();
                QTest::mouseClick(l_Dialog->OkButton(), Qt::LeftButton);
              },
              [l_Box] {
                // Only a visible box is rejected. With none, nothing happens.
                if (TfrmMessageDlg* l_Dialog = l_Box()) l_Dialog->reject();
              });
  }

  TTempDir m_Home;
  std::shared_ptr<TModuleSim> m_Module;
  TRelayServer m_Server;
  std::unique_ptr<TfrmMain> m_Main;
  std::unique_ptr<TRecordingUserInterface> m_Ui;
  std::unique_ptr<TdmMain> m_DataModule;
  TDialogs m_Dialogs;
  // Both pointers point into m_Dialogs and are set in SetUp.
  TfrmPasswordDlg* m_Password = nullptr;
  TfrmTCPConnectingDlg* m_Connecting = nullptr;
};
