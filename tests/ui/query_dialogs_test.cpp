/*
 * Tests the user query dialog, the event-log query dialog and the clock dialog over a data module
 * that SetUp fills with two schemas, three users and the module texts of the call events. The
 * expression tests call Prepare, fill some fields and compare GetExpression with the expected
 * terms. The modal tests register WhenReady actions before the blocking Get... call, so they can
 * read the state, fill the dialog and press its buttons once it is visible. Each registration ends
 * with an action that rejects or aborts the dialog. The tests then check what the Get... call
 * returned.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "UiTestHelpers.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "support/RecordingMainWindow.h"
#include "ui/EventListParametersDlg.h"
#include "ui/MessageDlg.h"
#include "ui/SyncDateTimeDlg.h"
#include "ui/UserParametersDlg.h"
#include "ui/WidgetUserInterface.h"

namespace {

// These texts are written into the module's localization rows in SetUp, and the expected
// expressions and combo items are built from them.
const QString c_Sms = QStringLiteral("SMS küldés");
const QString c_Call = QStringLiteral("Hívás");
const QString c_Denied = QStringLiteral("Elutasítva");
const QString c_Refused = QStringLiteral("Elutasított hívás");

// The data module with two access schemas and the module's texts of the call events; the
// query dialogs and the message box over a plain main window.
class QueryDialogsTest : public ::testing::Test {
protected:
  void SetUp() override {
    PrepareHome(m_Home);
    m_Data = std::make_unique<TdmMain>();
    m_Data->DataModuleCreate();
    // As the main window's start-up does.
    m_Data->LocalizeLookups();
    // LocalizeLookups has to run first, or these lookup tables would be empty and the counts at
    // the user query test would mean nothing.
    ASSERT_FALSE(m_Data->mdUserRole.IsEmpty());
    ASSERT_FALSE(m_Data->mdOVRTypes.IsEmpty());
    for (const char* l_Name : {"Reggel", "Este"}) {
      ASSERT_TRUE(m_Data->mdShemas.Append());
      m_Data->Shemas.NAME.SetAsString(QString::fromUtf8(l_Name));
      ASSERT_TRUE(m_Data->mdShemas.Post());
    }
    // The texts are set before InitEventType, and the event types are built after them. Types
    // whose module text was never set, such as the alarm, do not appear in the event type list.
    SetModuleText("ltType_sms", c_Sms);
    SetModuleText("ltType_gcall", c_Call);
    SetModuleText("ltType_gden", c_Refused);
    SetModuleText("ltCallRight_deny", c_Denied);
    m_Data->InitEventType();
    // "anna" appears twice so that the event dialog can be shown to offer each name only once.
    for (const char* l_User : {"anna", "béla", "anna"}) {
      ASSERT_TRUE(m_Data->mdUser.Append());
      m_Data->User.NAME.SetAsString(QString::fromUtf8(l_User));
      // The number comes from the record count, which grows with each row, so every user gets a
      // different phone number.
      m_Data->User.PHONE_NUMBER.SetAsString(QStringLiteral("+3630") + QString::number(m_Data->mdUser.RecordCount()));
      ASSERT_TRUE(m_Data->mdUser.Post()) << l_User;
    }

    m_Main.resize(600, 400);
    // The dialogs are children of m_Main and are deleted with it. The raw pointers below do not
    // own them.
    m_Box = new TfrmMessageDlg(&m_Main);
    m_Users = new TfrmUserParametersDlg(&m_Main);
    m_Events = new TfrmEventListParametersDlg(&m_Main);
    m_Sync = new TfrmSyncDateTimeDlg(&m_Main);
    m_Ui.Install();
    m_Main.show();
  }

  // The data module goes first, and the home variable that PrepareHome set is then removed so the
  // next test starts without it.
  void TearDown() override {
    m_Data.reset();
    qunsetenv(TProgramPaths::HomeVariable);
  }

  // Finds the localization row by its DEVICE_KEY and replaces its LOCALIZATION text. A key with no
  // row fails the test at the Locate.
  void SetModuleText(const char* _DeviceKey, const QString& _Text) {
    TMemTable& l_Table = m_Data->mdLocalization;
    ASSERT_TRUE(l_Table.Locate(m_Data->Localization.DEVICE_KEY.Name(), QString::fromLatin1(_DeviceKey)));
    ASSERT_TRUE(l_Table.Edit());
    m_Data->Localization.LOCALIZATION.SetAsString(_Text);
    ASSERT_TRUE(l_Table.Post());
  }

  // Chooses the item whose key (first, or _Part) is _Key.
  static void Choose(QComboBox* _Box, const QString& _Key, int _Part = 0) {
    // The search starts at 1 because index 0 is the blank item. The item data is a list, and _Part
    // picks its element: 0 for the plain boxes and 1 for the event types, whose element 1 is the
    // device key such as "ltType_sms". An empty _Key still matches a real item, such as the rule
    // type with no rule.
    for (int l_Index = 1; l_Index < _Box->count(); ++l_Index) {
      if (_Box->itemData(l_Index).toList().value(_Part).toString() == _Key) {
        _Box->setCurrentIndex(l_Index);
        return;
      }
    }
    // Nothing matched, so each item is listed as text=key, including the blank one, to show what
    // the box held.
    QStringList l_Items;
    for (int l_Index = 0; l_Index < _Box->count(); ++l_Index) l_Items << _Box->itemText(l_Index) + "=" + _Box->itemData(l_Index).toList().value(_Part).toString();
    ADD_FAILURE() << "no item with key " << _Key.toStdString() << " in " << l_Items.join(",").toStdString();
  }

  TTempDir m_Home;
  std::unique_ptr<TdmMain> m_Data;
  TRecordingMainWindow m_Window;
  QWidget m_Main;
  // m_Main is declared before m_Ui, so the widget exists when its address is taken here.
  TWidgetUserInterface m_Ui{&m_Main};
  TfrmMessageDlg* m_Box = nullptr;
  TfrmUserParametersDlg* m_Users = nullptr;
  TfrmEventListParametersDlg* m_Events = nullptr;
  TfrmSyncDateTimeDlg* m_Sync = nullptr;
};

// Fill sets fields after Prepare has emptied the dialog, and Expected is the whole expression,
// which is empty when no terms are expected.
struct TExpressionCase {
  const char* Name;
  std::function<void()> Fill;
  QString Expected;
};

// The terms always come out in the order name, phone, role, schema, rule, joined by "<AND>". The
// "all" case fills the fields in the reverse order to prove this. A schema name is wrapped in
// semicolons, and "no rule" gives an &E term with an empty value rather than no term at all.
TEST_F(QueryDialogsTest, UserQueryBuildsTheTermsOfTheFilledFieldsInOrder) {
  TfrmUserParametersDlg& l_Dlg = *m_Users;
  const TExpressionCase l_Cases[] = {
      {"nothing", [] {}, QString()},
      {"name", [&] { l_Dlg.NameEdit()->setText(QStringLiteral("Kapu")); }, QStringLiteral("${name}&C$'Kapu'")},
      {"name with a quote", [&] { l_Dlg.NameEdit()->setText(QStringLiteral("O'Neil")); },
       QStringLiteral("${name}&C$'O'Neil'")},
      {"phone", [&] { l_Dlg.PhoneNumberEdit()->setText(QStringLiteral("+3630")); }, QStringLiteral("${phnr}&C$'+3630'")},
      {"role", [&] { Choose(l_Dlg.RoleBox(), QStringLiteral("M")); }, QStringLiteral("${master}&C$'M'")},
      {"schema", [&] { Choose(l_Dlg.ShemaBox(), QStringLiteral("Este")); }, QStringLiteral("${schem}&C$';Este;'")},
      {"no rule", [&] { Choose(l_Dlg.RuleTypeBox(), QString()); }, QStringLiteral("${ovrt}&E$''")},
      {"deny rule", [&] { Choose(l_Dlg.RuleTypeBox(), QStringLiteral("D")); }, QStringLiteral("${ovrt}&C$'D'")},
      {"all",
       [&] {
         Choose(l_Dlg.RuleTypeBox(), QStringLiteral("A"));
         Choose(l_Dlg.ShemaBox(), QStringLiteral("Reggel"));
         Choose(l_Dlg.RoleBox(), QStringLiteral("U"));
         l_Dlg.PhoneNumberEdit()->setText(QStringLiteral("06"));
         l_Dlg.NameEdit()->setText(QStringLiteral("Kis"));
       },
       QStringLiteral("${name}&C$'Kis'<AND>${phnr}&C$'06'<AND>${master}&C$'U'<AND>${schem}&C$';Reggel;'"
                      "<AND>${ovrt}&C$'A'")}};
  for (const TExpressionCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Name);
    // Prepare runs before each case, so the fields of one case do not carry into the next.
    l_Dlg.Prepare();
    l_Case.Fill();
    EXPECT_EQ(l_Dlg.GetExpression(), l_Case.Expected);
  }
}

TEST_F(QueryDialogsTest, UserQueryListsTheLookupTablesAndOpensEmpty) {
  m_Users->Prepare();
  // Each box holds one item per lookup row plus the blank item at index 0.
  EXPECT_EQ(m_Users->ShemaBox()->count(), m_Data->mdShemas.RecordCount() + 1);
  EXPECT_EQ(m_Users->RoleBox()->count(), m_Data->mdUserRole.RecordCount() + 1);
  EXPECT_EQ(m_Users->RuleTypeBox()->count(), m_Data->mdOVRTypes.RecordCount() + 1);

  // Filled and accepted once, the next opening starts empty again.
  for (int l_Round = 0; l_Round < 2; ++l_Round) {
    bool l_Empty = false;
    QWidget* l_Focus = nullptr;
    WhenReady([this] { return m_Users->isVisible(); },
              [&] {
                l_Empty = m_Users->NameEdit()->text().isEmpty() && m_Users->PhoneNumberEdit()->text().isEmpty() &&
                          m_Users->RoleBox()->currentIndex() == 0 && m_Users->ShemaBox()->currentIndex() == 0 &&
                          m_Users->RuleTypeBox()->currentIndex() == 0;
                l_Focus = m_Users->focusWidget();
                m_Users->NameEdit()->setText(QStringLiteral("anna"));
                Choose(m_Users->ShemaBox(), QStringLiteral("Reggel"));
                m_Users->ReadButton()->click();
              },
              [this] { m_Users->reject(); });
    QString l_Expression;
    // GetUserParameters blocks until the WhenReady actions close the dialog. It returns true after
    // "Olvasás", with the expression of the fields filled there.
    ASSERT_TRUE(m_Users->GetUserParameters(l_Expression));
    EXPECT_EQ(l_Expression, QStringLiteral("${name}&C$'anna'<AND>${schem}&C$';Reggel;'"));
    EXPECT_TRUE(l_Empty) << l_Round;
    EXPECT_EQ(l_Focus, m_Users->NameEdit());
  }

  WhenReady([this] { return m_Users->isVisible(); },
            [this] {
              m_Users->NameEdit()->setText(QStringLiteral("anna"));
              m_Users->CancelButton()->click();
            },
            [this] { m_Users->reject(); });
  // A preset value checks that a cancelled query clears the expression instead of leaving it as it
  // was.
  QString l_Expression = QStringLiteral("unchanged");
  EXPECT_FALSE(m_Users->GetUserParameters(l_Expression));
  EXPECT_TRUE(l_Expression.isEmpty());
}

// Field returns the line edit to fill. Bad is refused with Message, and Good is then accepted and
// gives Expected.
struct TRefusalCase {
  const char* Name;
  std::function<QLineEdit*()> Field;
  QString Bad;
  QString Message;
  QString Good;
  QString Expected;
};

// "Olvasás" with a text the module would not take shows the rule's message and keeps the
// dialog open; once corrected it reads.
TEST_F(QueryDialogsTest, QueriesRefuseNamesAndPhoneNumbersTheModuleWouldNotTake) {
  const QString l_WrongName = TextBuffer().Text(QStringLiteral("pnlWrongName"));
  const TRefusalCase l_Cases[] = {
      {"user name", [this] { return m_Users->NameEdit(); }, QStringLiteral("a<b"), l_WrongName, QStringLiteral("ab"),
       QStringLiteral("${name}&C$'ab'")},
      {"user phone", [this] { return m_Users->PhoneNumberEdit(); }, QStringLiteral("12a"),
       TextBuffer().Text(QStringLiteral("pnlWrongPhoneNumber")), QStringLiteral("12"), QStringLiteral("${phnr}&C$'12'")},
      {"event user", [this] { return m_Events->UserBox()->lineEdit(); }, QStringLiteral("x'<AND>${type}&c$'"),
       l_WrongName, QStringLiteral("x"), QStringLiteral("${uname}&C$'x'")}};
  for (const TRefusalCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Name);
    QLineEdit* const l_Field = l_Case.Field();
    // The dialog is the field's window, and both query dialogs name their read button "btnRead".
    QDialog* const l_Dialog = qobject_cast<QDialog*>(l_Field->window());
    ASSERT_NE(l_Dialog, nullptr);
    QPushButton* const l_ReadButton = l_Dialog->findChild<QPushButton*>(QStringLiteral("btnRead"));
    QString l_Shown;
    bool l_StillOpen = false;
    QWidget* l_Focus = nullptr;
    WhenReady([l_Dialog] { return l_Dialog->isVisible(); },
              [&] {
                l_Field->setText(l_Case.Bad);
                // The message box is watched before the read button is clicked, because it shows
                // while that click runs. Its text is taken and it is closed with OK so the click
                // returns.
                WhenReady([] { return IsMessageBoxVisible(); },
                          [&] {
                            l_Shown = m_Box->TextArea()->toPlainText();
                            m_Box->OkButton()->click();
                          },
                          [this] { m_Box->Abort(); });
                l_ReadButton->click();
                // After a refusal the dialog is still open, and the focus is on the field or on
                // its parent. For the event user, the parent is the combo box that owns the line
                // edit.
                l_StillOpen = l_Dialog->isVisible();
                l_Focus = l_Dialog->focusWidget();
                l_Field->setText(l_Case.Good);
                l_ReadButton->click();
              },
              [l_Dialog] { l_Dialog->reject(); });
    QString l_Expression;
    // The field's dialog decides which blocking call collects the result.
    const bool l_Accepted = l_Dialog == m_Users ? m_Users->GetUserParameters(l_Expression)
                                            : m_Events->GetEventLogParameters(l_Expression);
    EXPECT_TRUE(l_Accepted);
    EXPECT_EQ(l_Shown, l_Case.Message);
    EXPECT_TRUE(l_StillOpen);
    EXPECT_TRUE(l_Focus == l_Field || l_Focus == l_Field->parentWidget());
    EXPECT_EQ(l_Expression, l_Case.Expected);
  }
}

// With nothing filled, the event query is not empty but a single type term with an empty value.
// The refused-calls item gives two terms: the call type and the denied result. The begin date is
// an &t term and the end an &u term, both written as "yyyy.MM.dd. HH:mm:ss". A begin that is
// ticked off again adds no term. The "all" case shows the order user, type, begin, end, whatever
// order the fields were filled in.
TEST_F(QueryDialogsTest, EventLogQueryBuildsTheTermsOfTheFilledFieldsInOrder) {
  TfrmEventListParametersDlg& l_Dlg = *m_Events;
  // The check box is ticked before the date is set, since only a ticked date counts in the
  // expression.
  const auto l_SetBegin = [&](const QDateTime& _At) {
    l_Dlg.BeginCheck()->setChecked(true);
    l_Dlg.BeginEdit()->setDateTime(_At);
  };
  const auto l_SetEnd = [&](const QDateTime& _At) {
    l_Dlg.EndCheck()->setChecked(true);
    l_Dlg.EndEdit()->setDateTime(_At);
  };
  const QDateTime l_January(QDate(2024, 1, 1), QTime(6, 5, 4));
  const QDateTime l_EndOfJanuary(QDate(2024, 1, 31), QTime(23, 59));
  const TExpressionCase l_Cases[] = {
      {"nothing", [] {}, QStringLiteral("${type}&c$''")},
      {"user", [&] { l_Dlg.UserBox()->setEditText(QStringLiteral("anna")); }, QStringLiteral("${uname}&C$'anna'")},
      {"event type", [&] { Choose(l_Dlg.EventTypeBox(), QStringLiteral("ltType_sms"), 1); },
       QStringLiteral("${type}&E$'") + c_Sms + QLatin1Char('\'')},
      {"refused calls", [&] { Choose(l_Dlg.EventTypeBox(), QStringLiteral("ltType_gden"), 1); },
       QStringLiteral("${type}&E$'") + c_Call + QStringLiteral("'<AND>${res}&C$'") + c_Denied + QLatin1Char('\'')},
      {"only the end", [&] { l_SetEnd(l_EndOfJanuary); }, QStringLiteral("${dtime}&u$'2024.01.31. 23:59:00'")},
      {"ticked off again",
       [&] {
         l_SetBegin(l_January);
         l_Dlg.BeginCheck()->setChecked(false);
       },
       QStringLiteral("${type}&c$''")},
      {"all",
       [&] {
         l_SetEnd(l_EndOfJanuary);
         l_SetBegin(l_January);
         Choose(l_Dlg.EventTypeBox(), QStringLiteral("ltType_sms"), 1);
         l_Dlg.UserBox()->setEditText(QStringLiteral("béla"));
       },
       QStringLiteral("${uname}&C$'béla'<AND>${type}&E$'") + c_Sms +
           QStringLiteral("'<AND>${dtime}&t$'2024.01.01. 06:05:04'<AND>${dtime}&u$'2024.01.31. 23:59:00'")}};
  for (const TExpressionCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Name);
    l_Dlg.Prepare();
    l_Case.Fill();
    EXPECT_EQ(l_Dlg.GetExpression(), l_Case.Expected);
  }
}

TEST_F(QueryDialogsTest, EventLogQueryOffersEachUserOnceAndShowsDatesInTheModuleFormat) {
  // With DATE_FORMAT "DD.MM.YYYY hh:mm", the end edit is expected to show "dd.MM.yyyy HH:mm",
  // which means day, month, four-digit year, then 24-hour time.
  ASSERT_TRUE(m_Data->mdDeviceSettings.Edit());
  m_Data->DeviceSettings.DATE_FORMAT.SetAsString(QStringLiteral("DD.MM.YYYY hh:mm"));
  ASSERT_TRUE(m_Data->mdDeviceSettings.Post());
  // A ticked begin and a left-over user text check that Prepare clears both.
  m_Events->BeginCheck()->setChecked(true);
  m_Events->UserBox()->setEditText(QStringLiteral("left over"));
  m_Events->Prepare();

  QStringList l_Offered;
  for (int l_Index = 0; l_Index < m_Events->UserBox()->count(); ++l_Index) l_Offered << m_Events->UserBox()->itemText(l_Index);
  // The three user rows give two distinct names, and the names are offered once each.
  EXPECT_EQ(l_Offered, (QStringList{QStringLiteral("anna"), QStringLiteral("béla")}));
  EXPECT_TRUE(m_Events->UserBox()->currentText().isEmpty());
  // The alarm's module text was never read: its row is not offered.
  QStringList l_Types;
  for (int l_Index = 0; l_Index < m_Events->EventTypeBox()->count(); ++l_Index) l_Types << m_Events->EventTypeBox()->itemText(l_Index);
  // The blank item comes first, then the types whose module texts were set in SetUp.
  EXPECT_EQ(l_Types, (QStringList{QString(), c_Call, c_Sms, c_Refused}));
  EXPECT_EQ(m_Events->EventTypeBox()->currentIndex(), 0);
  EXPECT_FALSE(m_Events->BeginCheck()->isChecked());
  EXPECT_FALSE(m_Events->BeginEdit()->isEnabled());
  m_Events->EndCheck()->setChecked(true);
  EXPECT_TRUE(m_Events->EndEdit()->isEnabled());
  EXPECT_EQ(m_Events->EndEdit()->displayFormat(), QStringLiteral("dd.MM.yyyy HH:mm"));
}

// Debug mode is left unset here. The zero-delay timer runs only when events are processed: either
// during a modal run of the dialog, where it would find it visible, or at the processEvents after
// the call. So l_Asked shows whether the dialog was ever shown.
TEST_F(QueryDialogsTest, ClockIsSetFromThePcWithoutAskingOutsideDebugMode) {
  bool l_Asked = false;
  QTimer::singleShot(0, m_Sync, [&] {
    l_Asked = m_Sync->isVisible();
    if (l_Asked) m_Sync->reject();
  });
  TSyncMode l_Mode = smManual;
  QDateTime l_Manual;
  const QDateTime l_Before = QDateTime::currentDateTime();
  EXPECT_TRUE(m_Sync->GetSyncTimeMode(l_Mode, l_Manual));
  const QDateTime l_After = QDateTime::currentDateTime();
  QApplication::processEvents();
  EXPECT_FALSE(l_Asked);
  EXPECT_EQ(l_Mode, smAuto);
  // In auto mode the moment returned is the PC's time, taken between the two readings around the
  // call.
  EXPECT_LE(l_Before, l_Manual);
  EXPECT_LE(l_Manual, l_After);
}

TEST_F(QueryDialogsTest, ClockDialogEnablesTheMomentOnlyForTheManualChoice) {
  ASSERT_TRUE(m_Data->mdSettings.Edit());
  // Debug mode 1 makes GetSyncTimeMode show the dialog instead of answering at once.
  m_Data->Settings.DEBUG_MODE.SetAsInteger(1);
  ASSERT_TRUE(m_Data->mdSettings.Post());
  const QDateTime l_Chosen(QDate(2024, 3, 31), QTime(8, 15));

  struct TStep {
    QRadioButton* Button;
    bool Enabled;
  };
  // The steps are manual, PC time, then manual again. The date edit and the "now" and "today"
  // buttons should be enabled only while the manual choice is checked.
  const TStep l_Steps[] = {{m_Sync->ManualButton(), true}, {m_Sync->PcTimeButton(), false}, {m_Sync->ManualButton(), true}};
  // The cancel round expects false from GetSyncTimeMode. The write round expects true, smManual
  // and the moment set in the dialog.
  for (bool l_Write : {false, true}) {
    SCOPED_TRACE(l_Write ? "write" : "cancel");
    bool l_StartsAtPc = false, l_StartsDisabled = false;
    QDateTime l_StartMoment;
    std::vector<bool> l_Enabled;
    // Taken a second before the dialog opens, as a lower bound for the moment it starts with.
    const QDateTime l_Before = QDateTime::currentDateTime().addSecs(-1);
    WhenReady([this] { return m_Sync->isVisible(); },
              [&] {
                l_StartsAtPc = m_Sync->PcTimeButton()->isChecked();
                l_StartsDisabled = !m_Sync->DateTimeEdit()->isEnabled() && !m_Sync->NowButton()->isEnabled();
                l_StartMoment = m_Sync->DateTimeEdit()->dateTime();
                for (const TStep& l_Step : l_Steps) {
                  l_Step.Button->click();
                  l_Enabled.push_back(m_Sync->DateTimeEdit()->isEnabled() && m_Sync->NowButton()->isEnabled() &&
                                      m_Sync->TodayButton()->isEnabled());
                }
                m_Sync->DateTimeEdit()->setDateTime(l_Chosen);
                (l_Write ? m_Sync->WriteButton() : m_Sync->CancelButton())->click();
              },
              [this] { m_Sync->reject(); });
    TSyncMode l_Mode = smAuto;
    QDateTime l_Manual;
    EXPECT_EQ(m_Sync->GetSyncTimeMode(l_Mode, l_Manual), l_Write);
    EXPECT_TRUE(l_StartsAtPc);
    EXPECT_TRUE(l_StartsDisabled);
    EXPECT_GE(l_StartMoment, l_Before);
    EXPECT_EQ(l_Enabled, (std::vector<bool>{true, false, true}));
    if (l_Write) {
      EXPECT_EQ(l_Mode, smManual);
      EXPECT_EQ(l_Manual, l_Chosen);
    }
  }
}

}  // namespace
