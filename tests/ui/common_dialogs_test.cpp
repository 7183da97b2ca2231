/*
 * Exercises four module dialogs through their widgets: the SIM identifier list with its editor,
 * the test e-mail dialog, the localization editor and the more-help window. Each fixture builds
 * its dialog on the fixture's main window in SetUp. Each test queues its input with WhenShown
 * before the call that shows the dialog modally, because that call blocks until the dialog closes.
 * The queued action runs inside the dialog's event loop, and a closing action follows if the
 * dialog is still up, so a failed step cannot leave the test hanging. Results are read back from
 * the data model, the settings file, the module's records and the texts collected in m_Boxes.
 */
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <functional>

#include "ModuleDialogFixture.h"
#include "base/IniFile.h"
#include "transfer/DataTransferDlg.h"
#include "ui/DataGrid.h"
#include "ui/LocalizationEditDlg.h"
#include "ui/MoreHelpDlg.h"
#include "ui/SimIdentifierEditDlg.h"
#include "ui/SimIdentifiersDlg.h"
#include "ui/TestEmailDlg.h"

namespace {

// Runs _Act once _Dialog is up; closes it with _Close if _Act left it open.
void WhenShown(QWidget* _Dialog, std::function<void()> _Act, std::function<void()> _Close) {
  // WhenReady is given the dialog's visibility as its condition. The same _Close is passed to it
  // as its third argument and is also used after _Act, so both paths end with a way to close the
  // dialog.
  WhenReady([_Dialog] { return _Dialog->isVisible(); },
            [_Dialog, _Act, _Close] {
              _Act();
              // An action that already closed the dialog, such as Enter on a valid entry, needs no
              // second close. One that left it open, such as a refused input, is closed here so
              // the modal call that opened the dialog can return.
              if (_Dialog->isVisible()) _Close();
            },
            _Close);
}

// ---- SIM identifiers

class SimIdentifiers : public TModuleDialogTest {
protected:
  // The order matters here. The base SetUp runs first. The settings file is primed before the book
  // is filled. The editor exists before the list, because the list takes a reference to it.
  void SetUp() override {
    TModuleDialogTest::SetUp();
    // A settings file, so the chosen identifier is stored as the program stores it.
    TIniFile l_Ini(TProgramPaths::SettingsFile());
    // An empty Device value makes the key exist, so StoredDevice reads what the program later
    // writes instead of its "?" fallback for a missing key.
    ASSERT_TRUE(l_Ini.WriteString(QStringLiteral("Connection"), QStringLiteral("Device"), QString()));
    ASSERT_TRUE(l_Ini.UpdateFile());
    FillBook();
    // Both dialogs get m_Main.get() as parent and are kept as plain pointers in the fields below.
    m_Editor = new TfrmSimIdentifierEditDlg(m_Main.get());
    m_List = new TfrmSimIdentifiersDlg(m_Main.get(), *m_Model, *m_Editor);
  }

  // The book holds Kapu (A1) and Garázs (B2).
  void FillBook() {
    // Emptying the table first makes FillBook repeatable. Every pass of a table-driven test starts
    // again from exactly these two rows, whatever the previous case renamed or deleted.
    ASSERT_TRUE(m_Model->mdSimIdentifiers.EmptyTable());
    // Labels go through fromUtf8 because one holds a non-ASCII letter. The identifiers are plain
    // ASCII, so fromLatin1 reads them unchanged.
    for (const auto& [l_Label, l_Id] : {std::pair{"Kapu", "A1"}, {"Garázs", "B2"}}) {
      ASSERT_TRUE(m_Model->mdSimIdentifiers.Append());
      m_Model->SimIdentifiers.LABEL.SetAsString(QString::fromUtf8(l_Label));
      m_Model->SimIdentifiers.ID.SetAsString(QString::fromLatin1(l_Id));
      ASSERT_TRUE(m_Model->mdSimIdentifiers.Post());
    }
    // m_Boxes is cleared together with the book, so each case's expectation counts only the boxes
    // shown during that case.
    m_Boxes.clear();
  }

