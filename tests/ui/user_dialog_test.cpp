/*
 * Tests the user dialog, and the app-ID dialog opened from it, against TdmMain and an emulated
 * module reached over the USB link fixture. Each test arms an action with WhenReady and then calls
 * the modal Execute. The action works the widgets and stores what it sees in locals. The
 * assertions after Execute check those locals, the model's rows and the module's records. A
 * TBoxAnswerer clicks through every message box and keeps its text, while m_Ui keeps the messages
 * the transfers report themselves. One test checks the schema list encoding without any dialog.
 */
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "UiTestHelpers.h"
#include "link/MD5.h"
#include "link/USBLinkFixture.h"
#include "model/DateTimeValue.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "transfer/ModuleRecordTransfer.h"
#include "ui/AppidList.h"
#include "ui/AppidOperationDlg.h"
#include "ui/DataGrid.h"
#include "ui/MessageDlg.h"
#include "ui/ShemaChecklist.h"
#include "ui/UserOperationDlg.h"

namespace {

// Expected messages are compared with the text the program shows for an entry, looked up by its
// Latin-1 key, not with literals.
QString Text(const char* _Entry) { return TextBuffer().Text(QString::fromLatin1(_Entry)); }

// SetUp puts this user into both the module and the model, so an edit opens on a row the module
// already has.
const QString c_Existing = QStringLiteral("Anna");
const QString c_ExistingPhone = QStringLiteral("+36301111111");
// This is used as a new user's number and, in the refused-change test, as the number another user
// already holds.
const QString c_OtherPhone = QStringLiteral("+36302222222");

// Answers every message box as it comes up (the first button: "Igen" or "OK") and keeps
// what each said.
class TBoxAnswerer {
public:
  // A timer is used because a message box blocks in its own event loop, where the timer still
  // fires every 10 ms. Each pass that finds the box showing records its type and text before
  // clicking, then answers a query with Yes and anything else with OK.
  explicit TBoxAnswerer(TfrmMessageDlg& _Box) : m_Box(_Box) {
    m_Timer.setInterval(10);
    QObject::connect(&m_Timer, &QTimer::timeout, [this] {
      if (!m_Box.IsShowing()) return;
      m_Seen.push_back({m_Box.Type(), m_Box.TextArea()->toPlainText()});
      (m_Box.Type() == mtQuery ? m_Box.YesButton() : m_Box.OkButton())->click();
    });
    m_Timer.start();
  }
  // This is public so tests can clear it between cases and look at its first or last message.
  std::vector<THeadlessUserInterface::TMessage> m_Seen;

private:
  TfrmMessageDlg& m_Box;
  QTimer m_Timer;
};

// The user dialog and the app-ID dialog over the data model and the USB link to one
// emulated module holding two access schemas and the user Anna; every message box is
// answered and kept.
class UserDialogTest : public TUSBLinkTest {
protected:
  // The order matters: the home is prepared before the base SetUp, the USB mode is posted before
  // Connect, and CONNECTED only after Connect succeeds. The two schemas go into both the module
  // and the model, which gives the schema checklist its two items.
  void SetUp() override {
    PrepareHome(m_Home);
    TUSBLinkTest::SetUp();
    m_Data = std::make_unique<TdmMain>();
    m_Data->DataModuleCreate();
    m_Data->LocalizeLookups();
    InstallRecordTransfer();
    m_Data->mdSettings.Edit();
    m_Data->Settings.CONNECTION_MODE.SetAsInteger(cmUSB);
    m_Data->mdSettings.Post();
    ASSERT_TRUE(TUSBLinkTest::Connect());
    m_Data->mdSettings.Edit();
    m_Data->Settings.CONNECTED.SetAsBoolean(true);
    m_Data->mdSettings.Post();
    m_Module->AddSchemas(2);
    for (const char* l_Name : {"Schema1", "Schema2"}) {
      ASSERT_TRUE(m_Data->mdShemas.Append());
      m_Data->Shemas.NAME.SetAsString(QString::fromLatin1(l_Name));
      ASSERT_TRUE(m_Data->mdShemas.Post());
    }
    // seNone: the user is new to the module here, unlike the repeated add in the app-ID commands
    // test.
    ASSERT_EQ(m_Module->AddRecord(QStringLiteral("USER"), {{"name", c_Existing}, {"phnr", c_ExistingPhone}}), seNone);
    ASSERT_TRUE(m_Data->mdUser.Append());
    m_Data->User.NAME.SetAsString(c_Existing);
    m_Data->User.PHONE_NUMBER.SetAsString(c_ExistingPhone);
    ASSERT_TRUE(m_Data->mdUser.Post());
    // The box is created before the answerer, which keeps a reference to it; the dialogs are
    // parented to m_Parent but deleted explicitly in TearDown.
    m_Box = new TfrmMessageDlg(&m_Parent);
    m_Answerer = std::make_unique<TBoxAnswerer>(*m_Box);
    m_Dialog = new TfrmUserOperationDlg(&m_Parent);
    m_AppidDialog = new TfrmAppidOperationDlg(&m_Parent);
    // The user dialog's app-ID list opens this dialog for new and changed app IDs.
    m_Dialog->SetAppidDialog(m_AppidDialog);
  }
  void TearDown() override {
    // The answerer goes first so its timer stops before the box it refers to is deleted; the
    // record transfer and the model go only after the dialogs that use them.
    m_Answerer.reset();
    delete m_AppidDialog;
    delete m_Dialog;
    delete m_Box;
    SetRecordTransfer(nullptr);
    m_Data.reset();
    TUSBLinkTest::TearDown();
    qunsetenv(TProgramPaths::HomeVariable);
  }

