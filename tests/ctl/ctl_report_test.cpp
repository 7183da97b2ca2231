// "report": the module's tables read over the USB link (--sim) and printed to PDF by the
// program's templates.
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "CtlUsbFixture.h"
#include "files/BackupArchive.h"

namespace {
// Adds a home folder m_Home, handed to the program as VARNOK_HOME, that holds copies of the
// checkout's report templates and translations.
class TCtlReportTest : public TCtlUsbTest {
protected:
  void SetUp() override {
    TCtlUsbTest::SetUp();
    // The program's folders: the templates and translations of the checkout.
    const QString l_Source = QStringLiteral(VARNOK_SOURCE_DIR "/resources");
    // Only the files at the top of each folder are copied; mkpath creates the nested folder first,
    // because QFile::copy makes no folders and does not overwrite an existing file.
    for (const char* l_Folder : {"Resources/ReportTemplates", "Localization"}) {
      const QDir l_From(l_Source + '/' + l_Folder);
      ASSERT_TRUE(QDir().mkpath(m_Home.File(l_Folder)));
      for (const QString& l_File : l_From.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(l_From.filePath(l_File), m_Home.File(QString::fromLatin1(l_Folder) + '/' + l_File)));
    }
  }

  // The report reads the saved module file, so a change to the module reaches it only after
  // SaveModule.
  TProgramRun Report(const QStringList& _Args) { return Ctl(QStringList{"--sim", ModuleFile(), "report"} + _Args); }
  TProgramRun Ctl(const QStringList& _Args) {
    QProcessEnvironment l_Environment = QProcessEnvironment::systemEnvironment();
    l_Environment.insert(QStringLiteral("VARNOK_HOME"), m_Home.Path());
    // The variable is removed from the child's environment only, so the platform setting of the
    // test run is not handed on.
    l_Environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return RunProgram(QStringLiteral(VARNOKCTL_PATH), _Args, l_Environment);
  }

  // Pages the command says it wrote, checked against the page objects of the file.
  int Pages(const TProgramRun& _Run, const QString& _File) {
    // Without the multiline option ^ matches only at the start of the output, so the count must be
    // the first thing printed.
    const QRegularExpressionMatch l_Said = QRegularExpression("^(\\d+) pages written").match(_Run.Out);
    EXPECT_TRUE(l_Said.hasMatch()) << _Run.Out.toStdString();
    QFile l_Pdf(_File);
    EXPECT_TRUE(l_Pdf.open(QIODevice::ReadOnly));
    const QByteArray l_Bytes = l_Pdf.readAll();
    EXPECT_TRUE(l_Bytes.startsWith("%PDF-"));
    // fromLatin1 maps each byte to one character, so binary streams cannot break the decoding; the
    // lookahead skips "/Pages" and any longer name that begins with "/Page".
    const int l_Objects = static_cast<int>(
        QString::fromLatin1(l_Bytes).count(QRegularExpression("/Type\\s*/Page(?![s\\w])")));
    // The counted number is returned, not the one the program printed, so callers compare real
    // pages.
    EXPECT_EQ(l_Said.captured(1).toInt(), l_Objects);
    return l_Objects;
  }

