/*
 * Tests the user import dialog and the desktop file dialog. The fixture fills a data module with
 * two access schemas and installs a headless user interface, which records every message and file
 * dialog caption instead of showing them. Run arms an action through WhenReady and then calls
 * GetUserImportParmeters, whose outputs land in the fixture's members. TearDown destroys the
 * dialog before removing the user interface and the data module, reversing the order SetUp built
 * them in. The final test uses the widget interface with a real QFileDialog and reads its settings
 * before rejecting it.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "UiTestHelpers.h"
#include "base/UserInterface.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "ui/ExportImportDlg.h"
#include "ui/WidgetUserInterface.h"

namespace {
// Looks up the text by entry name, so expectations follow whatever the text buffer holds, not
// literal captions.
QString Text(const char* _Entry) { return TextBuffer().Text(QString::fromLatin1(_Entry)); }
}  // namespace

// The user import dialog over a data module holding two access schemas; the core's
// questions answered headless, so the warning and the file dialog are seen as asked.
class ImportDialogTest : public ::testing::Test {
protected:
  // The home directory is pointed at a temporary folder, and TearDown unsets the variable again.
  // The schemas are appended in order, so combo index 1 is the first name and index 2 the second,
  // behind the empty choice at index 0. The user interface is installed before the dialog is
  // created.
  void SetUp() override {
    PrepareHome(m_Home);
    m_Data = std::make_unique<TdmMain>();
    m_Data->DataModuleCreate();
    for (const char* l_Name : {"Nappali", "Egész nap"}) {
      ASSERT_TRUE(m_Data->mdShemas.Append());
      m_Data->Shemas.NAME.SetAsString(QString::fromUtf8(l_Name));
      ASSERT_TRUE(m_Data->mdShemas.Post());
    }
    SetUserInterface(&m_Ui);
    m_Dialog = std::make_unique<TfrmExportImportDlg>();
  }
  void TearDown() override {
    m_Dialog.reset();
    SetUserInterface(nullptr);
    m_Data.reset();
    qunsetenv(TProgramPaths::HomeVariable);
  }
  // Runs the dialog, doing _Act once it is up; its answers.
  bool Run(std::function<void()> _Act) {
    WhenReady([this] { return m_Dialog->isVisible(); }, std::move(_Act), [this] { m_Dialog->reject(); });
    return m_Dialog->GetUserImportParmeters(m_Default, m_NonStop, m_FileName, m_Migration);
  }

  TTempDir m_Home;
  std::unique_ptr<TdmMain> m_Data;
  THeadlessUserInterface m_Ui;
  std::unique_ptr<TfrmExportImportDlg> m_Dialog;
  QString m_Default, m_NonStop, m_FileName;
  bool m_Migration = false;
};

// Prepare gives the title, three entries, and both schema boxes disabled. Unchecking the migrate
// box clears both selections as well as disabling them. A second Prepare resets the check box and
// the file name left from before.
TEST_F(ImportDialogTest, SchemaListsFollowTheCheckBoxAndEveryOpeningStartsEmpty) {
  m_Dialog->Prepare();
  EXPECT_EQ(m_Dialog->windowTitle(), Text("pnlImport"));
  QComboBox* l_Default = m_Dialog->DefaultShemaBox();
  QComboBox* l_NonStop = m_Dialog->NonStopShemaBox();
  EXPECT_EQ(l_Default->count(), 3) << "the empty choice and both schemas";
  EXPECT_FALSE(l_Default->isEnabled());
  EXPECT_FALSE(l_NonStop->isEnabled());

  m_Dialog->MigrateBox()->setChecked(true);
  EXPECT_TRUE(l_Default->isEnabled());
  EXPECT_TRUE(l_NonStop->isEnabled());
  l_Default->setCurrentIndex(1);
  l_NonStop->setCurrentIndex(2);
  m_Dialog->MigrateBox()->setChecked(false);
  EXPECT_FALSE(l_Default->isEnabled());
  EXPECT_EQ(l_Default->currentText(), QString()) << "cleared with the check box";
  EXPECT_EQ(l_NonStop->currentText(), QString());

  m_Dialog->MigrateBox()->setChecked(true);
  m_Dialog->FileNameEdit()->setText(QStringLiteral("old.csv"));
  m_Dialog->Prepare();
  EXPECT_FALSE(m_Dialog->MigrateBox()->isChecked());
  EXPECT_TRUE(m_Dialog->FileNameEdit()->text().isEmpty());
}

// The file name comes from the headless answer through the file name button. The first Import
// click, with only the default schema chosen, keeps the dialog open. Once the second schema is
// chosen the next click accepts. Exactly one message is recorded, so the accepted click adds no
// warning. The schemas are returned by name, not by index.
TEST_F(ImportDialogTest, OldListWithoutBothSchemasStaysOpenWithTheWarning) {
  const bool l_Confirmed = Run([this] {
    m_Ui.SetFileNameAnswer(QStringLiteral("/data/old users.csv"));
    m_Dialog->FileNameButton()->click();
    m_Dialog->MigrateBox()->setChecked(true);
    m_Dialog->DefaultShemaBox()->setCurrentIndex(1);
    m_Dialog->ImportButton()->click();
    EXPECT_TRUE(m_Dialog->isVisible()) << "the 24-hour schema is missing";
    m_Dialog->NonStopShemaBox()->setCurrentIndex(2);
    m_Dialog->ImportButton()->click();
  });
  ASSERT_TRUE(l_Confirmed);
  ASSERT_EQ(m_Ui.Messages().size(), 1u);
  EXPECT_EQ(m_Ui.Messages()[0].Type, mtWarning);
  EXPECT_EQ(m_Ui.Messages()[0].Text, Text("pnlMigrationWarning"));
  EXPECT_EQ(m_Ui.FileDialogCaptions(), QStringList{Text("pnlImportCaption")});
  EXPECT_EQ(m_FileName, QStringLiteral("/data/old users.csv"));
  EXPECT_EQ(m_Default, QStringLiteral("Nappali"));
  EXPECT_EQ(m_NonStop, QStringLiteral("Egész nap"));
  EXPECT_TRUE(m_Migration);
}

// Cancel returns false even with migration checked. A typed file name with the box unchecked
// imports with no schema chosen and no message.
TEST_F(ImportDialogTest, CancelAlwaysClosesAndAPlainImportNeedsNoSchema) {
  EXPECT_FALSE(Run([this] {
    m_Dialog->MigrateBox()->setChecked(true);
    m_Dialog->CancelButton()->click();
  }));
  EXPECT_TRUE(Run([this] {
    m_Dialog->FileNameEdit()->setText(QStringLiteral("users.csv"));
    m_Dialog->ImportButton()->click();
  }));
  EXPECT_FALSE(m_Migration);
  EXPECT_EQ(m_Default, QString());
  EXPECT_EQ(m_FileName, QStringLiteral("users.csv"));
  EXPECT_TRUE(m_Ui.Messages().empty());
}

// The desktop file dialogs: title, start folder, file types and default extension as asked.
TEST(WidgetFileDialog, OpenAndSaveDialogsCarryWhatTheCoreAsks) {
  TWidgetUserInterface l_Ui;
  // The two types are separated by ";;", which QFileDialog splits into two name filters, as
  // checked below.
  const QString l_Filter = QStringLiteral("CSV fájlok (*.csv);;Minden fájltípus (*.*)");
  for (const TFileDialogKind l_Kind : {fdOpen, fdSave}) {
    QFileDialog* l_Seen = nullptr;
    QString l_Title, l_Folder, l_Suffix;
    QStringList l_Filters;
    QFileDialog::AcceptMode l_Mode = QFileDialog::AcceptOpen;
    // Polls for the active modal widget to be a file dialog, copies its settings and rejects it,
    // so AskFileName returns an empty name.
    WhenReady(
        [&] { return (l_Seen = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) != nullptr; },
        [&] {
          l_Title = l_Seen->windowTitle();
          l_Folder = l_Seen->directory().absolutePath();
          l_Suffix = l_Seen->defaultSuffix();
          l_Filters = l_Seen->nameFilters();
          l_Mode = l_Seen->acceptMode();
          l_Seen->reject();
        });
    EXPECT_TRUE(l_Ui.AskFileName(l_Kind, QStringLiteral("Adatok exportálása"), l_Filter, QStringLiteral("csv")).isEmpty());
    EXPECT_EQ(l_Title, QStringLiteral("Adatok exportálása"));
    // The dialog is expected to open in the process's current directory.
    EXPECT_EQ(l_Folder, QDir::currentPath());
    EXPECT_EQ(l_Suffix, QStringLiteral("csv"));
    EXPECT_EQ(l_Filters, (QStringList{QStringLiteral("CSV fájlok (*.csv)"), QStringLiteral("Minden fájltípus (*.*)")}));
    // Only the save kind should put the dialog in save mode.
    EXPECT_EQ(l_Mode, l_Kind == fdSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  }
}
