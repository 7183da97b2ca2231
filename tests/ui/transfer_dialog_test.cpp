/*
 * Drives the transfer progress dialog through OperationRunner with a fake operation that stops
 * halfway through Execute to call back into the test. The callback samples the dialog while the
 * work is running. The assertions check those samples, and the dialog's state after Run returns.
 * The fixture parents the dialog to a plain window and installs TWidgetTransferViews over it
 * before any Run, so ProgressFor(tmNormal) shows this dialog. The start-up test gets its dialog
 * from CreateDialogs instead.
 */
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "UiTestHelpers.h"
#include "MainWindowFixture.h"
#include "link/DataTransfer.h"
#include "model/TextBuffer.h"
#include "transfer/Operation.h"
#include "transfer/OperationRunner.h"
#include "transfer/TransferViews.h"
#include "ui/DataTransferDlg.h"
#include "ui/Dialogs.h"
#include "ui/WidgetTransferViews.h"
#include "ui/WidgetUserInterface.h"

namespace {

// Work that sets its range, advances part of the way, lets the test look at (and act on)
// the view, then finishes the rest unless it was cancelled meanwhile.
class TFakeOperation : public TOperation {
public:
  TFakeOperation(TTransferType _Type, bool _Cancellable, std::function<void()> _During)
      : TOperation(QStringLiteral("A felhasználók adatainak olvasása"), _Type), m_During(std::move(_During)) {
    SetCancellable(_Cancellable);
  }

  static constexpr int Steps = 5;
  // With Steps 5 and StepsBefore 3, the callback should see a bar at 3 of 5.
  static constexpr int StepsBefore = 3;
  static inline const QString LaterDescription = QStringLiteral("Második lépés");

protected:
  // The cancellation check comes after the callback, so a cancel made inside it returns Cancelled
  // with the bar left at 3 of 5; otherwise the last 2 steps run and the bar ends at 5.
  TOperationResult Execute() override {
    SetMaximum(Steps);
    Advance(StepsBefore);
    SetDescription(LaterDescription);
    m_During();
    if (IsCancelled()) return TOperationResult::Cancelled();
    Advance(Steps - StepsBefore);
    return TOperationResult::Success();
  }

private:
  std::function<void()> m_During;
};

// The progress dialog as the program's transfer view, over a plain main window.
class TransferDialogTest : public ::testing::Test {
protected:
  // Members initialise in declaration order, so m_Main exists before the dialog is created as its
  // child, and m_Views is built from that dialog; m_Main owns the dialog as its Qt parent, so
  // there is no explicit delete.
  TransferDialogTest() : m_Dialog(new TfrmDataTransferDlg(&m_Main)), m_Views(m_Dialog) {
    // A fixed size and place give the centring check a known main window frame to measure against.
    m_Main.resize(700, 500);
    m_Main.move(40, 30);
    m_Views.Install();
    m_Main.show();
  }

  TOperationResult Run(TFakeOperation& _Operation) { return OperationRunner().Run(_Operation, ProgressFor(tmNormal)); }

  QWidget m_Main;
  TfrmDataTransferDlg* m_Dialog = nullptr;
  TWidgetTransferViews m_Views;
};

struct TViewCase {
  const char* Name;
  TTransferType Type;
  bool Cancellable;
};

TEST_F(TransferDialogTest, ShowsTheRunningOperationCentredAndHidesWhenItEnds) {
  // A deletion is a write the user may not cancel; only TTRead should show the read picture.
  const TViewCase l_Cases[] = {{"read", TTRead, true}, {"write", TTWrite, true}, {"deletion", TTWrite, false}};
  for (const TViewCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Name);
    bool l_Visible = false, l_ReadPicture = false, l_WritePicture = false, l_CancelEnabled = false;
    QString l_Caption, l_Memo;
    // These start at -1, so a callback that never ran fails the range checks.
    int l_Maximum = -1, l_Position = -1;
    QPoint l_Offset;
    TFakeOperation l_Operation(l_Case.Type, l_Case.Cancellable, [&] {
      l_Visible = m_Dialog->isVisible();
      l_Caption = m_Dialog->windowTitle();
      l_ReadPicture = m_Dialog->ReadPicture()->isVisible();
      l_WritePicture = m_Dialog->WritePicture()->isVisible();
      l_Memo = m_Dialog->MessageMemo()->toPlainText();
      l_Maximum = m_Dialog->ProgressBar()->maximum();
      l_Position = m_Dialog->ProgressBar()->value();
      l_CancelEnabled = m_Dialog->CancelButton()->isEnabled();
      // The difference of the two frame centres: a dialog centred on the main window gives (0,0),
      // and the check below lets rounding leave up to 2 pixels, e.g. (1,1).
      l_Offset = m_Dialog->frameGeometry().center() - m_Main.frameGeometry().center();
    });
    const TOperationResult l_Result = Run(l_Operation);

    EXPECT_TRUE(l_Result.Succeeded()) << l_Result.Text().toStdString();
    EXPECT_TRUE(l_Visible);
    const bool l_Read = l_Case.Type == TTRead;
    EXPECT_EQ(l_Caption, TextBuffer().Text(l_Read ? QStringLiteral("pnlRead") : QStringLiteral("pnlWrite")));
    EXPECT_EQ(l_ReadPicture, l_Read);
    EXPECT_EQ(l_WritePicture, !l_Read);
    EXPECT_EQ(l_Memo, TFakeOperation::LaterDescription);
    EXPECT_EQ(l_Maximum, TFakeOperation::Steps);
    EXPECT_EQ(l_Position, TFakeOperation::StepsBefore);
    EXPECT_EQ(l_CancelEnabled, l_Case.Cancellable);
    EXPECT_LE(l_Offset.manhattanLength(), 2) << l_Offset.x() << "," << l_Offset.y();
    // After Run the bar shows all 5 steps and the dialog is hidden again.
    EXPECT_EQ(m_Dialog->ProgressBar()->value(), TFakeOperation::Steps);
    EXPECT_FALSE(m_Dialog->isVisible());
  }
}

