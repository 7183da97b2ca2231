/*
 * Exercises the schema dialog against the fixture's simulated module. Open binds the dialog to a
 * field set and table, sets its edit state and shows it modally. The test's actions run from
 * WhenReady once the dialog is visible, and the dialog is cancelled if they leave it open.
 * AddShema wraps Open for new schemas: it appends a model row first, then writes it or cancels it
 * depending on the dialog's result. The tests compare the module's stored records, the model's
 * fields, and the messages collected in m_Boxes or CoreErrors.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <functional>

#include "ModuleDialogFixture.h"
#include "model/DateTimeValue.h"
#include "transfer/DataTransferDlg.h"
#include "ui/ShemaOperationDlg.h"

namespace {

// Table names passed to Open and to the module's record queries. c_Timers records are read into
// GlobalShemas and c_Shemas records into Shemas.
const QString c_Shemas = QStringLiteral("SCHEMAS");
const QString c_Timers = QStringLiteral("FSCH");
// Module record keys indexed by dialog row, in the same numbering as TWindowCase::Row.
const char* const c_DayKeys[ShemaDayCount] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun", "hol"};

class ShemaDialog : public TModuleDialogTest {
protected:
  void SetUp() override {
    TModuleDialogTest::SetUp();
    // Created fresh for each test as a child of the main window, which deletes it through Qt's
    // parent ownership.
    m_Dialog = new TfrmShemaOperationDlg(m_Main.get());
  }

  void SetFirstWeekday(const QString& _Day) {
    m_Model->mdDeviceSettings.Edit();
    m_Model->DeviceSettings.FIRST_WEEKDAY.SetAsString(_Day);
    m_Model->mdDeviceSettings.Post();
  }

  // Shows the dialog as the main window's commands do; _Act runs once it is up and
  // "Mégse" closes it if _Act left it open. The result is the dialog's.
  bool Open(const TShemaFieldSet& _Fields, const QString& _Table, TEditState _State, std::function<void()> _Act) {
    // The binding and state are set before ShowModal, which blocks until the dialog closes. The
    // actions can therefore only run from WhenReady's callbacks inside the modal loop.
    m_Dialog->SetDataSource(_Fields, _Table);
    m_Dialog->SetEditState(_State);
    WhenReady([this] { return m_Dialog->isVisible(); },
              [this, _Act] {
                _Act();
                // A refused write leaves the dialog open. Cancel then ends it, so ShowModal
                // returns false.
                if (m_Dialog->isVisible()) m_Dialog->CancelButton()->click();
              },
              [this] { m_Dialog->reject(); });
    return m_Dialog->ShowModal();
  }

  // A new access schema through the dialog, then posted or dropped as the caller does:
  // a row the dialog's write already posted is deleted, an unposted one cancelled.
  bool AddShema(std::function<void()> _Act) {
    // The count taken before the append shows whether the dialog posted a row. For example, one
    // row before and two after means true is passed to the cancel.
    const int l_Rows = m_Model->mdShemas.RecordCount();
    m_Model->AppendShema();
    const bool l_Written = Open(ShemaFieldSet(m_Model->Shemas), c_Shemas, StateInsert, _Act);
    if (l_Written) m_Model->WriteShema();
    else m_Model->CancelShemaOperation(m_Model->mdShemas.RecordCount() != l_Rows);
    return l_Written;
  }

  // Select-all makes the typed text replace the old text. keyClicks sends real key events to the
  // editor.
  static void Type(QLineEdit* _Editor, const QString& _Text) {
    _Editor->setFocus();
    _Editor->selectAll();
    QTest::keyClicks(_Editor, _Text);
  }

  // The dialog is reused across the loop passes of a test.
  TfrmShemaOperationDlg* m_Dialog = nullptr;
};

struct TWindowCase {
  const char* FirstWeekday;
  int Row;  // 0 Monday .. 6 Sunday, 7 holiday
};

// In each case a begin of 09:00 after an end of 08:00 is refused with the invalid-periods box: the
// dialog stays open and the module stays unchanged. Equal times of 08:00–08:00 are then accepted.
TEST_F(ShemaDialog, EqualBeginAndEndPassOnEveryRowWhileABeginAfterItsEndIsRefusedAndNothingWritten) {
  // The last case checks the Sunday row with the week starting on Sunday.
  const TWindowCase l_Cases[] = {{"mon", 0}, {"mon", 1}, {"mon", 2}, {"mon", 3}, {"mon", 4},
                                 {"mon", 5}, {"mon", 6}, {"mon", 7}, {"sun", 6}};
  for (const TWindowCase& l_Case : l_Cases) {
    // Names such as "mon3" differ per pass, so FindRecord finds the schema written in this pass.
    const QString l_Name = QStringLiteral("%1%2").arg(QLatin1String(l_Case.FirstWeekday)).arg(l_Case.Row);
    SCOPED_TRACE(l_Name.toStdString());
    SetFirstWeekday(QString::fromLatin1(l_Case.FirstWeekday));
    // Cleared each pass so that only this pass's boxes are compared.
    m_Boxes.clear();
    const int l_Before = m_Module->RecordCount(c_Shemas);
    bool l_RefusedKeptOpen = false, l_NothingWritten = false;
    const bool l_Written = AddShema([&] {
      Type(m_Dialog->NameEdit(), l_Name);
      m_Dialog->BeginEdit(l_Case.Row)->setTime(QTime(9, 0));
      m_Dialog->EndEdit(l_Case.Row)->setTime(QTime(8, 0));
      QTest::mouseClick(m_Dialog->WriteButton(), Qt::LeftButton);
      l_RefusedKeptOpen = m_Dialog->isVisible();
      l_NothingWritten = m_Module->RecordCount(c_Shemas) == l_Before;
      m_Dialog->BeginEdit(l_Case.Row)->setTime(QTime(8, 0));
      QTest::mouseClick(m_Dialog->WriteButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(l_RefusedKeptOpen);
    EXPECT_TRUE(l_NothingWritten);
    EXPECT_EQ(m_Boxes, QStringList{Text("pnlInvalidPeriods")});
    ASSERT_TRUE(l_Written) << "08:00-08:00 passes";
    const TSimRecord l_Stored = m_Module->FindRecord(c_Shemas, {{"name", l_Name}});
    EXPECT_EQ(l_Stored.value(QString::fromLatin1(c_DayKeys[l_Case.Row])), QStringLiteral("08:00-08:00"));
    // When another row was edited, Monday keeps the whole-day window a new schema starts with.
    EXPECT_EQ(l_Stored.value(QStringLiteral("mon")), l_Case.Row == 0 ? QStringLiteral("08:00-08:00")
                                                                       : QStringLiteral("00:00-23:59"))
        << "the other days keep the new schema's window";
    EXPECT_TRUE(m_Model->mdShemas.Locate(m_Model->Shemas.NAME.Name(), l_Name));
  }
}

struct TSundayCase {
  const char* FirstWeekday;
  bool SundayFirst;
};

TEST_F(ShemaDialog, SundayRowStandsBeforeMondayOnlyWhenTheWeekStartsOnSundayAndEditsTheSameFields) {
  const TSundayCase l_Cases[] = {{"sun", true}, {"mon", false}};
  for (const TSundayCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.FirstWeekday);
    SetFirstWeekday(QString::fromLatin1(l_Case.FirstWeekday));
    const QString l_Name = QStringLiteral("Vas") + QLatin1String(l_Case.FirstWeekday);
    // Each flag starts opposite to its expected value, so an action that never runs fails the
    // checks.
    bool l_FirstShown = !l_Case.SundayFirst, l_LastShown = l_Case.SundayFirst, l_Placed = false;
    ASSERT_TRUE(AddShema([&] {
      l_FirstShown = m_Dialog->SundayBeginEdit(true)->isVisible();
      l_LastShown = m_Dialog->SundayBeginEdit(false)->isVisible();
      // Sunday must sit above Monday when the week starts on Sunday, and below Saturday (row 5)
      // otherwise.
      const int l_Sunday = m_Dialog->BeginEdit(TfrmShemaOperationDlg::SundayRow)->y();
      const int l_Monday = m_Dialog->BeginEdit(0)->y();
      const int l_Saturday = m_Dialog->BeginEdit(5)->y();
      l_Placed = l_Case.SundayFirst ? l_Sunday < l_Monday : l_Sunday > l_Saturday;
      Type(m_Dialog->NameEdit(), l_Name);
      // Typed into the pair shown; the hidden pair is the same two fields.
      m_Dialog->BeginEdit(TfrmShemaOperationDlg::SundayRow)->setTime(QTime(6, 30));
      m_Dialog->EndEdit(TfrmShemaOperationDlg::SundayRow)->setTime(QTime(20, 15));
      QTest::mouseClick(m_Dialog->WriteButton(), Qt::LeftButton);
    }));
    EXPECT_EQ(l_FirstShown, l_Case.SundayFirst);
    EXPECT_EQ(l_LastShown, !l_Case.SundayFirst);
    EXPECT_TRUE(l_Placed);
    // SundayFirst can still be read after the dialog has closed.
    EXPECT_EQ(m_Dialog->SundayFirst(), l_Case.SundayFirst);
    EXPECT_EQ(m_Module->FindRecord(c_Shemas, {{"name", l_Name}}).value(QStringLiteral("sun")),
              QStringLiteral("06:30-20:15"));
    // The model field holds the written value whichever pair was visible.
    EXPECT_EQ(m_Model->Shemas.SUN_TEXT.AsString(), QStringLiteral("06:30-20:15"));
  }
}

struct THeadingCase {
  QString Table;
  QString Begin;
  QString End;
};

TEST_F(ShemaDialog, HeadingsFollowTheKindOfSchemaEveryTimeTheDialogIsBound) {
  // Timers, then schemas, then timers again, so rebinding after the other kind must bring back the
  // timer headings.
  const THeadingCase l_Cases[] = {{c_Timers, QStringLiteral("Nyitás:"), QStringLiteral("Zárás:")},
                                  {c_Shemas, QStringLiteral("Kezdete:"), QStringLiteral("Vége:")},
                                  {c_Timers, QStringLiteral("Nyitás:"), QStringLiteral("Zárás:")}};
  for (const THeadingCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Table.toStdString());
    TShemaFieldSet l_Fields =
        l_Case.Table == c_Timers ? ShemaFieldSet(m_Model->GlobalShemas) : ShemaFieldSet(m_Model->Shemas);
    QString l_Begin, l_End;
    // The action only reads the headings, so Cancel closes the dialog and Open returns false.
    EXPECT_FALSE(Open(l_Fields, l_Case.Table, StateEdit, [&] {
      l_Begin = m_Dialog->BeginHeading()->text();
      l_End = m_Dialog->EndHeading()->text();
    }));
    EXPECT_EQ(l_Begin, l_Case.Begin);
    EXPECT_EQ(l_End, l_Case.End);
  }
}

TEST_F(ShemaDialog, ModifyingKeepsTheNameAndWritesTheChangedWindow) {
  m_Module->AddSchemas(2);
  ASSERT_TRUE(ReadRecords(c_Shemas, QString(), tmSilent));
  // Edit state binds the dialog to the row located here.
  ASSERT_TRUE(m_Model->mdShemas.Locate(m_Model->Shemas.NAME.Name(), QStringLiteral("Schema2")));
  bool l_NameEnabled = true, l_MondayFocused = false;
  const bool l_Written = Open(ShemaFieldSet(m_Model->Shemas), c_Shemas, StateEdit, [&] {
    l_NameEnabled = m_Dialog->NameEdit()->isEnabled();
    l_MondayFocused = m_Dialog->BeginEdit(0)->hasFocus();
    // Only Tuesday's end changes. Friday's expected value checks that untouched days are written
    // as they were.
    m_Dialog->EndEdit(1)->setTime(QTime(17, 30));
    // Enter writes, as "Írás" does.
    QTest::keyClick(m_Dialog->EndEdit(1), Qt::Key_Return);
  });
  ASSERT_TRUE(l_Written);
  m_Model->WriteShema();
  EXPECT_FALSE(l_NameEnabled);
  EXPECT_TRUE(l_MondayFocused);
  const TSimRecord l_Stored = m_Module->FindRecord(c_Shemas, {{"name", QStringLiteral("Schema2")}});
  EXPECT_EQ(l_Stored.value(QStringLiteral("tue")), QStringLiteral("07:00-17:30"));
  EXPECT_EQ(l_Stored.value(QStringLiteral("fri")), QStringLiteral("07:00-16:00"));
  EXPECT_EQ(m_Model->Shemas.TUE_TEXT.AsString(), QStringLiteral("07:00-17:30"));
  // Still two records: the edit replaced the schema rather than adding one.
  EXPECT_EQ(m_Module->RecordCount(c_Shemas), 2);
}

TEST_F(ShemaDialog, ATimerRefusedByTheModuleKeepsTheDialogOpenAndTheRowAsItWas) {
  m_Module->AddSchemas(1);
  // The timer is added by a direct module command. The setup only counts if the reply contains OK.
  ASSERT_TRUE(m_Module->Execute(QStringLiteral("VN => TCN.ADD:<name=Kapunyitás><mon=06:00-07:00><tue=06:00-07:00>"
                                               "<wed=06:00-07:00><thu=06:00-07:00><fri=06:00-07:00>"
                                               "<sat=00:00-00:00><sun=00:00-00:00><hol=00:00-00:00><o1=1><o2=0>"))
                  .contains("OK"));
  ASSERT_TRUE(ReadRecords(c_Timers, QString(), tmSilent));
  ASSERT_EQ(m_Model->mdGlobalShemas.RecordCount(), 1);
  // The write attempted next is refused, producing the write-error message.
  LockModuleElsewhere();
  bool l_StillOpen = false;
  QString l_ShownAfterRefusal;
  const bool l_Written = Open(ShemaFieldSet(m_Model->GlobalShemas), c_Timers, StateEdit, [&] {
    m_Dialog->EndEdit(0)->setTime(QTime(9, 0));
    QTest::mouseClick(m_Dialog->WriteButton(), Qt::LeftButton);
    l_StillOpen = m_Dialog->isVisible();
    l_ShownAfterRefusal = m_Dialog->EndEdit(0)->time().toString(QStringLiteral("HH:mm"));
  });
  EXPECT_FALSE(l_Written);
  // False is passed because editing added no row.
  m_Model->CancelGlobalShemaOperation(false);
  EXPECT_TRUE(l_StillOpen);
  EXPECT_EQ(l_ShownAfterRefusal, QStringLiteral("09:00")) << "the typed value stays for another try";
  EXPECT_EQ(CoreErrors(), QStringList{Text("pnlErrorOnWrite")});
  // The model row keeps 06:00–07:00 and its 07:00 end, although the editor still shows 09:00.
  EXPECT_EQ(m_Model->GlobalShemas.MON_TEXT.AsString(), QStringLiteral("06:00-07:00"));
  EXPECT_EQ(m_Model->GlobalShemas.MON_END.AsDateTime(), TimeOfDayToDateTimeValue(QTime(7, 0)));
  EXPECT_EQ(m_Module->FindRecord(c_Timers, {{"name", QStringLiteral("Kapunyitás")}}).value(QStringLiteral("mon")),
            QStringLiteral("06:00-07:00"));
}

// After a refused write of a new schema, cancelling removes the appended row and keeps the schema
// read before.
TEST_F(ShemaDialog, ANewSchemaTheModuleRefusedIsGoneAfterCancel) {
  m_Module->AddSchemas(1);
  ASSERT_TRUE(ReadRecords(c_Shemas, QString(), tmSilent));
  LockModuleElsewhere();
  bool l_StillOpen = false;
  EXPECT_FALSE(AddShema([&] {
    Type(m_Dialog->NameEdit(), QStringLiteral("Hetvege"));
    QTest::mouseClick(m_Dialog->WriteButton(), Qt::LeftButton);
    l_StillOpen = m_Dialog->isVisible();
  }));
  EXPECT_TRUE(l_StillOpen);
  EXPECT_EQ(CoreErrors(), QStringList{Text("pnlErrorOnWrite")});
  EXPECT_EQ(m_Model->mdShemas.RecordCount(), 1);
  EXPECT_FALSE(m_Model->mdShemas.Locate(m_Model->Shemas.NAME.Name(), QStringLiteral("Hetvege")));
  EXPECT_TRUE(m_Model->mdShemas.Locate(m_Model->Shemas.NAME.Name(), QStringLiteral("Schema1")))
      << "the schema read before stays";
  EXPECT_EQ(m_Module->RecordCount(c_Shemas), 1);
}

TEST_F(ShemaDialog, ANewSchemaNeedsANameThatTheModuleCanTake) {
  const int l_Before = m_Module->RecordCount(c_Shemas);
  const struct {
    QString Name;
    QString Message;
  } l_Cases[] = {{QString(), Text("pnlGetNameOfShema")}, {QStringLiteral("Kapu<1>"), Text("pnlWrongName")}};
  for (const auto& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Name.toStdString());
    m_Boxes.clear();
    bool l_StillOpen = false, l_NameFocused = false;
    EXPECT_FALSE(AddShema([&] {
      Type(m_Dialog->NameEdit(), l_Case.Name);
      QTest::mouseClick(m_Dialog->WriteButton(), Qt::LeftButton);
      l_StillOpen = m_Dialog->isVisible();
      // The dialog's own focus: the window is active again only once the box has gone.
      l_NameFocused = m_Dialog->focusWidget() == m_Dialog->NameEdit();
    }));
    EXPECT_TRUE(l_StillOpen);
    EXPECT_TRUE(l_NameFocused);
    EXPECT_EQ(m_Boxes, QStringList{l_Case.Message});
  }
  EXPECT_EQ(m_Module->RecordCount(c_Shemas), l_Before);
  // Both passes were cancelled, so every row that AddShema appended has been removed again.
  EXPECT_EQ(m_Model->mdShemas.RecordCount(), 0) << "the cancelled rows are gone";
}

}  // namespace
