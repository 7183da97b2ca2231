// The grids of the main window: filter row, row colours, columns by control mode,
// empty-grid text, footer counts, stored layouts and the pages' command enabling.
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "MainWindowFixture.h"
#include "model/DateTimeValue.h"
#include "ui/ConnectionPage.h"
#include "ui/Contrast.h"
#include "ui/DataGrid.h"
#include "ui/EventLogPage.h"
#include "ui/GridPage.h"
#include "ui/MainTexts.h"
#include "ui/UsersPage.h"

namespace {

// Rule and Role default to no rule and role "U". AddUser reads names and phones as UTF-8 and codes
// as Latin-1.
struct TUserRow {
  const char* Name;
  const char* Phone;
  const char* Rule = "";
  const char* Role = "U";
};

}  // namespace

class TMainGridsTest : public TMainWindowTest {
protected:
  void SetUp() override {
    TMainWindowTest::SetUp();
    Start();
  }

  TUsersPage* Users() const { return static_cast<TUsersPage*>(m_Main->PageController(mpUsers)); }
  TEventLogPage* Events() const { return static_cast<TEventLogPage*>(m_Main->PageController(mpEventLog)); }
  TDataGrid* UserGrid() const { return Users()->Grid(); }

  // Appends and posts one user row, asserting each field write, so a rejected value stops the test
  // at its source.
  void AddUser(const TUserRow& _Row) {
    TdmMain& l_Dm = *m_DataModule;
    ASSERT_TRUE(l_Dm.mdUser.Append());
    ASSERT_TRUE(l_Dm.User.NAME.SetAsString(QString::fromUtf8(_Row.Name)));
    ASSERT_TRUE(l_Dm.User.PHONE_NUMBER.SetAsString(QString::fromUtf8(_Row.Phone)));
    ASSERT_TRUE(l_Dm.User.OVR_TYPE.SetAsString(QString::fromLatin1(_Row.Rule)));
    ASSERT_TRUE(l_Dm.User.USER_ROLE.SetAsString(QString::fromLatin1(_Row.Role)));
    ASSERT_TRUE(l_Dm.mdUser.Post());
  }

  void AddEvent(const QDateTime& _Time, const QString& _Description) {
    TdmMain& l_Dm = *m_DataModule;
    ASSERT_TRUE(l_Dm.mdEventLog.Append());
    ASSERT_TRUE(l_Dm.EventLog.TIME.SetAsQDateTime(_Time));
    ASSERT_TRUE(l_Dm.EventLog.DESCRIPTION.SetAsString(_Description));
    ASSERT_TRUE(l_Dm.mdEventLog.Post());
  }

  // The pointer to member lets one helper write any device setting field, such as OVR_TYPE or
  // CONTROL_MODE, inside its own Edit/Post round.
  void SetDeviceSetting(TMemField TDeviceSettingsFields::*_Field, const QVariant& _Value) {
    ASSERT_TRUE(m_DataModule->mdDeviceSettings.Edit());
    ASSERT_TRUE((m_DataModule->DeviceSettings.*_Field).SetAsVariant(_Value));
    ASSERT_TRUE(m_DataModule->mdDeviceSettings.Post());
  }

  // The texts of column _Field, top row first.
  static QStringList Column(const TDataGrid* _Grid, const TMemField& _Field) {
    QStringList l_Texts;
    const int l_Column = _Grid->ColumnOf(_Field);
    for (int l_Row = 0; l_Row < _Grid->model()->rowCount(); ++l_Row)
      l_Texts << _Grid->model()->index(l_Row, l_Column).data().toString();
    return l_Texts;
  }

  // Types _Text into the filter cell of _Field as a user would: a click on the prompt
  // first when it shows.
  void TypeFilter(TDataGrid* _Grid, const TMemField& _Field, const QString& _Text) {
    TFilterHeader* l_Header = _Grid->FilterHeader();
    const int l_Column = _Grid->ColumnOf(_Field);
    if (l_Header->Prompt()->isVisible())
      QTest::mouseClick(l_Header->Prompt(), Qt::LeftButton, {},
                        QPoint(l_Header->sectionViewportPosition(l_Column) + 2, l_Header->Prompt()->height() / 2));
    QLineEdit* l_Cell = l_Header->FilterCell(l_Column);
    ASSERT_NE(l_Cell, nullptr);
    l_Cell->setFocus();
    l_Cell->selectAll();
    if (_Text.isEmpty()) QTest::keyClick(l_Cell, Qt::Key_Backspace);
    else
      for (const QChar l_Char : _Text) QTest::sendKeyEvent(QTest::Click, l_Cell, Qt::Key_unknown, QString(l_Char), {});
  }

