// The report dialog and CreateReport: the output chosen, the refusals, and the tables
// left as they were found.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include "base/ProgramPaths.h"
#include "base/UserInterface.h"
#include "files/report/ReportEngine.h"
#include "files/report/ReportKinds.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "ui/Report.h"
#include "ui/ReportDlg.h"
#include "ReportSampleData.h"
#include "UiTestHelpers.h"

namespace {
// Templates are copied from the source tree into the test home's template folder, so each test
// decides whether the report's template exists.
const QString c_Templates = QStringLiteral(VARNOK_SOURCE_DIR "/resources/Resources/ReportTemplates");

// Hears a table's notifications, to tell whether views attached to it still follow it.
class TChangeCounter : public TMemTableListener {
public:
  // Counts every notification; a test compares the count before and after moving a cursor to prove
  // the table still notifies its listeners.
  void TableChanged(const TMemTableChange&) override { ++m_Count; }
  int m_Count = 0;
};

// Each test gets a fresh home folder, a headless user interface that records messages and
// file-dialog captions and hands back a preset file name, a model filled with five rows of sample
// data, and a dialog registered as the report window.
class TReportDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    PrepareHome(m_Home);
    // QFile::copy does not create folders, so the template folder must exist before CopyTemplate
    // copies into it.
    QDir().mkpath(TProgramPaths::ReportTemplatesFolder());
    SetUserInterface(&m_Ui);
    m_Dm = std::make_unique<TdmMain>();
    // CreateReport reaches the model through dmMain(), so the fixture's instance must be the one
    // it returns.
    ASSERT_EQ(dmMain(), m_Dm.get());
    FillReportSampleData(*m_Dm, 5);
    m_Dialog = std::make_unique<TfrmReportDlg>();
    // A fixed printer list replaces the system's, so the default "Beta" and the count of three
    // hold on any machine.
    m_Dialog->m_Printers = [] { return TPrinterChoice{{"Alpha", "Beta", "Gamma"}, "Beta"}; };
    SetReportWindows(m_Dialog.get(), nullptr);
  }
  void TearDown() override {
    // Global registrations are dropped here, before the fixture's members are destroyed, so
    // nothing global is left pointing at the freed dialog or interface.
    SetReportWindows(nullptr, nullptr);
    SetUserInterface(nullptr);
  }

  void CopyTemplate(TReportType _Type) {
    // The file name comes from the report kind, so the copy carries the name CreateReport looks
    // for.
    const QString l_Name = QString::fromLatin1(ReportKind(_Type).m_Template);
    ASSERT_TRUE(QFile::copy(c_Templates + '/' + l_Name, TProgramPaths::ReportTemplatesFolder() + '/' + l_Name));
  }

  // Answers the report dialog, once it is up, with the operation and button given.
  void AnswerDialog(TReportOperation _Operation, bool _Accept) {
    // The raw pointer stays valid because the fixture owns the dialog for the whole test. The
    // first callback tests whether the dialog is visible, the second checks the operation and
    // presses Print or Cancel, and the third rejects the dialog.
    TfrmReportDlg* l_Dialog = m_Dialog.get();
    WhenReady([l_Dialog] { return l_Dialog->isVisible(); },
              [l_Dialog, _Operation, _Accept] {
                l_Dialog->OperationButton(_Operation)->setChecked(true);
                (_Accept ? l_Dialog->PrintButton() : l_Dialog->CancelButton())->click();
              },
              [l_Dialog] { l_Dialog->reject(); });
  }

  TTempDir m_Home;
  THeadlessUserInterface m_Ui;
  std::unique_ptr<TdmMain> m_Dm;
  std::unique_ptr<TfrmReportDlg> m_Dialog;
};

TEST_F(TReportDialogTest, ShowStartsFromThePreviewWithTheSystemPrinterAndGroupsByOperation) {
  // The body runs twice, with more settings off and then on; the second show follows the first
  // round's choice of PDF, Gamma and three copies, so it also proves that showing resets them.
  for (const bool l_Offered : {false, true}) {
    m_Dialog->SetMoreSettingsOffered(l_Offered);
    m_Dialog->show();
    EXPECT_TRUE(m_Dialog->OperationButton(roPreview)->isChecked());
    EXPECT_FALSE(m_Dialog->MoreSettingsBox()->isChecked());
    EXPECT_EQ(m_Dialog->PrinterBox()->currentText(), QStringLiteral("Beta"));
    EXPECT_EQ(m_Dialog->PrinterBox()->count(), 3);
    EXPECT_EQ(m_Dialog->GeneralGroup()->isVisible(), l_Offered);
    EXPECT_EQ(m_Dialog->CopiesBox()->minimum(), 1);
    EXPECT_EQ(m_Dialog->CopiesBox()->maximum(), 100);
    // Preview needs neither group; printing enables both the printer and the general settings; a
    // PDF file enables only the general settings.
    const struct {
      TReportOperation m_Operation;
      bool m_Print, m_General;
    } c_Cases[] = {{roPreview, false, false}, {roPrint, true, true}, {roPdfFile, false, true}};
    for (const auto& l_Case : c_Cases) {
      m_Dialog->OperationButton(l_Case.m_Operation)->setChecked(true);
      EXPECT_EQ(m_Dialog->PrintGroup()->isEnabled(), l_Case.m_Print) << l_Case.m_Operation;
      EXPECT_EQ(m_Dialog->GeneralGroup()->isEnabled(), l_Case.m_General) << l_Case.m_Operation;
    }
    // The last case left PDF checked, so the accepted dialog reports roPdfFile. The checked
    // more-settings box counts only when it was offered.
    m_Dialog->MoreSettingsBox()->setChecked(true);
    m_Dialog->CopiesBox()->setValue(3);
    m_Dialog->PrinterBox()->setCurrentIndex(2);
    m_Dialog->PrintButton()->click();
    EXPECT_EQ(m_Dialog->m_ReportOperation, roPdfFile);
    EXPECT_EQ(m_Dialog->m_Printer, QStringLiteral("Gamma"));
    EXPECT_EQ(m_Dialog->m_Copies, 3);
    EXPECT_EQ(m_Dialog->m_UseMoreSettings, l_Offered);
  }
}

