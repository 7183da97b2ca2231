// The customisation page: the grouped localisation grid, its filter row and its commands.
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

#include "MainWindowFixture.h"
#include "ui/CustomizationPage.h"
#include "ui/HolidaysPage.h"
#include "ui/LocalizationGrid.h"
#include "ui/LocalizationGridModel.h"
#include "ui/PageController.h"

namespace {

// Fixture that starts the main window and keeps the customisation page, its tree view and its grid
// model; every test here reads those three pointers, so SetUp must finish before any of them is
// used.
class TCustomizationPageTest : public TMainWindowTest {
protected:
  void SetUp() override {
    TMainWindowTest::SetUp();
    Start();
    // The controller is looked up by page index and cast to the customisation page; the ASSERT
    // below stops SetUp before Grid() is dereferenced if the page has no grid.
    m_Page = static_cast<TCustomizationPage*>(m_Main->PageController(mpCustomization));
    ASSERT_NE(m_Page->Grid(), nullptr);
    m_View = m_Page->Grid()->View();
    m_Model = m_Page->GridModel();
  }

  // The entries' keys as the grid lists them, group by group.
  QList<int> ShownKeys() const {
    QList<int> l_Keys;
    // Top-level rows are the groups and only their children are entries, so the walk takes column
    // 0 of each child and never a group row itself.
    for (int l_Group = 0; l_Group < m_Model->rowCount(); ++l_Group) {
      const QModelIndex l_Parent = m_Model->index(l_Group, 0);
      for (int l_Row = 0; l_Row < m_Model->rowCount(l_Parent); ++l_Row)
        l_Keys << m_Model->index(l_Row, 0, l_Parent).data(TLocalizationGridModel::KeyRole).toInt();
    }
    return l_Keys;
  }

  // Same two-level walk as ShownKeys but reading the display text, so entries the filter hides are
  // simply absent from the list.
  QStringList ShownCaptions() const {
    QStringList l_Captions;
    for (int l_Group = 0; l_Group < m_Model->rowCount(); ++l_Group) {
      const QModelIndex l_Parent = m_Model->index(l_Group, 0);
      for (int l_Row = 0; l_Row < m_Model->rowCount(l_Parent); ++l_Row)
        l_Captions << m_Model->index(l_Row, 0, l_Parent).data().toString();
    }
    return l_Captions;
  }

  // Reads every caption straight from the localisation memory table, unaffected by the grid's
  // filter or grouping, to give the full set that a filter result is checked against.
  QStringList TableCaptions() {
    QStringList l_Captions;
    TMemTable& l_Table = m_DataModule->mdLocalization;
    for (int l_Row = 0; l_Row < l_Table.RecordCount(); ++l_Row)
      l_Captions << l_Table.ValueAt(l_Row, m_DataModule->Localization.CAPTION.Index()).toString();
    return l_Captions;
  }