  // Runs the user dialog in _State, doing _Act once it is up; "Mégse" closes it
  // afterwards unless _Act closed it. Execute's answer.
  bool Run(TEditState _State, std::function<void()> _Act) {
    if (_State == StateEdit) {
      // In edit state the dialog works on the current row, so the cursor is moved to the seeded
      // user first.
      EXPECT_TRUE(m_Data->mdUser.Locate(m_Data->User.NAME.Name(), c_Existing));
    }
    // WhenReady is armed before Execute because Execute does not return until the dialog closes.
    WhenReady([this] { return m_Dialog->isVisible(); },
              [this, _Act] {
                _Act();
                // Cancel closes the dialog so Execute returns; after a cancel the tests expect
                // false.
                if (m_Dialog->isVisible()) m_Dialog->CancelButton()->click();
              },
              [this] { m_Dialog->reject(); });
    return m_Dialog->Execute(_State);
  }
  // The app-ID dialog, opened by the list's "Új" inside the user dialog.
  void NewAppid(std::function<void()> _Act) {
    WhenReady([this] { return m_AppidDialog->isVisible(); },
              [this, _Act] {
                _Act();
                if (m_AppidDialog->isVisible()) m_AppidDialog->CancelButton()->click();
              },
              [this] { m_AppidDialog->reject(); });
    // The action is armed before the click that opens the app-ID dialog.
    m_Dialog->AppidList()->Button(TAppidList::acNew)->click();
  }
  // Every message, the dialogs' boxes and the transfers' own, in one list of texts.
  QStringList Messages() const {
    // Answered boxes come first in the list, then the transfers' messages.
    QStringList l_Texts;
    for (const auto& l_Message : m_Answerer->m_Seen) l_Texts << l_Message.Text;
    for (const auto& l_Message : m_Ui.Messages()) l_Texts << l_Message.Text;
    return l_Texts;
  }
  TSimRecord ModuleUser(const QString& _Name) const {
    // Returns an empty record when the module has no such user; tests use isEmpty to check that a
    // write never happened.
    return m_Module->FindRecord(QStringLiteral("USER"), {{"name", _Name}});
  }
  static void Choose(QComboBox* _Box, const QString& _Code) {
    // Items are matched by their data code, and an empty QString picks the entry with no rule; a
    // code not in the box fails the test here.
    const int l_Index = _Box->findData(_Code);
    ASSERT_GE(l_Index, 0) << _Code.toStdString();
    _Box->setCurrentIndex(l_Index);
  }

