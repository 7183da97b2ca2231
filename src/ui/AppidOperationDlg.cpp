/*
 * Builds and runs the modal editor of one app-ID row: a name, two notification checks and a client
 * identifier, bound through a row binder to the module's current app-ID row. Each showing rebinds
 * when the module has changed, refreshes the editors from the row and resets the kind to app ID.
 * It lets the identifier change only for a new row. With the remote-password kind chosen, every
 * key typed stores a digest of the user's name and the password in the identifier field. accept
 * checks the row's values, then sends the record, and closes only when the transfer reports it
 * written.
 */
#include "ui/AppidOperationDlg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/MainWindowInterface.h"
#include "link/MD5.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "transfer/DataTransferDlg.h"
#include "ui/DialogParts.h"
#include "ui/EditorValidation.h"
#include "ui/FormPosition.h"
#include "ui/GroupCaptions.h"
#include "ui/MessageDlg.h"
#include "ui/RowBinder.h"

namespace {

// Minimum width of the name editor, in pixels.
constexpr int c_FieldWidth = 260;
const QString c_AppIdTable = QStringLiteral("APPIDS");
// The remote-programming digest joins the user's name and the password with a colon.
const QChar c_DigestSeparator = QLatin1Char(':');

// Looks the entry up at each call, so the text follows the language in use at that moment.
QString Text(const char* _Entry) { return TextBuffer().Text(QString::fromLatin1(_Entry)); }

// A group box with a framed caption and the given object name.
QGroupBox* Group(const char* _Name, const QString& _Caption, QWidget* _Parent) {
  return Named(new QGroupBox(FramedCaption(_Caption), _Parent), _Name);
}

}  // namespace

TfrmAppidOperationDlg::TfrmAppidOperationDlg(QWidget* _Parent)
    : QDialog(_Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(SectionName);
  setModal(true);
  setWindowTitle(QStringLiteral("Kliens azonosító"));
  // The binder is a child of the dialog and has no table until Bind points it at the app-ID table.
  m_Binder = new TRowBinder(this);

  m_lgGeneral = Group("lgAppidGeneral", QStringLiteral("Általános"), this);
  m_dbteName = Named(new QLineEdit(m_lgGeneral), "dbteAppidName");
  m_dbteName->setMinimumWidth(c_FieldWidth);
  auto* l_General = new QFormLayout(m_lgGeneral);
  l_General->addRow(BuddyLabel(m_lgGeneral, "lblAppidName", QStringLiteral("Megnevezés"), m_dbteName), m_dbteName);

  m_lgNotifications = Group("lgNotifications", QStringLiteral("Értesítések"), this);
  m_dbcbRing = Named(new QCheckBox(QStringLiteral("Csengetés (IN1)"), m_lgNotifications), "dbcbAppidRing");
  m_dbcbPushError = Named(new QCheckBox(QStringLiteral("Műszaki hiba (IN2)"), m_lgNotifications), "dbcbAppidPushError");
  auto* l_Notifications = new QVBoxLayout(m_lgNotifications);
  l_Notifications->addWidget(m_dbcbRing);
  l_Notifications->addWidget(m_dbcbPushError);

  m_lgClientId = Group("lgClientId", QStringLiteral("Kliens azonosító"), this);
  m_rbNewPassword = Named(new QRadioButton(Text("pnlNewAppID"), m_lgClientId), "rbNewPassword");
  m_rbAppId = Named(new QRadioButton(Text("pnlEncryptedAppID"), m_lgClientId), "rbAppId");
  m_teNewPassword = Named(new QLineEdit(m_lgClientId), "teNewPassword");
  // A password is never shown in the clear.
  m_teNewPassword->setEchoMode(QLineEdit::Password);
  m_dbteAppId = Named(new QLineEdit(m_lgClientId), "dbteAppId");
  // The stored identifier is masked just like the password.
  m_dbteAppId->setEchoMode(QLineEdit::Password);
  auto* l_ClientId = new QFormLayout(m_lgClientId);
  l_ClientId->addRow(m_rbNewPassword, m_teNewPassword);
  l_ClientId->addRow(m_rbAppId, m_dbteAppId);
  // The two radio buttons are exclusive, so toggling one toggles the other; one connection covers
  // a switch in either direction.
  connect(m_rbNewPassword, &QRadioButton::toggled, this, [this] { ApplyKind(); });
  // textEdited fires only on typing, not on clear(), so clearing the field in showEvent or
  // ApplyKind writes no digest.
  connect(m_teNewPassword, &QLineEdit::textEdited, this, &TfrmAppidOperationDlg::PasswordEdited);

  m_btnWrite = DialogButton(this, "btnAppidWrite", QStringLiteral("Írás"), bdDefault);
  m_btnCancel = DialogButton(this, "btnAppidCancel", QStringLiteral("Mégse"), bdNoAutoDefault);
  connect(m_btnWrite, &QPushButton::clicked, this, &TfrmAppidOperationDlg::accept);
  connect(m_btnCancel, &QPushButton::clicked, this, &TfrmAppidOperationDlg::reject);
  QHBoxLayout* l_Buttons = RightButtonRow({m_btnWrite, m_btnCancel});

  auto* l_Layout = new QVBoxLayout(this);
  l_Layout->addWidget(m_lgGeneral);
  l_Layout->addWidget(m_lgNotifications);
  l_Layout->addWidget(m_lgClientId);
  l_Layout->addLayout(l_Buttons);
  // The dialog is held at its layout's size, so enabling or disabling groups never resizes it.
  l_Layout->setSizeConstraint(QLayout::SetFixedSize);

  setTabOrder(m_dbteName, m_dbcbRing);
  setTabOrder(m_dbcbRing, m_dbcbPushError);
  setTabOrder(m_dbcbPushError, m_rbNewPassword);
  setTabOrder(m_rbNewPassword, m_teNewPassword);
  setTabOrder(m_teNewPassword, m_rbAppId);
  setTabOrder(m_rbAppId, m_dbteAppId);
  setTabOrder(m_dbteAppId, m_btnWrite);
  setTabOrder(m_btnWrite, m_btnCancel);
}