  // The window is activated so the focus checks in later tests see a real focus widget.
  void ShowPage(int _Page) {
    m_Main->activateWindow();
    QApplication::setActiveWindow(m_Main.get());
    m_Main->Pages()->setCurrentIndex(_Page);
    QApplication::processEvents();
  }
};

// The examples show an implied leading star on the typed value. "12" matches phones ending in 12
// (Anna, Cecil) but not "+36301234". "12*" finds 12 anywhere, which adds béla. "30*4" needs 30
// followed later by a final 4. For names, "a" keeps those ending in a.
TEST_F(TMainGridsTest, FilterCellsMatchTheTypedValueAtTheEndOrWithAStarAnywhere) {
  for (const TUserRow& l_Row : {TUserRow{"Anna", "+3630112"}, TUserRow{"béla", "+36301234"},
                                TUserRow{"Cecil", "+3670912"}, TUserRow{"Dóra", "+3620555"}})
    AddUser(l_Row);
  ShowPage(mpUsers);
  const TUserFields& l_User = m_DataModule->User;
  struct TCase {
    TMemField Field;
    QString Typed;
    QStringList Names;
  } const l_Cases[] = {
      {l_User.PHONE_NUMBER, "12", {"Anna", "Cecil"}},
      {l_User.PHONE_NUMBER, "12*", {"Anna", "béla", "Cecil"}},
      {l_User.PHONE_NUMBER, "30*4", {"béla"}},
      {l_User.NAME, "BÉLA", {"béla"}},        // the user grid ignores case
      {l_User.NAME, "a", {"Anna", "béla", "Dóra"}},
      {l_User.NAME, "*", {"Anna", "béla", "Cecil", "Dóra"}},
      {l_User.NAME, "x", {}},
      {l_User.NAME, ".", {}},                 // only "*" is special
  };
  for (const TCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Typed.toStdString());
    TypeFilter(UserGrid(), l_Case.Field, l_Case.Typed);
    EXPECT_EQ(Column(UserGrid(), l_User.NAME), l_Case.Names);
    // Typing keeps the focus in the filter row.
    EXPECT_EQ(QApplication::focusWidget(), UserGrid()->FilterHeader()->FilterCell(UserGrid()->ColumnOf(l_Case.Field)));
    TypeFilter(UserGrid(), l_Case.Field, QString());
    EXPECT_EQ(UserGrid()->model()->rowCount(), 4) << "emptying the cell removes the filter";
  }
}

// "an*" keeps Anna and Anita, and "55" then keeps only Anita, so the filters combine with AND. The
// event grid drops "Kapu NYITVA" for "nyitva", so that grid compares case. The events are a second
// apart so the two rows stay distinct.
TEST_F(TMainGridsTest, FiltersOfSeveralColumnsApplyTogetherAndOtherGridsHeedCase) {
  for (const TUserRow& l_Row : {TUserRow{"Anna", "+3630112"}, TUserRow{"Anita", "+3630555"}}) AddUser(l_Row);
  ShowPage(mpUsers);
  TypeFilter(UserGrid(), m_DataModule->User.NAME, "an*");
  TypeFilter(UserGrid(), m_DataModule->User.PHONE_NUMBER, "55");
  EXPECT_EQ(Column(UserGrid(), m_DataModule->User.NAME), QStringList{"Anita"});

  const QDateTime l_Now = QDateTime::currentDateTime();
  AddEvent(l_Now, "Kapu NYITVA");
  AddEvent(l_Now.addSecs(1), "kapu nyitva");
  ShowPage(mpEventLog);
  TypeFilter(Events()->Grid(), m_DataModule->EventLog.DESCRIPTION, "nyitva");
  EXPECT_EQ(Column(Events()->Grid(), m_DataModule->EventLog.DESCRIPTION), QStringList{"kapu nyitva"});
}

