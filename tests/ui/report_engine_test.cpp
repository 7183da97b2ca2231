// The report engine on its own: template files, texts, pagination and PDF output, over
// small tables of the test's own.
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "files/report/ReportEngine.h"
#include "files/report/ReportExpression.h"
#include "model/MemTable.h"
#include "support/TempDir.h"

namespace {
// A page of 100 x 100 mm: body between a 10 mm header and a 10 mm footer.
const char* const c_ListTemplate = R"(; a list
page width=100 height=100 margins=5,5,5,5
font family="DejaVu Sans" size=8
variable YesCaption
variable NoCaption
band title height=10
text name=memoReportTitle x=0 y=0 w=90 h=10 text="Title"
band header height=10
text name=memoName x=0 y=0 w=60 h=10 bold text="Name"
band data source=frdsPeople height=8
text name=memoRow x=0 y=0 w=60 h=8 wrap text="[frdsPeople.NAME]"
text x=60 y=0 w=30 h=8 text="[frdsPeople.ACTIVE ? YesCaption : NoCaption]"
band footer height=10
text name=memoPageNumber x=0 y=0 w=90 h=10 align=right text="[Page] / [TotalPages]"
)";

// Two in-memory tables are bound to the report as frdsPeople and frdsRoles; people are added by
// each test, while roles are two fixed rows whose CODE values a LOOKUP can match.
class TReportEngineTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_People.AddField("NAME", ftString, 200);
    m_People.AddField("ACTIVE", ftBoolean);
    m_People.AddField("DELAY", ftInteger);
    m_People.Open();
    m_Roles.AddField("CODE", ftString, 2);
    m_Roles.AddField("NAME", ftString, 30);
    m_Roles.Open();
    // Two roles, "U" for User and "A" for Admin; the lookup case matches a person named "A" to
    // "Admin".
    for (auto [l_Code, l_Name] : {std::pair{"U", "User"}, std::pair{"A", "Admin"}}) {
      m_Roles.Append();
      m_Roles.FieldByName("CODE").SetAsString(l_Code);
      m_Roles.FieldByName("NAME").SetAsString(l_Name);
      m_Roles.Post();
    }
    // Sources are bound before any person is added; the tests rely on the report reading rows when
    // it prepares, not when it is bound.
    m_Report.SetDataSource("frdsPeople", &m_People);
    m_Report.SetDataSource("frdsRoles", &m_Roles);
  }

  void AddPerson(const QString& _Name, bool _Active = false, int _Delay = 0) {
    m_People.Append();
    m_People.FieldByName("NAME").SetAsString(_Name);
    m_People.FieldByName("ACTIVE").SetAsBoolean(_Active);
    m_People.FieldByName("DELAY").SetAsInteger(_Delay);
    m_People.Post();
  }

  QString WriteTemplate(const QByteArray& _Text, const QString& _Name = "List.fr3") {
    // Each call overwrites the file of that name in the temporary folder; the QFile closes on
    // return, so the text is on disk before LoadFromFile reads it.
    QFile l_File(m_Dir.File(_Name));
    EXPECT_TRUE(l_File.open(QIODevice::WriteOnly));
    l_File.write(_Text);
    return l_File.fileName();
  }

  // The texts of the items named by _Pattern on every page, page by page.
  std::vector<QStringList> Rows() const {
    std::vector<QStringList> l_Pages;
    for (size_t i = 0; i < m_Report.Prepared().m_Pages.size(); ++i) {
      // Only texts beginning with "Person" are kept, which leaves out titles, headers and page
      // numbers; a page without rows still adds an empty list, so indexes stay those of the pages.
      QStringList l_Rows;
      for (const QString& l_Text : m_Report.Prepared().PageTexts(static_cast<int>(i)))
        if (l_Text.startsWith("Person")) l_Rows << l_Text;
      l_Pages.push_back(l_Rows);
    }
    return l_Pages;
  }

  TTempDir m_Dir;
  TMemTable m_People{"mdPeople"};
  TMemTable m_Roles{"mdRoles"};
  TReport m_Report;
};