TfrmAppidOperationDlg::~TfrmAppidOperationDlg() = default;

void TfrmAppidOperationDlg::Bind(TdmMain& _DataModule) {
  // Remembered so that showEvent rebinds only when dmMain returns another module.
  m_BoundModule = &_DataModule;
  m_Binder->Reset(&_DataModule.mdAppids);
  const TAppidsFields& l_Appid = _DataModule.Appids;
  m_Binder->BindText(m_dbteName, l_Appid.NAME);
  m_Binder->BindCheck(m_dbcbRing, l_Appid.RING);
  m_Binder->BindCheck(m_dbcbPushError, l_Appid.PUSH_ERROR);
  // Only the app-ID editor is bound to APP_ID; the password editor is not, and its text reaches
  // the row only as a digest in PasswordEdited.
  m_Binder->BindText(m_dbteAppId, l_Appid.APP_ID);
}

bool TfrmAppidOperationDlg::Execute(TEditState _State) {
  // The state is set before exec, because showEvent reads it.
  m_State = _State;
  return exec() == QDialog::Accepted;
}

void TfrmAppidOperationDlg::showEvent(QShowEvent* _Event) {
  TdmMain* const l_Data = dmMain();
  // Binds on the first showing and whenever the module differs; with no module the earlier binding
  // stays.
  if (l_Data != nullptr && l_Data != m_BoundModule) Bind(*l_Data);
  m_Binder->ShowAll();
  MainWindow().SetMode(mDisabled, false);
  // The kinds' captions are message texts: read again for the language now in use.
  m_rbNewPassword->setText(Text("pnlNewAppID"));
  m_rbAppId->setText(Text("pnlEncryptedAppID"));
  m_teNewPassword->clear();
  // Each showing starts with the app-ID kind, and ApplyKind also clears the password field.
  SetClientKind(ckAppId);
  // On edit the whole client group is disabled, so neither the kind nor the identifier can change.
  m_lgClientId->setEnabled(m_State == StateInsert);
  // Reset here so that WriteAttempted covers this showing only.
  m_WriteAttempted = false;
  m_btnWrite->setEnabled(true);
  m_btnCancel->setEnabled(true);
  QDialog::showEvent(_Event);
  CentreForm(this);
  m_dbteName->setFocus(Qt::OtherFocusReason);
  raise();
  activateWindow();
}

