/*
 * Checks the device settings page through the settings fixture: editors are found by the row field
 * they are bound to, given as a pointer to member of TDeviceSettingsFields, so one table can name
 * many fields. Choose, TypeAndCommit and Store change a value from the editor or from the row,
 * Values() reads the row back, and m_Messages collects every warning shown. The tests cover which
 * editors a value enables, how rejected text is held until it is corrected, how editors and row
 * follow each other, which help an editor loads and the control mode signal. Each test calls
 * StartPages before touching the page.
 */
#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>

#include "SettingsPageFixture.h"
#include "model/TextBuffer.h"
#include "transfer/TransferViews.h"
#include "ui/ReportTypesBox.h"

namespace {
using TFields = TDeviceSettingsFields;
using TField = TMemField TFields::*;
}  // namespace

TEST_F(TSettingsPageTest, ControlModeEnablesItsParameters) {
  StartPages();
  // The seven parameters in the same order as each case's Enabled flags.
  const TField l_Parameters[] = {&TFields::CONTROL_A, &TFields::CONTROL_B, &TFields::CONTROL_X, &TFields::CONTROL_W,
                                 &TFields::CONTROL_Y, &TFields::CONTROL_Z, &TFields::CONTROL_CONTINUOUS};
  struct TCase {
    QString Mode;
    std::array<bool, 7> Enabled;  // A, B, X, W, Y, Z, continuous
  };
  // Modes 1 and 2 enable only A and B, 3 enables X through continuous, 4 drops W from that, 5
  // keeps only X and Z, and no mode enables nothing; mode 4, for example, yields {false, false,
  // true, false, true, true, true}.
  const TCase l_Cases[] = {
      {QStringLiteral("1"), {true, true, false, false, false, false, false}},
      {QStringLiteral("2"), {true, true, false, false, false, false, false}},
      {QStringLiteral("3"), {false, false, true, true, true, true, true}},
      {QStringLiteral("4"), {false, false, true, false, true, true, true}},
      {QStringLiteral("5"), {false, false, true, false, false, true, false}},
      {QString(), {false, false, false, false, false, false, false}},
  };
  auto* l_Mode = Editor<QComboBox>(&TFields::CONTROL_MODE);
  for (const TCase& l_Case : l_Cases) {
    ASSERT_TRUE(Choose(l_Mode, l_Case.Mode)) << l_Case.Mode.toStdString();
    // A null QString chooses the empty item, and the stored mode must be null exactly in that
    // case; otherwise it holds the chosen number.
    EXPECT_EQ(Values().CONTROL_MODE.IsNull(), l_Case.Mode.isNull());
    if (!l_Case.Mode.isNull()) {
      EXPECT_EQ(Values().CONTROL_MODE.AsInteger(), l_Case.Mode.toInt());
    }
    for (size_t l_Index = 0; l_Index < std::size(l_Parameters); ++l_Index)
      EXPECT_EQ(Page().Editor(l_Parameters[l_Index])->isEnabled(), l_Case.Enabled[l_Index])
          << "mode " << l_Case.Mode.toStdString() << ", " << DeclaredFieldName(l_Parameters[l_Index]).toStdString();
  }
  // Switching modes, including to no mode, must not raise any message.
  EXPECT_TRUE(m_Messages.isEmpty());
}