  TTempDir m_Home;
  std::unique_ptr<TdmMain> m_Data;
  QWidget m_Parent;
  TfrmMessageDlg* m_Box = nullptr;
  std::unique_ptr<TBoxAnswerer> m_Answerer;
  TfrmUserOperationDlg* m_Dialog = nullptr;
  TfrmAppidOperationDlg* m_AppidDialog = nullptr;
};

TEST_F(UserDialogTest, EditingLocksTheNameAndOffersAppIdsInsertingTheReverse) {
  struct TCase {
    TEditState State;
    bool NameEnabled;
    bool AppidsEnabled;
  };
  for (const TCase& l_Case : {TCase{StateInsert, true, false}, TCase{StateEdit, false, true}}) {
    SCOPED_TRACE(l_Case.State);
    // Each sample starts at the opposite of the expected value, so an action that never ran fails.
    bool l_Name = !l_Case.NameEnabled, l_Appids = !l_Case.AppidsEnabled;
    QWidget* l_Focus = nullptr;
    EXPECT_FALSE(Run(l_Case.State, [&] {
      l_Name = m_Dialog->NameEdit()->isEnabled();
      l_Appids = m_Dialog->AppidList()->isEnabled() && m_Dialog->AppidList()->Button(TAppidList::acNew)->isEnabled();
      l_Focus = m_Dialog->focusWidget();
    }));
    EXPECT_EQ(l_Name, l_Case.NameEnabled);
    EXPECT_EQ(l_Appids, l_Case.AppidsEnabled);
    // A new user starts in the name field; an existing one, whose name is locked, starts in the
    // phone number.
    EXPECT_EQ(l_Focus, l_Case.State == StateInsert ? m_Dialog->NameEdit() : m_Dialog->PhoneNumberEdit());
  }
  // After both cases the model still has only the seeded user.
  EXPECT_EQ(m_Data->mdUser.RecordCount(), 1) << "the cancelled new row is gone";
}

TEST_F(UserDialogTest, ANewUserIsWrittenAndOnlyThenTakesAppIds) {
  const QString l_Name = QStringLiteral("Béla");
  EXPECT_TRUE(Run(StateInsert, [&] {
    // Typed as a paste would (QTest types Latin-1 only).
    m_Dialog->NameEdit()->insert(l_Name);
    QTest::keyClicks(m_Dialog->PhoneNumberEdit(), c_OtherPhone);
    m_Dialog->CallbackBox()->setChecked(true);
    // Return in the phone field writes and closes, so Execute returns true.
    QTest::keyClick(m_Dialog->PhoneNumberEdit(), Qt::Key_Return);
  }));
  const TSimRecord l_Written = ModuleUser(l_Name);
  EXPECT_EQ(l_Written.value("phnr"), c_OtherPhone);
  EXPECT_EQ(l_Written.value("callb"), QStringLiteral("1"));
  // The module record gets callb 1 from the ticked box and, as mphnr, the pnlRemoter text.
  EXPECT_EQ(l_Written.value("mphnr"), Text("pnlRemoter"));
  // This moves the cursor to the new user, because Run would move it to the seeded one; for the
  // same reason the dialog below is armed and executed by hand.
  ASSERT_TRUE(m_Data->mdUser.Locate(m_Data->User.NAME.Name(), l_Name));

  // Opened again for the written user: its name stays, an app ID can be added.
  const QString l_AppId = QStringLiteral("a1b2c3");
  QString l_NameShown;
  WhenReady([this] { return m_Dialog->isVisible(); },
            [&] {
              l_NameShown = m_Dialog->NameEdit()->text();
              // The app-ID dialog runs nested in this action; the user dialog is cancelled only
              // once it is done.
              NewAppid([&] {
                QTest::keyClicks(m_AppidDialog->NameEdit(), QStringLiteral("Telefon"));
                QTest::keyClicks(m_AppidDialog->AppIdEdit(), l_AppId);
                m_AppidDialog->WriteButton()->click();
              });
              m_Dialog->CancelButton()->click();
            },
            [this] { m_Dialog->reject(); });
  EXPECT_FALSE(m_Dialog->Execute(StateEdit));
  EXPECT_EQ(l_NameShown, l_Name);
  const TSimRecord l_Appid = m_Module->FindRecord(QStringLiteral("APPIDS"), {{"uname", l_Name}, {"appid", l_AppId}});
  EXPECT_EQ(l_Appid.value("hwname"), QStringLiteral("Telefon"));
  // One app ID row should be in the model, with not a single message from a box or a transfer.
  EXPECT_EQ(m_Data->mdAppids.RecordCount(), 1);
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}

TEST_F(UserDialogTest, RulePeriodsAreCheckedBeforeAnythingIsWritten) {
  // A 0 for Begin or End in the cases below means that field is cleared.
  const double l_Early = EncodeDateTimeValue(QDate(2030, 1, 1));
  const double l_Late = EncodeDateTimeValue(QDate(2030, 2, 1));
  struct TCase {
    const char* Name;
    QString Rule;
    double Begin, End;
    QString Message;  // empty: written
  };
  // A begin after the end is refused even with no rule, while a rule with only one end of its
  // period set gets pnlInvalidPeriod1.
  const TCase l_Cases[] = {
      {"no rule, begin after end", QString(), l_Late, l_Early, Text("pnlBadOVRPeriod")},
      {"allow, only a begin", QStringLiteral("A"), l_Early, 0, Text("pnlInvalidPeriod1")},
      {"deny, only an end", QStringLiteral("D"), 0, l_Late, Text("pnlInvalidPeriod1")},
      {"allow, begin after end", QStringLiteral("A"), l_Late, l_Early, Text("pnlBadOVRPeriod")},
      {"allow, whole period", QStringLiteral("A"), l_Early, l_Late, QString()},
  };
  int l_Number = 0;
  for (const TCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Name);
    m_Answerer->m_Seen.clear();
    // Each case writes a new name, Rule1 to Rule5, so a written case cannot clash with a later one
    // in the module.
    const QString l_Name = QStringLiteral("Rule%1").arg(++l_Number);
    bool l_StillOpen = false;
    const bool l_Written = Run(StateInsert, [&] {
      QTest::keyClicks(m_Dialog->NameEdit(), l_Name);
      Choose(m_Dialog->RuleBox(), l_Case.Rule);
      // Set in the row itself, as a row read from the module may hold them.
      const std::pair<TMemField, double> l_Period[] = {{m_Data->User.OVR_BEGIN, l_Case.Begin},
                                                       {m_Data->User.OVR_END, l_Case.End}};
      // A positive value is set as a date and anything else clears the field; e.g. the allow case
      // with only a begin sets OVR_BEGIN and clears OVR_END.
      for (auto [l_Field, l_Value] : l_Period) l_Value > 0 ? l_Field.SetAsDateTime(l_Value) : l_Field.Clear();
      m_Dialog->WriteButton()->click();
      l_StillOpen = m_Dialog->isVisible();
    });
    EXPECT_EQ(l_Written, l_Case.Message.isEmpty());
    EXPECT_EQ(l_StillOpen, !l_Case.Message.isEmpty());
    // A refused write must leave no module record under the name.
    EXPECT_EQ(ModuleUser(l_Name).isEmpty(), !l_Case.Message.isEmpty());
    if (l_Case.Message.isEmpty()) {
      // The module keeps the period as formatted text with the time of day.
      EXPECT_EQ(ModuleUser(l_Name).value("ovrs"), QStringLiteral("2030.01.01. 00:00:00"));
      EXPECT_EQ(ModuleUser(l_Name).value("ovre"), QStringLiteral("2030.02.01. 00:00:00"));
    } else {
      ASSERT_FALSE(m_Answerer->m_Seen.empty());
      // Only the first message is checked against the case.
      EXPECT_EQ(m_Answerer->m_Seen.front().Text, l_Case.Message);
    }
  }
}

