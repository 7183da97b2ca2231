/*
 * Provides one reusable modal message box and the ShowQuery, ShowInfo, ShowWarning and ShowError
 * helpers that route to it. ShowDialog prepares the picture, buttons and text, centres the box,
 * and runs a local event loop tied to a TFrame on its own stack. done() and the destructor end
 * that loop by writing the answer into the frame, so m_Frame is set only while a call waits. The
 * first box constructed becomes the global one. Info, warning and non-waiting error messages are
 * dropped while the connecting window is shown.
 */
#include "ui/MessageDlg.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "base/UserInterface.h"
#include "model/TextBuffer.h"
#include "ui/Icons.h"

namespace {
// The first box constructed; its destructor clears this pointer.
TfrmMessageDlg* g_frmMessageDlg = nullptr;

constexpr int c_TextWidth = 380;
constexpr int c_PictureSize = 48;
constexpr int c_WaitStepMs = 50;

struct TTypeLook {
  const char* CaptionEntry;
  const char* PictureFile;
  QStyle::StandardPixmap BuiltIn;
};

// mtInfo and any unlisted value fall through to the information look.
TTypeLook Look(TMessageType _Type) {
  switch (_Type) {
    case mtQuery: return {"pnlQuery", "Images/Question.png", QStyle::SP_MessageBoxQuestion};
    case mtError: return {"pnlError", "Images/Error.png", QStyle::SP_MessageBoxCritical};
    case mtWarning: return {"pnlWarning", "Images/Warning.png", QStyle::SP_MessageBoxWarning};
    case mtInfo: break;
  }
  return {"pnlInfo", "Images/Info.png", QStyle::SP_MessageBoxInformation};
}

QPixmap Picture(const QWidget* _Owner, TMessageType _Type) {
  const TTypeLook l_Look = Look(_Type);
  return ResourcePicture(_Owner, QString::fromLatin1(l_Look.PictureFile), l_Look.BuiltIn, c_PictureSize);
}

}  // namespace

// Lives on ShowDialog's stack for one call and holds that call's loop and answer, which defaults
// to cancel.
struct TfrmMessageDlg::TFrame {
  QEventLoop Loop;
  TModalResult Result = mrCancel;
};

TfrmMessageDlg::TfrmMessageDlg(QWidget* _Parent)
    : QDialog(_Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
  setObjectName(SectionName);
  m_imgType = new QLabel(this);
  m_imgType->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

  m_memText = new QPlainTextEdit(this);
  m_memText->setObjectName(QStringLiteral("memText"));
  m_memText->setReadOnly(true);
  m_memText->setFrameShape(QFrame::NoFrame);
  m_memText->setBackgroundVisible(false);
  m_memText->viewport()->setAutoFillBackground(false);
  m_memText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  m_memText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_memText->setFixedWidth(c_TextWidth);

  m_btnYes = new QPushButton(this);
  m_btnYes->setObjectName(QStringLiteral("btnYes"));
  m_btnNo = new QPushButton(this);
  m_btnNo->setObjectName(QStringLiteral("btnNo"));
  m_btnOk = new QPushButton(QStringLiteral("Rendben"), this);
  m_btnOk->setObjectName(QStringLiteral("btnOk"));
  connect(m_btnYes, &QPushButton::clicked, this, [this] { done(mrYes); });
  connect(m_btnNo, &QPushButton::clicked, this, [this] { done(mrNo); });
  connect(m_btnOk, &QPushButton::clicked, this, [this] { done(mrOk); });

  auto* l_Body = new QHBoxLayout;
  l_Body->addWidget(m_imgType);
  l_Body->addWidget(m_memText, 1);
  auto* l_Buttons = new QHBoxLayout;
  l_Buttons->addStretch();
  l_Buttons->addWidget(m_btnYes);
  l_Buttons->addWidget(m_btnNo);
  l_Buttons->addWidget(m_btnOk);
  l_Buttons->addStretch();
  auto* l_Layout = new QVBoxLayout(this);
  l_Layout->addLayout(l_Body);
  l_Layout->addLayout(l_Buttons);
  // SetFixedSize makes the dialog take its layout's size, so the adjustSize in SizeToText sets the
  // window size.
  l_Layout->setSizeConstraint(QLayout::SetFixedSize);

  // Only the first box registers. A temporary box that Show builds when none exists becomes the
  // global box until its destructor clears it.
  if (!g_frmMessageDlg) g_frmMessageDlg = this;
}

