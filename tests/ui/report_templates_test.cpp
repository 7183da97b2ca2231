// The seven shipped templates over emulator-like tables, in Hungarian and in English.
#include <QDir>
#include <gtest/gtest.h>

#include "files/report/ReportEngine.h"
#include "files/report/ReportKinds.h"
#include "model/TextBuffer.h"
#include "model/Translation.h"
#include "ReportSampleData.h"

namespace {
const QString c_Resources = QStringLiteral(VARNOK_SOURCE_DIR "/resources");

struct TKindCase {
  TReportType m_Type;
  const char* m_Caption;  // an element the captions of the kind must fill
  const char* m_Hungarian;
  const char* m_English;
};

class TReportTemplatesTest : public ::testing::TestWithParam<int> {
protected:
  void TearDown() override { ApplyLanguage(TextBuffer(), c_Resources + "/Localization", TTranslation::DefaultLanguage); }
};

TEST_P(TReportTemplatesTest, EveryKindPreparesWithItsCaptionsTitleAndPageNumbers) {
  const int l_Language = GetParam();
  ASSERT_EQ(ApplyLanguage(TextBuffer(), c_Resources + "/Localization", l_Language), TTranslationResult::Ok);
  TTranslation l_Translation;
  l_Translation.LoadLanguage(c_Resources + "/Localization", l_Language);
  const bool l_English = l_Language == TTranslation::EnglishLanguage;

  const TKindCase l_Cases[] = {
      {rtEventLog, "memoTimestamp", "Időpont", "Time"},
      {rtShema, "memoMon", "Hétfő", "Monday"},
      {rtUser, "memoOVRText", "Egyedi szabály: ", "Individual rule: "},
      {rtDeviceSettings, "memoIn31Sens", "Érzékenység", "Sensitivity"},
      {rtGlobalShema, "memoSun", "Vasárnap", "Sunday"},
      {rtHoliday, "memoReportTitle", "Ünnepnapok", "Holidays"},
      {rtLocalization, "memoLoclaization", "Egyedi megnevezés", "Custom name"},
  };
  for (const TKindCase& l_Case : l_Cases) {
    TdmMain l_Dm;
    l_Dm.LocalizeFieldLabels(l_Translation.Section(TTranslation::FieldLabelsSection));
    FillReportSampleData(l_Dm);
    TReport l_Report;
    BindReportDataSources(l_Report, l_Dm);
    const QString l_Template = c_Resources + "/Resources/ReportTemplates/" + ReportKind(l_Case.m_Type).m_Template;
    ASSERT_TRUE(l_Report.LoadFromFile(l_Template)) << l_Report.LastError().toStdString();
    const QString l_Title = ReportTitle(l_Case.m_Type, l_Translation.Section("Main"));
    FillReportCaptions(l_Report, l_Dm, l_Case.m_Type, l_Title);
    EXPECT_TRUE(l_Report.TextOfMemoView(l_Case.m_Caption).startsWith(QString::fromUtf8(l_English ? l_Case.m_English : l_Case.m_Hungarian)))
        << l_Case.m_Caption << ": " << l_Report.TextOfMemoView(l_Case.m_Caption).toStdString();
    l_Report.SetPrintDate("2024.06.01. 10:00");
    ASSERT_TRUE(l_Report.PrepareReport()) << l_Report.LastError().toStdString();
    const TPreparedReport& l_Prepared = l_Report.Prepared();
    const int l_Pages = static_cast<int>(l_Prepared.m_Pages.size());
    const QStringList l_First = l_Prepared.PageTexts(0);
    EXPECT_TRUE(l_First.contains(l_Title)) << l_Template.toStdString();
    EXPECT_TRUE(l_First.contains("VGSM-0042-1187"));
    EXPECT_TRUE(l_First.contains("2024.06.01. 10:00"));
    EXPECT_TRUE(l_Prepared.PageTexts(l_Pages - 1).contains(QStringLiteral("%1 / %1").arg(l_Pages)));

    // Sample pictures for the documentation, when asked for.
    if (const QString l_Out = qEnvironmentVariable("VARNOK_REPORT_SAMPLES"); !l_Out.isEmpty())
      EXPECT_TRUE(l_Report.ExportToPdf(QDir(l_Out).filePath(QStringLiteral("%1-%2.pdf")
                                                              .arg(QString::fromLatin1(ReportKind(l_Case.m_Type).m_Template).chopped(4),
                                                                   l_English ? "en" : "hu"))));
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, TReportTemplatesTest,
                         ::testing::Values(TTranslation::DefaultLanguage, TTranslation::EnglishLanguage));
}  // namespace