  TTempDir m_Home;
};

// Seven kinds in two languages make fourteen reports, each of at least one page.
TEST_F(TCtlReportTest, EveryKindWritesAPdfInBothLanguages) {
  for (const char* l_Kind : {"USER", "SCHEMAS", "FSCH", "HOL", "LOG", "TRANSL", "SETTINGS"})
    for (const char* l_Lang : {"hu", "en"}) {
      SCOPED_TRACE(std::string(l_Kind) + " " + l_Lang);
      const QString l_File = m_Dir.File(QStringLiteral("%1-%2.pdf").arg(l_Kind, l_Lang));
      const TProgramRun l_Run = Report({l_Kind, l_File, "--lang", l_Lang});
      ASSERT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
      EXPECT_GE(Pages(l_Run, l_File), 1);
    }
}

TEST_F(TCtlReportTest, PagesGrowWithTheUsersOfTheModule) {
  const QString l_File = m_Dir.File("users.pdf");
  const TProgramRun l_Few = Report({"USER", l_File});
  ASSERT_EQ(l_Few.ExitCode, 0) << l_Few.Err.toStdString();
  const int l_FewPages = Pages(l_Few, l_File);
  // The module as the fixture gives it fits on one page.
  EXPECT_EQ(l_FewPages, 1);

  std::unique_ptr<TModuleSim> l_Module = Module();
  // The level is set before the 200 users are added; the module file only changes on SaveModule.
  l_Module->SetLevel(1000);
  l_Module->AddUsers(200);
  SaveModule(*l_Module);
  const TProgramRun l_Many = Report({"USER", l_File, "--lang", "en"});
  ASSERT_EQ(l_Many.ExitCode, 0) << l_Many.Err.toStdString();
  // Each user takes at least one row of the users' table: a page holds a few dozen.
  const int l_ManyPages = Pages(l_Many, l_File);
  EXPECT_GT(l_ManyPages, l_FewPages + 3);
  // The upper bound rules out a page per user.
  EXPECT_LT(l_ManyPages, 200);
}

// A backup printed without a module gives the pages the module itself gives.
TEST_F(TCtlReportTest, ABackupPrintsAsTheModuleDoes) {
  std::unique_ptr<TModuleSim> l_Module = Module();
  l_Module->SetLevel(1000);
  l_Module->AddUsers(60);
  SaveModule(*l_Module);
  // The archive's members written by the program's own exports.
  const struct {
    const char* Command;
    const char* Table;
    TBackupKind Kind;
  } l_Members[] = {{"export", "Prop", bkSettings},   {"export", "LOC", bkCustomization}, {"export", "LOG", bkEvents},
                   {"export", "TCN", bkTimings},     {"export", "SCH", bkShemas},        {"export", "USR", bkUsers},
                   {"export-holidays", nullptr, bkHolidays}};
  // BackupMemberName derives each member's name from the archive path, so the exported files sit
  // in m_Dir beside the archive.
  const QString l_Archive = m_Dir.File("20261213_080000_ABC.zip");
  QStringList l_Files;
  for (const auto& l_Member : l_Members) {
    const QString l_File = m_Dir.File(BackupMemberName(l_Archive, l_Member.Kind));
    QStringList l_Args{"--sim", ModuleFile(), l_Member.Command};
    // export-holidays takes no table, so the null Table leaves it out.
    if (l_Member.Table) l_Args << l_Member.Table;
    const TProgramRun l_Export = Ctl(l_Args << l_File);
    ASSERT_EQ(l_Export.ExitCode, 0) << l_Member.Command << ": " << l_Export.Err.toStdString();
    l_Files << l_File;
  }
  QString l_Error;
  ASSERT_TRUE(CreateBackupArchive(l_Archive, l_Files, &l_Error)) << l_Error.toStdString();

  for (const char* l_Kind : {"USER", "SCHEMAS", "FSCH", "HOL", "LOG", "TRANSL", "SETTINGS"}) {
    SCOPED_TRACE(l_Kind);
    const QString l_FromModule = m_Dir.File(QStringLiteral("module-%1.pdf").arg(l_Kind));
    const QString l_FromBackup = m_Dir.File(QStringLiteral("backup-%1.pdf").arg(l_Kind));
    const TProgramRun l_Module = Report({l_Kind, l_FromModule, "--lang", "en"});
    ASSERT_EQ(l_Module.ExitCode, 0) << l_Module.Err.toStdString();
    const TProgramRun l_Backup = Ctl({"report", "--from", l_Archive, l_Kind, l_FromBackup, "--lang", "en"});
    ASSERT_EQ(l_Backup.ExitCode, 0) << l_Backup.Err.toStdString();
    // The same kind from the module and from the backup must give the same page count.
    EXPECT_EQ(Pages(l_Backup, l_FromBackup), Pages(l_Module, l_FromModule));
  }
  // Report reads the module here, not the archive; the archive's name only places the PDF next to
  // it.
  EXPECT_GT(Pages(Report({"USER", l_Archive + ".pdf"}), l_Archive + ".pdf"), 1) << "the users span pages";

  // Not an archive: a clear error, no file.
  const TProgramRun l_Bad = Ctl({"report", "--from", ModuleFile(), "USER", m_Dir.File("bad.pdf")});
  // The module file is not a zip, so it is a usage error naming that path.
  EXPECT_EQ(l_Bad.ExitCode, 2);
  EXPECT_TRUE(l_Bad.Err.contains(ModuleFile())) << l_Bad.Err.toStdString();
  EXPECT_FALSE(QFile::exists(m_Dir.File("bad.pdf")));
}

TEST_F(TCtlReportTest, BadArgumentsAreUsageErrorsAndSendNothing) {
  const QString l_File = m_Dir.File("x.pdf");
  // Unknown kind, no output file, --lang without a value, an unsupported language, a misspelt
  // option and a lowercase kind, which shows kinds are matched case-sensitively.
  const QStringList l_Cases[] = {{"NOSUCH", l_File}, {"USER"}, {"USER", l_File, "--lang"}, {"USER", l_File, "--lang", "de"},
                                 {"USER", l_File, "--language", "en"}, {"user", l_File}};
  for (const QStringList& l_Args : l_Cases) {
    const TProgramRun l_Run = Report(l_Args);
    EXPECT_EQ(l_Run.ExitCode, 2) << l_Args.join(' ').toStdString();
    EXPECT_TRUE(l_Run.Err.contains("usage: report [--from BACKUP.zip] KIND")) << l_Run.Err.toStdString();
  }
  // Checked once after all cases, since they share one output path.
  EXPECT_FALSE(QFile::exists(l_File));
}

TEST_F(TCtlReportTest, MissingTemplateIsReportedWithItsPath) {
  // The template is removed from the copied home only; the error must name it with native
  // separators.
  const QString l_Template = m_Home.File("Resources/ReportTemplates/Shemas.fr3");
  ASSERT_TRUE(QFile::remove(l_Template));
  const TProgramRun l_Run = Report({"SCHEMAS", m_Dir.File("s.pdf")});
  EXPECT_EQ(l_Run.ExitCode, 2);
  EXPECT_TRUE(l_Run.Err.contains(QDir::toNativeSeparators(l_Template))) << l_Run.Err.toStdString();
}
}  // namespace
