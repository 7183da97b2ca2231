/*
 * Tests the message box: the kinds of box, how a question is answered by button, Enter or closing,
 * what happens when another message arrives while one is open, and how messages behave while the
 * connecting window is shown. Each test installs a headless user interface and removes it
 * afterwards. The fixture's TfrmMessageDlg is the box that the global Show functions use, as the
 * shown texts prove. Answers are given from inside the box's modal run by WhenReady, and the box
 * is aborted as a fallback.
 */
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "UiTestHelpers.h"
#include "base/UserInterface.h"
#include "model/TextBuffer.h"
#include "ui/MessageDlg.h"

namespace {

class MessageDlgTest : public ::testing::Test {
protected:
  // Clearing the interface afterwards keeps the next test from reaching the fixture's m_Ui once it
  // has been destroyed.
  void SetUp() override { SetUserInterface(&m_Ui); }
  void TearDown() override { SetUserInterface(nullptr); }

  // IsShowing and isVisible must both hold.
  bool BoxShowing() const { return m_Box.IsShowing() && m_Box.isVisible(); }
  // Focus and the default button follow focus events, which an inactive window does not get.
  bool BoxActive() const { return BoxShowing() && m_Box.isActiveWindow(); }
  // Answers the box once it shows, after letting _Look inspect it.
  void Answer(QPushButton* _Button, std::function<void()> _Look = {}) {
    WhenReady([this] { return BoxActive(); },
              [this, _Button, _Look] {
                if (_Look) _Look();
                _Button->click();
              },
              [this] { m_Box.Abort(); });
  }

  THeadlessUserInterface m_Ui;
  TfrmMessageDlg m_Box;
};

struct TKindCase {
  TMessageType Type;
  const char* CaptionEntry;
  bool Query;
};

TEST_F(MessageDlgTest, EachKindShowsItsCaptionButtonsAndReadOnlyText) {
  const TKindCase l_Cases[] = {
      {mtQuery, "pnlQuery", true}, {mtError, "pnlError", false}, {mtWarning, "pnlWarning", false}, {mtInfo, "pnlInfo", false}};
  for (const TKindCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.CaptionEntry);
    const QString l_Text = QStringLiteral("Első sor\nmásodik sor <b>&</b>");
    QString l_Caption, l_Shown;
    bool l_YesVisible = false, l_NoVisible = false, l_OkVisible = false, l_ReadOnly = false, l_OnTop = false;
    bool l_Modal = false, l_NoDefault = false, l_OkDefault = false;
    QWidget* l_Focus = nullptr;
    QString l_YesText, l_NoText, l_OkText;
    // Everything is captured while the modal box is up, because after ShowDialog returns the box
    // is hidden.
    Answer(l_Case.Query ? m_Box.YesButton() : m_Box.OkButton(), [&] {
      l_Caption = m_Box.windowTitle();
      l_Shown = m_Box.TextArea()->toPlainText();
      l_ReadOnly = m_Box.TextArea()->isReadOnly();
      l_YesVisible = m_Box.YesButton()->isVisible();
      l_NoVisible = m_Box.NoButton()->isVisible();
      l_OkVisible = m_Box.OkButton()->isVisible();
      l_OnTop = m_Box.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
      l_Modal = m_Box.windowModality() == Qt::ApplicationModal;
      l_Focus = m_Box.focusWidget();
      l_OkDefault = m_Box.OkButton()->isDefault();
      l_YesText = m_Box.YesButton()->text();
      l_NoText = m_Box.NoButton()->text();
      l_OkText = m_Box.OkButton()->text();
      // With the focus away from the buttons, the default button is the one Enter presses.
      m_Box.TextArea()->setFocus();
      l_NoDefault = m_Box.NoButton()->isDefault();
    });
    const TModalResult l_Result = m_Box.ShowDialog(l_Case.Type, l_Text);
    EXPECT_EQ(l_Result, l_Case.Query ? mrYes : mrOk);
    // Each kind takes its caption from its own TextBuffer entry, for example pnlError for an
    // error.
    EXPECT_EQ(l_Caption, TextBuffer().Text(QString::fromLatin1(l_Case.CaptionEntry)));
    EXPECT_EQ(l_Shown, l_Text);
    EXPECT_TRUE(l_ReadOnly);
    EXPECT_TRUE(l_OnTop);
    EXPECT_TRUE(l_Modal);
    EXPECT_EQ(l_YesVisible, l_Case.Query);
    EXPECT_EQ(l_NoVisible, l_Case.Query);
    EXPECT_EQ(l_OkVisible, !l_Case.Query);
    if (l_Case.Query) {
      EXPECT_EQ(l_Focus, m_Box.YesButton());
      EXPECT_TRUE(l_NoDefault);
      EXPECT_EQ(l_YesText, QStringLiteral("Igen"));
      EXPECT_EQ(l_NoText, QStringLiteral("Nem"));
    } else {
      EXPECT_EQ(l_Focus, m_Box.OkButton());
      EXPECT_TRUE(l_OkDefault);
      EXPECT_EQ(l_OkText, QStringLiteral("Rendben"));
    }
    EXPECT_FALSE(m_Box.isVisible());
    // After the answer, neither the box nor the global visibility flag may report a box.
    EXPECT_FALSE(IsMessageBoxVisible());
  }
}