TEST_F(TSettingsPageTest, OnlineModeTakesCallsAwayAndLeavesOnlySmsNotifications) {
  StartPages();
  // Inputs alternate alarm modes 2 and 3 (2 + input % 2), so both kinds are stored before NET;
  // input 0 gets mode 2, whose call length is enabled.
  for (int l_Input = 0; l_Input < TDeviceSettingsPage::InputCount; ++l_Input)
    ASSERT_TRUE(Choose(Editor<QComboBox>(TDeviceSettingsPage::InputFields(l_Input).AlarmMode), QString::number(2 + l_Input % 2)));
  EXPECT_TRUE(Editor(TDeviceSettingsPage::InputFields(0).CallLength)->isEnabled()) << "a call has a length";

  // NET turns off the call editors: incoming-call delay and call back time, and for every input
  // the alarm mode and call length.
  ASSERT_TRUE(Choose(Editor<QComboBox>(&TFields::GSM_MODE), QStringLiteral("NET")));
  EXPECT_EQ(Values().GSM_MODE.AsString(), QStringLiteral("NET"));
  EXPECT_FALSE(Editor(&TFields::CLOSE_INCOMING_CALL_DELAY)->isEnabled());
  EXPECT_FALSE(Editor(&TFields::CALL_BACK_TIME)->isEnabled());
  for (int l_Input = 0; l_Input < TDeviceSettingsPage::InputCount; ++l_Input) {
    const auto& l_Fields = TDeviceSettingsPage::InputFields(l_Input);
    auto* l_Alarm = Editor<QComboBox>(l_Fields.AlarmMode);
    EXPECT_FALSE(l_Alarm->isEnabled());
    EXPECT_FALSE(Editor(l_Fields.CallLength)->isEnabled());
    // Every input is forced to alarm mode 1, shown as the pnlSMS text, and the pnlCall choice is
    // removed from its list.
    EXPECT_EQ((Values().*l_Fields.AlarmMode).AsInteger(), 1) << "input " << l_Input + 1;
    EXPECT_EQ(l_Alarm->currentText(), TextBuffer().Text(QStringLiteral("pnlSMS")));
    EXPECT_EQ(l_Alarm->findText(TextBuffer().Text(QStringLiteral("pnlCall"))), -1) << "only SMS is offered";
  }

  // Back on GSM the alarm editors and call back time are enabled and calls are offered again, but
  // the stored mode stays the one NET forced, so input 0 still has no call length.
  ASSERT_TRUE(Choose(Editor<QComboBox>(&TFields::GSM_MODE), QStringLiteral("GSM")));
  auto* l_Alarm = Editor<QComboBox>(TDeviceSettingsPage::InputFields(0).AlarmMode);
  EXPECT_TRUE(l_Alarm->isEnabled());
  EXPECT_TRUE(Editor(&TFields::CALL_BACK_TIME)->isEnabled());
  EXPECT_NE(l_Alarm->findText(TextBuffer().Text(QStringLiteral("pnlCall"))), -1) << "every mode offered again";
  EXPECT_FALSE(Editor(TDeviceSettingsPage::InputFields(0).CallLength)->isEnabled()) << "an SMS has no call length";
}

