#pragma once
// The whole program as a new user meets it, started as the program starts, with one module
// emulated both on USB and behind the relay emulator, connected over the link the test is
// run with. Messages and file dialogs are answered without windows; every other dialog is
// the real one, worked by clicks.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <memory>

#include "link/HIDConnection.h"
#include "link/TCPClient.h"
#include "link/TCPConnectionManager.h"
#include "module-sim/EmulatedHID.h"
#include "module-sim/ModuleSim.h"
#include "module-sim/RelayServer.h"
#include "module-sim/SimFill.h"
#include "ui/AdminPage.h"
#include "ui/ConnectionPage.h"
#include "ui/CustomizationPage.h"
#include "ui/DeviceSettingsPage.h"
#include "ui/EventListParametersDlg.h"
#include "ui/GridPage.h"
#include "ui/HolidaysPage.h"
#include "ui/PasswordDlg.h"
#include "ui/ProgramFixture.h"
#include "ui/UserParametersDlg.h"

enum TLinkKind { lkUsb, lkRelay };

inline std::string LinkName(const ::testing::TestParamInfo<TLinkKind>& _Info) {
  return _Info.param == lkUsb ? "Usb" : "Relay";
}

class TEndToEndTest : public TProgramTest, public ::testing::WithParamInterface<TLinkKind> {
protected:
  static inline const QString c_DeviceId = QStringLiteral("0A1B2C3D");
  static inline const QString c_User = QStringLiteral("admin");
  static inline const QString c_Password = QStringLiteral("Kapu-2016");

  void SetUp() override {
    TProgramTest::SetUp();
    // The shipped files the reports and the backup use, as an installed copy has them.
    ASSERT_TRUE(CopyFolder(QStringLiteral(VARNOK_SOURCE_DIR "/resources/Resources"), TProgramPaths::ResourcesFolder()));
    ASSERT_NO_FATAL_FAILURE(PrepareModule());
    QString l_Error;
    ASSERT_TRUE(m_Server.Start(0, &l_Error)) << l_Error.toStdString();
    m_Backend.SetSystemLogPeriod(0);
    if (GetParam() == lkUsb) m_Backend.AddModule(m_Module);
    SetHIDBackend(&m_Backend);
    CreateHIDConnection();
    g_TCPClient = new TTCPClient();
    g_TCPConnectionManager = new TTCPConnectionManager();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(Connect());
  }

  // The module's content and the relay's account for it.
  virtual void PrepareModule() {
    m_Module = std::make_shared<TModuleSim>(c_DeviceId);
    ASSERT_TRUE(FillModule(*m_Module, TSimFill{.Users = 12, .AppidsPerUser = 2, .Schemas = 4, .TimedSchemas = 3,
                                               .Holidays = 6, .Events = 30, .Texts = 5}));
    m_Server.AddModule(c_DeviceId, m_Module);
    m_Server.AddAccount({c_User, c_Password, {{c_DeviceId, QStringLiteral("A")}}});
  }

  void TearDown() override {
    // The relay supervisor's thread may still call into the windows until it has stopped.
    if (g_TCPConnectionManager) g_TCPConnectionManager->Stop();
    TProgramTest::TearDown();
    delete g_TCPConnectionManager;
    g_TCPConnectionManager = nullptr;
    if (g_TCPClient) g_TCPClient->Stop();
    delete g_TCPClient;
    g_TCPClient = nullptr;
    DestroyHIDConnection();
    SetHIDBackend(nullptr);
    m_Server.Stop();
  }

  static bool CopyFolder(const QString& _From, const QString& _To) {
    if (!QDir().mkpath(_To)) return false;
    const QDir l_From(_From);
    for (const QFileInfo& l_Entry : l_From.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
      const QString l_Target = _To + QLatin1Char('/') + l_Entry.fileName();
      if (l_Entry.isDir() ? !CopyFolder(l_Entry.filePath(), l_Target) : !QFile::copy(l_Entry.filePath(), l_Target))
        return false;
    }
    return true;
  }

  bool Connected() const {
    return m_DataModule->Settings.CONNECTED.AsBoolean() && m_Main->centralWidget()->isEnabled();
  }

