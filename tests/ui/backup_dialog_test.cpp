/*
 * Drives the backup/restore dialog against an emulated module holding two schemas and three users.
 * SetUp points the backup work folder into the temporary home, creates the dialog and installs
 * transfer views bound to it. Each test opens the dialog through Open, whose callback runs on the
 * dialog's own event loop. The tests cover a full backup that writes a zip with the user list, a
 * stop during the schema stage, a restore declined at its confirmation question, and a blank file
 * name that is refused.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <memory>

#include "ModuleDialogFixture.h"
#include "files/BackupOperation.h"
#include "files/Zip.h"
#include "ui/BackupRestoreDlg.h"
#include "ui/WidgetTransferViews.h"

// The backup/restore window over the data model and the USB link to one emulated module.
class BackupDialog : public TModuleDialogTest {
protected:
  void SetUp() override {
    TModuleDialogTest::SetUp();
    // A fatal failure in the base SetUp ends this one too, so nothing runs on a half-prepared
    // fixture.
    if (HasFatalFailure()) return;
    m_Model->mdSettings.Edit();
    // The work folder lies under the temporary home, so the proposed archive path can be checked
    // against it.
    m_Model->Settings.BACKUP_WORK_DIRECTORY.SetAsString(m_Home.File(QStringLiteral("work")));
    m_Model->mdSettings.Post();
    m_Dialog = new TfrmBackupRestoreDlg(m_Main.get());
    m_Views = std::make_unique<TWidgetTransferViews>(nullptr);
    m_Views->SetBackupDialog(m_Dialog);
    m_Views->Install();
    m_Module->AddSchemas(2);
    // Each user is in Schema1 with a distinct name and number; for example, i = 2 gives User2 and
    // +3620000002.
    for (int i = 1; i <= 3; ++i)
      ASSERT_EQ(m_Module->AddRecord(QStringLiteral("USER"), TSimRecord{{"name", QStringLiteral("User%1").arg(i)},
                                                                       {"phnr", QStringLiteral("+362000000%1").arg(i)},
                                                                       {"schem", QStringLiteral(";Schema1;")}}),
                seNone);
  }
  void TearDown() override {
    // The views go first, then the dialog they were bound to, and only then the base teardown.
    m_Views.reset();
    delete m_Dialog;
    TModuleDialogTest::TearDown();
  }

  // Opens the window for a backup or restore; _Act runs once it is up, then "Bezárás"
  // closes it unless _Act did.
  void Open(TFormWorkMode _Direction, std::function<void()> _Act) {
    // WhenReady is armed before SetExport or SetImport because those return only once the dialog
    // has closed; the fallback clicks Close so a stuck test fails instead of hanging.
    WhenReady([this] { return m_Dialog->isVisible(); },
              [this, _Act] {
                _Act();
                if (m_Dialog->isVisible()) QTest::mouseClick(m_Dialog->CloseButton(), Qt::LeftButton);
              },
              [this] { m_Dialog->CloseButton()->click(); });
    if (_Direction == fwExport)
      m_Dialog->SetExport();
    else
      m_Dialog->SetImport();
  }
  // The checks that follow this click in the tests expect the run already finished or stopped when
  // it returns.
  void StartWith(const QString& _FileName) {
    m_Dialog->FileNameEdit()->setText(_FileName);
    QTest::mouseClick(m_Dialog->StartButton(), Qt::LeftButton);
  }
  bool ModuleAskedFor(const QString& _Text) const {
    for (const QString& l_Request : m_Module->LastRequests())
      if (l_Request.contains(_Text)) return true;
    return false;
  }
  // What the core reported, then the texts of the message boxes the fixture answered.
  QStringList MessageTexts() const {
    QStringList l_Texts;
    for (const auto& l_Message : m_Ui.Messages()) l_Texts << l_Message.Text;
    return l_Texts + m_Boxes;
  }

  TfrmBackupRestoreDlg* m_Dialog = nullptr;
  std::unique_ptr<TWidgetTransferViews> m_Views;
};

TEST_F(BackupDialog, BackupFillsBothBarsToTheEndAndWritesTheArchive) {
  const QString l_Archive = m_Home.File(QStringLiteral("chosen/module.zip"));
  QString l_Proposed, l_Caption;
  int l_StageMaximum = 0, l_StagePositions = 0;
  QStringList l_Stages;
  // On every change of the sub-process bar, this records the bar's largest maximum, how many
  // values were above zero, and each new caption in order.
  QObject::connect(m_Dialog->SubProcessBar(), &QProgressBar::valueChanged, m_Dialog, [&](int _Value) {
    l_StageMaximum = std::max(l_StageMaximum, m_Dialog->SubProcessBar()->maximum());
    l_StagePositions += _Value > 0 ? 1 : 0;
    const QString l_Stage = m_Dialog->SubProcessCaption()->text();
    if (l_Stages.isEmpty() || l_Stages.back() != l_Stage) l_Stages << l_Stage;
  });
  Open(fwExport, [&] {
    l_Proposed = m_Dialog->FileNameEdit()->text();
    l_Caption = m_Dialog->windowTitle();
    EXPECT_TRUE(m_Dialog->StartButton()->isEnabled());
    EXPECT_FALSE(m_Dialog->StopButton()->isEnabled());
    StartWith(l_Archive);
    // Both bars must end at their maximum, and the main bar's maximum is the operation's fixed
    // process maximum.
    EXPECT_EQ(m_Dialog->ProcessBar()->value(), m_Dialog->ProcessBar()->maximum());
    EXPECT_EQ(m_Dialog->ProcessBar()->maximum(), TBackupOperation::c_ProcessMaximum);
    EXPECT_EQ(m_Dialog->SubProcessBar()->value(), m_Dialog->SubProcessBar()->maximum());
    // A finished run has to be opened again.
    EXPECT_FALSE(m_Dialog->StartButton()->isEnabled());
    EXPECT_FALSE(m_Dialog->StopButton()->isEnabled());
    EXPECT_TRUE(m_Dialog->CloseButton()->isEnabled());
  });
  EXPECT_FALSE(m_Dialog->isVisible());
  EXPECT_EQ(l_Caption, Text("pnlBackup"));
  // The proposed file name lies in the configured work folder and ends in .zip.
  EXPECT_TRUE(l_Proposed.startsWith(m_Home.File(QStringLiteral("work/")))) << l_Proposed.toStdString();
  EXPECT_TRUE(l_Proposed.endsWith(QStringLiteral(".zip")));
  // The stages drove the second bar with their own ranges.
  EXPECT_GT(l_StageMaximum, 1);
  EXPECT_GT(l_StagePositions, 3);
  EXPECT_TRUE(l_Stages.contains(Text("pnlDownloadUSers"))) << l_Stages.join(QLatin1Char('|')).toStdString();
  // The archive is read back, and exactly one member must be the module user list.
  TExtractedFiles l_Members;
  ASSERT_TRUE(ExtractZipFile(l_Archive, l_Members));
  EXPECT_EQ(l_Members.Names().filter(QStringLiteral("module_users.csv")).size(), 1) << l_Members.Names().join(' ').toStdString();
  EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join('\n').toStdString();
  // The folder typed into the edit is where the next backup is proposed.
  EXPECT_EQ(m_Model->Settings.BACKUP_WORK_DIRECTORY.AsString(), m_Home.File(QStringLiteral("chosen")));
}

TEST_F(BackupDialog, StopEndsTheRunBetweenStagesWithoutAMessage) {
  const QString l_Archive = m_Home.File(QStringLiteral("stopped.zip"));
  // Stopped once the schemas are being read: the users are never asked for.
  QObject::connect(m_Dialog->ProcessBar(), &QProgressBar::valueChanged, m_Dialog, [&] {
    // The Stop click happens inside the progress signal, while the run is in the stage with this
    // caption, and only while Stop is enabled.
    if (m_Dialog->SubProcessCaption()->text() == Text("pnlSaveTiming") && m_Dialog->StopButton()->isEnabled())
      QTest::mouseClick(m_Dialog->StopButton(), Qt::LeftButton);
  });
  bool l_Stopped = false;
  Open(fwExport, [&] {
    StartWith(l_Archive);
    l_Stopped = m_Dialog->Stopped();
    // After a stop, both bars are back at zero and the sub bar's range is the dialog's default
    // maximum.
    EXPECT_EQ(m_Dialog->ProcessBar()->value(), 0);
    EXPECT_EQ(m_Dialog->SubProcessBar()->value(), 0);
    EXPECT_EQ(m_Dialog->SubProcessBar()->maximum(), TfrmBackupRestoreDlg::SubProcessMaximum);
    // After a stop the run may be started again.
    EXPECT_TRUE(m_Dialog->StartButton()->isEnabled());
    EXPECT_TRUE(m_Dialog->FileNameEdit()->isEnabled());
  });
  EXPECT_TRUE(l_Stopped);
  // The schema request was sent but no user request was, and no archive file was left behind.
  EXPECT_TRUE(ModuleAskedFor(QStringLiteral("FSCH")));
  EXPECT_FALSE(ModuleAskedFor(QStringLiteral("USER::")));
  EXPECT_FALSE(QFileInfo::exists(l_Archive));
  EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join('\n').toStdString();
}

TEST_F(BackupDialog, RestoreAsksFirstAndNoSendsNothing) {
  // Declined before the archive is even opened.
  const QString l_Archive = m_Home.File(QStringLiteral("any.zip"));
  // The file only has to exist, because the declined question comes before its content is used.
  QFile l_File(l_Archive);
  ASSERT_TRUE(l_File.open(QIODevice::WriteOnly));
  l_File.write("PK");
  l_File.close();
  // Answering No to the confirmation must end the restore before any module request, so
  // RequestCount stays unchanged.
  m_Ui.SetQueryAnswer(mrNo);
  uint64_t l_Before = 0, l_After = 0;
  Open(fwImport, [&] {
    EXPECT_TRUE(m_Dialog->FileNameEdit()->text().isEmpty());
    EXPECT_EQ(m_Dialog->windowTitle(), Text("pnlRestore"));
    l_Before = m_Module->RequestCount();
    StartWith(l_Archive);
    l_After = m_Module->RequestCount();
    EXPECT_TRUE(m_Dialog->StartButton()->isEnabled());
  });
  EXPECT_EQ(l_After, l_Before);
  // Exactly one message is raised, and it is the restore confirmation query.
  ASSERT_EQ(m_Ui.Messages().size(), 1u);
  EXPECT_EQ(m_Ui.Messages().front().Type, mtQuery);
  EXPECT_EQ(m_Ui.Messages().front().Text, Text("pnlRestoreConfirmation"));
}

TEST_F(BackupDialog, AnEmptyFileNameIsRefusedAndOnlyTheCloseButtonCloses) {
  bool l_OpenAfterEscape = false, l_OpenAfterClose = false;
  uint64_t l_Before = 0, l_After = 0;
  Open(fwExport, [&] {
    l_Before = m_Module->RequestCount();
    // A name of only spaces counts as empty and is refused without a module request.
    StartWith(QStringLiteral("  "));
    l_After = m_Module->RequestCount();
    // Neither Escape nor close() hides the dialog, so Open's own Close click is what ends it.
    QTest::keyClick(m_Dialog, Qt::Key_Escape);
    l_OpenAfterEscape = m_Dialog->isVisible();
    m_Dialog->close();
    l_OpenAfterClose = m_Dialog->isVisible();
  });
  EXPECT_TRUE(l_OpenAfterEscape);
  EXPECT_TRUE(l_OpenAfterClose);
  EXPECT_FALSE(m_Dialog->isVisible());
  EXPECT_EQ(l_After, l_Before);
  EXPECT_EQ(MessageTexts(), QStringList{Text("plnFileNameRequired")});
}