// The click lands over the phone section, so that filter cell takes the focus. Moving the focus to
// the grid with every filter empty brings the prompt back, while a standing "x" filter keeps the
// cells shown.
TEST_F(TMainGridsTest, PromptShowsUntilAFilterCellIsClickedAndReturnsWhenTheRowIsLeftEmpty) {
  AddUser({"Anna", "1"});
  ShowPage(mpUsers);
  TFilterHeader* l_Header = UserGrid()->FilterHeader();
  EXPECT_TRUE(l_Header->Prompt()->isVisible());
  EXPECT_EQ(l_Header->Prompt()->text(), TextBuffer().Text("pnlMessage2"));
  const int l_Phone = UserGrid()->ColumnOf(m_DataModule->User.PHONE_NUMBER);
  QTest::mouseClick(l_Header->Prompt(), Qt::LeftButton, {},
                    QPoint(l_Header->sectionViewportPosition(l_Phone) + 3, l_Header->Prompt()->height() / 2));
  EXPECT_FALSE(l_Header->Prompt()->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), l_Header->FilterCell(l_Phone));
  UserGrid()->setFocus();
  EXPECT_TRUE(l_Header->Prompt()->isVisible());
  TypeFilter(UserGrid(), m_DataModule->User.NAME, "x");
  UserGrid()->setFocus();
  EXPECT_FALSE(l_Header->Prompt()->isVisible()) << "a filter that stands keeps its cells shown";
}

TEST_F(TMainGridsTest, UserRowsAreColouredByTheirRuleAndDimmedUnderAGlobalRule) {
  struct TCase {
    TUserRow Row;
    QString GlobalRule;
    QColor Background;
  } const l_Cases[] = {
      {{"a", "1", "A", "U"}, "", TUsersPage::AccessColour},
      {{"b", "2", "A", "U"}, "B", TUsersPage::AccessColour},  // its own rule wins over the global one
      {{"c", "3", "D", "A"}, "B", TUsersPage::DenyColour},
      {{"d", "4", "", "U"}, "B", TUsersPage::BlockedColour},
      {{"e", "5", "", "M"}, "B", TUsersPage::BlockedColour},
      {{"f", "6", "", "A"}, "B", QColor()},                   // super administrators stay
      {{"g", "7", "", "U"}, "", QColor()},
  };
  // EmptyTable is asserted first, so row 0 is always the case's own row. An invalid background is
  // compared as an invalid QColor.
  for (const TCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Row.Name);
    ASSERT_TRUE(m_DataModule->mdUser.EmptyTable());
    SetDeviceSetting(&TDeviceSettingsFields::OVR_TYPE, l_Case.GlobalRule);
    AddUser(l_Case.Row);
    const QVariant l_Shown = UserGrid()->model()->index(0, 0).data(Qt::BackgroundRole);
    EXPECT_EQ(l_Shown.isValid() ? l_Shown.value<QColor>() : QColor(), l_Case.Background);
  }
}

TEST_F(TMainGridsTest, RowColoursFollowTheGlobalRuleAndKeepTheirTextReadableInTheDarkTheme) {
  AddUser({"a", "1", "", "U"});
  AddUser({"b", "2", "D", "U"});
  // The index is taken before the setting changes, and its BackgroundRole is read again
  // afterwards, so the colour follows the global rule without a new row.
  const QModelIndex l_Plain = UserGrid()->model()->index(0, 0);
  EXPECT_FALSE(l_Plain.data(Qt::BackgroundRole).isValid());
  SetDeviceSetting(&TDeviceSettingsFields::OVR_TYPE, "C");
  EXPECT_EQ(l_Plain.data(Qt::BackgroundRole).value<QColor>(), TUsersPage::BlockedColour);
  TTheme::Apply(QString::fromLatin1(TTheme::DarkTheme));
  const QModelIndex l_Deny = UserGrid()->model()->index(1, 0);
  // The deny row's text and background must keep at least the minimum contrast ratio under the
  // dark theme.
  EXPECT_GE(TContrast::Ratio(l_Deny.data(Qt::ForegroundRole).value<QColor>(),
                             l_Deny.data(Qt::BackgroundRole).value<QColor>()),
            TContrast::MinimumRatio);
}

TEST_F(TMainGridsTest, OutputColumnsShowAndAreOfferedOnlyInControlModeTwo) {
  const int l_Out1 = UserGrid()->ColumnOf(m_DataModule->User.OUT1);
  const int l_Out2 = UserGrid()->ColumnOf(m_DataModule->User.OUT2);
  const QString l_Caption = UserGrid()->model()->headerData(l_Out1, Qt::Horizontal).toString();
  // Builds a fresh column menu each time, owned by the unique_ptr, and looks for the first output
  // column's caption.
  auto Offered = [&] {
    std::unique_ptr<QMenu> l_Menu(UserGrid()->BuildColumnMenu(nullptr));
    for (const QAction* l_Action : l_Menu->actions())
      if (l_Action->text() == l_Caption) return true;
    return false;
  };
  // Mode 2 comes twice, so the output columns must reappear after other modes have hidden them.
  for (const int l_Mode : {1, 2, 3, 2, 5}) {
    SCOPED_TRACE(l_Mode);
    SetDeviceSetting(&TDeviceSettingsFields::CONTROL_MODE, l_Mode);
    const bool l_Shown = l_Mode == TUsersPage::OutputsControlMode;
    EXPECT_EQ(!UserGrid()->isColumnHidden(l_Out1), l_Shown);
    EXPECT_EQ(!UserGrid()->isColumnHidden(l_Out2), l_Shown);
    EXPECT_EQ(Offered(), l_Shown);
  }
}