TEST_F(TReportEngineTest, GoodTemplateLoadsWithItsBandsElementsAndVariables) {
  ASSERT_TRUE(m_Report.LoadFromFile(WriteTemplate(c_ListTemplate))) << m_Report.LastError().toStdString();
  const TReportTemplate& l_Template = m_Report.Template();
  // Title, header, data and footer make four bands.
  EXPECT_EQ(l_Template.m_Bands.size(), 4u);
  EXPECT_EQ(l_Template.m_Variables, QStringList({"YesCaption", "NoCaption"}));
  EXPECT_EQ(l_Template.m_PageWidth, 100);
  // A static text reads back exactly as written, with no brackets to resolve.
  EXPECT_EQ(m_Report.TextOfMemoView("memoName"), "Name");
  ASSERT_NE(l_Template.PageHeader(), nullptr);
  EXPECT_EQ(l_Template.PageFooter()->m_Elements.front().m_Align, TReportAlign::raRight);
}

TEST_F(TReportEngineTest, BrokenLineIsNamedWithFileAndLine) {
  struct TCase {
    const char* m_Line;
    const char* m_Reason;
  };
  // Each line breaks one rule: an unknown or repeated attribute, an unclosed quote, a negative
  // position, an element reaching past its band, a data band without a source or a footer with
  // one, an unknown keyword, a font size out of range, and an image path that climbs out of its
  // folder.
  const TCase l_Cases[] = {
      {"text x=0 y=0 w=10 h=5 hieght=3", "unknown attribute 'hieght'"},
      {"text x=0 y=0 w=10 h=5 text=\"open", "not closed"},
      {"text x=-1 y=0 w=10 h=5", "'x' must be a length"},
      {"text x=0 y=0 w=200 h=5", "beyond its band"},
      {"band data height=5", "names its 'source'"},
      {"band footer height=5 source=frdsPeople", "names its 'source'"},
      {"paragraph x=1", "unknown keyword 'paragraph'"},
      {"text x=0 y=0 w=10 h=5 size=500", "'size' must be whole points"},
      {"text x=0 y=0 w=10 h=5 x=2", "given twice"},
      {"image x=0 y=0 w=10 h=5 file=../../etc/passwd", "may not leave"},
  };
  for (const TCase& l_Case : l_Cases) {
    const QByteArray l_Text = QByteArray("page width=100 height=100\nband title height=10\n") + l_Case.m_Line + "\n";
    EXPECT_FALSE(m_Report.LoadFromFile(WriteTemplate(l_Text, "Broken.fr3"))) << l_Case.m_Line;
    EXPECT_TRUE(m_Report.LastError().startsWith("Broken.fr3:3: ")) << m_Report.LastError().toStdString();
    EXPECT_TRUE(m_Report.LastError().contains(l_Case.m_Reason)) << m_Report.LastError().toStdString();
    // A failed load leaves no template loaded.
    EXPECT_FALSE(m_Report.Loaded());
  }
}

TEST_F(TReportEngineTest, UnknownReferenceIsNamedWithTheElementsLineWhenPrepared) {
  // The references name a missing source, a missing field, an undeclared variable, an undeclared
  // variable inside a choice, and a LOOKUP key field that frdsRoles lacks.
  for (const char* l_Text : {"[frdsNobody.NAME]", "[frdsPeople.NOFIELD]", "[Undeclared]",
                             "[frdsPeople.ACTIVE ? YesCaption : Missing]", "[LOOKUP(frdsRoles.NAME, NOKEY, frdsPeople.NAME)]"}) {
    const QByteArray l_Template = QByteArray("band title height=10\n\ntext x=0 y=0 w=10 h=5 text=\"") + l_Text + "\"\n";
    ASSERT_TRUE(m_Report.LoadFromFile(WriteTemplate(l_Template)));
    EXPECT_FALSE(m_Report.PrepareReport()) << l_Text;
    EXPECT_TRUE(m_Report.LastError().startsWith("List.fr3:3: ")) << m_Report.LastError().toStdString();
  }
}

TEST_F(TReportEngineTest, OversizedOrMissingFilesAreRefusedWithThePath) {
  EXPECT_FALSE(m_Report.LoadFromFile(m_Dir.File("Nothing.fr3")));
  EXPECT_TRUE(m_Report.LastError().contains(m_Dir.File("Nothing.fr3")));
  const QByteArray l_Long = "band title height=10\n; " + QByteArray(c_MaxTemplateLineLength + 1, 'x') + "\n";
  EXPECT_FALSE(m_Report.LoadFromFile(WriteTemplate(l_Long)));
  EXPECT_TRUE(m_Report.LastError().startsWith("List.fr3:2: longer than")) << m_Report.LastError().toStdString();
  // A file of c_MaxTemplateBytes + 1 comment characters is refused by its size alone.
  EXPECT_FALSE(m_Report.LoadFromFile(WriteTemplate(QByteArray(c_MaxTemplateBytes + 1, ';'))));
}