TEST_F(UserDialogTest, ChoosingARuleOpensItsSetterAndPeriodWithADayFromToday) {
  bool l_ClosedWithout = false, l_OpenWith = false, l_ClosedAgain = false;
  QString l_Setter;
  double l_Begin = 0, l_End = 0;
  Run(StateInsert, [&] {
    // With no rule chosen, the period and setter editors start disabled.
    l_ClosedWithout = !m_Dialog->RuleBeginEdit()->isEnabled() && !m_Dialog->RuleSetterEdit()->isEnabled();
    Choose(m_Dialog->RuleBox(), QStringLiteral("D"));
    l_OpenWith = m_Dialog->RuleBeginEdit()->isEnabled() && m_Dialog->RuleEndEdit()->isEnabled() &&
                 m_Dialog->RuleSetterEdit()->isEnabled();
    // The setter is filled with the pnlRemoter text when a rule is chosen.
    l_Setter = m_Dialog->RuleSetterEdit()->text();
    l_Begin = QDateTimeToDateTimeValue(m_Dialog->RuleBeginEdit()->dateTime());
    l_End = QDateTimeToDateTimeValue(m_Dialog->RuleEndEdit()->dateTime());
    Choose(m_Dialog->RuleBox(), QString());
    // Choosing no rule again disables the editors and clears OVR_BEGIN in the row itself.
    l_ClosedAgain = !m_Dialog->RuleEndEdit()->isEnabled() && m_Data->User.OVR_BEGIN.IsNull();
  });
  EXPECT_TRUE(l_ClosedWithout);
  EXPECT_TRUE(l_OpenWith);
  EXPECT_EQ(l_Setter, Text("pnlRemoter"));
  // Date values count days, so a period from today 00:00 to tomorrow 00:00 differs by exactly 1.0.
  EXPECT_EQ(l_End - l_Begin, 1.0) << "today 00:00 to tomorrow 00:00, shown in the editors";
  EXPECT_TRUE(l_ClosedAgain);
}

