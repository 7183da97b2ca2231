/*
 * Runs the two-step pairing of the device with Google Drive over a TCP channel to the server named
 * in the device settings. Showing clears any stored pairing code and starts a single-shot timer.
 * When the timer fires, the channel is made and the first query fetches the sign-in address,
 * pairing code and device identifier into the attach-parameters table; the address is then opened
 * in the browser. "Tovább" asks for the tokens, stores them, and sends the identifier and both
 * tokens to the device in turn. A cancel sets a flag that each step checks after its blocking
 * query, and the channel is destroyed only while no query is running.
 */
#include "ui/AttachToGoogleDriveDlg.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

#include "base/Logger.h"
#include "base/UserInterface.h"
#include "cloud/TCPServerCommunication.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "transfer/DeviceCommands.h"
#include "ui/DialogParts.h"
#include "ui/Icons.h"

namespace {
// Both queries are sent over the channel; each answer's parts are separated by "|".
const QString c_UrlQuery = QStringLiteral("SRURL=?");
const QString c_TokenQuery = QStringLiteral("SRTOKEN=?");
const QChar c_PartSeparator = QLatin1Char('|');
// First answer: address, code and device identifier; token answer: access token and refresh token.
constexpr int c_AddressParts = 3;
constexpr int c_TokenParts = 2;
constexpr int c_MessageWidth = 420;
constexpr int c_MessageLines = 6;

QString Text(const char* _Key) { return TextBuffer().Text(QString::fromLatin1(_Key)); }

// The relay client's path hands over the whole answer line, the Internet slot only what
// follows its "=": a leading query name goes only where it is there.
QString WithoutQueryName(const QString& _Part, const QString& _Query) {
  const QString l_Name = _Query.left(_Query.indexOf(QLatin1Char('=')) + 1);
  return _Part.startsWith(l_Name) ? _Part.mid(l_Name.size()) : _Part;
}
}  // namespace

TfrmAttachToGoogleDriveDlg::TfrmAttachToGoogleDriveDlg(QWidget* _Parent)
    : QDialog(_Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(SectionName);
  setWindowTitle(QStringLiteral("Google Drive párosítás"));
  setWindowModality(Qt::ApplicationModal);
  // Every address opened goes through this member, which by default hands it to the desktop's
  // handler.
  m_OpenAddress = [](const QUrl& _Address) { QDesktopServices::openUrl(_Address); };

  auto* l_Picture = new QLabel(this);
  l_Picture->setPixmap(ResourcePicture(this, QStringLiteral("Images/Drive.png"), QStyle::SP_DriveNetIcon));
  l_Picture->setAlignment(Qt::AlignTop);
  m_dbmMessage = new QPlainTextEdit(this);
  m_dbmMessage->setObjectName(QStringLiteral("dbmMessage"));
  m_dbmMessage->setReadOnly(true);
  m_dbmMessage->setFixedWidth(c_MessageWidth);
  // The height is fixed at six lines of the widget's current font.
  m_dbmMessage->setFixedHeight(m_dbmMessage->fontMetrics().lineSpacing() * c_MessageLines);
  m_dbePassword = new QLineEdit(this);
  m_dbePassword->setObjectName(QStringLiteral("dbePassword"));
  m_dbePassword->setReadOnly(true);
  m_btnCopy = new QToolButton(this);
  m_btnCopy->setObjectName(QStringLiteral("btnCopy"));
  m_btnCopy->setText(QStringLiteral("Másolás"));
  m_btnCopy->setToolTip(QStringLiteral("A párosító kód vágólapra másolása"));
  auto* l_Buttons = new QDialogButtonBox(this);
  m_btnNext = l_Buttons->addButton(QStringLiteral("Tovább"), QDialogButtonBox::ActionRole);
  m_btnNext->setObjectName(QStringLiteral("btnNext"));
  m_btnCancel = l_Buttons->addButton(QStringLiteral("Mégse"), QDialogButtonBox::RejectRole);
  m_btnCancel->setObjectName(QStringLiteral("btnCancel"));

  auto* l_Code = new QHBoxLayout;
  l_Code->addWidget(m_dbePassword, 1);
  l_Code->addWidget(m_btnCopy);
  QLabel* l_CodeLabel = BuddyLabel(this, "lblPassword", QStringLiteral("Eszközpárosító kód"), m_dbePassword);
  auto* l_Form = new QFormLayout;
  l_Form->addRow(m_dbmMessage);
  l_Form->addRow(l_CodeLabel, l_Code);
  auto* l_Top = new QHBoxLayout;
  l_Top->addWidget(l_Picture);
  l_Top->addLayout(l_Form, 1);
  auto* l_Layout = new QVBoxLayout(this);
  l_Layout->addLayout(l_Top);
  l_Layout->addWidget(l_Buttons);
  l_Layout->setSizeConstraint(QLayout::SetFixedSize);

  // Single-shot, so the first step runs once per showing.
  m_Timer.setSingleShot(true);
  connect(&m_Timer, &QTimer::timeout, this, [this] { TimerFired(); });
  connect(m_btnCopy, &QToolButton::clicked, this,
          [this] { QGuiApplication::clipboard()->setText(m_dbePassword->text()); });
  // Stays disabled until the first step has returned a complete answer.
  connect(m_btnNext, &QPushButton::clicked, this, [this] { DoSecondStep(); });
  connect(l_Buttons, &QDialogButtonBox::rejected, this, &TfrmAttachToGoogleDriveDlg::reject);
}