TEST_F(TReportDialogTest, PrinterListIsSortedAndFallsBackToTheFirst) {
  m_Dialog->m_Printers = [] {
    // An empty default name means no system default, so the dialog must fall back to index 0;
    // after the case-insensitive sort that is "alpha", ahead of "Mu" and "Zeta".
    TPrinterChoice l_Choice{{"Zeta", "alpha", "Mu"}, QString()};
    l_Choice.m_Names.sort(Qt::CaseInsensitive);
    return l_Choice;
  };
  m_Dialog->show();
  EXPECT_EQ(m_Dialog->PrinterBox()->currentIndex(), 0);
  EXPECT_EQ(m_Dialog->PrinterBox()->currentText(), QStringLiteral("alpha"));
  m_Dialog->reject();
  // SystemPrinters must itself hand out names already sorted the same way.
  const TPrinterChoice l_System = SystemPrinters();
  QStringList l_Sorted = l_System.m_Names;
  l_Sorted.sort(Qt::CaseInsensitive);
  EXPECT_EQ(l_System.m_Names, l_Sorted);
}

TEST_F(TReportDialogTest, CancelledDialogLoadsNothingAndChangesNothing) {
  CopyTemplate(rtUser);
  TReport& l_Report = ReportComponent();
  // Loading a missing file leaves the report unloaded, so any template load during CreateReport
  // would show in Loaded().
  l_Report.LoadFromFile(QStringLiteral("/nonexistent/none.fr3"));
  ASSERT_FALSE(l_Report.Loaded());
  // The cursor sits on the second row, so a report that moved it without putting it back would
  // fail the bookmark check.
  m_Dm->mdUser.First();
  m_Dm->mdUser.Next();
  const TMemBookmark l_Row = m_Dm->mdUser.GetBookmark();
  m_Ui.SetFileNameAnswer(QDir(m_Home.Path()).filePath("out.pdf"));
  // The dialog is cancelled with PDF chosen: no message, no save dialog and no file may follow.
  AnswerDialog(roPdfFile, false);
  CreateReport(rtUser);
  EXPECT_FALSE(l_Report.Loaded());
  EXPECT_TRUE(m_Ui.Messages().empty());
  EXPECT_TRUE(m_Ui.FileDialogCaptions().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(QDir(m_Home.Path()).filePath("out.pdf")));
  EXPECT_EQ(m_Dm->mdUser.GetBookmark().m_RowId, l_Row.m_RowId);
}

TEST_F(TReportDialogTest, PdfFileGetsItsExtensionAndACancelledSaveExportsNothing) {
  CopyTemplate(rtUser);
  // An answer without an extension gets ".pdf"; ".pdf" or ".PDF" is kept as given, with no second
  // extension; the empty answer cancels the save dialog.
  const struct {
    const char* m_Answer;  // empty: the save dialog is cancelled
    const char* m_Written;
  } c_Cases[] = {{"users", "users.pdf"}, {"users2.pdf", "users2.pdf"}, {"users3.PDF", "users3.PDF"}, {"", nullptr}};
  for (const auto& l_Case : c_Cases) {
    const QString l_Answer = *l_Case.m_Answer ? QDir(m_Home.Path()).filePath(l_Case.m_Answer) : QString();
    m_Ui.SetFileNameAnswer(l_Answer);
    AnswerDialog(roPdfFile, true);
    CreateReport(rtUser);
    EXPECT_TRUE(m_Ui.Messages().empty()) << l_Case.m_Answer;
    if (l_Case.m_Written != nullptr) {
      QFile l_File(QDir(m_Home.Path()).filePath(l_Case.m_Written));
      ASSERT_TRUE(l_File.open(QIODevice::ReadOnly)) << l_Case.m_Written;
      EXPECT_TRUE(l_File.read(5) == "%PDF-");
    }
  }
  // The save dialog is asked once per case, the cancelled one included, but only three files are
  // written.
  EXPECT_EQ(m_Ui.FileDialogCaptions().size(), 4);
  EXPECT_EQ(QDir(m_Home.Path()).entryList({"*.pdf", "*.PDF"}, QDir::Files).size(), 3);
  EXPECT_FALSE(QFileInfo::exists(QDir(m_Home.Path()).filePath("users.pdf.pdf")));
}