TEST_F(TMainGridsTest, ColumnMenuHidesAndShowsAColumn) {
  const int l_Phone = UserGrid()->ColumnOf(m_DataModule->User.PHONE_NUMBER);
  const QString l_Caption = UserGrid()->model()->headerData(l_Phone, Qt::Horizontal).toString();
  // A checked entry means a visible column. The first trigger hides the phone column and the
  // second shows it again, each on a newly built menu.
  for (const bool l_Show : {false, true}) {
    std::unique_ptr<QMenu> l_Menu(UserGrid()->BuildColumnMenu(nullptr));
    QAction* l_Found = nullptr;
    for (QAction* l_Action : l_Menu->actions())
      if (l_Action->text() == l_Caption) l_Found = l_Action;
    ASSERT_NE(l_Found, nullptr);
    EXPECT_EQ(l_Found->isChecked(), !l_Show);
    l_Found->trigger();
    EXPECT_EQ(UserGrid()->isColumnHidden(l_Phone), !l_Show);
  }
}

TEST_F(TMainGridsTest, EmptyGridTextAndPromptFollowTheLanguage) {
  for (TDataGrid* l_Grid : m_Main->findChildren<TDataGrid*>()) {
    SCOPED_TRACE(l_Grid->objectName().toStdString());
    EXPECT_EQ(l_Grid->model()->rowCount(), 0);
    EXPECT_EQ(l_Grid->NoDataText(), TextBuffer().Text("pnlNoData"));
  }
  // The return value counts the two entries applied. LocalizeGrids then pushes them into the
  // grids.
  ASSERT_EQ(TextBuffer().ApplyTranslation({{"pnlNoData", "No data to show"}, {"pnlMessage2", "Click to filter"}}), 2);
  LocalizeGrids(m_Main.get());
  EXPECT_EQ(UserGrid()->NoDataText(), "No data to show");
  EXPECT_EQ(Events()->Grid()->FilterHeader()->Prompt()->text(), "Click to filter");
  // The text is painted where the rows would be.
  ShowPage(mpUsers);
  const QImage l_Empty = UserGrid()->viewport()->grab().toImage();
  AddUser({"a", "1"});
  QApplication::processEvents();
  // The viewport image must change once a row takes the place of the empty-grid text.
  EXPECT_NE(UserGrid()->viewport()->grab().toImage(), l_Empty);
}

TEST_F(TMainGridsTest, FootersCountTheRowsShown) {
  const std::pair<TGridPage*, TMemTable*> l_Pages[] = {
      {Users(), &m_DataModule->mdUser},
      {Events(), &m_DataModule->mdEventLog},
      {static_cast<TGridPage*>(m_Main->PageController(mpShemas)), &m_DataModule->mdShemas},
      {static_cast<TGridPage*>(m_Main->PageController(mpTimers)), &m_DataModule->mdGlobalShemas}};
  for (const auto& [l_Page, l_Table] : l_Pages) {
    SCOPED_TRACE(l_Page->Grid()->objectName().toStdString());
    EXPECT_EQ(l_Page->Grid()->Footer()->text(), QString::number(l_Table->RecordCount()));
  }
  // The window's texts follow a language switch by control name; the count stays.
  TWindowTexts l_Texts(m_Main.get());
  // Applying the window texts around the new rows must leave the footer's count in place.
  l_Texts.Apply({});
  for (int l_User = 0; l_User < 3; ++l_User) AddUser({QByteArray::number(l_User).constData(), "1"});
  l_Texts.Apply({});
  EXPECT_EQ(UserGrid()->Footer()->text(), "3");
  m_DataModule->mdUser.First();
  ASSERT_TRUE(m_DataModule->mdUser.Delete());
  EXPECT_EQ(UserGrid()->Footer()->text(), "2");
  // A read fills the table with its views detached and tells them once at the end.
  m_DataModule->mdUser.DisableControls();
  m_DataModule->mdUser.Close();
  ASSERT_TRUE(m_DataModule->mdUser.Open());
  AddUser({"x", "1"});
  m_DataModule->mdUser.EnableControls();
  EXPECT_EQ(UserGrid()->Footer()->text(), "1");
  AddUser({"2", "1"});
  AddUser({"y", "1"});
  ShowPage(mpUsers);
  // Of the names x, 2 and y only "2" ends in 2, so the footer counts the filtered rows shown.
  TypeFilter(UserGrid(), m_DataModule->User.NAME, "2");
  EXPECT_EQ(UserGrid()->Footer()->text(), "1");
}