  // USB: the module is found on its own. Internet: the relay typed in, connect, the login.
  void Connect() {
    if (GetParam() == lkRelay) {
      TConnectionPage& l_Page = *m_Main->ConnectionPage();
      QTest::mouseClick(l_Page.InternetButton(), Qt::LeftButton);
      Type(l_Page.ServerEdit(), QStringLiteral("127.0.0.1"));
      Type(l_Page.PortEdit(), QString::number(m_Server.Port()));
      Type(l_Page.SimIdentifierBox()->lineEdit(), m_DeviceId);
      TfrmPasswordDlg* l_Login = m_Dialogs.Password;
      WhenReady([l_Login] { return l_Login->isVisible(); },
                [this, l_Login] {
                  l_Login->UserEdit()->setText(m_User);
                  l_Login->PasswordEdit()->setText(m_Password);
                  QTest::mouseClick(l_Login->OkButton(), Qt::LeftButton);
                },
                [l_Login] { l_Login->reject(); });
      QTest::mouseClick(l_Page.ConnectButton(), Qt::LeftButton);
    }
    ASSERT_TRUE(WaitFor([this] { return Connected(); })) << Messages().join('\n').toStdString();
    ASSERT_TRUE(WaitUntilIdle());
  }

  // Types _Text over the editor's text as a user does, once the editor's window has the
  // keyboard again (a progress window may just have closed).
  static void Type(QWidget* _Editor, const QString& _Text) {
    QWidget* l_Window = _Editor->window();
    l_Window->activateWindow();
    ASSERT_TRUE(WaitFor([l_Window] { return QGuiApplication::focusWindow() == l_Window->windowHandle(); }));
    _Editor->setFocus();
    QTest::keyClick(_Editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(_Editor, _Text);
    QTest::keyClick(_Editor, Qt::Key_Tab);
  }

  // Clicks _Button on its page, as a user does; false when it is not usable.
  bool Click(int _Page, QAbstractButton* _Button) {
    m_Main->Pages()->setCurrentIndex(_Page);
    if (_Button == nullptr || !_Button->isEnabled()) return false;
    QTest::mouseClick(_Button, Qt::LeftButton);
    return true;
  }
  template <class TPage>
  TPage* Page(TMainPage _Page) const {
    return static_cast<TPage*>(m_Main->PageController(_Page));
  }
  QPushButton* GridButton(TMainPage _Page, TGridCommand _Command) const {
    return Page<TGridPage>(_Page)->Button(_Command);
  }
  // Reads _Page's table from the module with the page's read button, answering the
  // read's own dialog where it has one; false when the read is not usable.
  bool ReadPage(TMainPage _Page) {
    switch (_Page) {
      case mpEventLog:
        WhenShown(m_Dialogs.EventListParameters, [this] { m_Dialogs.EventListParameters->ReadButton()->click(); });
        return Click(_Page, GridButton(_Page, gcmRead));
      case mpUsers:
        WhenShown(m_Dialogs.UserParameters, [this] { m_Dialogs.UserParameters->ReadButton()->click(); });
        return Click(_Page, GridButton(_Page, gcmRead));
      case mpShemas:
      case mpTimers:
        return Click(_Page, GridButton(_Page, gcmRead));
      case mpDeviceSettings:
        return Click(_Page, Page<TDeviceSettingsPage>(_Page)->Button(TDeviceSettingsPage::dbRead));
      case mpAdminFunctions:
        return Click(_Page, Page<TAdminPage>(_Page)->Button(TAdminPage::abRead));
      case mpCustomization:
        return Click(_Page, Page<TCustomizationPage>(_Page)->ReadButton());
      case mpHolidays:
        return Click(_Page, Page<THolidaysPage>(_Page)->ReadButton());
      default:
        return false;
    }
  }
  // Works the modal dialog _Dialog with _Act once it is up (the command's click waits).
  static void WhenShown(QDialog* _Dialog, std::function<void()> _Act) {
    WhenReady([_Dialog] { return _Dialog->isVisible(); }, std::move(_Act), [_Dialog] { _Dialog->reject(); });
  }

  std::shared_ptr<TModuleSim> m_Module;
  QString m_DeviceId = c_DeviceId;
  QString m_User = c_User;
  QString m_Password = c_Password;
  TRelayServer m_Server;
  TEmulatedHIDBackend m_Backend;
};
