/*
 * Tests the modal dialogs and TWidgetUserInterface, which shows them. The fixture builds a parent
 * widget, creates the message, login, connecting and deleting dialogs as its children, registers
 * the connecting and login dialogs with the interface and installs it, so UserInterface() returns
 * it. A call that shows a modal dialog returns only once the dialog closes. Each test therefore
 * first queues WhenReady with a condition, the steps to run once it holds and a callback that
 * closes the dialog, and only then makes the call. TRecordingMainWindow counts what is asked of
 * the main window.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "UiTestHelpers.h"
#include "base/UserInterface.h"
#include "link/TCPConnectionManager.h"
#include "model/TextBuffer.h"
#include "support/RecordingMainWindow.h"
#include "ui/ConnectingDlg.h"
#include "ui/MessageDlg.h"
#include "ui/PasswordDlg.h"
#include "ui/ResetDlg.h"
#include "ui/WidgetUserInterface.h"

namespace {

// A main window to centre on, with the dialogs and the real user interface around it;
// what the dialogs ask of the main window is recorded.
class DialogsTest : public ::testing::Test {
protected:
  // m_Main is declared before m_Ui, so it is already built when the interface receives it; the
  // dialogs are registered before Install, and being parented to m_Main they go with it.
  DialogsTest() : m_Ui(&m_Main) {
    m_Main.setWindowTitle(QStringLiteral("Varnok Pro"));
    m_Main.resize(600, 400);
    m_Box = new TfrmMessageDlg(&m_Main);
    m_Password = new TfrmPasswordDlg(&m_Main);
    m_Connecting = new TfrmTCPConnectingDlg(&m_Main);
    m_Reset = new TfrmResetDlg(&m_Main);
    m_Ui.SetConnectingDialog(m_Connecting);
    m_Ui.AddAbortableDialog(m_Password);
    m_Ui.Install();
    m_Main.show();
  }

  // Records the text of every message box and answers it with OK.
  void AnswerBoxes(QStringList& _Texts, int _Count) {
    // Each answered box queues the wait for the next, so _Count boxes are answered one after
    // another, and 0 queues nothing; _Texts is held by reference and must outlive the last box.
    if (_Count == 0) return;
    WhenReady([this] { return IsMessageBoxVisible(); },
              [this, &_Texts, _Count] {
                _Texts << m_Box->TextArea()->toPlainText();
                m_Box->OkButton()->click();
                AnswerBoxes(_Texts, _Count - 1);
              },
              [this] { m_Box->Abort(); });
  }

  // Its counters (DisabledCount, BaseModeCalls, EnabledsCalls, PageEnablingCalls) are what the
  // tests check.
  TRecordingMainWindow m_Window;
  QWidget m_Main;
  TWidgetUserInterface m_Ui;
  TfrmMessageDlg* m_Box = nullptr;
  TfrmPasswordDlg* m_Password = nullptr;
  TfrmTCPConnectingDlg* m_Connecting = nullptr;
  TfrmResetDlg* m_Reset = nullptr;
};

// One login attempt with the warnings expected for it, in the order they are shown.
struct TLoginCase {
  const char* Name;
  QString User;
  QString Password;
  QStringList Errors;
};

TEST_F(DialogsTest, LoginReportsEmptyFieldsInTurnAndStaysOpenWithTextKept) {
  const QString l_UserError = TextBuffer().Text(QStringLiteral("pnlWrongUserName"));
  const QString l_PasswordError = TextBuffer().Text(QStringLiteral("pnlWrongPassword"));
  // "neither" gives the user warning first, then the password warning.
  const TLoginCase l_Cases[] = {
      {"no user", QString(), QStringLiteral("titok"), {l_UserError}},
      {"no password", QStringLiteral("anna"), QString(), {l_PasswordError}},
      {"neither", QString(), QString(), {l_UserError, l_PasswordError}}};
  for (const TLoginCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Name);
    QStringList l_Errors;
    bool l_StillOpen = false;
    QString l_UserKept, l_PasswordKept;
    WhenReady([this] { return m_Password->isVisible(); },
              [&] {
                m_Password->UserEdit()->setText(l_Case.User);
                m_Password->PasswordEdit()->setText(l_Case.Password);
                // The boxes are queued before OK is clicked, because clicking OK is what brings up
                // the warnings.
                AnswerBoxes(l_Errors, static_cast<int>(l_Case.Errors.size()));
                m_Password->OkButton()->click();
                // Read while the dialog is still up, after the warnings and before Cancel closes
                // it.
                l_StillOpen = m_Password->isVisible();
                l_UserKept = m_Password->UserEdit()->text();
                l_PasswordKept = m_Password->PasswordEdit()->text();
                m_Password->CancelButton()->click();
              },
              [this] { m_Password->reject(); });
    // GetPassword shows the dialog; when it is cancelled it returns false and leaves the string as
    // it was.
    QString l_Credential = QStringLiteral("unchanged");
    EXPECT_FALSE(m_Password->GetPassword(l_Credential));
    EXPECT_EQ(l_Credential, QStringLiteral("unchanged"));
    EXPECT_EQ(l_Errors, l_Case.Errors);
    EXPECT_TRUE(l_StillOpen);
    EXPECT_EQ(l_UserKept, l_Case.User);
    EXPECT_EQ(l_PasswordKept, l_Case.Password);
  }
}

TEST_F(DialogsTest, LoginReturnsUserColonPasswordUntrimmed) {
  QString l_Caption, l_Echo;
  QWidget* l_Focus = nullptr;
  bool l_StartedEmpty = false;
  WhenReady([this] { return m_Password->isVisible(); },
            [&] {
              l_Caption = m_Password->windowTitle();
              l_Focus = m_Password->focusWidget();
              l_StartedEmpty = m_Password->UserEdit()->text().isEmpty() && m_Password->PasswordEdit()->text().isEmpty();
              // Typed as keystrokes; the spaces go into the editor, and neither part is trimmed
              // afterwards.
              QTest::keyClicks(m_Password->UserEdit(), QStringLiteral(" kis anna "));
              m_Password->PasswordEdit()->setText(QStringLiteral(" p:w "));
              l_Echo = m_Password->PasswordEdit()->displayText();
              m_Password->OkButton()->click();
            },
            [this] { m_Password->reject(); });
  QString l_Credential;
  ASSERT_TRUE(m_Password->GetPassword(l_Credential));
  // The result joins user, colon and password as typed: " kis anna " + ":" + " p:w " gives " kis
  // anna : p:w ", keeping the colon inside the password.
  EXPECT_EQ(l_Credential, QStringLiteral(" kis anna : p:w "));
  EXPECT_EQ(l_Caption, QStringLiteral("Varnok Pro"));
  EXPECT_EQ(l_Focus, m_Password->UserEdit());
  EXPECT_TRUE(l_StartedEmpty);
  // Five characters in the password, so five mask characters are echoed.
  EXPECT_EQ(l_Echo, QStringLiteral("*****"));
  // The main window was disabled once while the login showed.
  EXPECT_EQ(m_Window.DisabledCount(), 1);
  // Nothing of the password stays behind in the hidden dialog.
  EXPECT_TRUE(m_Password->PasswordEdit()->text().isEmpty());

  // The next login offers the user name just used, never the password.
  QString l_OfferedUser, l_OfferedPassword = QStringLiteral("?");
  WhenReady([this] { return m_Password->isVisible(); },
            [&] {
              l_OfferedUser = m_Password->UserEdit()->text();
              l_OfferedPassword = m_Password->PasswordEdit()->text();
              l_Focus = m_Password->focusWidget();
              // Escape cancels this second login.
              QTest::keyClick(m_Password, Qt::Key_Escape);
            },
            [this] { m_Password->reject(); });
  EXPECT_FALSE(m_Password->GetPassword(l_Credential));
  EXPECT_EQ(l_OfferedUser, QStringLiteral(" kis anna "));
  EXPECT_TRUE(l_OfferedPassword.isEmpty());
  EXPECT_EQ(l_Focus, m_Password->PasswordEdit()) << "only the password is left to type";
  EXPECT_EQ(m_Password->LastUserName(), QStringLiteral(" kis anna ")) << "a cancelled login changes nothing";
}

TEST_F(DialogsTest, LoginOffersTheStoredUserNameAndReportsEveryAcceptedOne) {
  QStringList l_Accepted;
  m_Password->SetLastUserName(QStringLiteral("admin"));
  // The hook receives each accepted user name; here exactly one, "manager", which also becomes the
  // stored last name.
  m_Password->m_UserNameAccepted = [&](const QString& _UserName) { l_Accepted << _UserName; };
  QString l_Offered;
  WhenReady([this] { return m_Password->isVisible(); },
            [&] {
              l_Offered = m_Password->UserEdit()->text();
              m_Password->UserEdit()->setText(QStringLiteral("manager"));
              m_Password->PasswordEdit()->setText(QStringLiteral("secret"));
              m_Password->OkButton()->click();
            },
            [this] { m_Password->reject(); });
  QString l_Credential;
  ASSERT_TRUE(m_Password->GetPassword(l_Credential));
  EXPECT_EQ(l_Offered, QStringLiteral("admin"));
  EXPECT_EQ(l_Accepted, QStringList{QStringLiteral("manager")});
  EXPECT_EQ(m_Password->LastUserName(), QStringLiteral("manager"));
}

TEST_F(DialogsTest, AbortDialogsClosesLoginAndMessageBoxAndRunsHandlersOfLiveOwners) {
  int l_Handled = 0, l_Dead = 0;
  auto l_Owner = std::make_unique<QObject>();
  auto l_Gone = std::make_unique<QObject>();
  // Two abort handlers; l_Gone's owner is destroyed before the abort, so only the handler of the
  // live owner may run.
  m_Ui.AddAbortHandler(l_Owner.get(), [&] { ++l_Handled; });
  m_Ui.AddAbortHandler(l_Gone.get(), [&] { ++l_Dead; });
  l_Gone.reset();

  TModalResult l_BoxResult = mrNone;
  WhenReady([this] { return m_Password->isVisible(); },
            [&] {
              // Nested inside the login steps, the message box wait is queued before ShowQuery,
              // and once the box shows AbortDialogs closes both it and the login.
              WhenReady([] { return IsMessageBoxVisible(); }, [this] { m_Ui.AbortDialogs(); },
                        [this] { m_Box->Abort(); });
              l_BoxResult = ShowQuery(m_Password, QStringLiteral("kérdés"));
            },
            [this] { m_Password->reject(); });
  QString l_Credential;
  EXPECT_FALSE(m_Password->GetPassword(l_Credential));
  // The aborted query answers mrCancel, and the login returns false.
  EXPECT_EQ(l_BoxResult, mrCancel);
  EXPECT_EQ(l_Handled, 1);
  EXPECT_EQ(l_Dead, 0);
  EXPECT_FALSE(m_Password->isVisible());
}

TEST_F(DialogsTest, DeletingWindowRefusesToCloseUntilTheDeletingCodeFinishes) {
  // A reference to the counter, so each later read sees its current value.
  const int& l_Restored = m_Window.BaseModeCalls;
  m_Reset->Start();
  ASSERT_TRUE(WaitFor([this] { return m_Reset->isVisible(); }));
  EXPECT_EQ(m_Reset->windowTitle(), QStringLiteral("Törlés"));
  EXPECT_EQ(m_Reset->MessageLabel()->text(), TextBuffer().Text(QStringLiteral("pnlReset")));
  // A maximum of 0 with the default minimum of 0 makes QProgressBar a busy indicator rather than a
  // percentage.
  EXPECT_EQ(m_Reset->ProgressBar()->maximum(), 0);
  // There are no buttons, so the user has nothing to close it with.
  EXPECT_TRUE(m_Reset->findChildren<QPushButton*>().isEmpty());
  EXPECT_EQ(m_Window.DisabledCount(), 1);

  // Every way of closing, AbortDialogs included, is refused while the deleting code runs, and base
  // mode is not restored.
  m_Reset->close();
  QTest::keyClick(m_Reset, Qt::Key_Escape);
  m_Reset->reject();
  m_Ui.AbortDialogs();
  QApplication::processEvents();
  EXPECT_TRUE(m_Reset->isVisible());
  EXPECT_EQ(l_Restored, 0);

  // Finish is the only close that works; it restores base mode once and calls the enabling routine
  // once.
  m_Reset->Finish();
  EXPECT_FALSE(m_Reset->isVisible());
  EXPECT_EQ(l_Restored, 1);
  EXPECT_EQ(m_Window.EnabledsCalls, 1) << "back with the installer-setting dependencies";
  // Shown again later, it refuses again.
  m_Reset->Start();
  m_Reset->close();
  EXPECT_TRUE(m_Reset->isVisible());
  m_Reset->Finish();
}

TEST_F(DialogsTest, ConnectingWindowFollowsTheUserInterfaceAndSwitchesTheMainWindow) {
  const int& l_Restored = m_Window.BaseModeCalls;
  bool l_Pending = false;
  // The hook tells the dialog whether a transfer is waiting for the link.
  m_Connecting->m_IsTransferPending = [&] { return l_Pending; };

  UserInterface().ShowConnecting();
  EXPECT_TRUE(UserInterface().IsConnectingShown());
  EXPECT_EQ(m_Connecting->windowTitle(), QStringLiteral("Kapcsolódás"));
  EXPECT_EQ(m_Connecting->Text(), TextBuffer().Text(QStringLiteral("pnlConnecting")));
  EXPECT_EQ(m_Connecting->ProgressBar()->maximum(), 0);
  EXPECT_EQ(m_Connecting->CancelButton()->text(), QStringLiteral("Mégse"));
  EXPECT_EQ(m_Window.DisabledCount(), 1);
  // The focus on Cancel is waited for, since it may arrive after ShowConnecting returns.
  EXPECT_TRUE(WaitFor([this] { return m_Connecting->focusWidget() == m_Connecting->CancelButton(); }));

  UserInterface().HideConnecting();
  EXPECT_FALSE(UserInterface().IsConnectingShown());
  // Hiding restores the main window's base mode once.
  EXPECT_EQ(l_Restored, 1);

  // A read waiting for the link keeps its own mode.
  l_Pending = true;
  UserInterface().ShowConnecting();
  // With a transfer pending, the disabled count stays at 1.
  EXPECT_EQ(m_Window.DisabledCount(), 1);
  UserInterface().HideConnecting();

  // SetText(false) switches to the reconnecting text.
  m_Connecting->SetText(false);
  EXPECT_EQ(m_Connecting->Text(), TextBuffer().Text(QStringLiteral("pnlReConnecting")));
}

TEST_F(DialogsTest, CancellingTheConnectingWindowClosesTheConnectionAsManual) {
  TTCPConnectionManager l_Manager;
  // The global manager points at a local one for this test and is cleared at the end, after Stop.
  g_TCPConnectionManager = &l_Manager;
  const int& l_PageEnabling = m_Window.PageEnablingCalls;

  UserInterface().ShowConnecting();
  ASSERT_TRUE(m_Connecting->isVisible());
  m_Connecting->CancelButton()->click();
  EXPECT_FALSE(m_Connecting->isVisible());
  // Cancel hides the dialog, marks the close as manual, leaves the manager inactive and asks once
  // for the pages to be re-enabled.
  EXPECT_TRUE(l_Manager.GetManualClose());
  EXPECT_FALSE(l_Manager.GetActive());
  EXPECT_EQ(l_PageEnabling, 1);

  // Escape gives up the connection the same way.
  l_Manager.SetManualClose(false);
  UserInterface().ShowConnecting();
  QTest::keyClick(m_Connecting, Qt::Key_Escape);
  EXPECT_FALSE(m_Connecting->isVisible());
  EXPECT_TRUE(l_Manager.GetManualClose());
  l_Manager.Stop();
  g_TCPConnectionManager = nullptr;
}

TEST_F(DialogsTest, UserInterfaceForwardsMessagesAndEvents) {
  EXPECT_EQ(&UserInterface(), &m_Ui);

  QString l_Text;
  bool l_BoxReported = false;
  WhenReady([] { return IsMessageBoxVisible(); },
            [&] {
              l_Text = m_Box->TextArea()->toPlainText();
              l_BoxReported = UserInterface().IsMessageBoxShown();
              m_Box->YesButton()->click();
            },
            [this] { m_Box->Abort(); });
  // A query shows the message box and returns the button clicked, and meanwhile the interface
  // reports the box as shown.
  EXPECT_EQ(UserInterface().ShowMessage(mtQuery, QStringLiteral("Folytatja?")), mrYes);
  EXPECT_EQ(l_Text, QStringLiteral("Folytatja?"));
  EXPECT_TRUE(l_BoxReported);

  // An information while connecting is dropped; an error with Wait comes afterwards.
  UserInterface().ShowConnecting();
  // Dropped means mrOk comes back at once and no box appears.
  EXPECT_EQ(UserInterface().ShowMessage(mtInfo, QStringLiteral("info")), mrOk);
  EXPECT_FALSE(IsMessageBoxVisible());
  bool l_ConnectingWhenShown = true;
  // A timer hides the connecting window after 200 ms; the error waits for that, and its box
  // appears only once connecting is gone.
  QTimer::singleShot(200, [] { UserInterface().HideConnecting(); });
  WhenReady([] { return IsMessageBoxVisible(); },
            [&] {
              l_ConnectingWhenShown = UserInterface().IsConnectingShown();
              l_Text = m_Box->TextArea()->toPlainText();
              m_Box->OkButton()->click();
            },
            [this] { m_Box->Abort(); });
  EXPECT_EQ(UserInterface().ShowMessage(mtError, QStringLiteral("megszakadt"), true), mrOk);
  EXPECT_FALSE(l_ConnectingWhenShown);
  EXPECT_EQ(l_Text, QStringLiteral("megszakadt"));

  bool l_Posted = false;
  // A zero timer fires only when events are processed, so a true l_Posted shows that ProcessEvents
  // ran them.
  QTimer::singleShot(0, [&] { l_Posted = true; });
  UserInterface().ProcessEvents();
  EXPECT_TRUE(l_Posted);
}

TEST(WidgetUserInterfaceLifetime, DestructionRestoresTheHeadlessInterface) {
  {
    // Inside the scope the local interface is current; its destruction hands back the headless
    // one, which reports no message box.
    TWidgetUserInterface l_Ui;
    l_Ui.Install();
    EXPECT_EQ(&UserInterface(), &l_Ui);
    EXPECT_FALSE(l_Ui.IsConnectingShown());
  }
  EXPECT_NE(dynamic_cast<THeadlessUserInterface*>(&UserInterface()), nullptr);
  EXPECT_FALSE(UserInterface().IsMessageBoxShown());
}

}  // namespace
