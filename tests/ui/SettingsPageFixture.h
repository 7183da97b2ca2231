#pragma once
// The main window with its installer-settings and administrator pages, and a watcher that
// answers every message box and keeps its text.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTextBrowser>
#include <QTimer>

#include "MainWindowFixture.h"
#include "base/ProgramPaths.h"
#include "model/Translation.h"
#include "ui/AdminPage.h"
#include "ui/DeviceSettingsPage.h"
#include "ui/MessageDlg.h"

class TSettingsPageTest : public TMainWindowTest {
protected:
  using TFields = TDeviceSettingsFields;

  void StartPages() {
    Start();
    m_Answer.setInterval(5);
    QObject::connect(&m_Answer, &QTimer::timeout, [this] {
      TfrmMessageDlg* l_Box = MessageDlg();
      if (l_Box == nullptr || !l_Box->IsShowing()) return;
      m_Messages << l_Box->TextArea()->toPlainText();
      l_Box->OkButton()->click();
    });
    m_Answer.start();
  }

  void TearDown() override {
    m_Answer.stop();
    TMainWindowTest::TearDown();
  }

  TDeviceSettingsPage& Page() const {
    return *static_cast<TDeviceSettingsPage*>(m_Main->PageController(mpDeviceSettings));
  }
  TAdminPage& Admin() const { return *static_cast<TAdminPage*>(m_Main->PageController(mpAdminFunctions)); }
  TDeviceSettingsFields& Values() const { return m_DataModule->DeviceSettings; }

  template <class TWidget = QWidget>
  TWidget* Editor(TMemField TFields::*_Field) const {
    auto* l_Editor = qobject_cast<TWidget*>(Page().Editor(_Field));
    EXPECT_NE(l_Editor, nullptr) << DeclaredFieldName(_Field).toStdString();
    return l_Editor;
  }

  // Chooses the item of _Key as a user does; false when the list has no such item.
  static bool Choose(QComboBox* _Box, const QString& _Key) {
    for (int l_Item = 0; l_Item < _Box->count(); ++l_Item) {
      const QVariantList l_Key = _Box->itemData(l_Item).toList();
      if ((l_Key.isEmpty() && _Key.isNull()) || (!l_Key.isEmpty() && l_Key.first().toString() == _Key && !_Key.isNull())) {
        _Box->setCurrentIndex(l_Item);
        return true;
      }
    }
    return false;
  }

  // Writes a value into the settings row as a transfer does.
  void Store(TMemField TFields::*_Field, const QString& _Value) {
    ASSERT_TRUE(m_DataModule->SetFieldValue(Values().*_Field, _Value));
    ASSERT_TRUE(m_DataModule->mdDeviceSettings.Post());
  }

  void ClickPage(int _Page) {
    QTabBar* l_Bar = m_Main->Pages()->Bar();
    QTest::mouseClick(l_Bar, Qt::LeftButton, {}, l_Bar->tabRect(_Page).center());
  }

  // Types _Text over the editor's value and leaves it with the Return key.
  static void TypeAndCommit(QLineEdit* _Editor, const QString& _Text) {
    _Editor->setFocus();
    _Editor->selectAll();
    QTest::keyClicks(_Editor, _Text);
    if (_Text.isEmpty()) QTest::keyClick(_Editor, Qt::Key_Backspace);
    QTest::keyClick(_Editor, Qt::Key_Return);
  }

  // Help files whose text is their own id, in the language the program then starts in.
  void WriteHelpFiles(const QStringList& _Ids) {
    WriteSettings({{"UI/Language", TTranslation::DefaultLanguage}});
    const QString l_Folder = TProgramPaths::HelpFolder(TTranslation::DefaultLanguage);
    QDir().mkpath(l_Folder);
    for (const QString& l_Id : _Ids) {
      QFile l_File(l_Folder + QLatin1Char('/') + l_Id + QStringLiteral(".rtf"));
      ASSERT_TRUE(l_File.open(QIODevice::WriteOnly));
      l_File.write("{\\rtf1\\ansi\\ansicpg1250{\\colortbl ;\\red31\\green78\\blue121;}{\\b\\cf1 " + l_Id.toLatin1() +
                   "}\\par}");
    }
  }
  QString ShownHelp() const { return m_Main->HelpView()->toPlainText().trimmed(); }

  QTimer m_Answer;
  QStringList m_Messages;
};