TEST_F(TReportEngineTest, MissingElementsAndVariablesAreSkipped) {
  ASSERT_TRUE(m_Report.LoadFromFile(WriteTemplate(c_ListTemplate)));
  // Setters aimed at an element the template lacks return false rather than failing; an undeclared
  // variable is ignored and does not stop the report from preparing.
  EXPECT_FALSE(m_Report.SetTextOfMemoView("memoNotThere", "x"));
  EXPECT_FALSE(m_Report.SetDispalyFormatOfMemoView("memoNotThere", "#0"));
  m_Report.SetStringVariable("NotDeclared", "x");
  EXPECT_TRUE(m_Report.SetTextOfMemoView("memoReportTitle", "Users"));
  m_Report.SetStringVariable("YesCaption", "Yes");
  // The person is active, so the choice shows YesCaption; NoCaption stays unset and is not needed.
  AddPerson("Person A", true);
  ASSERT_TRUE(m_Report.PrepareReport()) << m_Report.LastError().toStdString();
  const QStringList l_Texts = m_Report.Prepared().PageTexts(0);
  EXPECT_TRUE(l_Texts.contains("Users"));
  EXPECT_TRUE(l_Texts.contains("Yes"));
}

TEST_F(TReportEngineTest, RowsNeverSplitHeaderRepeatsAndPagesAreCounted) {
  // A 100 mm page less two 5 mm margins leaves 90 mm; less the 10 mm header and 10 mm footer, the
  // body has 70 mm. At 8 mm a row, three pages hold at most 26 rows, so 40 rows need more than
  // three.
  constexpr int c_Rows = 40;
  // Rows 3, 10, 17, 24, 31 and 38 get names long enough to wrap in their 60 mm cell.
  for (int i = 0; i < c_Rows; ++i)
    AddPerson(i % 7 == 3 ? QStringLiteral("Person %1 with a name long enough to wrap over several lines of "
                                          "its narrow column").arg(i)
                         : QStringLiteral("Person %1").arg(i));
  ASSERT_TRUE(m_Report.LoadFromFile(WriteTemplate(c_ListTemplate)));
  ASSERT_TRUE(m_Report.PrepareReport()) << m_Report.LastError().toStdString();
  const TPreparedReport& l_Prepared = m_Report.Prepared();
  const int l_Pages = static_cast<int>(l_Prepared.m_Pages.size());
  ASSERT_GT(l_Pages, 3);

  QStringList l_AllRows;
  // The body ends above the footer, at 100 - 5 - 10 = 85 mm from the top.
  const double l_BodyBottom = MillimetresToUnits(100 - 5 - 10);
  for (int l_Page = 0; l_Page < l_Pages; ++l_Page) {
    const QStringList l_Texts = l_Prepared.PageTexts(l_Page);
    EXPECT_EQ(l_Texts.count("Name"), 1) << "page " << l_Page;
    EXPECT_EQ(l_Texts.count("Title"), l_Page == 0 ? 1 : 0);
    // The page number is the last text of each page and reads "1 / N" through "N / N", where N is
    // the final page count.
    EXPECT_EQ(l_Texts.last(), QStringLiteral("%1 / %2").arg(l_Page + 1).arg(l_Pages));
    for (const TPreparedItem& l_Item : l_Prepared.m_Pages[l_Page].m_Items)
      if (l_Item.m_Text.startsWith("Person")) {
        // The 0.01 slack absorbs floating-point rounding.
        EXPECT_LE(l_Item.m_Rect.bottom(), l_BodyBottom + 0.01) << l_Item.m_Text.toStdString();
        l_AllRows << l_Item.m_Text;
      }
  }
  ASSERT_EQ(l_AllRows.size(), c_Rows);
  // Forty rows in order, each seen once, so no row was lost, repeated or split across a page
  // break.
  for (int i = 0; i < c_Rows; ++i) EXPECT_TRUE(l_AllRows[i].startsWith(QStringLiteral("Person %1").arg(i)));

  // A wrapped row is taller than its band.
  for (const TPreparedItem& l_Item : l_Prepared.m_Pages[0].m_Items)
    if (l_Item.m_Text.startsWith("Person 3 ")) EXPECT_GT(l_Item.m_Rect.height(), MillimetresToUnits(8) + 1);
}