TfrmMessageDlg::~TfrmMessageDlg() {
  // A box destroyed while a call waits ends that loop with mrCancel, so ShowDialog returns.
  if (m_Frame) {
    m_Frame->Result = mrCancel;
    m_Frame->Loop.exit();
    m_Frame = nullptr;
  }
  if (g_frmMessageDlg == this) g_frmMessageDlg = nullptr;
}

void TfrmMessageDlg::Prepare(TMessageType _Type, const QString& _Text) {
  m_Type = _Type;
  m_imgType->setPixmap(Picture(this, _Type));
  const bool l_Query = _Type == mtQuery;
  m_btnYes->setText(TextBuffer().Text(QStringLiteral("pnlYes")));
  m_btnNo->setText(TextBuffer().Text(QStringLiteral("pnlNo")));
  m_btnYes->setVisible(l_Query);
  m_btnNo->setVisible(l_Query);
  m_btnOk->setVisible(!l_Query);
  // No is the default answer of a question; the focus still starts on Yes.
  m_btnYes->setDefault(false);
  m_btnNo->setDefault(l_Query);
  m_btnOk->setDefault(!l_Query);
  m_memText->setPlainText(_Text);
  setWindowTitle(TextBuffer().Text(QString::fromLatin1(Look(_Type).CaptionEntry)));
  SizeToText();
}