TfrmAttachToGoogleDriveDlg::~TfrmAttachToGoogleDriveDlg() = default;

void TfrmAttachToGoogleDriveDlg::Cancel() {
  // The flag is set first, so a query that returns after this point counts as failed.
  m_Cancelled = true;
  m_Timer.stop();
  if (m_Channel) m_Channel->Cancel();
  // If a query is still waiting, the channel is kept for it; otherwise it is destroyed here.
  DropChannelWhenIdle();
  // Closing is needed only while shown; closeEvent also lands here.
  if (isVisible()) QDialog::done(Rejected);
}

void TfrmAttachToGoogleDriveDlg::reject() { Cancel(); }

void TfrmAttachToGoogleDriveDlg::showEvent(QShowEvent* _Event) {
  QDialog::showEvent(_Event);
  TdmMain& l_Model = *dmMain();
  // The code from an earlier pairing is blanked in the stored row, if there is one, so it is not
  // shown again.
  if (l_Model.mdAttachParameters.Active() && !l_Model.mdAttachParameters.IsEmpty()) {
    l_Model.mdAttachParameters.Edit();
    l_Model.AttachParameters.PASSWORD.SetAsString(QString());
    l_Model.mdAttachParameters.Post();
  }
  m_dbePassword->clear();
  m_dbmMessage->clear();
  m_Cancelled = false;
  m_btnNext->setEnabled(false);
  // The first step runs from the timer, after the show has returned, rather than inside showEvent.
  m_Timer.start(StartDelayMs);
}

void TfrmAttachToGoogleDriveDlg::closeEvent(QCloseEvent* _Event) {
  Cancel();
  QDialog::closeEvent(_Event);
}

void TfrmAttachToGoogleDriveDlg::TimerFired() {
  m_Timer.stop();
  const TdmMain& l_Model = *dmMain();
  const int l_Port = l_Model.DeviceSettings.SERVER1_PORT.AsInteger();
  // Checked before the cast: a port of 70000 would otherwise wrap to 4464. On failure Next stays
  // disabled.
  if (l_Port < 0 || l_Port > std::numeric_limits<quint16>::max()) {
    Log(ltError, QStringLiteral("DoFirstStep # Failed"), QStringLiteral("server port out of range: %1").arg(l_Port));
    UserInterface().ShowMessage(mtError, Text("pnlAttachToGoogleFailed"));
    return;
  }
  // A new channel is made for each showing and replaces any earlier one.
  m_Channel = std::make_unique<TTCPServerCommunication>(l_Model.DeviceSettings.SERVER1.AsString(),
                                                        static_cast<quint16>(l_Port));
  const bool l_Ready = DoFirstStep();
  // A cancel during the first step drops the channel now that the query has returned, and leaves
  // Next disabled.
  if (m_Cancelled) return DropChannelWhenIdle();
  m_btnNext->setEnabled(l_Ready);
}

bool TfrmAttachToGoogleDriveDlg::DoFirstStep() {
  ShowMessageText("pnlAttachToGoogleDriveStep0");
  QString l_Answer;
  // With no answer the step ends before the second message and before any address is opened.
  if (!Ask(c_UrlQuery, l_Answer)) return false;
  TdmMain& l_Model = *dmMain();
  const QStringList l_Parts = l_Answer.split(c_PartSeparator);
  // Only an answer of exactly three parts is stored; otherwise the table keeps what it had and
  // Next stays disabled.
  const bool l_Complete = l_Parts.size() == c_AddressParts;
  if (l_Complete) {
    l_Model.mdAttachParameters.Close();
    l_Model.mdAttachParameters.Open();
    l_Model.mdAttachParameters.Append();
    l_Model.AttachParameters.URL.SetAsString(WithoutQueryName(l_Parts[0], c_UrlQuery));
    l_Model.AttachParameters.PASSWORD.SetAsString(l_Parts[1]);
    l_Model.AttachParameters.DEVICE_ID.SetAsString(l_Parts[2]);
    l_Model.mdAttachParameters.Post();
    // The pairing code is shown so the user can copy it.
    m_dbePassword->setText(l_Parts[1]);
  }
  ShowMessageText("pnlAttachToGoogleDriveStep1");
  // With no row an empty address is passed, which opens nothing and logs nothing.
  OpenSignInAddress(l_Model.mdAttachParameters.IsEmpty() ? QString() : l_Model.AttachParameters.URL.AsString());
  return l_Complete;
}

