// "report": the module's tables read over the USB link (--sim) and printed to PDF by the
// program's templates.
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "CtlUsbFixture.h"

namespace {
class TCtlReportTest : public TCtlUsbTest {
protected:
  void SetUp() override {
    TCtlUsbTest::SetUp();
    // The program's folders: the templates and translations of the checkout.
    const QString l_Source = QStringLiteral(VARNOK_SOURCE_DIR "/resources");
    for (const char* l_Folder : {"Resources/ReportTemplates", "Localization"}) {
      const QDir l_From(l_Source + '/' + l_Folder);
      ASSERT_TRUE(QDir().mkpath(m_Home.File(l_Folder)));
      for (const QString& l_File : l_From.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(l_From.filePath(l_File), m_Home.File(QString::fromLatin1(l_Folder) + '/' + l_File)));
    }
  }

  TProgramRun Report(const QStringList& _Args) {
    QProcessEnvironment l_Environment = QProcessEnvironment::systemEnvironment();
    l_Environment.insert(QStringLiteral("VARNOK_HOME"), m_Home.Path());
    l_Environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return RunProgram(QStringLiteral(VARNOKCTL_PATH), QStringList{"--sim", ModuleFile(), "report"} + _Args, l_Environment);
  }

  // Pages the command says it wrote, checked against the page objects of the file.
  int Pages(const TProgramRun& _Run, const QString& _File) {
    const QRegularExpressionMatch l_Said = QRegularExpression("^(\\d+) pages written").match(_Run.Out);
    EXPECT_TRUE(l_Said.hasMatch()) << _Run.Out.toStdString();
    QFile l_Pdf(_File);
    EXPECT_TRUE(l_Pdf.open(QIODevice::ReadOnly));
    const QByteArray l_Bytes = l_Pdf.readAll();
    EXPECT_TRUE(l_Bytes.startsWith("%PDF-"));
    const int l_Objects = static_cast<int>(
        QString::fromLatin1(l_Bytes).count(QRegularExpression("/Type\\s*/Page(?![s\\w])")));
    EXPECT_EQ(l_Said.captured(1).toInt(), l_Objects);
    return l_Objects;
  }

  TTempDir m_Home;
};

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
  EXPECT_EQ(l_FewPages, 1);

  std::unique_ptr<TModuleSim> l_Module = Module();
  l_Module->SetLevel(1000);
  l_Module->AddUsers(200);
  SaveModule(*l_Module);
  const TProgramRun l_Many = Report({"USER", l_File, "--lang", "en"});
  ASSERT_EQ(l_Many.ExitCode, 0) << l_Many.Err.toStdString();
  // Each user takes at least one row of the users' table: a page holds a few dozen.
  const int l_ManyPages = Pages(l_Many, l_File);
  EXPECT_GT(l_ManyPages, l_FewPages + 3);
  EXPECT_LT(l_ManyPages, 200);
}

TEST_F(TCtlReportTest, BadArgumentsAreUsageErrorsAndSendNothing) {
  const QString l_File = m_Dir.File("x.pdf");
  const QStringList l_Cases[] = {{"NOSUCH", l_File}, {"USER"}, {"USER", l_File, "--lang"}, {"USER", l_File, "--lang", "de"},
                                 {"USER", l_File, "--language", "en"}, {"user", l_File}};
  for (const QStringList& l_Args : l_Cases) {
    const TProgramRun l_Run = Report(l_Args);
    EXPECT_EQ(l_Run.ExitCode, 2) << l_Args.join(' ').toStdString();
    EXPECT_TRUE(l_Run.Err.contains("usage: report KIND")) << l_Run.Err.toStdString();
  }
  EXPECT_FALSE(QFile::exists(l_File));
}

TEST_F(TCtlReportTest, MissingTemplateIsReportedWithItsPath) {
  const QString l_Template = m_Home.File("Resources/ReportTemplates/Shemas.fr3");
  ASSERT_TRUE(QFile::remove(l_Template));
  const TProgramRun l_Run = Report({"SCHEMAS", m_Dir.File("s.pdf")});
  EXPECT_EQ(l_Run.ExitCode, 2);
  EXPECT_TRUE(l_Run.Err.contains(QDir::toNativeSeparators(l_Template))) << l_Run.Err.toStdString();
}
}  // namespace