TEST_F(UserDialogTest, SchemasAreStoredAsTickedNamesAndNoneShowsAllDay) {
  QString l_Empty, l_EmptyShown, l_Both, l_BothShown;
  EXPECT_TRUE(Run(StateInsert, [&] {
    QTest::keyClicks(m_Dialog->NameEdit(), QStringLiteral("Cili"));
    TShemaChecklist* l_Box = m_Dialog->ShemaBox();
    EXPECT_EQ(l_Box->count(), 2);
    // With nothing ticked the stored caption is empty, while the box displays 0-24.
    l_Empty = m_Data->User.SHEMA_CAPTION.AsString();
    l_EmptyShown = l_Box->DisplayText();
    // Ticked as a click in the open list does, the second first.
    l_Box->showPopup();
    // The popup is opened first so the clicks reach its view; item 1 is ticked before item 0, yet
    // the value comes out in list order.
    for (int l_Item : {1, 0}) {
      const QRect l_Rect = l_Box->view()->visualRect(l_Box->model()->index(l_Item, 0));
      QTest::mouseClick(l_Box->view()->viewport(), Qt::LeftButton, {}, l_Rect.center());
    }
    EXPECT_TRUE(l_Box->view()->isVisible()) << "the list stays open for more ticks";
    l_Box->hidePopup();
    l_Both = m_Data->User.SHEMA_CAPTION.AsString();
    l_BothShown = l_Box->DisplayText();
    m_Dialog->WriteButton()->click();
  }));
  EXPECT_TRUE(l_Empty.isEmpty());
  EXPECT_EQ(l_EmptyShown, QStringLiteral("0-24"));
  // Each ticked name is followed by a comma, the last one too.
  EXPECT_EQ(l_Both, QStringLiteral("Schema1,Schema2,")) << "in list order";
  EXPECT_EQ(l_BothShown, l_Both);
  // The module gets another form, with a semicolon before each name and after the last.
  EXPECT_EQ(ModuleUser(QStringLiteral("Cili")).value("schem"), QStringLiteral(";Schema1;Schema2;"));
}

TEST(ShemaListEncoding, NamesAreMatchedWholeBetweenCommas) {
  struct TCase {
    const char* Value;
    const char* Name;
    bool In;
  };
  // Only whole names count: B is not found in AB, nor in A,B without the trailing comma, while a
  // name holding a comma, X,Y, is found in X,Y, as one piece.
  for (const TCase& l_Case : {TCase{"A,B,", "B", true}, TCase{"AB,", "B", false}, TCase{"A,B,", "A", true},
                              TCase{"", "A", false}, TCase{"A,B", "B", false}, TCase{"X,Y,", "X,Y", true},
                              TCase{"Nap,Éj,", "Éj", true}}) {
    SCOPED_TRACE(l_Case.Value);
    EXPECT_EQ(IsShemaInList(QString::fromUtf8(l_Case.Value), QString::fromUtf8(l_Case.Name)), l_Case.In)
        << l_Case.Name;
  }
  // No names give an empty value; A and B give A,B, with the trailing comma.
  EXPECT_EQ(ShemaListValue({}), QString());
  EXPECT_EQ(ShemaListValue({QStringLiteral("A"), QStringLiteral("B")}), QStringLiteral("A,B,"));
  TShemaChecklist l_Box;
  // The value C, ticks only the item named C, not B,C, whose text also ends in C.
  l_Box.SetNames({QStringLiteral("A"), QStringLiteral("B,C"), QStringLiteral("C")});
  l_Box.SetValue(QStringLiteral("C,"));
  EXPECT_FALSE(l_Box.IsTicked(0));
  EXPECT_FALSE(l_Box.IsTicked(1));
  EXPECT_TRUE(l_Box.IsTicked(2));
}

