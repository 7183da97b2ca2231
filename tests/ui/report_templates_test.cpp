// The seven shipped templates over emulator-like tables, in Hungarian and in English.
#include <QDir>
#include <QFontMetricsF>
#include <algorithm>
#include <gtest/gtest.h>

#include "files/report/ReportEngine.h"
#include "files/report/ReportFonts.h"
#include "files/report/ReportKinds.h"
#include "model/TextBuffer.h"
#include "model/Translation.h"
#include "ReportSampleData.h"

namespace {
// Templates and translations are read from the source tree.
const QString c_Resources = QStringLiteral(VARNOK_SOURCE_DIR "/resources");

// One report kind, with one caption element and the text that element must start with in each
// language.
struct TKindCase {
  TReportType m_Type;
  const char* m_Caption;  // an element the captions of the kind must fill
  const char* m_Hungarian;
  const char* m_English;
};

// Runs once for each language given to INSTANTIATE_TEST_SUITE_P.
class TReportTemplatesTest : public ::testing::TestWithParam<int> {
protected:
  // The global text buffer goes back to the default language, so the next test does not inherit
  // the one applied here.
  void TearDown() override { ApplyLanguage(TextBuffer(), c_Resources + "/Localization", TTranslation::DefaultLanguage); }
};

TEST_P(TReportTemplatesTest, EveryKindPreparesWithItsCaptionsTitleAndPageNumbers) {
  const int l_Language = GetParam();
  // ApplyLanguage changes the global texts the report code reads; the separate TTranslation
  // supplies the field labels and the section holding the title.
  ASSERT_EQ(ApplyLanguage(TextBuffer(), c_Resources + "/Localization", l_Language), TTranslationResult::Ok);
  TTranslation l_Translation;
  l_Translation.LoadLanguage(c_Resources + "/Localization", l_Language);
  // Any language other than English is checked against the Hungarian captions.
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
    // Each kind gets its own model, with the labels localized before the sample data is filled in.
    TdmMain l_Dm;
    l_Dm.LocalizeFieldLabels(l_Translation.Section(TTranslation::FieldLabelsSection));
    FillReportSampleData(l_Dm);
    TReport l_Report;
    BindReportDataSources(l_Report, l_Dm);
    const QString l_Template = c_Resources + "/Resources/ReportTemplates/" + ReportKind(l_Case.m_Type).m_Template;
    ASSERT_TRUE(l_Report.LoadFromFile(l_Template)) << l_Report.LastError().toStdString();
    const QString l_Title = ReportTitle(l_Case.m_Type, l_Translation.Section("Main"));
    FillReportCaptions(l_Report, l_Dm, l_Case.m_Type, l_Title);
    // startsWith is used because a caption may carry more text after the expected start.
    EXPECT_TRUE(l_Report.TextOfMemoView(l_Case.m_Caption).startsWith(QString::fromUtf8(l_English ? l_Case.m_English : l_Case.m_Hungarian)))
        << l_Case.m_Caption << ": " << l_Report.TextOfMemoView(l_Case.m_Caption).toStdString();
    // A fixed print date gives a known string to look for on the first page.
    l_Report.SetPrintDate("2024.06.01. 10:00");
    ASSERT_TRUE(l_Report.PrepareReport()) << l_Report.LastError().toStdString();
    const TPreparedReport& l_Prepared = l_Report.Prepared();
    const int l_Pages = static_cast<int>(l_Prepared.m_Pages.size());
    const QStringList l_First = l_Prepared.PageTexts(0);
    EXPECT_TRUE(l_First.contains(l_Title)) << l_Template.toStdString();
    EXPECT_TRUE(l_First.contains("VGSM-0042-1187"));
    EXPECT_TRUE(l_First.contains("2024.06.01. 10:00"));
    // On the last page, the page number reads "N / N".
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

namespace {
// The description of every control mode wraps inside its cell, and nothing below runs
// into it, in either language.
TEST_P(TReportTemplatesTest, ControlModeDescriptionWrapsWithoutCovering) {
  ASSERT_EQ(ApplyLanguage(TextBuffer(), c_Resources + "/Localization", GetParam()), TTranslationResult::Ok);
  TdmMain l_Dm;
  FillReportSampleData(l_Dm);
  // Each of the five control modes is written into the device settings row in turn, and its
  // description is looked up by ID in the control mode table.
  for (int l_Mode = 1; l_Mode <= 5; ++l_Mode) {
    SCOPED_TRACE(l_Mode);
    l_Dm.mdDeviceSettings.Edit();
    l_Dm.DeviceSettings.CONTROL_MODE.SetAsInteger(l_Mode);
    l_Dm.mdDeviceSettings.Post();
    const QString l_Description = l_Dm.mdControlModes.Lookup(l_Dm.ControlModes.ID.Name(), {l_Mode},
                                                             l_Dm.ControlModes.DESCRIPTION.Name()).toString();
    // An empty description would match any empty cell, so the lookup must return text.
    ASSERT_FALSE(l_Description.isEmpty());
    TReport l_Report;
    BindReportDataSources(l_Report, l_Dm);
    ASSERT_TRUE(l_Report.LoadFromFile(c_Resources + "/Resources/ReportTemplates/Settings.fr3"));
    FillReportCaptions(l_Report, l_Dm, rtDeviceSettings, "Settings");
    ASSERT_TRUE(l_Report.PrepareReport()) << l_Report.LastError().toStdString();
    const std::vector<TPreparedItem>& l_Items = l_Report.Prepared().m_Pages.at(0).m_Items;
    // The cell is found on the first page by its exact text.
    const auto l_Cell = std::find_if(l_Items.begin(), l_Items.end(),
                                     [&](const TPreparedItem& _Item) { return _Item.m_Text == l_Description; });
    ASSERT_NE(l_Cell, l_Items.end());
    EXPECT_TRUE(l_Cell->m_Wrap);
    const QFontMetricsF l_Metrics(MakeReportFont(l_Cell->m_Font));
    // The needed height uses the cell's own font and left-aligned wrapping flags, its width less
    // the padding on both sides, and a height of 1e7 as no limit.
    const QRectF l_Needed = l_Metrics.boundingRect(QRectF(0, 0, l_Cell->m_Rect.width() - 2 * c_TextPadding, 1e7),
                                                   ReportTextFlags(TReportAlign::raLeft, true), l_Description);
    // The cell must be at least as tall as its wrapped text plus padding; the 0.01 absorbs
    // rounding.
    EXPECT_GE(l_Cell->m_Rect.height() + 0.01, l_Needed.height() + 2 * c_TextPadding);
    // The cell may not extend past 200 mm.
    EXPECT_LE(l_Cell->m_Rect.right(), MillimetresToUnits(200) + 0.01);
    for (const TPreparedItem& l_Other : l_Items) {
      // Shaded and non-text items may lie under the cell; any other text item may not overlap it
      // by more than 0.01 in both width and height.
      if (&l_Other == &*l_Cell || l_Other.m_Kind != TReportElementKind::rekText || l_Other.m_Shaded) continue;
      const QRectF l_Overlap = l_Other.m_Rect.intersected(l_Cell->m_Rect);
      EXPECT_FALSE(l_Overlap.height() > 0.01 && l_Overlap.width() > 0.01) << l_Other.m_Text.toStdString();
    }
  }
}
}  // namespace
