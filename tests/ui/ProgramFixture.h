#pragma once
// The program's windows started in the program's own order (window, data module, record
// transfers, dialogs with the pages' commands, transfer views) and shown; messages are
// answered without windows, as a test sets them.
#include "MainWindowFixture.h"
#include "base/UserInterface.h"
#include "model/RecordTransfer.h"
#include "transfer/ModuleRecordTransfer.h"
#include "transfer/OperationRunner.h"
#include "ui/Dialogs.h"
#include "ui/WidgetTransferViews.h"
#include "ui/WidgetUserInterface.h"

class TProgramTest : public TMainWindowTest {
protected:
  void SetUp() override {
    TMainWindowTest::SetUp();
    // The language choice is offered, as installers have it.
    WriteSettings({{"UI/MultiLanguage", 1}});
    SetUserInterface(&m_Ui);
  }
  // The links the program uses must exist before.
  void StartProgram() {
    m_Main = std::make_unique<TfrmMain>();
    m_Widgets = std::make_unique<TWidgetUserInterface>(m_Main.get());
    m_DataModule = std::make_unique<TdmMain>();
    m_Main->ConnectDataModule(*m_DataModule);
    m_DataModule->DataModuleCreate();
    InstallRecordTransfer();
    m_Dialogs = CreateDialogs(*m_Main, *m_Widgets);
    m_TransferViews = std::make_unique<TWidgetTransferViews>(m_Dialogs.DataTransfer);
    m_TransferViews->SetBackupDialog(m_Dialogs.BackupRestore);
    m_TransferViews->Install();
    m_Main->DoAfterCreated();
    m_Main->show();
    m_Main->DoAfterShow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_Main.get()));
  }
  // The reads of a new connection are over before a test clicks.
  static bool WaitUntilIdle() {
    return WaitFor([] { return !OperationRunner().IsBusy(); });
  }
  void TearDown() override {
    if (m_Main) m_Main->close();
    m_TransferViews.reset();
    SetRecordTransfer(nullptr);
    TMainWindowTest::TearDown();
    m_Widgets.reset();
    SetUserInterface(nullptr);
  }

  QStringList Messages() const {
    QStringList l_Texts;
    for (const auto& l_Message : m_Ui.Messages()) l_Texts << l_Message.Text;
    return l_Texts;
  }
  static QString Text(const char* _Key) { return TextBuffer().Text(QString::fromLatin1(_Key)); }

  THeadlessUserInterface m_Ui;
  std::unique_ptr<TWidgetUserInterface> m_Widgets;
  std::unique_ptr<TWidgetTransferViews> m_TransferViews;
  TDialogs m_Dialogs;
};