TEST_F(UserDialogTest, OutputsShowOnlyInControlModeTwo) {
  // Control modes 1 to 5 are each written to the device settings before the dialog opens; only the
  // mode equal to OutputsControlMode shows the outputs.
  for (int l_Mode = 1; l_Mode <= 5; ++l_Mode) {
    SCOPED_TRACE(l_Mode);
    ASSERT_TRUE(m_Data->mdDeviceSettings.Edit());
    m_Data->DeviceSettings.CONTROL_MODE.SetAsInteger(l_Mode);
    ASSERT_TRUE(m_Data->mdDeviceSettings.Post());
    bool l_Shown = false;
    Run(StateEdit, [&] { l_Shown = m_Dialog->OutputsGroup()->isVisible() && m_Dialog->Out1Box()->isVisible(); });
    EXPECT_EQ(l_Shown, l_Mode == TfrmUserOperationDlg::OutputsControlMode);
  }
}

TEST_F(UserDialogTest, RemotePasswordDigestFollowsEveryKeyAndSurvivesTheSwitchToAppId) {
  const QString l_Password = QStringLiteral("kapu9");
  QStringList l_Digests, l_Expected;
  bool l_PasswordCleared = false, l_Written = false;
  QString l_Kept;
  Run(StateEdit, [&] {
    NewAppid([&] {
      QTest::keyClicks(m_AppidDialog->NameEdit(), QStringLiteral("Laptop"));
      m_AppidDialog->PasswordKindButton()->click();
      // After each key the row's APP_ID should already hold HashPassword, with true as its second
      // argument, of the user name, a colon and the password typed so far; e.g. after three keys
      // the password part is kap.
      for (int l_Typed = 1; l_Typed <= l_Password.size(); ++l_Typed) {
        QTest::keyClick(m_AppidDialog->PasswordEdit(), l_Password[l_Typed - 1].toLatin1());
        l_Digests << m_Data->Appids.APP_ID.AsString();
        l_Expected << HashPassword(c_Existing + ':' + l_Password.left(l_Typed), true);
      }
      // Switching to the app-ID kind empties the password editor but leaves the last digest in
      // APP_ID, which the write then stores as the module's appid.
      m_AppidDialog->AppIdKindButton()->click();
      l_PasswordCleared = m_AppidDialog->PasswordEdit()->text().isEmpty();
      l_Kept = m_Data->Appids.APP_ID.AsString();
      m_AppidDialog->WriteButton()->click();
      l_Written = !m_AppidDialog->isVisible();
    });
  });
  EXPECT_EQ(l_Digests, l_Expected);
  // The first and last digests differ, so the field follows the keys rather than being set once.
  EXPECT_NE(l_Digests.first(), l_Digests.last());
  EXPECT_TRUE(l_PasswordCleared);
  EXPECT_EQ(l_Kept, l_Expected.last());
  EXPECT_TRUE(l_Written);
  EXPECT_EQ(m_Module->FindRecord(QStringLiteral("APPIDS"), {{"uname", c_Existing}, {"appid", l_Expected.last()}})
                .value("hwname"),
            QStringLiteral("Laptop"));
}