  // Edit is called only when the settings dataset is not already editing, and Post stores the
  // device. Tests call this after FillBook, so the chosen value may or may not match a row of the
  // book.
  void Choose(const QString& _Id) {
    if (!m_Model->mdSettings.IsEditing()) m_Model->mdSettings.Edit();
    m_Model->Settings.CONNECTION_DEVICE.SetAsString(_Id);
    m_Model->mdSettings.Post();
  }
  // Chosen and ChosenName read the model's settings fields. StoredDevice opens the settings file
  // afresh on every call, so it sees only what reached the file.
  QString Chosen() const { return m_Model->Settings.CONNECTION_DEVICE.AsString(); }
  QString ChosenName() const { return m_Model->Settings.CONNECTION_DEVICE_NAME.AsString(); }
  QString StoredDevice() const {
    return TIniFile(TProgramPaths::SettingsFile()).ReadString(QStringLiteral("Connection"), QStringLiteral("Device"), QStringLiteral("?"));
  }

  // Puts the grid on the row of _Label, as a click does.
  void SelectRow(const QString& _Label) {
    // The row is found by the text in the LABEL column, looked up through ColumnOf so the grid's
    // column order does not matter. Only the first matching row is clicked.
    TDataGrid* l_Grid = m_List->Grid();
    for (int l_Row = 0; l_Row < l_Grid->model()->rowCount(); ++l_Row) {
      const QModelIndex l_Cell = l_Grid->model()->index(l_Row, l_Grid->ColumnOf(m_Model->SimIdentifiers.LABEL));
      if (l_Cell.data().toString() != _Label) continue;
      // A click at the centre of the cell moves the grid's current record the way a user's click
      // does, which the Modify and Delete buttons then act on.
      QTest::mouseClick(l_Grid->viewport(), Qt::LeftButton, {}, l_Grid->visualRect(l_Cell).center());
      return;
    }
    // A label with no row records a non-fatal failure and clicks nothing, so the following button
    // click acts on whatever row is current.
    ADD_FAILURE() << "no row " << _Label.toStdString();
  }

  // The list up: _Act runs in it, then "Bezárás".
  void InList(std::function<void()> _Act) {
    // The close action is queued before ShowModal because ShowModal blocks until the list is
    // closed. _Act therefore runs inside the list's own event loop.
    WhenShown(m_List, _Act, [this] { m_List->CloseButton()->click(); });
    m_List->ShowModal();
  }