TEST_F(TMainGridsTest, GridsSortAsTheirPagesSay) {
  const QDateTime l_Now = QDateTime::currentDateTime();
  AddEvent(l_Now.addSecs(-60), "first");
  AddEvent(l_Now, "last");
  AddEvent(l_Now.addSecs(-30), "middle");
  // Events are expected newest first, regardless of insertion order.
  EXPECT_EQ(Column(Events()->Grid(), m_DataModule->EventLog.DESCRIPTION), (QStringList{"last", "middle", "first"}));
  for (const char* l_Name : {"Zoltán", "ádám", "Béla"}) AddUser({l_Name, "1"});
  // Names are not in raw code point order: lower-case, accented "ádám" comes before "Béla".
  EXPECT_EQ(Column(UserGrid(), m_DataModule->User.NAME), (QStringList{"ádám", "Béla", "Zoltán"}));
}

TEST_F(TMainGridsTest, LookupColumnsShowTheNamesOfTheCodes) {
  AddUser({"a", "1", "D", "A"});
  TUserFields& l_User = m_DataModule->User;
  EXPECT_EQ(Column(UserGrid(), l_User.OVR_TYPE), QStringList{TextBuffer().Text("pnlOVRDeny")});
  EXPECT_EQ(Column(UserGrid(), l_User.USER_ROLE), QStringList{TextBuffer().Text("pnlSuperAdmin")});
  ASSERT_TRUE(m_DataModule->mdUser.Edit());
  ASSERT_TRUE(l_User.OVR_TYPE.SetAsString(QString()));
  ASSERT_TRUE(m_DataModule->mdUser.Post());
  EXPECT_EQ(Column(UserGrid(), l_User.OVR_TYPE), QStringList{TextBuffer().Text("pnlOVRNone")});
  // The filter matches what is shown.
  ShowPage(mpUsers);
  // Filtering by the shown role name, not its code, still finds the row.
  TypeFilter(UserGrid(), l_User.USER_ROLE, TextBuffer().Text("pnlSuperAdmin"));
  EXPECT_EQ(UserGrid()->model()->rowCount(), 1);
}

TEST_F(TMainGridsTest, LayoutIsStoredAndRestoredWithTheFilterRowInPlace) {
  const int l_Phone = UserGrid()->ColumnOf(m_DataModule->User.PHONE_NUMBER);
  const int l_Name = UserGrid()->ColumnOf(m_DataModule->User.NAME);
  QHeaderView* l_Header = UserGrid()->horizontalHeader();
  // Width, visual position and hidden state are changed, then the window and data module are
  // destroyed and started again, so all three must come back from storage.
  l_Header->resizeSection(l_Phone, 211);
  l_Header->moveSection(l_Header->visualIndex(l_Name), 3);
  UserGrid()->setColumnHidden(UserGrid()->ColumnOf(m_DataModule->User.SHEMA_CAPTION), true);
  m_Main->close();
  m_Main.reset();
  m_DataModule.reset();
  Start();
  ShowPage(mpUsers);
  TFilterHeader* l_Restored = UserGrid()->FilterHeader();
  EXPECT_EQ(l_Restored->sectionSize(l_Phone), 211);
  EXPECT_EQ(l_Restored->visualIndex(l_Name), 3);
  EXPECT_TRUE(UserGrid()->isColumnHidden(UserGrid()->ColumnOf(m_DataModule->User.SHEMA_CAPTION)));
  // The filter cells stand under their columns as restored.
  TypeFilter(UserGrid(), m_DataModule->User.PHONE_NUMBER, "1");
  const QLineEdit* l_Cell = l_Restored->FilterCell(l_Phone);
  EXPECT_TRUE(l_Cell->isVisible());
  EXPECT_EQ(l_Cell->x(), l_Restored->sectionViewportPosition(l_Phone));
  // The filter cell is one pixel narrower than the 211-pixel section it stands under.
  EXPECT_EQ(l_Cell->width(), 210);
}