struct TCancelCase {
  const char* Name;
  bool Cancellable;
  std::function<void(TfrmDataTransferDlg&)> Act;
  bool Cancels;
};

TEST_F(TransferDialogTest, CancelButtonEscapeAndCloseBoxCancelOnlyWhatMayBeCancelled) {
  const auto l_Click = [](TfrmDataTransferDlg& _Dialog) { _Dialog.CancelButton()->click(); };
  const auto l_Escape = [](TfrmDataTransferDlg& _Dialog) { QTest::keyClick(&_Dialog, Qt::Key_Escape); };
  const auto l_Close = [](TfrmDataTransferDlg& _Dialog) { _Dialog.close(); };
  // Each way of closing is tried on a cancellable read and on a non-cancellable one; only the
  // first three should cancel.
  const TCancelCase l_Cases[] = {{"button", true, l_Click, true},          {"escape", true, l_Escape, true},
                                 {"close box", true, l_Close, true},       {"button, deletion", false, l_Click, false},
                                 {"escape, deletion", false, l_Escape, false}, {"close box, deletion", false, l_Close, false}};
  for (const TCancelCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Name);
    bool l_VisibleAfter = true;
    TFakeOperation* l_Running = nullptr;
    bool l_CancelledAtOnce = false;
    TFakeOperation l_Operation(TTRead, l_Case.Cancellable, [&] {
      l_Case.Act(*m_Dialog);
      l_VisibleAfter = m_Dialog->isVisible();
      // This is read right after the action, so the cancel must reach the operation at once, not
      // only at Execute's later check.
      l_CancelledAtOnce = l_Running->IsCancelled();
    });
    // This is set after construction because the callback needs the operation it belongs to; the
    // callback only runs inside Run, by which time the pointer is set.
    l_Running = &l_Operation;
    const TOperationResult l_Result = Run(l_Operation);

    EXPECT_EQ(l_CancelledAtOnce, l_Case.Cancels);
    EXPECT_EQ(l_VisibleAfter, !l_Case.Cancels);
    EXPECT_EQ(l_Result.Status, l_Case.Cancels ? TOperationStatus::osCancelled : TOperationStatus::osSuccess)
        << l_Result.Text().toStdString();
    EXPECT_FALSE(m_Dialog->isVisible());
  }
}

TEST_F(TransferDialogTest, SilentAndBackupTransfersLeaveTheDialogAlone) {
  // l_Visible starts true, so a callback that never ran also fails.
  for (TTransferMode l_Mode : {tmSilent, tmBackup}) {
    bool l_Visible = true;
    TFakeOperation l_Operation(TTRead, true, [&] { l_Visible = m_Dialog->isVisible(); });
    EXPECT_TRUE(OperationRunner().Run(l_Operation, ProgressFor(l_Mode)).Succeeded());
    EXPECT_FALSE(l_Visible) << l_Mode;
  }
}

// The program's start-up: the dialogs come from CreateDialogs, so cancelling everything
// (a lost link) reaches the progress dialog as the program wires it.
class TransferDialogStartupTest : public TMainWindowTest {};

TEST_F(TransferDialogStartupTest, CancellingEverythingEndsEvenWorkTheUserMayNotCancel) {
  Start();
  TWidgetUserInterface l_Ui(m_Main.get());
  l_Ui.Install();
  const TDialogs l_Dialogs = CreateDialogs(*m_Main, l_Ui);
  TWidgetTransferViews l_Views(l_Dialogs.DataTransfer);
  l_Views.Install();

  bool l_ShownBefore = false, l_HiddenAfter = false;
  TFakeOperation l_Operation(TTWrite, false, [&] {
    l_ShownBefore = l_Dialogs.DataTransfer->isVisible();
    // AbortAll must cancel even this non-cancellable write and hide the dialog before it returns,
    // and Run then reports Cancelled.
    AbortAll();
    l_HiddenAfter = !l_Dialogs.DataTransfer->isVisible();
  });
  const TOperationResult l_Result = OperationRunner().Run(l_Operation, ProgressFor(tmNormal));
  EXPECT_TRUE(l_ShownBefore);
  EXPECT_TRUE(l_HiddenAfter);
  EXPECT_EQ(l_Result.Status, TOperationStatus::osCancelled);
}

}  // namespace