TEST_F(TReportEngineTest, TextsResolveChoicesLookupsFormatsAndKeepMarksOutOfData) {
  struct TCase {
    const char* m_Text;
    const char* m_Format;
    const char* m_Expected;
  };
  // ACTIVE is true, so the choice gives YesCaption, set to "Igen"; LOOKUP finds the role whose
  // CODE equals the person's NAME "A", giving "Admin"; DELAY 250 becomes "250 ms", "0250" and
  // "250.00 V" under the three formats. An opening bracket without its close stays literal, and
  // only a complete bracket is resolved.
  const TCase l_Cases[] = {
      {"[frdsPeople.ACTIVE ? YesCaption : NoCaption]", "", "Igen"},
      {"[LOOKUP(frdsRoles.NAME, CODE, frdsPeople.NAME)]", "", "Admin"},
      {"[frdsPeople.DELAY]", "#0 ms", "250 ms"},
      {"[frdsPeople.DELAY]", "0000", "0250"},
      {"[frdsPeople.DELAY]", "#0.00 V", "250.00 V"},
      {"a [b [frdsPeople.NAME]", "", "a [b A"},
      {"no close [", "", "no close ["},
  };
  AddPerson("A", true, 250);
  for (const TCase& l_Case : l_Cases) {
    const QByteArray l_Template = QByteArray("variable YesCaption\nvariable NoCaption\nband title height=10\n"
                                             "text name=memoValue x=0 y=0 w=50 h=5 text=\"x\"\n");
    // The template is reloaded each round, so the text and format of the previous round do not
    // carry over.
    ASSERT_TRUE(m_Report.LoadFromFile(WriteTemplate(l_Template)));
    m_Report.SetStringVariable("YesCaption", "Igen");
    m_Report.SetTextOfMemoView("memoValue", l_Case.m_Text);
    m_Report.SetDispalyFormatOfMemoView("memoValue", l_Case.m_Format);
    // The cursor is set on the only row before preparing.
    m_People.First();
    ASSERT_TRUE(m_Report.PrepareReport()) << m_Report.LastError().toStdString();
    EXPECT_EQ(m_Report.Prepared().PageTexts(0), QStringList{l_Case.m_Expected}) << l_Case.m_Text;
  }
  // A value from the data that holds the page marks shows no page numbers.
  m_People.First();
  m_People.Edit();
  // c_PageMark is placed inside the data; the report must drop it rather than turn it into a page
  // number, which leaves "xy".
  m_People.FieldByName("NAME").SetAsString(QStringLiteral("x%1y").arg(QChar(c_PageMark)));
  m_People.Post();
  ASSERT_TRUE(m_Report.LoadFromFile(WriteTemplate("band title height=10\ntext x=0 y=0 w=50 h=5 text=\"[frdsPeople.NAME]\"\n")));
  ASSERT_TRUE(m_Report.PrepareReport());
  EXPECT_EQ(m_Report.Prepared().PageTexts(0), QStringList{"xy"});
}

TEST_F(TReportEngineTest, PdfHoldsEveryPreparedPage) {
  // Thirty rows of 8 mm cannot fit in a 70 mm body, so the report spans several pages.
  for (int i = 0; i < 30; ++i) AddPerson(QStringLiteral("Person %1").arg(i));
  ASSERT_TRUE(m_Report.LoadFromFile(WriteTemplate(c_ListTemplate)));
  ASSERT_TRUE(m_Report.PrepareReport());
  ASSERT_TRUE(m_Report.ExportToPdf(m_Dir.File("List.pdf"))) << m_Report.LastError().toStdString();
  const QByteArray l_Pdf = m_Dir.Read("List.pdf");
  ASSERT_TRUE(l_Pdf.startsWith("%PDF-"));
  // The negative lookahead counts page objects but not the "/Type /Pages" tree node, so the count
  // must equal the number of prepared pages.
  const int l_PageObjects = static_cast<int>(QString::fromLatin1(l_Pdf).count(QRegularExpression("/Type\\s*/Page\\b(?!s)")));
  EXPECT_EQ(l_PageObjects, static_cast<int>(m_Report.Prepared().m_Pages.size()));
  EXPECT_GT(l_PageObjects, 1);
}
}  // namespace