TEST_F(TMainGridsTest, ReadNeedsALinkAndImportNeedsUsbChosen) {
  const std::pair<int, bool> l_Pages[] = {{mpEventLog, false}, {mpTimers, false}, {mpShemas, true}, {mpUsers, true}};
  struct TCase {
    bool Internet;
    bool Online;
  } const l_Cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
  // Each of the four combinations of link and online state is tried on every grid page. Read
  // follows the online state alone. Import, where a page has it, is off only on the USB-import
  // pages (schemas and users) when the internet link is chosen.
  for (const TCase& l_Case : l_Cases) {
    (l_Case.Internet ? m_Main->ConnectionPage()->InternetButton() : m_Main->ConnectionPage()->UsbButton())->click();
    m_Main->SetOfflineMode(!l_Case.Online);
    for (const auto& [l_Index, l_ImportByUsb] : l_Pages) {
      SCOPED_TRACE(testing::Message() << "page " << l_Index << " internet " << l_Case.Internet << " online "
                                      << l_Case.Online);
      const auto* l_Page = static_cast<TGridPage*>(m_Main->PageController(l_Index));
      EXPECT_EQ(l_Page->Button(gcmRead)->isEnabled(), l_Case.Online);
      if (l_Page->Button(gcmImport) != nullptr)
        EXPECT_EQ(l_Page->Button(gcmImport)->isEnabled(), !l_ImportByUsb || !l_Case.Internet);
    }
  }
  EXPECT_EQ(Users()->Button(gcmImport)->text(), "Import");
  EXPECT_EQ(Events()->Button(gcmNew), nullptr);
}

TEST_F(TMainGridsTest, EnteringAGridPageFocusesItsGrid) {
  // Each grid page is entered from the connection page, so every iteration is a fresh entry.
  for (const int l_Page : {mpEventLog, mpTimers, mpShemas, mpUsers}) {
    SCOPED_TRACE(l_Page);
    ShowPage(mpConnection);
    ShowPage(l_Page);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<TGridPage*>(m_Main->PageController(l_Page))->Grid());
  }
}

// The data module is destroyed while the window still lives, with a filter standing and layouts
// pending. The grid must then report no rows, a footer of "0", and still paint.
TEST_F(TMainGridsTest, GridsLetTheDataModuleGoBeforeTheWindow) {
  AddUser({"a", "1", "A"});
  AddEvent(QDateTime::currentDateTime(), "e");
  ShowPage(mpUsers);
  TypeFilter(UserGrid(), m_DataModule->User.NAME, "a");
  // Grids of pages not on screen have their layout still to do when their tables go.
  ShowPage(mpConnection);
  // A language switch and new rows leave the headers with a layout still to do.
  LocalizeGrids(m_Main.get());
  AddUser({"b", "2"});
  m_DataModule.reset();
  QApplication::processEvents();
  EXPECT_EQ(UserGrid()->model()->rowCount(), 0);
  EXPECT_EQ(UserGrid()->Footer()->text(), "0");
  UserGrid()->viewport()->grab();
}

TEST_F(TMainGridsTest, FilterBoxShowsTheStandingFiltersOnlyWithAdvancedFilters) {
  AddUser({"Anita", "+3630555"});
  const QString l_Name = UserGrid()->model()->headerData(UserGrid()->ColumnOf(m_DataModule->User.NAME),
                                                         Qt::Horizontal).toString();
  // After each write of the setting the page is left and entered again. The box's text is set in
  // both modes, with the typed "an*" stored as "LIKE '*an*'", but it is shown only with advanced
  // filters.
  for (const bool l_Advanced : {false, true}) {
    SCOPED_TRACE(l_Advanced);
    ASSERT_TRUE(m_Main->WriteSetting(&TSettingsFields::ADVANCED_GRID_FILTERS, l_Advanced));
    ShowPage(mpConnection);
    ShowPage(mpUsers);
    EXPECT_FALSE(UserGrid()->FilterBox()->isVisible()) << "no filter stands";
    TypeFilter(UserGrid(), m_DataModule->User.NAME, "an*");
    EXPECT_EQ(UserGrid()->FilterBox()->isVisible(), l_Advanced);
    EXPECT_EQ(UserGrid()->FilterBox()->text(), l_Name + " LIKE '*an*'");
    TypeFilter(UserGrid(), m_DataModule->User.NAME, QString());
  }
}