TEST_F(TSettingsPageTest, EmptiedControlParameterStoresZeroWithoutMessage) {
  StartPages();
  // Mode 3 enables Y, which holds 30 before it is emptied.
  ASSERT_TRUE(Choose(Editor<QComboBox>(&TFields::CONTROL_MODE), QStringLiteral("3")));
  ASSERT_EQ(Values().CONTROL_Y.AsInteger(), 30);
  auto* l_Y = Editor<QSpinBox>(&TFields::CONTROL_Y);
  l_Y->setFocus();
  // Ctrl+A, Backspace and Return empty the spin box and commit the empty text.
  QTest::keyClick(l_Y, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(l_Y, Qt::Key_Backspace);
  QTest::keyClick(l_Y, Qt::Key_Return);
  // For a control parameter the empty text is stored as 0, not as null, and no warning is shown.
  EXPECT_EQ(Values().CONTROL_Y.AsInteger(), 0);
  EXPECT_FALSE(Values().CONTROL_Y.IsNull());
  EXPECT_EQ(l_Y->value(), 0);
  EXPECT_TRUE(m_Messages.isEmpty());

  // Elsewhere an emptied number goes back to what it was.
  auto* l_Limit = Editor<QSpinBox>(&TFields::SMS_LIMIT);
  l_Limit->setFocus();
  QTest::keyClick(l_Limit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(l_Limit, Qt::Key_Backspace);
  QTest::keyClick(l_Limit, Qt::Key_Return);
  // SMS_LIMIT keeps 50, so the emptied text never reached the row.
  EXPECT_EQ(Values().SMS_LIMIT.AsInteger(), 50);
}

TEST_F(TSettingsPageTest, EmailListsAreCheckedItemByItem) {
  StartPages();
  m_Main->Pages()->setCurrentIndex(mpDeviceSettings);
  const QString l_Warning = TextBuffer().Text(QStringLiteral("pnlWrongEmailAddress"));
  struct TCase {
    QString Text;
    bool Accepted;
  };
  // A trailing comma leaves an empty last item, which passes; a non-address item after a valid one
  // fails the whole list, and "kapu@pelda" fails on its own.
  const TCase l_Cases[] = {
      {QStringLiteral("kapu@pelda.hu"), true},
      {QStringLiteral("kapu@pelda.hu,szo"), false},
      {QStringLiteral("kapu@pelda.hu,"), true},
      {QStringLiteral("kapu@pelda"), false},
  };
  auto* l_Email = Editor<QLineEdit>(&TFields::IN1_EMAIL);
  auto* l_Next = Editor<QLineEdit>(&TFields::IN1_MESSAGE);
  for (const TCase& l_Case : l_Cases) {
    m_Messages.clear();
    // Both the collected messages and any rejection held by the main window are reset, so each
    // case starts as if nothing had been rejected.
    m_Main->ForgetValidationError();
    const QString l_Before = Values().IN1_EMAIL.AsString();
    l_Email->setFocus();
    l_Email->selectAll();
    QTest::keyClicks(l_Email, l_Case.Text);
    // Leaving the editor for the next one.
    l_Next->setFocus();
    QFocusEvent l_Leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(l_Email, &l_Leave);
    if (l_Case.Accepted) {
      EXPECT_TRUE(m_Messages.isEmpty()) << l_Case.Text.toStdString();
      EXPECT_EQ(Values().IN1_EMAIL.AsString(), l_Case.Text);
      EXPECT_FALSE(m_Main->ValidationError().IsSet());
    } else {
      EXPECT_EQ(m_Messages, QStringList{l_Warning}) << l_Case.Text.toStdString();
      EXPECT_EQ(Values().IN1_EMAIL.AsString(), l_Before) << "a rejected value is not stored";
      EXPECT_EQ(m_Main->focusWidget(), l_Email) << "the editor keeps the focus";
      EXPECT_EQ(l_Email->text(), l_Case.Text) << "the rejected text stays for correcting";
      EXPECT_EQ(m_Main->ValidationError().ValidationErrorObject(), l_Email);
    }
  }
}

TEST_F(TSettingsPageTest, FreeTextRulesAndEmptyText) {
  StartPages();
  struct TCase {
    TField Field;
    QString Bad;
    const char* Message;
  };
  // Each field with a text its rule rejects and the text buffer key of the warning expected for
  // it; APN_USER and SERVER2 share one key.
  const TCase l_Cases[] = {
      {&TFields::OWN_PHONE_NUMBER, QStringLiteral("06-30"), "pnlWrongPhoneNumber"},
      {&TFields::REPORT_SUBJECT, QStringLiteral("Kapu<1>"), "pnlWrongName"},
      {&TFields::APN_USER, QStringLiteral("a|b"), "pnlWoingMessage"},
      {&TFields::SERVER2, QStringLiteral("x=y"), "pnlWoingMessage"},
  };
  for (const TCase& l_Case : l_Cases) {
    m_Messages.clear();
    auto* l_Editor = Editor<QLineEdit>(l_Case.Field);
    TypeAndCommit(l_Editor, l_Case.Bad);
    // Exactly one warning, and the bad text must not reach the row.
    EXPECT_EQ(m_Messages, QStringList{TextBuffer().Text(QString::fromLatin1(l_Case.Message))});
    EXPECT_NE((Values().*l_Case.Field).AsString(), l_Case.Bad);
    // Committing empty text then adds no second message and clears the pending rejection, whatever
    // rule the field has.
    TypeAndCommit(l_Editor, QString());
    EXPECT_EQ(m_Messages.size(), 1) << "empty text is always accepted";
    EXPECT_FALSE(m_Main->ValidationError().IsSet());
  }
  // Without a rule any text goes.
  TypeAndCommit(Editor<QLineEdit>(&TFields::SERVER1), QStringLiteral("x=y<z>"));
  EXPECT_EQ(Values().SERVER1.AsString(), QStringLiteral("x=y<z>"));
  // The count is still the single message left from the last case, since m_Messages is not cleared
  // after the loop.
  EXPECT_EQ(m_Messages.size(), 1);
}

TEST_F(TSettingsPageTest, PageChangeIsRefusedWhileAValueIsRejected) {
  StartPages();
  m_Main->Pages()->setCurrentIndex(mpDeviceSettings);
  auto* l_Phone = Editor<QLineEdit>(&TFields::OWN_PHONE_NUMBER);
  // "abc" is rejected as a phone number, leaving a pending validation error.
  TypeAndCommit(l_Phone, QStringLiteral("abc"));
  const QString l_Warning = TextBuffer().Text(QStringLiteral("pnlWrongPhoneNumber"));
  ASSERT_EQ(m_Messages, QStringList{l_Warning});

  // The page click is refused while the rejection is pending: the current page stays, the warning
  // is shown a second time and the main window's redraw token stays 0.
  ClickPage(mpAdminFunctions);
  EXPECT_EQ(m_Main->Pages()->currentIndex(), int(mpDeviceSettings));
  EXPECT_EQ(m_Messages, (QStringList{l_Warning, l_Warning})) << "the warning is shown again";
  EXPECT_EQ(m_Main->RedrawToken(), 0);

  // Corrected, the value is stored and the pages change again.
  TypeAndCommit(l_Phone, QStringLiteral("+36301234567"));
  EXPECT_EQ(Values().OWN_PHONE_NUMBER.AsString(), QStringLiteral("+36301234567"));
  ClickPage(mpAdminFunctions);
  EXPECT_EQ(m_Main->Pages()->currentIndex(), int(mpAdminFunctions));

  // A forgotten failure (a connection change) lets the pages change as well.
  m_Main->Pages()->setCurrentIndex(mpDeviceSettings);
  TypeAndCommit(l_Phone, QStringLiteral("abc"));
  // The third rejection raised the third warning; forgetting it lets the move to the users page
  // through with no fourth.
  m_Main->ForgetValidationError();
  ClickPage(mpUsers);
  EXPECT_EQ(m_Main->Pages()->currentIndex(), int(mpUsers));
  EXPECT_EQ(m_Messages.size(), 3);
}

TEST_F(TSettingsPageTest, ControlModeFiveAndRuleForAnyoneExcludeEachOther) {
  StartPages();
  const QString l_Error = TextBuffer().Text(QStringLiteral("pnlInvalidOVRT"));
  auto* l_Mode = Editor<QComboBox>(&TFields::CONTROL_MODE);
  // The rule editor belongs to the admin page, so the exclusion spans two pages.
  auto* l_Rule = Admin().RuleBox();

  ASSERT_TRUE(Choose(l_Rule, QStringLiteral("C")));
  ASSERT_EQ(Values().OVR_TYPE.AsString(), QStringLiteral("C"));
  // With rule C stored, mode 5 is refused: the warning appears, the row keeps mode 1 and the combo
  // returns to it; the combo's item data is a list whose first element is the mode text.
  ASSERT_TRUE(Choose(l_Mode, QStringLiteral("5")));
  EXPECT_EQ(m_Messages, QStringList{l_Error});
  EXPECT_EQ(Values().CONTROL_MODE.AsInteger(), 1);
  EXPECT_EQ(l_Mode->currentData().toList().value(0).toString(), QStringLiteral("1")) << "the editor shows the stored mode";

  // In the other order mode 5 is stored first, and rule C is then refused the same way, leaving
  // the rule empty in the row and in the editor.
  ASSERT_TRUE(Choose(l_Rule, QString()));
  ASSERT_TRUE(Choose(l_Mode, QStringLiteral("5")));
  ASSERT_EQ(Values().CONTROL_MODE.AsInteger(), 5);
  ASSERT_TRUE(Choose(l_Rule, QStringLiteral("C")));
  EXPECT_EQ(m_Messages, (QStringList{l_Error, l_Error}));
  EXPECT_TRUE(Values().OVR_TYPE.AsString().isEmpty());
  EXPECT_TRUE(l_Rule->currentData().toList().value(0).toString().isEmpty());

  // A transfer writing the values is not checked.
  {
    // Inside this scope rule C is accepted although mode 5 is still stored, and the message count
    // stays at 2.
    TTransferState::TInProgress l_Transfer(TransferState());
    ASSERT_TRUE(Choose(l_Rule, QStringLiteral("C")));
  }
  EXPECT_EQ(Values().OVR_TYPE.AsString(), QStringLiteral("C"));
  EXPECT_EQ(m_Messages.size(), 2);
}

TEST_F(TSettingsPageTest, EditorsFollowTheRowAndTheRowFollowsTheEditors) {
  StartPages();
  // Store writes the row directly; each editor must then show the stored value, and mode 4 must
  // enable Y just as choosing it in the editor would.
  Store(&TFields::SMS_LIMIT, QStringLiteral("12"));
  Store(&TFields::REPORT_SUBJECT, QStringLiteral("Kapu"));
  Store(&TFields::CONTROL_MODE, QStringLiteral("4"));
  Store(&TFields::REPORT_TIME, QStringLiteral("07:45"));
  EXPECT_EQ(Editor<QSpinBox>(&TFields::SMS_LIMIT)->value(), 12);
  EXPECT_EQ(Editor<QLineEdit>(&TFields::REPORT_SUBJECT)->text(), QStringLiteral("Kapu"));
  EXPECT_EQ(Editor<QComboBox>(&TFields::CONTROL_MODE)->currentText(), TextBuffer().Text(QStringLiteral("pnlControlMode4")));
  EXPECT_TRUE(Editor(&TFields::CONTROL_Y)->isEnabled()) << "the enabling follows a transfer's values";
  // The row is back in browse state after the stores.
  EXPECT_EQ(m_DataModule->mdDeviceSettings.State(), tsBrowse);

  // The other direction: a spin value, the continuous checkbox and a committed text each land in
  // the row at once.
  Editor<QSpinBox>(&TFields::SMS_LIMIT)->setValue(77);
  Page().ContinuousBox()->setChecked(true);
  TypeAndCommit(Editor<QLineEdit>(&TFields::SIM_PIN), QStringLiteral("1234"));
  EXPECT_EQ(Values().SMS_LIMIT.AsInteger(), 77);
  EXPECT_EQ(Values().CONTROL_CONTINUOUS.AsInteger(), 1);
  EXPECT_EQ(Values().SIM_PIN.AsString(), QStringLiteral("1234"));
  // A filled SIM_PIN_CODED shows the row's own rules ran on the change; the PIN editor hides its
  // text.
  EXPECT_FALSE(Values().SIM_PIN_CODED.AsString().isEmpty()) << "the row's own rules ran";
  EXPECT_EQ(Editor<QLineEdit>(&TFields::SIM_PIN)->echoMode(), QLineEdit::Password);
  EXPECT_EQ(m_DataModule->mdDeviceSettings.State(), tsBrowse) << "each change is posted at once";

  // A rule of the row changes another editor: mode 1 has no continuous opening.
  ASSERT_TRUE(Choose(Editor<QComboBox>(&TFields::CONTROL_MODE), QStringLiteral("1")));
  EXPECT_FALSE(Page().ContinuousBox()->isChecked());
}

TEST_F(TSettingsPageTest, ReportTypesAreABitMaskWithTheirDependentEditors) {
  // Settings written before the pages start turn on multi-language mode with language code 1038,
  // in which an empty mask reads "Nincs".
  WriteSettings({{"UI/MultiLanguage", 1}, {"UI/Language", 1038}});
  StartPages();
  TReportTypesBox* l_Types = Page().ReportTypesBox();
  ASSERT_EQ(l_Types->ItemCount(), 4);
  EXPECT_EQ(l_Types->Text(), QStringLiteral("Nincs"));
  EXPECT_FALSE(Editor(&TFields::REPORT_PERIOD)->isEnabled());
  EXPECT_FALSE(Editor(&TFields::REPORT_TIME)->isEnabled());

  // Items 0 and 3 set bits 1 and 8, giving mask 9; the text joins their short names with a bare
  // comma.
  l_Types->Toggle(0);
  l_Types->Toggle(3);
  EXPECT_EQ(Values().REPORT_TYPES.AsInteger(), 1 | 8);
  EXPECT_EQ(l_Types->Text(), TextBuffer().Text(QStringLiteral("pnlReportTypeShort0")) + QLatin1Char(',') +
                                 TextBuffer().Text(QStringLiteral("pnlReportTypeShort3")));
  EXPECT_TRUE(Editor(&TFields::REPORT_PERIOD)->isEnabled());
  EXPECT_TRUE(Editor(&TFields::REPORT_TIME)->isEnabled());
  // The day stays off until period 1 is chosen; storing mask 2 afterwards turns it off again while
  // the period is unchanged.
  EXPECT_FALSE(Editor(&TFields::REPORT_DAY)->isEnabled()) << "a daily list has no day";
  ASSERT_TRUE(Choose(Editor<QComboBox>(&TFields::REPORT_PERIOD), QStringLiteral("1")));
  EXPECT_TRUE(Editor(&TFields::REPORT_DAY)->isEnabled());

  // Storing a mask in the row updates the box's Mask() as well as the dependent editors.
  Store(&TFields::REPORT_TYPES, QStringLiteral("2"));
  EXPECT_EQ(l_Types->Mask(), 2);
  EXPECT_FALSE(Editor(&TFields::REPORT_DAY)->isEnabled());

  QComboBox* l_Languages = m_Main->LanguageSelector();
  // Choosing the selector item whose data is 1033 rebuilds the text in that language while the
  // mask stays 2; a mask of 0 then reads "None".
  l_Languages->setCurrentIndex(l_Languages->findData(1033));
  EXPECT_EQ(l_Types->Text(), TextBuffer().Text(QStringLiteral("pnlReportTypeShort1")));
  EXPECT_NE(l_Types->Text(), QStringLiteral("Adminisztráció")) << "rebuilt in the new language";
  EXPECT_EQ(l_Types->Mask(), 2);
  Store(&TFields::REPORT_TYPES, QStringLiteral("0"));
  EXPECT_EQ(l_Types->Text(), QStringLiteral("None"));
}

TEST_F(TSettingsPageTest, SmtpAccountAndTestReportRecipientsEnableTheirEditors) {
  StartPages();
  EXPECT_FALSE(Editor(&TFields::SMTP_USER)->isEnabled());
  EXPECT_FALSE(Editor(&TFields::SMTP_PASSWORD)->isEnabled());
  // SMTP mode 1 enables the account editors, which start disabled.
  ASSERT_TRUE(Choose(Editor<QComboBox>(&TFields::SMTP_MODE), QStringLiteral("1")));
  EXPECT_TRUE(Editor(&TFields::SMTP_USER)->isEnabled());
  EXPECT_TRUE(Editor(&TFields::SMTP_PASSWORD)->isEnabled());

  EXPECT_FALSE(Editor(&TFields::TEST_SMS_PERIOD)->isEnabled());
  // A test report address enables its period and time, and emptying it disables them again.
  TypeAndCommit(Editor<QLineEdit>(&TFields::TEST_SMS_EMAIL_ADDRESS), QStringLiteral("teszt@pelda.hu"));
  EXPECT_TRUE(Editor(&TFields::TEST_SMS_PERIOD)->isEnabled());
  EXPECT_TRUE(Editor(&TFields::TEST_SMS_TIME)->isEnabled());
  TypeAndCommit(Editor<QLineEdit>(&TFields::TEST_SMS_EMAIL_ADDRESS), QString());
  EXPECT_FALSE(Editor(&TFields::TEST_SMS_TIME)->isEnabled());
}

TEST_F(TSettingsPageTest, EditorsAndButtonsLoadTheirHelp) {
  // Help files for these ids are written first; T10 is loaded before each focus, so a change to
  // the expected id can only come from the focus event.
  WriteHelpFiles({QStringLiteral("G2"), QStringLiteral("G3"), QStringLiteral("G10"), QStringLiteral("T3"),
                  QStringLiteral("G1-4"), QStringLiteral("G1-3"), QStringLiteral("G4"), QStringLiteral("T10")});
  StartPages();
  m_Main->Pages()->setCurrentIndex(mpDeviceSettings);
  // With mode 4 stored, Y's help is the mode-4 page G1-4.
  Store(&TFields::CONTROL_MODE, QStringLiteral("4"));
  const std::pair<QWidget*, QString> l_Cases[] = {
      {Editor(&TFields::REPORT_SUBJECT), QStringLiteral("G2")},
      {Editor(&TFields::IN3_MESSAGE), QStringLiteral("G3")},
      {Page().ReportTypesBox(), QStringLiteral("G10")},
      {Page().Button(TDeviceSettingsPage::dbPrint), QStringLiteral("T3")},
      {Editor(&TFields::CONTROL_Y), QStringLiteral("G1-4")},
  };
  for (const auto& [l_Widget, l_Id] : l_Cases) {
    m_Main->LoadHelp(QStringLiteral("T10"));
    QFocusEvent l_Focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(l_Widget, &l_Focus);
    EXPECT_EQ(ShownHelp(), l_Id) << l_Widget->objectName().toStdString();
  }
  // A new control mode brings its own help.
  ASSERT_TRUE(Choose(Editor<QComboBox>(&TFields::CONTROL_MODE), QStringLiteral("3")));
  EXPECT_EQ(ShownHelp(), QStringLiteral("G1-3"));
}

TEST_F(TSettingsPageTest, ControlModeChangesAreAnnouncedWhoeverMakesThem) {
  StartPages();
  // The spy records each ControlModeChanged; the editor choice and a Store of CONTROL_MODE each
  // emit once with the new mode, and storing another field emits nothing, giving 2 emissions
  // carrying 2 and 3.
  QSignalSpy l_Changes(&Page(), &TDeviceSettingsPage::ControlModeChanged);
  ASSERT_TRUE(Choose(Editor<QComboBox>(&TFields::CONTROL_MODE), QStringLiteral("2")));
  Store(&TFields::CONTROL_MODE, QStringLiteral("3"));
  Store(&TFields::SMS_LIMIT, QStringLiteral("3"));
  ASSERT_EQ(l_Changes.size(), 2);
  EXPECT_EQ(l_Changes.at(0).at(0).toInt(), 2);
  EXPECT_EQ(l_Changes.at(1).at(0).toInt(), 3);
}