TEST_F(MessageDlgTest, QuestionAnswersNoEnterOnDefaultAndCancelOnClose) {
  Answer(m_Box.NoButton());
  EXPECT_EQ(ShowQuery(nullptr, QStringLiteral("Törli?")), mrNo);

  // Enter away from the buttons presses the default "Nem".
  WhenReady([this] { return BoxActive(); },
            [this] {
              m_Box.TextArea()->setFocus();
              QTest::keyClick(&m_Box, Qt::Key_Return);
            },
            [this] { m_Box.Abort(); });
  EXPECT_EQ(ShowQuery(nullptr, QStringLiteral("Törli?")), mrNo);

  // Closing the window without a button yields mrCancel. BoxShowing is enough here, since close
  // needs no focus events.
  WhenReady([this] { return BoxShowing(); }, [this] { m_Box.close(); }, [this] { m_Box.Abort(); });
  EXPECT_EQ(ShowQuery(nullptr, QStringLiteral("Törli?")), mrCancel);
}

TEST_F(MessageDlgTest, SecondMessageWhileQuestionIsOpenReturnsCancelWithoutSecondBox) {
  std::vector<TModalResult> l_Inner;
  QString l_TextAfter;
  // While the question is open, each nested Show call returns Cancel at once. The open box keeps
  // its text, and only then is it answered Yes.
  WhenReady([this] { return BoxShowing(); },
            [&] {
              l_Inner.push_back(ShowQuery(nullptr, QStringLiteral("második")));
              l_Inner.push_back(ShowInfo(nullptr, QStringLiteral("info")));
              l_Inner.push_back(ShowError(nullptr, QStringLiteral("hiba")));
              l_TextAfter = m_Box.TextArea()->toPlainText();
              m_Box.YesButton()->click();
            },
            [this] { m_Box.Abort(); });
  EXPECT_EQ(ShowQuery(nullptr, QStringLiteral("első")), mrYes);
  EXPECT_EQ(l_Inner, (std::vector<TModalResult>{mrCancel, mrCancel, mrCancel}));
  EXPECT_EQ(l_TextAfter, QStringLiteral("első"));
}

TEST_F(MessageDlgTest, MessageWhileInformationIsOpenReplacesIt) {
  TModalResult l_Second = mrNone;
  QString l_Shown;
  // The information box is replaced by the error: the outer ShowInfo returns Cancel, and the error
  // gets its own OK.
  WhenReady([this] { return BoxShowing() && m_Box.Type() == mtInfo; },
            [&] {
              // The answer is arranged before ShowError, because ShowError blocks until the box is
              // answered.
              Answer(m_Box.OkButton(), [&] { l_Shown = m_Box.TextArea()->toPlainText(); });
              l_Second = ShowError(nullptr, QStringLiteral("hiba"));
            },
            [this] { m_Box.Abort(); });
  // The replaced box was never answered.
  EXPECT_EQ(ShowInfo(nullptr, QStringLiteral("info")), mrCancel);
  EXPECT_EQ(l_Second, mrOk);
  EXPECT_EQ(l_Shown, QStringLiteral("hiba"));
  EXPECT_FALSE(m_Box.isVisible());
}

TEST_F(MessageDlgTest, NonQuestionsAreDroppedWhileConnectingWindowIsShown) {
  m_Ui.ShowConnecting();
  bool l_EverShown = false;
  QTimer l_Watch;
  // Polls every 5 ms; a box that shows wrongly is noted and aborted, so it cannot block the test.
  QObject::connect(&l_Watch, &QTimer::timeout, [&] {
    if (m_Box.isVisible()) {
      l_EverShown = true;
      m_Box.Abort();
    }
  });
  l_Watch.start(5);
  const std::function<TModalResult()> l_Calls[] = {
      [] { return ShowInfo(nullptr, QStringLiteral("info")); },
      [] { return ShowWarning(nullptr, QStringLiteral("figyelem")); },
      [] { return ShowError(nullptr, QStringLiteral("hiba"), false); }};
  // Each non-question returns Ok without any box.
  for (const auto& l_Call : l_Calls) EXPECT_EQ(l_Call(), mrOk);
  QTest::qWait(50);
  EXPECT_FALSE(l_EverShown);

  // A question is still asked.
  Answer(m_Box.NoButton());
  // The watch is stopped so it does not abort the question box that must now appear.
  l_Watch.stop();
  EXPECT_EQ(ShowQuery(nullptr, QStringLiteral("kérdés")), mrNo);
}

TEST_F(MessageDlgTest, ErrorWithWaitIsShownOnlyAfterConnectingWindowCloses) {
  m_Ui.ShowConnecting();
  bool l_ConnectingWhenShown = true;
  // The connecting window closes after 300 ms. ShowError with waiting on must hold until then,
  // which the check made inside the box proves.
  QTimer::singleShot(300, [this] { m_Ui.HideConnecting(); });
  Answer(m_Box.OkButton(), [&] { l_ConnectingWhenShown = m_Ui.IsConnectingShown(); });
  EXPECT_EQ(ShowError(nullptr, QStringLiteral("hiba"), true), mrOk);
  EXPECT_FALSE(l_ConnectingWhenShown);
}

TEST(MessageDlgWithoutBox, FreeFunctionsShowATemporaryBox) {
  // Without a fixture box no message box exists. The free function creates a temporary one,
  // reachable through MessageDlg() while it shows, and removes it after returning.
  ASSERT_EQ(MessageDlg(), nullptr);
  WhenReady([] { return IsMessageBoxVisible(); },
            [] {
              EXPECT_EQ(MessageDlg()->TextArea()->toPlainText(), QStringLiteral("kész"));
              MessageDlg()->OkButton()->click();
            },
            [] {
              if (MessageDlg()) MessageDlg()->Abort();
            });
  EXPECT_EQ(ShowInfo(nullptr, QStringLiteral("kész")), mrOk);
  EXPECT_EQ(MessageDlg(), nullptr);
}

}  // namespace