TEST_F(UserDialogTest, AppIdDialogRequiresANameAndAnIdentifier) {
  struct TCase {
    const char* Name;
    QString AppName;
    bool PasswordKind;
    QString Message;
  };
  // A missing name is reported even when the identifier is missing too; for the password kind, an
  // empty password counts as an empty identifier.
  const TCase l_Cases[] = {{"no name", QString(), false, Text("pnlEmptyAppidName")},
                           {"app ID kind without an ID", QStringLiteral("T"), false, Text("pnlEmptyAppId")},
                           {"password kind without a password", QStringLiteral("T"), true, Text("pnlEmptyAppId")}};
  for (const TCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Name);
    m_Answerer->m_Seen.clear();
    bool l_StillOpen = false;
    Run(StateEdit, [&] {
      NewAppid([&] {
        if (!l_Case.AppName.isEmpty()) QTest::keyClicks(m_AppidDialog->NameEdit(), l_Case.AppName);
        if (l_Case.PasswordKind) m_AppidDialog->PasswordKindButton()->click();
        m_AppidDialog->WriteButton()->click();
        l_StillOpen = m_AppidDialog->isVisible();
      });
    });
    EXPECT_TRUE(l_StillOpen);
    // Each refused write shows exactly one box and leaves the dialog open.
    ASSERT_EQ(m_Answerer->m_Seen.size(), 1u);
    EXPECT_EQ(m_Answerer->m_Seen.front().Text, l_Case.Message);
    EXPECT_EQ(m_Module->RecordCount(QStringLiteral("APPIDS")), 0);
    // Cancelling the app-ID dialog removes its unwritten row.
    EXPECT_EQ(m_Data->mdAppids.RecordCount(), 0) << "the cancelled new row is gone";
  }
}

TEST_F(UserDialogTest, AWriteRefusedAtTheUserLimitSaysSo) {
  struct TCase {
    int Capacity;
    TModuleLevel Level;
    const char* Message;
  };
  for (const TCase& l_Case : {TCase{20, ml20Users, "pnlMaxCountOfUser20"}, TCase{1000, ml1000Users, "pnlMaxCountOfUser1000"}}) {
    SCOPED_TRACE(l_Case.Capacity);
    // The module gets the capacity and is filled with generated users until its count equals it;
    // the seeded user counts towards it.
    m_Module->SetLevel(l_Case.Capacity);
    m_Module->AddUsers(l_Case.Capacity - m_Module->UserCount(), QStringLiteral("Full%1-").arg(l_Case.Capacity));
    ASSERT_EQ(m_Module->UserCount(), l_Case.Capacity);
    m_Data->mdSettings.Edit();
    // The program is told the matching level, e.g. ml20Users for 20, and the message for that
    // level is expected.
    m_Data->Settings.LEVEL.SetAsInteger(l_Case.Level);
    m_Data->mdSettings.Post();
    m_Answerer->m_Seen.clear();
    bool l_StillOpen = false;
    EXPECT_FALSE(Run(StateInsert, [&] {
      QTest::keyClicks(m_Dialog->NameEdit(), QStringLiteral("Extra"));
      m_Dialog->WriteButton()->click();
      l_StillOpen = m_Dialog->isVisible();
    }));
    EXPECT_TRUE(l_StillOpen);
    EXPECT_TRUE(ModuleUser(QStringLiteral("Extra")).isEmpty());
    // The limit message may come from a box or from the transfer, so both lists are searched.
    EXPECT_TRUE(Messages().contains(Text(l_Case.Message))) << Messages().join('|').toStdString();
    EXPECT_FALSE(m_Data->mdUser.Locate(m_Data->User.NAME.Name(), QStringLiteral("Extra")))
        << "the refused new row is not kept";
  }
}

TEST_F(UserDialogTest, CancelAfterARefusedChangeGivesTheRowItsValuesBack) {
  // A second user, in the module only, already holds the number the edit will try to use.
  ASSERT_EQ(m_Module->AddRecord(QStringLiteral("USER"), {{"name", QStringLiteral("Other")}, {"phnr", c_OtherPhone}}),
            seNone);
  bool l_StillOpen = false;
  EXPECT_FALSE(Run(StateEdit, [&] {
    m_Dialog->PhoneNumberEdit()->selectAll();
    QTest::keyClicks(m_Dialog->PhoneNumberEdit(), c_OtherPhone);
    m_Dialog->WriteButton()->click();
    l_StillOpen = m_Dialog->isVisible();
    // Escape cancels the dialog after the refused write.
    QTest::keyClick(m_Dialog, Qt::Key_Escape);
  }));
  EXPECT_TRUE(l_StillOpen) << "the module refuses a phone number another user has";
  EXPECT_FALSE(m_Ui.Messages().empty()) << "the write said why";
  // The model row is back to the seeded number, and the module record never changed.
  ASSERT_TRUE(m_Data->mdUser.Locate(m_Data->User.NAME.Name(), c_Existing));
  EXPECT_EQ(m_Data->User.PHONE_NUMBER.AsString(), c_ExistingPhone);
  EXPECT_EQ(ModuleUser(c_Existing).value("phnr"), c_ExistingPhone);
}