void TfrmMessageDlg::SizeToText() {
  const QFontMetrics l_Metrics(m_memText->font());
  // The inner text width is the fixed width minus both document margins and 4 pixels of slack;
  // with a margin of 4 that gives 380 - 8 - 4 = 368.
  const int l_Inner = c_TextWidth - 2 * static_cast<int>(m_memText->document()->documentMargin()) - 4;
  int l_Height = l_Metrics.boundingRect(QRect(0, 0, l_Inner, 100000), Qt::TextWordWrap, m_memText->toPlainText()).height();
  // Empty text still gets one line of height.
  l_Height = std::max(l_Height, l_Metrics.lineSpacing());
  int l_Limit = 400;
  // The limit is 400 pixels or half the screen's available height, whichever is larger; a
  // 1040-pixel-high area gives 520.
  if (const QScreen* l_Screen = screen()) l_Limit = std::max(l_Limit, l_Screen->availableGeometry().height() / 2);
  const int l_Extra = 2 * static_cast<int>(m_memText->document()->documentMargin()) + 2 * m_memText->frameWidth() + 4;
  m_memText->setFixedHeight(std::min(l_Height + l_Extra, l_Limit));
  // The scroll bar appears only when the text was cut to the limit.
  m_memText->setVerticalScrollBarPolicy(l_Height + l_Extra > l_Limit ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  adjustSize();
}

void TfrmMessageDlg::CentreOn(QWidget* _PopupParent) {
  QWidget* l_Anchor = parentWidget() ? parentWidget()->window() : nullptr;
  // When the box has no visible parent window, the caller's window is used; with neither visible,
  // the screen's available area is used.
  if ((!l_Anchor || !l_Anchor->isVisible()) && _PopupParent) l_Anchor = _PopupParent->window();
  QRect l_Area;
  if (l_Anchor && l_Anchor->isVisible())
    l_Area = l_Anchor->frameGeometry();
  else if (const QScreen* l_Screen = screen())
    l_Area = l_Screen->availableGeometry();
  // An empty area (no anchor and no screen) leaves the position unchanged.
  if (l_Area.isValid()) move(l_Area.center() - QPoint(width() / 2, height() / 2));
}

TModalResult TfrmMessageDlg::ShowDialog(TMessageType _Type, const QString& _Text, QWidget* _PopupParent) {
  // If a call already waits and the box shows a question, this call returns mrCancel at once,
  // whatever its type. Otherwise the waiting call is ended with mrCancel and the box is reused.
  if (m_Frame) {
    if (m_Type == mtQuery) return mrCancel;
    Abort();
  }
  Prepare(_Type, _Text);
  setWindowModality(Qt::ApplicationModal);
  // The box stays above the window that raised it, else above the main window.
  QWidget* l_Owner = _PopupParent ? _PopupParent->window() : (parentWidget() ? parentWidget()->window() : nullptr);
  // A box cannot be its own transient parent.
  if (l_Owner == this) l_Owner = nullptr;
  // winId creates the native window, so windowHandle is non-null when the transient parent is set.
  winId();
  if (QWindow* l_Handle = windowHandle()) l_Handle->setTransientParent(l_Owner ? l_Owner->windowHandle() : nullptr);
  CentreOn(_PopupParent);

  // This stack frame identifies this call; a nested ShowDialog puts its own frame in m_Frame.
  TFrame l_Frame;
  m_Frame = &l_Frame;
  // The QPointer detects a box deleted during the loop, so m_Frame is not touched afterwards.
  QPointer<TfrmMessageDlg> l_Self(this);
  show();
  raise();
  activateWindow();
  (_Type == mtQuery ? m_btnYes : m_btnOk)->setFocus(Qt::OtherFocusReason);
  l_Frame.Loop.exec(QEventLoop::DialogExec);
  // m_Frame is cleared only if it still refers to this call's frame; done() normally cleared it
  // already.
  if (l_Self && m_Frame == &l_Frame) m_Frame = nullptr;
  return l_Frame.Result;
}

void TfrmMessageDlg::done(int _Result) {
  QDialog::done(_Result);
  if (!m_Frame) return;
  // Only Ok, Yes and No count as answers. Rejected, from Abort, Escape or the close button,
  // becomes mrCancel.
  const bool l_Answer = _Result == mrOk || _Result == mrYes || _Result == mrNo;
  m_Frame->Result = l_Answer ? static_cast<TModalResult>(_Result) : mrCancel;
  m_Frame->Loop.exit();
  // Clearing m_Frame makes a second done() before the loop returns do nothing more.
  m_Frame = nullptr;
}

void TfrmMessageDlg::Abort() {
  if (m_Frame) done(QDialog::Rejected);
}

TfrmMessageDlg* MessageDlg() { return g_frmMessageDlg; }

bool IsMessageBoxVisible() { return g_frmMessageDlg && g_frmMessageDlg->IsShowing(); }

namespace {
TModalResult Show(TMessageType _Type, QWidget* _PopupParent, const QString& _Text) {
  if (g_frmMessageDlg) return g_frmMessageDlg->ShowDialog(_Type, _Text, _PopupParent);
  // No box was created at start-up (a tool or a test without the main window).
  TfrmMessageDlg l_Box;
  return l_Box.ShowDialog(_Type, _Text, _PopupParent);
}

bool ConnectingShown() { return UserInterface().IsConnectingShown(); }
}  // namespace

TModalResult ShowQuery(QWidget* _PopupParent, const QString& _Text) { return Show(mtQuery, _PopupParent, _Text); }

TModalResult ShowInfo(QWidget* _PopupParent, const QString& _Text) {
  // While the connecting window is up, the message is dropped and mrOk is returned.
  if (ConnectingShown()) return mrOk;
  return Show(mtInfo, _PopupParent, _Text);
}

TModalResult ShowWarning(QWidget* _PopupParent, const QString& _Text) {
  if (ConnectingShown()) return mrOk;
  return Show(mtWarning, _PopupParent, _Text);
}

TModalResult ShowError(QWidget* _PopupParent, const QString& _Text, bool _Wait) {
  if (!_Wait) {
    if (ConnectingShown()) return mrOk;
  } else {
    QPointer<QWidget> l_Parent(_PopupParent);
    // Polls every 50 ms in a short local loop, so events keep being processed while waiting.
    while (ConnectingShown()) {
      QEventLoop l_Step;
      QTimer::singleShot(c_WaitStepMs, &l_Step, &QEventLoop::quit);
      l_Step.exec();
    }
    // The parent may have gone while waiting.
    _PopupParent = l_Parent.data();
  }
  return Show(mtError, _PopupParent, _Text);
}