  TfrmSimIdentifierEditDlg* m_Editor = nullptr;
  TfrmSimIdentifiersDlg* m_List = nullptr;
};

// Name labels the case in SCOPED_TRACE. Expected is the device the settings and the file should
// hold after Kapu's row becomes Főkapu/A9, and ExpectedName is the name that goes with it.
struct TRenameCase {
  const char* Name;
  QString Chosen;  // the connection's identifier before
  QString Expected;
  QString ExpectedName;
};

TEST_F(SimIdentifiers, ChangingTheIdOfTheChosenIdentifierMovesTheChoiceAlong) {
  // In the first case A1 is Kapu's identifier, so the choice follows the rename to A9 and takes
  // the name Főkapu. In the second case B2 belongs to Garázs, which is untouched, so both the
  // device and its name stay.
  const TRenameCase l_Cases[] = {
      {"the chosen one renamed", QStringLiteral("A1"), QStringLiteral("A9"), QStringLiteral("Főkapu")},
      {"another one renamed", QStringLiteral("B2"), QStringLiteral("B2"), QStringLiteral("Garázs")}};
  for (const TRenameCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Name);
    FillBook();
    Choose(l_Case.Chosen);
    bool l_NameFocused = false;
    InList([&] {
      SelectRow(QStringLiteral("Kapu"));
      // The editor's action is queued before the Modify click, because that click opens the editor
      // modally inside the list's loop.
      WhenShown(m_Editor,
                [&] {
                  // This records whether the name field had focus as the editor opened, before the
                  // test itself touches any field.
                  l_NameFocused = m_Editor->NameEdit()->hasFocus();
                  m_Editor->NameEdit()->setText(QStringLiteral("Főkapu"));
                  m_Editor->IdentifierEdit()->setText(QStringLiteral("A9"));
                  // Return in the identifier field confirms the edit, with no OK click involved.
                  QTest::keyClick(m_Editor->IdentifierEdit(), Qt::Key_Return);
                },
                [this] { m_Editor->CancelButton()->click(); });
      QTest::mouseClick(m_List->ModifyButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(l_NameFocused);
    EXPECT_EQ(Chosen(), l_Case.Expected);
    EXPECT_EQ(ChosenName(), l_Case.ExpectedName);
    EXPECT_EQ(StoredDevice(), l_Case.Expected);
    // Kapu is the renamed row in both cases, so the book holds A9 and no longer holds A1,
    // whichever identifier was chosen.
    EXPECT_TRUE(m_Model->mdSimIdentifiers.Locate(m_Model->SimIdentifiers.ID.Name(), QStringLiteral("A9")));
    EXPECT_FALSE(m_Model->mdSimIdentifiers.Locate(m_Model->SimIdentifiers.ID.Name(), QStringLiteral("A1")));
    // The book is on disk for the next run.
    m_Model->InitSimIdentifiers();
    // This lookup comes after InitSimIdentifiers rereads the book. Finding Főkapu by A9 shows that
    // the renamed row survived the reload, not just the in-memory dataset.
    EXPECT_EQ(m_Model->mdSimIdentifiers.Lookup(m_Model->SimIdentifiers.ID.Name(), {QStringLiteral("A9")},
                                               m_Model->SimIdentifiers.LABEL.Name()).toString(),
              QStringLiteral("Főkapu"));
  }
}

// Deleted lists labels in the order they are clicked. Chosen is the device set before the list
// opens, and Expected is the device afterwards.
struct TDeleteCase {
  const char* Name;
  QStringList Deleted;  // labels, in turn
  QString Chosen;
  QString Expected;
};

TEST_F(SimIdentifiers, DeletingTheChosenIdentifierOrTheLastOneClearsTheChoiceAndAnotherKeepsIt) {
  // Tracing the cases: deleting Kapu removes A1, so the choice is cleared. Deleting Garázs leaves
  // A1 chosen. Deleting both empties the book, and even C3, which was never in the book, is
  // cleared.
  const TDeleteCase l_Cases[] = {
      {"the chosen one", {QStringLiteral("Kapu")}, QStringLiteral("A1"), QString()},
      {"another one", {QStringLiteral("Garázs")}, QStringLiteral("A1"), QStringLiteral("A1")},
      {"all of them", {QStringLiteral("Garázs"), QStringLiteral("Kapu")}, QStringLiteral("C3"), QString()}};
  for (const TDeleteCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Name);
    FillBook();
    Choose(l_Case.Chosen);
    InList([&] {
      for (const QString& l_Label : l_Case.Deleted) {
        SelectRow(l_Label);
        // Each Delete click asks one question. The shrinking record count checked below shows that
        // the fixture's answer lets the deletion go ahead.
        QTest::mouseClick(m_List->DeleteButton(), Qt::LeftButton);
      }
    });
    // This expects one question per deleted label, all with the same text. For example, "all of
    // them" expects two copies.
    EXPECT_EQ(m_Boxes, QStringList(l_Case.Deleted.size(), Text("pnlDeleteSimQuestion")));
    // The book starts with two rows, so "the chosen one" leaves 1 and "all of them" leaves 0.
    EXPECT_EQ(m_Model->mdSimIdentifiers.RecordCount(), 2 - l_Case.Deleted.size());
    for (const QString& l_Label : l_Case.Deleted)
      EXPECT_FALSE(m_Model->mdSimIdentifiers.Locate(m_Model->SimIdentifiers.LABEL.Name(), l_Label));
    EXPECT_EQ(Chosen(), l_Case.Expected);
    EXPECT_EQ(StoredDevice(), l_Case.Expected);
  }
}

TEST_F(SimIdentifiers, NewEntryIsPostedOnOkOnlyAndTheGridLayoutIsKept) {
  InList([&] {
    // First editor session: OK with Sorompó/C3 adds a row. Each action is queued just before the
    // New click that opens the editor it drives.
    WhenShown(m_Editor,
              [&] {
                m_Editor->NameEdit()->setText(QStringLiteral("Sorompó"));
                m_Editor->IdentifierEdit()->setText(QStringLiteral("C3"));
                QTest::mouseClick(m_Editor->OkButton(), Qt::LeftButton);
              },
              [this] { m_Editor->CancelButton()->click(); });
    QTest::mouseClick(m_List->NewButton(), Qt::LeftButton);
    // Second session: Escape leaves the editor, so D4 must not appear in the book.
    WhenShown(m_Editor,
              [&] {
                m_Editor->IdentifierEdit()->setText(QStringLiteral("D4"));
                QTest::keyClick(m_Editor->IdentifierEdit(), Qt::Key_Escape);
              },
              [this] { m_Editor->CancelButton()->click(); });
    QTest::mouseClick(m_List->NewButton(), Qt::LeftButton);
    // The width is set while the list is open. The file check after the list closes shows that
    // this layout was written out.
    m_List->Grid()->horizontalHeader()->resizeSection(m_List->Grid()->ColumnOf(m_Model->SimIdentifiers.LABEL), 211);
  });
  // The count is three: the two rows from FillBook plus Sorompó. The escaped D4 entry added none.
  EXPECT_EQ(m_Model->mdSimIdentifiers.RecordCount(), 3);
  EXPECT_EQ(m_Model->mdSimIdentifiers.Lookup(m_Model->SimIdentifiers.ID.Name(), {QStringLiteral("C3")},
                                             m_Model->SimIdentifiers.LABEL.Name()).toString(),
            QStringLiteral("Sorompó"));
  // An invalid lookup result means no row carries D4.
  EXPECT_FALSE(m_Model->mdSimIdentifiers.Lookup(m_Model->SimIdentifiers.ID.Name(), {QStringLiteral("D4")},
                                                m_Model->SimIdentifiers.ID.Name()).isValid());
  ASSERT_TRUE(QFile::exists(TProgramPaths::GridSettingsFolder() + QStringLiteral("/gtvSims.ini")));
  // A list created afresh (the next run) opens with the stored widths.
  TfrmSimIdentifiersDlg l_Next(m_Main.get(), *m_Model, *m_Editor);
  EXPECT_EQ(l_Next.Grid()->horizontalHeader()->sectionSize(l_Next.Grid()->ColumnOf(m_Model->SimIdentifiers.LABEL)), 211);
}

TEST_F(SimIdentifiers, AutomaticColumnWidthIsTickedWhileOnAndOptimalWidthEndsIt) {
  QAction* l_Auto = m_List->AutoWidthAction();
  QHeaderView* l_Header = m_List->Grid()->horizontalHeader();
  // Triggering the checkable action turns automatic width on, which puts column 0 into Stretch
  // mode.
  l_Auto->trigger();
  EXPECT_TRUE(l_Auto->isChecked());
  EXPECT_EQ(l_Header->sectionResizeMode(0), QHeaderView::Stretch);
  // Best fit ends automatic width: it unchecks the action and returns the column to Interactive,
  // so the user can drag it again.
  m_List->BestFitAction()->trigger();
  EXPECT_FALSE(l_Auto->isChecked());
  EXPECT_EQ(l_Header->sectionResizeMode(0), QHeaderView::Interactive);
  EXPECT_TRUE(m_List->ContextMenu()->actions().contains(l_Auto));
}

// ---- Test e-mail

class TestEmail : public TModuleDialogTest {
protected:
  void SetUp() override {
    TModuleDialogTest::SetUp();
    m_Dialog = new TfrmTestEmailDlg(m_Main.get());
    // The two addresses are given as one comma-separated value. OffersTheKnownAddresses... expects
    // them back as two separate items in the box.
    m_Model->AddEmailAddress(QStringLiteral("info@kapu.hu,portas@kapu.hu"));
  }

  // The dialog up with _Text typed; "Küldés" pressed by Enter. Whether it stayed open and
  // what it returned.
  bool Send(const QString& _Text, bool* _StayedOpen, QString* _Address) {
    WhenShown(m_Dialog,
              [this, _Text, _StayedOpen] {
                QLineEdit* l_Editor = m_Dialog->AddressBox()->lineEdit();
                // The box's text is captured before any typing, so the tests can check that every
                // showing starts empty.
                m_Started = l_Editor->text();
                // keyClicks types one character at a time, the way the box's completion sees a
                // user typing.
                QTest::keyClicks(l_Editor, _Text);
                QTest::keyClick(l_Editor, Qt::Key_Return);
                *_StayedOpen = m_Dialog->isVisible();
              },
              [this] { QTest::keyClick(m_Dialog->AddressBox()->lineEdit(), Qt::Key_Escape); });
    // The settings model's ADDRESS field tells GetAddress which address list the dialog works
    // with.
    return m_Dialog->GetAddress(m_Model->EmailAddresses.ADDRESS, *_Address);
  }

  TfrmTestEmailDlg* m_Dialog = nullptr;
  // This is the text the address line held when the queued action started.
  QString m_Started;
};

// Length is the whole address including the domain. Warning is the box text expected, or empty
// when no box should appear.
struct TAddressCase {
  int Length;
  bool Valid;
  QString Warning;
};

TEST_F(TestEmail, AnAddressOfAtMost64CharactersThatKeepsTheRuleIsTaken) {
  const QString l_Domain = QStringLiteral("@pelda.hu");
  // Tracing the cases: 64 is 55 letters plus the 9-character domain, and it is accepted. 65 is 56
  // letters plus the domain, so it is refused with the too-long warning. 0 is an empty text,
  // refused with no box at all.
  const TAddressCase l_Cases[] = {{64, true, QString()},
                                  {65, false, Text("pnlTooLongEmailAddress")},
                                  {0, false, QString()}};
  for (const TAddressCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Length);
    m_Boxes.clear();
    // An empty case stays empty. Otherwise, filler letters make up the length the domain does not
    // cover.
    const QString l_Text = l_Case.Length == 0 ? QString() : QString(l_Case.Length - l_Domain.size(), QLatin1Char('a')) + l_Domain;
    // This guards the arithmetic above, so a wrong length stops the case instead of testing
    // something else.
    ASSERT_EQ(l_Text.size(), l_Case.Length);
    bool l_StayedOpen = false;
    // "?" as a starting value shows that GetAddress overwrites _Address even when it refuses,
    // leaving it empty.
    QString l_Address = QStringLiteral("?");
    EXPECT_EQ(Send(l_Text, &l_StayedOpen, &l_Address), l_Case.Valid);
    // A refused address keeps the dialog open after Enter. The Escape fallback in Send then closes
    // it.
    EXPECT_EQ(l_StayedOpen, !l_Case.Valid);
    EXPECT_EQ(l_Address, l_Case.Valid ? l_Text : QString());
    EXPECT_EQ(m_Dialog->Address(), l_Case.Valid ? l_Text : QString());
    EXPECT_EQ(m_Boxes, l_Case.Warning.isEmpty() ? QStringList() : QStringList{l_Case.Warning});
    // This is checked on every pass, so an address accepted in one case must not be shown again at
    // the next showing.
    EXPECT_TRUE(m_Started.isEmpty()) << "every showing starts without an address";
  }
}

TEST_F(TestEmail, OffersTheKnownAddressesAndRefusesOneThatBreaksTheRule) {
  bool l_StayedOpen = false;
  QString l_Address;
  // Not the start of a known address, which the box would complete.
  EXPECT_FALSE(Send(QStringLiteral("szerviz@kapu"), &l_StayedOpen, &l_Address));
  EXPECT_TRUE(l_StayedOpen);
  // The refusal comes with exactly one box, the wrong-address text, and no other box.
  EXPECT_EQ(m_Boxes, QStringList{Text("pnlWrongEmailAddress")});
  QStringList l_Offered;
  // The box's items are collected in order. They must be the two addresses added in SetUp, one
  // item each.
  for (int l_Item = 0; l_Item < m_Dialog->AddressBox()->count(); ++l_Item) l_Offered << m_Dialog->AddressBox()->itemText(l_Item);
  EXPECT_EQ(l_Offered, (QStringList{QStringLiteral("info@kapu.hu"), QStringLiteral("portas@kapu.hu")}));
}

// ---- Localisation

class LocalizationEdit : public TModuleDialogTest {
protected:
  void SetUp() override {
    TModuleDialogTest::SetUp();
    m_Dialog = new TfrmLocalizationEditDlg(m_Main.get());
    // This reads the module's TRANSL records into the localization dataset without any messages,
    // because of tmSilent. The pattern string is passed unchanged.
    ASSERT_TRUE(ReadRecords(QStringLiteral("TRANSL"), QStringLiteral("${key}&c$''"), tmSilent));
    m_Model->mdLocalization.First();
    // The first row's key is kept so ModuleText can fetch the same record from the module after
    // the edit.
    m_Key = m_Model->Localization.DEVICE_KEY.AsString();
  }