TEST_F(UserDialogTest, AppIdCommandsReadChangeAndDeleteTheUsersAppIdsInTheModule) {
  const auto l_Add = [this](const QString& _User, const QString& _AppId, const QString& _Device) {
    // The seeded user is already in the module, so adding it again must give seDuplicate; any
    // other user is new.
    ASSERT_EQ(m_Module->AddRecord(QStringLiteral("USER"), {{"name", _User}}), _User == c_Existing ? seDuplicate : seNone);
    ASSERT_EQ(m_Module->AddRecord(QStringLiteral("APPIDS"),
                                  {{"uname", _User}, {"appid", _AppId}, {"hwname", _Device}, {"ring", "0"}, {"pushe", "0"}}),
              seNone);
  };
  l_Add(c_Existing, QStringLiteral("id-1"), QStringLiteral("Telefon"));
  // A second user whose name begins with the seeded user's name has its own app ID, which the read
  // must not fetch.
  l_Add(QStringLiteral("Annamária"), QStringLiteral("id-2"), QStringLiteral("Tablet"));
  const auto l_Device = [this](const char* _AppId) {
    return m_Module->FindRecord(QStringLiteral("APPIDS"), {{"uname", c_Existing}, {"appid", QString::fromLatin1(_AppId)}})
        .value("hwname");
  };
  int l_Read = -1, l_AfterDelete = -1;
  qsizetype l_Asked = 0;
  bool l_IdLocked = false;
  QString l_Changed;
  Run(StateEdit, [&] {
    TAppidList& l_List = *m_Dialog->AppidList();
    l_List.Button(TAppidList::acRead)->click();
    l_Read = l_List.Grid()->model()->rowCount();
    // Counts the recorded requests that carry the seeded user's name filter; there should be just
    // one.
    l_Asked = m_Module->LastRequests().filter(QStringLiteral("APPIDS::${uname}&E$'Anna'::")).size();
    // This is armed before Modify, which opens the app-ID dialog for the chosen row.
    WhenReady([this] { return m_AppidDialog->isVisible(); },
              [&] {
                // When modifying, the identifier cannot be changed.
                l_IdLocked = !m_AppidDialog->AppIdEdit()->isEnabled();
                m_AppidDialog->NameEdit()->selectAll();
                m_AppidDialog->NameEdit()->insert(QStringLiteral("Új telefon"));
                m_AppidDialog->RingBox()->setChecked(true);
                m_AppidDialog->WriteButton()->click();
              },
              [this] { m_AppidDialog->reject(); });
    l_List.Button(TAppidList::acModify)->click();
    l_Changed = l_Device("id-1");
    // Delete asks first; the answerer says Yes, so the confirmation is the last box seen.
    l_List.Button(TAppidList::acDelete)->click();
    l_AfterDelete = l_List.Grid()->model()->rowCount();
  });
  EXPECT_EQ(l_Asked, 1) << "the module is asked for Anna's app IDs alone";
  EXPECT_EQ(l_Read, 1);
  EXPECT_TRUE(l_IdLocked);
  EXPECT_EQ(l_Changed, QStringLiteral("Új telefon"));
  ASSERT_FALSE(m_Answerer->m_Seen.empty());
  EXPECT_EQ(m_Answerer->m_Seen.back().Text, Text("pnlAppidDeleteConfirmation"));
  EXPECT_EQ(l_AfterDelete, 0);
  EXPECT_TRUE(l_Device("id-1").isEmpty());
  // The other user's app ID stays in the module.
  EXPECT_EQ(m_Module->RecordCount(QStringLiteral("APPIDS")), 1) << "Annamária's stays";
}

}  // namespace