void TfrmAppidOperationDlg::SetClientKind(TClientKind _Kind) {
  (_Kind == ckAppId ? m_rbAppId : m_rbNewPassword)->setChecked(true);
  ApplyKind();
}

TfrmAppidOperationDlg::TClientKind TfrmAppidOperationDlg::ClientKind() const {
  return m_rbNewPassword->isChecked() ? ckRemotePassword : ckAppId;
}

void TfrmAppidOperationDlg::ApplyKind() {
  const bool l_AppId = ClientKind() == ckAppId;
  m_teNewPassword->setEnabled(!l_AppId);
  m_dbteAppId->setEnabled(l_AppId);
  // The notifications apply only to the app kind, so the group is disabled for a remote password.
  m_lgNotifications->setEnabled(l_AppId);
  // The digest already worked out stays; only the password itself goes.
  if (l_AppId) m_teNewPassword->clear();
}

void TfrmAppidOperationDlg::PasswordEdited(const QString& _Password) {
  TdmMain* const l_Data = dmMain();
  if (l_Data == nullptr) return;
  TMemTable& l_Appids = l_Data->mdAppids;
  // A row already in edit or insert is written at once; otherwise it is put into edit, and if that
  // fails nothing is stored.
  if (!l_Appids.IsEditing() && !l_Appids.Edit()) return;
  // For user name U and password P, the digest is taken over the text U:P and replaces the
  // identifier on every key.
  l_Data->Appids.APP_ID.SetAsString(HashPassword(l_Data->User.NAME.AsString() + c_DigestSeparator + _Password, true));
  // The editors are read again from the row, so the masked identifier shows the new digest.
  m_Binder->ShowAll();
}

bool TfrmAppidOperationDlg::CheckFields() {
  TdmMain* const l_Data = dmMain();
  if (l_Data == nullptr) return false;
  const QString l_Name = l_Data->Appids.NAME.AsString();
  // An empty name gets its own warning before the general name check.
  if (l_Name.isEmpty()) {
    ShowWarning(this, Text("pnlEmptyAppidName"));
    m_dbteName->setFocus(Qt::OtherFocusReason);
    return false;
  }
  if (!IsValidData(m_dbteName, l_Name, Text("pnlWrongName"), vtName)) {
    m_dbteName->setFocus(Qt::OtherFocusReason);
    return false;
  }
  // On edit the identifier cannot change, so only the name is checked.
  if (m_State != StateInsert) return true;
  // A remote password not typed leaves the identifier as empty as an app ID not typed.
  QLineEdit* const l_Source = ClientKind() == ckAppId ? m_dbteAppId : m_teNewPassword;
  const QString l_AppId = l_Data->Appids.APP_ID.AsString();
  if (l_AppId.isEmpty()) {
    ShowWarning(this, Text("pnlEmptyAppId"));
    l_Source->setFocus(Qt::OtherFocusReason);
    return false;
  }
  if (!IsValidData(m_dbteAppId, l_AppId, Text("pnlWrongName"), vtName)) {
    l_Source->setFocus(Qt::OtherFocusReason);
    return false;
  }
  return true;
}

void TfrmAppidOperationDlg::accept() {
  if (!CheckFields()) return;
  // Both buttons are disabled while the write runs, so the record cannot be sent twice or the
  // dialog cancelled midway.
  m_btnWrite->setEnabled(false);
  m_btnCancel->setEnabled(false);
  // Set before the write, so the caller learns of a refused write too and restores the row.
  m_WriteAttempted = true;
  const bool l_Written = AppendOrChangeRecord(c_AppIdTable, m_State, true, true, false);
  m_btnWrite->setEnabled(true);
  m_btnCancel->setEnabled(true);
  // After a refusal the dialog stays open with the values, ready for another try.
  if (l_Written) QDialog::accept();
}