  QString ModuleText() const {
    // The record is looked up in the module by m_Key, and its val field is returned.
    return m_Module->FindRecord(QStringLiteral("TRANSL"), {{"key", m_Key}}).value(QStringLiteral("val"));
  }

  TfrmLocalizationEditDlg* m_Dialog = nullptr;
  QString m_Key;
};

struct TLocalizationCase {
  const char* Name;
  bool Locked;  // the module refuses the change
};

TEST_F(LocalizationEdit, ClosesWithOkOnlyWhenTheModuleTookTheText) {
  // The lock stays: the refusal comes last.
  const TLocalizationCase l_Cases[] = {{"taken", false}, {"refused", true}};
  for (const TLocalizationCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Name);
    m_Ui.Clear();
    // The old text is read anew on each pass. On the second pass it is the text the first pass
    // wrote, for example "Kapu nyitva taken".
    const QString l_Old = m_Model->Localization.LOCALIZATION.AsString();
    ASSERT_FALSE(l_Old.isEmpty()) << "the module's text was read";
    // The entry and the module must agree before the edit, or the comparisons after it prove
    // nothing.
    ASSERT_EQ(ModuleText(), l_Old);
    if (l_Case.Locked) LockModuleElsewhere();
    // The new text differs per case, so a refused edit can be told apart from the previous pass's
    // accepted one.
    const QString l_New = QStringLiteral("Kapu nyitva ") + QLatin1String(l_Case.Name);
    bool l_StayedOpen = false, l_CaptionShown = false;
    WhenShown(m_Dialog,
              [&] {
                // The caption must show the model's caption and must be read-only; only the text
                // itself may change.
                l_CaptionShown = m_Dialog->CaptionEdit()->text() == m_Model->Localization.CAPTION.AsString() &&
                                 m_Dialog->CaptionEdit()->isReadOnly();
                // Selecting all first makes the typed text replace the old one instead of being
                // added to it.
                m_Dialog->TextEdit()->selectAll();
                QTest::keyClicks(m_Dialog->TextEdit(), l_New);
                QTest::keyClick(m_Dialog->TextEdit(), Qt::Key_Return);
                // A refused write leaves the dialog open. The cancel fallback then closes it, so
                // EditRow returns.
                l_StayedOpen = m_Dialog->isVisible();
              },
              [this] { m_Dialog->CancelButton()->click(); });
    // EditRow shows the dialog modally and returns whether the edit went through.
    const bool l_Ok = m_Dialog->EditRow(m_Model->Localization);
    // This runs only on a refused edit, before the entry is compared with the old text below.
    if (!l_Ok) m_Model->CancelLoclaization(false);
    EXPECT_TRUE(l_CaptionShown);
    EXPECT_EQ(l_Ok, !l_Case.Locked);
    EXPECT_EQ(l_StayedOpen, l_Case.Locked);
    EXPECT_EQ(ModuleText(), l_Case.Locked ? l_Old : l_New);
    EXPECT_EQ(m_Model->Localization.DEVICE_KEY.AsString(), m_Key);
    EXPECT_EQ(m_Model->Localization.LOCALIZATION.AsString(), l_Case.Locked ? l_Old : l_New)
        << "the entry shows what the module holds";
    // A refused write leaves exactly one pnlErrorOnWrite entry; an accepted one leaves none.
    EXPECT_EQ(CoreErrors(), l_Case.Locked ? QStringList{Text("pnlErrorOnWrite")} : QStringList());
  }
}