void TfrmAttachToGoogleDriveDlg::DoSecondStep() {
  // Disabled during the blocking query, so the step cannot be started twice.
  m_btnNext->setEnabled(false);
  TdmMain& l_Model = *dmMain();
  QString l_Answer;
  bool l_Succeeded = false;
  if (Ask(c_TokenQuery, l_Answer)) {
    const QStringList l_Parts = l_Answer.split(c_PartSeparator);
    // Exactly two parts are required: the access token first, then the refresh token.
    if (l_Parts.size() == c_TokenParts) {
      l_Model.mdAttachParameters.Edit();
      l_Model.AttachParameters.ACCES_TOKEN.SetAsString(WithoutQueryName(l_Parts[0], c_TokenQuery));
      l_Model.AttachParameters.REFRESH_TOKEN.SetAsString(l_Parts[1]);
      l_Model.mdAttachParameters.Post();
      l_Succeeded = true;
    }
  } else if (!m_Cancelled) {
    Log(ltError, QStringLiteral("DoSecondStep # Failed"), QStringLiteral("no answer from the server"));
  }
  // The identifier, then the tokens; the first refusal ends the chain.
  for (const auto& [l_Key, l_Field] : {std::pair{DeviceIdKey, &l_Model.AttachParameters.DEVICE_ID},
                                       std::pair{RefreshTokenKey, &l_Model.AttachParameters.REFRESH_TOKEN},
                                       std::pair{AccessTokenKey, &l_Model.AttachParameters.ACCES_TOKEN}}) {
    // Checked before each send, so a failed token answer, a cancel or a refused parameter stops
    // all later sends.
    if (!l_Succeeded || m_Cancelled) break;
    l_Succeeded = SendDeviceParameter(l_Key, l_Field->AsString());
  }
  // After a cancel no message is shown and done is not called, because Cancel has already closed
  // the dialog.
  if (m_Cancelled) return DropChannelWhenIdle();
  UserInterface().ShowMessage(mtInfo, Text(l_Succeeded ? "pnlAttachToGoogleSucces" : "pnlAttachToGoogleFailed"));
  m_btnNext->setEnabled(true);
  m_Timer.stop();
  DropChannelWhenIdle();
  // The dialog's result tells whether the whole chain succeeded.
  QDialog::done(l_Succeeded ? Accepted : Rejected);
}

bool TfrmAttachToGoogleDriveDlg::Ask(const QString& _Query, QString& _Answer) {
  // Without a channel, or after a cancel, the query fails at once.
  if (!m_Channel || m_Cancelled) return false;
  // Marks the blocking query, so a cancel arriving while it waits keeps the channel alive until
  // the query returns.
  m_Asking = true;
  const bool l_Answered = m_Channel->Query(_Query, _Answer);
  m_Asking = false;
  // An answer that arrives after a cancel is treated as no answer.
  return l_Answered && !m_Cancelled;
}

void TfrmAttachToGoogleDriveDlg::ShowMessageText(const char* _Key) {
  const QString l_Message = Text(_Key);
  // The message is stored in the module as well as shown.
  dmMain()->SetAttachParametersMessage(l_Message);
  m_dbmMessage->setPlainText(l_Message);
}

// The address comes from the server: only a web address goes to the browser.
void TfrmAttachToGoogleDriveDlg::OpenSignInAddress(const QString& _Address) {
  // Strict parsing, and only http or https are opened: a "file:" address is logged and never
  // opened.
  const QUrl l_Address(_Address, QUrl::StrictMode);
  if (l_Address.isValid() && (l_Address.scheme() == QLatin1String("https") || l_Address.scheme() == QLatin1String("http")))
    m_OpenAddress(l_Address);
  else if (!_Address.isEmpty())
    Log(ltWarning, QStringLiteral("DoFirstStep # Address"), QStringLiteral("not a web address; not opened"));
}

void TfrmAttachToGoogleDriveDlg::DropChannelWhenIdle() {
  // While a query is waiting, the channel stays; the step that asked drops it once the query
  // returns and finds the cancel flag.
  if (!m_Asking) m_Channel.reset();
}