  TCustomizationPage* m_Page = nullptr;
  TLocalizationTree* m_View = nullptr;
  TLocalizationGridModel* m_Model = nullptr;
};

// Each case first runs the typed text through FilterCellPattern; a plain value must sit at the end
// of the text ("esemény" matches "IN1 esemény" but not "esemény vége"), and a trailing star lifts
// that. An empty value matches anything, and a non-empty one never matches empty text. The last
// case stacks stars over forty a's with no b and must still come out false.
TEST(WildcardFilter, MatchesTheTypedValueAfterAnyRunOfCharacters) {
  struct TCase {
    const char* Typed;
    const char* Text;
    bool Matches;
  };
  const TCase l_Cases[] = {
      {"esemény", "IN1 esemény", true},       {"esemény", "esemény", true},
      {"esemény", "esemény vége", false},     {"esemény*", "esemény vége", true},
      {"N*esemény", "IN2 esemény", true},      {"n1", "IN1", false},  // letter case counts
      {"", "bármi", true},                      {"x", "", false},
      {"a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
  };
  for (const TCase& l_Case : l_Cases)
    EXPECT_EQ(WildcardMatch(FilterCellPattern(QString::fromUtf8(l_Case.Typed)), QString::fromUtf8(l_Case.Text)),
              l_Case.Matches)
        << l_Case.Typed << " / " << l_Case.Text;
}

// Only the first colon splits: "Group: A: B" shows "A: B", and the space after the colon is
// dropped. Text without a colon is shown whole, and a lone colon gives an empty heading.
TEST(GroupHeader, ShowsTheTextAfterTheFirstColon) {
  const std::pair<const char*, const char*> l_Cases[] = {
      {"Csoport: Eseménytípusok", "Eseménytípusok"}, {"Group: A: B", "A: B"}, {"No colon", "No colon"}, {":", ""}};
  for (const auto& [l_Text, l_Shown] : l_Cases)
    EXPECT_EQ(GroupHeaderText(QString::fromUtf8(l_Text)), QString::fromUtf8(l_Shown)) << l_Text;
}

TEST_F(TCustomizationPageTest, GroupsInOrderWithTheirEntriesByCaptionAndTheGroupValueAsHeading) {
  // The fixture data holds 5 groups and 42 entries in all, 4 of them in group 0.
  ASSERT_EQ(m_Model->rowCount(), 5);
  EXPECT_EQ(m_Model->EntryCount(), 42);
  for (int l_Group = 0; l_Group < m_Model->rowCount(); ++l_Group) {
    const QModelIndex l_Parent = m_Model->index(l_Group, 0);
    // The heading is the group's caption alone, though the group text names the column.
    const QString l_Caption = TextBuffer().Text(QStringLiteral("pnlLocalizationGroup%1").arg(l_Group));
    EXPECT_EQ(TGroupHeaderDelegate::HeaderText(l_Parent), l_Caption);
    EXPECT_TRUE(l_Parent.data().toString().startsWith(m_DataModule->Localization.GROUP_ORDER.DisplayLabel()));
    // The group row spans every column, so its heading is laid across the whole width rather than
    // the first column alone.
    EXPECT_TRUE(m_View->isFirstColumnSpanned(l_Group, QModelIndex()));
    // Adjacent captions are compared pairwise with localeAwareCompare; a result of at most 0 for
    // each pair means the whole group is in locale caption order.
    for (int l_Row = 1; l_Row < m_Model->rowCount(l_Parent); ++l_Row)
      EXPECT_LE(m_Model->index(l_Row - 1, 0, l_Parent).data().toString().localeAwareCompare(
                    m_Model->index(l_Row, 0, l_Parent).data().toString()),
                0);
  }
  EXPECT_EQ(m_Model->rowCount(m_Model->index(0, 0)), 4);  // the event types
}

// Clicks the middle of each header section in turn after collapsing everything; each click must
// reopen every group and leave the key order taken before the first click untouched, so no column
// sorts.
TEST_F(TCustomizationPageTest, HeaderClickOpensEveryGroupAndSortsNothing) {
  m_Main->Pages()->setCurrentIndex(mpCustomization);
  const QList<int> l_Order = ShownKeys();
  QHeaderView* l_Header = m_View->header();
  for (int l_Section = 0; l_Section < TLocalizationGridModel::lcColumnCount; ++l_Section) {
    m_View->collapseAll();
    ASSERT_FALSE(m_View->isExpanded(m_Model->index(0, 0)));
    // The click point is the section's left edge in the viewport plus half its width, at half the
    // header's height.
    const QPoint l_At(l_Header->sectionViewportPosition(l_Section) + l_Header->sectionSize(l_Section) / 2,
                      l_Header->height() / 2);
    QTest::mouseClick(l_Header->viewport(), Qt::LeftButton, {}, l_At);
    EXPECT_TRUE(m_View->AllGroupsExpanded()) << l_Section;
    EXPECT_EQ(ShownKeys(), l_Order) << l_Section;
  }
}

// A double click on a group row, Left and Minus are the usual ways a Qt tree closes an item, and
// none of them may leave a group closed.
TEST_F(TCustomizationPageTest, TheUserCannotCloseAGroup) {
  m_Main->Pages()->setCurrentIndex(mpCustomization);
  const QModelIndex l_Group = m_Model->index(1, 0);
  const QRect l_Row = m_View->visualRect(l_Group);
  QTest::mouseDClick(m_View->viewport(), Qt::LeftButton, {}, l_Row.center());
  m_View->setCurrentIndex(l_Group);
  QTest::keyClick(m_View, Qt::Key_Left);
  QTest::keyClick(m_View, Qt::Key_Minus);
  EXPECT_TRUE(m_View->AllGroupsExpanded());
  // A new shape (a read, a language change) comes open as well.
  m_DataModule->InitLocalization();
  m_Model->Refresh();
  EXPECT_TRUE(m_View->AllGroupsExpanded());
}

TEST_F(TCustomizationPageTest, FilterCellKeepsTheEntriesEndingWithTheTypedValue) {
  m_Main->Pages()->setCurrentIndex(mpCustomization);
  // The filter cell for the caption column; its placeholder comes from the text buffer entry
  // pnlMessage2.
  QLineEdit* l_Cell = m_Page->Grid()->FilterCell(TLocalizationGridModel::lcCaption);
  EXPECT_EQ(l_Cell->placeholderText(), TextBuffer().Text(QStringLiteral("pnlMessage2")));
  l_Cell->setFocus();
  struct TCase {
    const char* Typed;
    bool (*Keeps)(const QString& _Caption);
  };
  // Each case's predicate rebuilds the expected set from the table: a plain value keeps captions
  // ending with it, and a value with a trailing star keeps captions containing it.
  const TCase l_Cases[] = {
      {"esemény", [](const QString& _Caption) { return _Caption.endsWith(QStringLiteral("esemény")); }},
      {"Nyitás*", [](const QString& _Caption) { return _Caption.contains(QStringLiteral("Nyitás")); }},
  };
  for (const TCase& l_Case : l_Cases) {
    l_Cell->clear();
    l_Cell->insert(QString::fromUtf8(l_Case.Typed));  // as typed: keyClicks takes only ASCII
    QStringList l_Expected = TableCaptions();
    l_Expected.removeIf([&](const QString& _Caption) { return !l_Case.Keeps(_Caption); });
    // Between 2 and 41 expected captions, so the filter must really narrow the list and a case
    // cannot pass by showing everything or nothing.
    ASSERT_GE(l_Expected.size(), 2) << l_Case.Typed;
    ASSERT_LT(l_Expected.size(), 42) << l_Case.Typed;
    QStringList l_Shown = ShownCaptions();
    // Both lists are sorted before comparing, since only the set of captions is checked, not the
    // grid's group-by-group order.
    l_Shown.sort();
    l_Expected.sort();
    EXPECT_EQ(l_Shown, l_Expected) << l_Case.Typed;
    EXPECT_TRUE(m_View->AllGroupsExpanded());
    // Filtering must not take the focus away from the cell being typed in.
    EXPECT_TRUE(l_Cell->hasFocus());
  }
  // Clearing the cell brings back all 42 entries.
  l_Cell->clear();
  EXPECT_EQ(m_Model->EntryCount(), 42);
}

TEST_F(TCustomizationPageTest, EnteringThePageFocusesTheGridWithEveryGroupOpen) {
  m_View->collapseAll();
  m_Main->Pages()->setCurrentIndex(mpCustomization);
  // QTRY_VERIFY keeps processing events until the condition holds or times out, since the focus
  // may arrive after setCurrentIndex returns.
  QTRY_VERIFY(m_View->hasFocus());
  EXPECT_TRUE(m_View->AllGroupsExpanded());
}

TEST_F(TCustomizationPageTest, ChoosingAnEntryMovesTheTableToIt) {
  // Entry 2 of group 3; making it current must move the table's current record to the same key and
  // caption.
  const QModelIndex l_Entry = m_Model->index(2, 0, m_Model->index(3, 0));
  m_View->setCurrentIndex(l_Entry);
  EXPECT_EQ(m_DataModule->Localization.KEY.AsInteger(), l_Entry.data(TLocalizationGridModel::KeyRole).toInt());
  EXPECT_EQ(m_DataModule->Localization.CAPTION.AsString(), l_Entry.data().toString());
}

// Only the read commands follow the connection; the rest stay usable offline.
TEST_F(TCustomizationPageTest, ReadCommandsNeedAConnection) {
  auto* l_Holidays = static_cast<THolidaysPage*>(m_Main->PageController(mpHolidays));
  // The read buttons of this page and of the holidays page, then every other command of both
  // pages.
  const std::vector<QPushButton*> l_Reads{m_Page->ReadButton(), l_Holidays->ReadButton()};
  const std::vector<QPushButton*> l_Others{m_Page->ModifyButton(),     m_Page->ExportButton(),
                                           m_Page->ImportButton(),     m_Page->PrintButton(),
                                           l_Holidays->WriteButton(),  l_Holidays->ExportButton(),
                                           l_Holidays->ImportButton(), l_Holidays->PrintButton()};
  // The sequence online, offline, online checks that the read buttons come back with the
  // connection, not only that they go off.
  for (const bool l_Offline : {false, true, false}) {
    m_Main->SetOfflineMode(l_Offline);
    for (QPushButton* l_Button : l_Reads) EXPECT_EQ(l_Button->isEnabled(), !l_Offline) << qPrintable(l_Button->objectName());
    for (QPushButton* l_Button : l_Others) EXPECT_TRUE(l_Button->isEnabled()) << qPrintable(l_Button->objectName());
  }
}

}  // namespace