TEST_F(LocalizationEdit, ATextTheModuleMayNotHoldIsRefusedBeforeAnythingIsWritten) {
  const QString l_Old = m_Model->Localization.LOCALIZATION.AsString();
  // The request counter is read before the dialog opens, so the check at the end can show that
  // nothing went to the module.
  const uint64_t l_Requests = Requests();
  bool l_StayedOpen = false;
  int l_Limit = 0;
  WhenShown(m_Dialog,
            [&] {
              // The field's length limit is read inside the dialog. It must equal the entry's
              // LENGTH value.
              l_Limit = m_Dialog->TextEdit()->maxLength();
              // The dialog itself refuses this text: one warning box, no request and an unchanged
              // entry show that the check comes before any write.
              m_Dialog->TextEdit()->setText(QStringLiteral("a > b"));
              QTest::mouseClick(m_Dialog->WriteButton(), Qt::LeftButton);
              l_StayedOpen = m_Dialog->isVisible();
            },
            [this] { m_Dialog->CancelButton()->click(); });
  EXPECT_FALSE(m_Dialog->EditRow(m_Model->Localization));
  EXPECT_TRUE(l_StayedOpen);
  EXPECT_EQ(l_Limit, m_Model->Localization.LENGTH.AsInteger());
  // The warning appears once, and no box follows it.
  EXPECT_EQ(m_Boxes, QStringList{Text("pnlWoingMessage")});
  EXPECT_EQ(Requests(), l_Requests) << "nothing was sent";
  EXPECT_EQ(m_Model->Localization.LOCALIZATION.AsString(), l_Old);
}

// ---- More help

using MoreHelp = TModuleDialogTest;

TEST_F(MoreHelp, EnterClosesTheWindowAsItsDefaultButtonDoes) {
  // The window is built on the stack from the MORE_HELP setting and reused for both focus cases.
  TfrmMoreHelpDlg l_Window(m_Main.get(), m_Model->Settings.MORE_HELP);
  // Enter must close the window whether the help view or the close button holds focus.
  for (QWidget* l_Focus : std::initializer_list<QWidget*>{l_Window.HelpView(), l_Window.CloseButton()}) {
    SCOPED_TRACE(l_Focus->metaObject()->className());
    // The window is shown again on each pass, because the previous pass closed it.
    l_Window.ShowWithCustomSettings();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&l_Window));
    // Focus is set only after the window is exposed, so it lands on the widget instead of being
    // lost.
    l_Focus->setFocus();
    QTest::keyClick(l_Focus, Qt::Key_Return);
    EXPECT_FALSE(l_Window.isVisible());
  }
}

}  // namespace
