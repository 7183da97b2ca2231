#pragma once
// Dialogs that write to the module, over the data model and the USB link to one emulated
// module, with a main window stand-in to centre on; every message box is answered (a
// question with "Igen") and its text kept.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "UiTestHelpers.h"
#include "link/USBLinkFixture.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "transfer/ModuleRecordTransfer.h"
#include "ui/MessageDlg.h"

class TModuleDialogTest : public TUSBLinkTest {
protected:
  void SetUp() override {
    PrepareHome(m_Home);
    TUSBLinkTest::SetUp();
    m_Model = std::make_unique<TdmMain>();
    m_Model->DataModuleCreate();
    InstallRecordTransfer();
    m_Model->mdSettings.Edit();
    m_Model->Settings.CONNECTION_MODE.SetAsInteger(cmUSB);
    m_Model->mdSettings.Post();
    ASSERT_TRUE(Connect());
    SetConnected(true);
    m_Main = std::make_unique<QWidget>();
    m_Main->resize(900, 700);
    m_Main->show();
    new TfrmMessageDlg(m_Main.get());
    m_Answer.setInterval(5);
    QObject::connect(&m_Answer, &QTimer::timeout, [this] {
      TfrmMessageDlg* l_Box = MessageDlg();
      if (l_Box == nullptr || !l_Box->IsShowing()) return;
      m_Boxes << l_Box->TextArea()->toPlainText();
      (l_Box->Type() == mtQuery ? l_Box->YesButton() : l_Box->OkButton())->click();
    });
    m_Answer.start();
  }

  void TearDown() override {
    m_Answer.stop();
    // The dialogs watch the tables: they go first.
    m_Main.reset();
    SetRecordTransfer(nullptr);
    m_Model.reset();
    TUSBLinkTest::TearDown();
    TextBuffer().RestoreDefaults();
    qunsetenv(TProgramPaths::HomeVariable);
  }

  void SetConnected(bool _Connected) {
    if (!m_Model->mdSettings.IsEditing()) m_Model->mdSettings.Edit();
    m_Model->Settings.CONNECTED.SetAsBoolean(_Connected);
    m_Model->mdSettings.Post();
  }

  // Another programmer takes the module over the relay: it refuses every change from here.
  void LockModuleElsewhere() {
    ASSERT_TRUE(m_Module->Execute(QStringLiteral("VN => LCK"), ssRelay).contains("OK"));
  }

  // The texts of the errors the core reported (write failures).
  QStringList CoreErrors() const {
    QStringList l_Texts;
    for (const auto& l_Message : m_Ui.Messages())
      if (l_Message.Type == mtError) l_Texts << l_Message.Text;
    return l_Texts;
  }

  static QString Text(const char* _Entry) { return TextBuffer().Text(QString::fromLatin1(_Entry)); }

  TTempDir m_Home;
  std::unique_ptr<TdmMain> m_Model;
  std::unique_ptr<QWidget> m_Main;
  QTimer m_Answer;
  QStringList m_Boxes;
};