TEST_F(TReportDialogTest, EmptyTablesAreRefusedBeforeTheDialog) {
  const struct {
    TReportType m_Type;
    // A pointer to member selects each kind's table in the model; tables emptied in earlier rounds
    // stay empty.
    TMemTable TdmMain::*m_Table;
  } c_Cases[] = {{rtEventLog, &TdmMain::mdEventLog}, {rtShema, &TdmMain::mdShemas}, {rtUser, &TdmMain::mdUser}};
  for (const auto& l_Case : c_Cases) {
    ((*m_Dm).*l_Case.m_Table).EmptyTable();
    // Messages are cleared each round, so the single expected message belongs to this kind alone.
    m_Ui.Clear();
    CreateReport(l_Case.m_Type);
    ASSERT_EQ(m_Ui.Messages().size(), 1u) << l_Case.m_Type;
    EXPECT_EQ(m_Ui.Messages()[0].Type, mtError);
    EXPECT_EQ(m_Ui.Messages()[0].Text, TextBuffer().Text("pnlREadBeforeReport"));
    // The refusal comes before the dialog, so it is never shown.
    EXPECT_FALSE(m_Dialog->isVisible());
  }
}

TEST_F(TReportDialogTest, MissingTemplateNamesItsPathAndLeavesNoFlagSet) {
  // No template is copied, so Users.fr3 is missing from the template folder.
  AnswerDialog(roPreview, true);
  CreateReport(rtUser);
  ASSERT_EQ(m_Ui.Messages().size(), 1u);
  EXPECT_EQ(m_Ui.Messages()[0].Type, mtError);
  // The message names the path with native separators, filled into the translated text.
  const QString l_Path = QDir::toNativeSeparators(TProgramPaths::ReportTemplatesFolder() + "/Users.fr3");
  EXPECT_EQ(m_Ui.Messages()[0].Text,
            FillPlaceholders(TextBuffer().Text("pnlReportTemplateNotFound"), {l_Path}));
  EXPECT_TRUE(m_Ui.Messages()[0].Text.contains(l_Path));
  // None of the three scroll flags may remain set after the failed run.
  EXPECT_FALSE(m_Dm->UserCanScroll());
  EXPECT_FALSE(m_Dm->DeviceSettingsCanScroll());
  EXPECT_FALSE(m_Dm->EventLogCanScroll());
}

TEST_F(TReportDialogTest, AfterAReportLookupsFollowTheirTablesAndTheRowIsBack) {
  CopyTemplate(rtUser);
  // Each lookup table and the user table get a listener before the report, so that afterwards a
  // cursor move must still reach them.
  TMemTable* const l_Lookups[] = {&m_Dm->mdUserRole, &m_Dm->mdOVRTypes, &m_Dm->mdControlModes, &m_Dm->mdWeekDays,
                                  &m_Dm->mdEventType, &m_Dm->mdUser};
  std::vector<std::unique_ptr<TChangeCounter>> l_Counters;
  for (TMemTable* l_Table : l_Lookups) {
    l_Counters.push_back(std::make_unique<TChangeCounter>());
    l_Table->AddListener(l_Counters.back().get());
  }
  m_Dm->mdUser.Last();
  m_Dm->mdUser.Prior();
  // The second-to-last row is kept, to check that the report returns the cursor there.
  const TMemBookmark l_Row = m_Dm->mdUser.GetBookmark();
  m_Ui.SetFileNameAnswer(QDir(m_Home.Path()).filePath("users.pdf"));
  AnswerDialog(roPdfFile, true);
  CreateReport(rtUser);
  ASSERT_TRUE(QFileInfo::exists(QDir(m_Home.Path()).filePath("users.pdf")));
  EXPECT_EQ(m_Dm->mdUser.GetBookmark().m_RowId, l_Row.m_RowId);
  EXPECT_FALSE(m_Dm->UserCanScroll());
  for (size_t i = 0; i < std::size(l_Lookups); ++i) {
    EXPECT_FALSE(l_Lookups[i]->ControlsDisabled()) << l_Lookups[i]->Name().toStdString();
    // At least two rows are needed so that Last followed by First really moves the cursor and
    // notifies.
    ASSERT_GE(l_Lookups[i]->RecordCount(), 2) << l_Lookups[i]->Name().toStdString();
    const int l_Before = l_Counters[i]->m_Count;
    l_Lookups[i]->Last();
    l_Lookups[i]->First();
    EXPECT_GT(l_Counters[i]->m_Count, l_Before) << l_Lookups[i]->Name().toStdString();
    // The listener is removed before the counters vector frees it, because the tables live on in
    // the fixture's model.
    l_Lookups[i]->RemoveListener(l_Counters[i].get());
  }
}
}  // namespace
