/*
 * Builds and runs the modal editor for one row of the user table. The constructor lays out the
 * general, option and rule groups beside the app ID list, and Bind ties each editor to a field of
 * the current user row through a TRowBinder. Execute puts the row into insert or edit, taking a
 * snapshot for edit, then runs exec(). showEvent rebinds, refills the lookup lists and sets what
 * is enabled on every showing, since the dialog is reused. accept runs CheckRow and the period
 * rule, then asks the module to append or change the record; Execute writes, cancels or restores
 * the row from that outcome and from m_WriteAttempted.
 */
#include "ui/UserOperationDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Clock.h"
#include "model/DateTimeValue.h"
#include "model/MainDM.h"
#include "model/ModuleDateFormat.h"
#include "model/TextBuffer.h"
#include "transfer/DataTransferDlg.h"
#include "ui/AppidList.h"
#include "ui/AppidOperationDlg.h"
#include "ui/DataGrid.h"
#include "ui/DialogParts.h"
#include "ui/EditorValidation.h"
#include "ui/FormPosition.h"
#include "ui/GroupCaptions.h"
#include "ui/MessageDlg.h"
#include "ui/RowBinder.h"
#include "ui/ShemaChecklist.h"

namespace {

constexpr int c_FieldWidth = 240;
const QString c_UserTable = QStringLiteral("USER");
// Used when the device settings hold no date format; DateTimePatternFromModuleFormat turns it into
// the display pattern of both moment editors.
const QString c_DefaultDateFormat = QStringLiteral("YYYY.MM.DD. hh:mm:ss");
// Below every real rule date: the editor's "not set".
const QDateTime c_NotSet(QDate(1900, 1, 1), QTime(0, 0));

// Looks up a message text by its entry name, as the warnings and errors below do.
QString Text(const char* _Entry) { return TextBuffer().Text(QString::fromLatin1(_Entry)); }

QGroupBox* Group(const char* _Name, const char* _Caption, QWidget* _Parent) {
  return Named(new QGroupBox(FramedCaption(QString::fromUtf8(_Caption)), _Parent), _Name);
}

// The label is created on the editor's parent, so the editor must already sit in its group when
// this is called.
QLabel* Caption(const char* _Name, const char* _Text, QWidget* _Buddy) {
  return BuddyLabel(_Buddy->parentWidget(), _Name, QString::fromUtf8(_Text), _Buddy);
}

// One item per row of a lookup table, its code as item data.
void FillCodes(QComboBox* _Box, const TMemField& _Text, const TMemField& _Code) {
  // Cleared first, so a missing or inactive table leaves the box empty rather than holding the
  // previous fill's items; the stored code is what ApplyRule reads through currentData.
  _Box->clear();
  TMemTable* const l_Table = _Text.Table();
  if (l_Table == nullptr || !l_Table->Active()) return;
  for (int l_Row = 0; l_Row < l_Table->RecordCount(); ++l_Row)
    _Box->addItem(l_Table->ValueAt(l_Row, _Text.Index()).toString(), l_Table->ValueAt(l_Row, _Code.Index()).toString());
}

// CheckRow and accept treat a moment as missing in the same way, whether the field is null or
// holds a value IsDateTimeSet rejects.
bool IsMissing(const TMemField& _Moment) { return _Moment.IsNull() || !IsDateTimeSet(_Moment.AsDateTime()); }

}  // namespace

TfrmUserOperationDlg::TfrmUserOperationDlg(QWidget* _Parent)
    : QDialog(_Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(SectionName);
  setModal(true);
  setWindowTitle(QStringLiteral("Felhasználó"));
  // Only created here; the fields are bound in Bind, which showEvent calls on the first showing
  // and whenever the data module changes.
  m_Binder = new TRowBinder(this);
  m_Content = new QWidget(this);
  BuildGeneral();
  BuildOptions();
  BuildRule();
  m_AppidList = new TAppidList(m_Content);
  // While the app ID list reports work, SetBusy disables the whole content and both buttons, so
  // nothing is edited or written meanwhile.
  m_AppidList->SetBusyHandler([this](bool _Busy) { SetBusy(_Busy); });

  auto* l_Left = new QVBoxLayout;
  l_Left->addWidget(m_lgGeneral);
  l_Left->addWidget(m_lgAcknowledge);
  l_Left->addWidget(m_lgClientRights);
  l_Left->addWidget(m_lgOutputs);
  l_Left->addStretch();
  auto* l_Right = new QVBoxLayout;
  l_Right->addWidget(m_lgRule);
  // Stretch factor 1 gives the app ID list the right column's spare height below the rule group.
  l_Right->addWidget(m_AppidList, 1);
  auto* l_Columns = new QHBoxLayout(m_Content);
  l_Columns->setContentsMargins(0, 0, 0, 0);
  l_Columns->addLayout(l_Left);
  l_Columns->addLayout(l_Right);

  m_btnWrite = DialogButton(this, "btnWrite", QStringLiteral("Írás"), bdDefault);
  m_btnCancel = DialogButton(this, "btnCancel", QStringLiteral("Mégse"), bdNoAutoDefault);
  // Write goes to the overridden accept, which closes the dialog only once the module took the
  // record.
  connect(m_btnWrite, &QPushButton::clicked, this, &TfrmUserOperationDlg::accept);
  connect(m_btnCancel, &QPushButton::clicked, this, &TfrmUserOperationDlg::reject);
  QHBoxLayout* l_Buttons = RightButtonRow({m_btnWrite, m_btnCancel});

  auto* l_Layout = new QVBoxLayout(this);
  l_Layout->addWidget(m_Content);
  l_Layout->addLayout(l_Buttons);
  // With a fixed size the dialog follows its contents' size hint, so hiding the outputs group in
  // showEvent shrinks it.
  l_Layout->setSizeConstraint(QLayout::SetFixedSize);
}

TfrmUserOperationDlg::~TfrmUserOperationDlg() = default;

void TfrmUserOperationDlg::BuildGeneral() {
  m_lgGeneral = Group("lgGeneral", "Általános", m_Content);
  m_dbteName = Named(new QLineEdit(m_lgGeneral), "dbteName");
  m_dbteName->setMinimumWidth(c_FieldWidth);
  m_dbtePhoneNumber = Named(new QLineEdit(m_lgGeneral), "dbtePhoneNumber");
  m_dblcUserRole = Named(new QComboBox(m_lgGeneral), "dblcUserRole");
  m_dbccbShemas = Named(new TShemaChecklist(m_lgGeneral), "dbccbShemas");
  m_dbteRecorder = Named(new QLineEdit(m_lgGeneral), "dbteRecorder");
  auto* l_Form = new QFormLayout(m_lgGeneral);
  l_Form->addRow(Caption("lblName", "Név", m_dbteName), m_dbteName);
  l_Form->addRow(Caption("lblPhoneNumber", "Telefonszám", m_dbtePhoneNumber), m_dbtePhoneNumber);
  l_Form->addRow(Caption("lblUserRole", "Jogogultság", m_dblcUserRole), m_dblcUserRole);
  l_Form->addRow(Caption("lblShemas", "Belépési sémák", m_dbccbShemas), m_dbccbShemas);
  l_Form->addRow(Caption("lblRecorder", "Felvevő", m_dbteRecorder), m_dbteRecorder);
}

void TfrmUserOperationDlg::BuildOptions() {
  m_lgAcknowledge = Group("lgAcknowledge", "Nyugtázás", m_Content);
  m_dbcbCallback = Named(new QCheckBox(QStringLiteral("Visszahívást kér"), m_lgAcknowledge), "dbcbCallback");
  m_dbcbSmsReply = Named(new QCheckBox(QStringLiteral("SMS választ kér"), m_lgAcknowledge), "dbcbSmsReply");
  auto* l_Acknowledge = new QVBoxLayout(m_lgAcknowledge);
  l_Acknowledge->addWidget(m_dbcbCallback);
  l_Acknowledge->addWidget(m_dbcbSmsReply);

  m_lgClientRights = Group("lgClientRights", "Kliens jogosultságok", m_Content);
  m_dbcbRing = Named(new QCheckBox(QStringLiteral("Csengetés engedélyezés"), m_lgClientRights), "dbcbRing");
  m_dbcbPushError =
      Named(new QCheckBox(QStringLiteral("Hiba értesítés engedélyezés"), m_lgClientRights), "dbcbPushError");
  m_dbcbCam1 = Named(new QCheckBox(QStringLiteral("Kamera 1."), m_lgClientRights), "dbcbCam1");
  m_dbcbCam2 = Named(new QCheckBox(QStringLiteral("Kamera 2."), m_lgClientRights), "dbcbCam2");
  auto* l_Rights = new QGridLayout(m_lgClientRights);
  l_Rights->addWidget(m_dbcbRing, 0, 0);
  l_Rights->addWidget(m_dbcbPushError, 1, 0);
  l_Rights->addWidget(m_dbcbCam1, 0, 1);
  l_Rights->addWidget(m_dbcbCam2, 1, 1);

  m_lgOutputs = Group("lgOutputs", "Kimenet vezérlés engedélyezés", m_Content);
  m_dbcbOut1 = Named(new QCheckBox(QStringLiteral("OUT1"), m_lgOutputs), "dbcbOut1");
  m_dbcbOut2 = Named(new QCheckBox(QStringLiteral("OUT2"), m_lgOutputs), "dbcbOut2");
  auto* l_Outputs = new QHBoxLayout(m_lgOutputs);
  l_Outputs->addWidget(m_dbcbOut1);
  l_Outputs->addWidget(m_dbcbOut2);
  l_Outputs->addStretch();
}

QDateTimeEdit* TfrmUserOperationDlg::MomentEditor(const char* _Name, const char* _NowName, const char* _TodayName) {
  auto* l_Editor = Named(new QDateTimeEdit(m_lgRule), _Name);
  l_Editor->setCalendarPopup(true);
  // The lowest allowed value is the not-set moment, so the editor can hold a field that has no
  // period yet.
  l_Editor->setMinimumDateTime(c_NotSet);
  auto* l_Now = Named(new QToolButton(m_lgRule), _NowName);
  l_Now->setText(QStringLiteral("Most"));
  auto* l_Today = Named(new QToolButton(m_lgRule), _TodayName);
  l_Today->setText(QStringLiteral("Ma"));
  // Both buttons set the moment through the binder rather than on the editor alone: Now gives the
  // current moment, Today gives midnight of the current date, so 14:32 on a day becomes that day
  // at 00:00.
  connect(l_Now, &QToolButton::clicked, this, [this, l_Editor] { m_Binder->SetMoment(l_Editor, TClock::Now()); });
  connect(l_Today, &QToolButton::clicked, this,
          [this, l_Editor] { m_Binder->SetMoment(l_Editor, QDateTime(TClock::Now().date(), QTime(0, 0))); });
  // Appended in the order editor, now, today; the button loop in BuildRule depends on these
  // positions.
  m_RuleDetails << l_Editor << l_Now << l_Today;
  return l_Editor;
}

void TfrmUserOperationDlg::BuildRule() {
  m_lgRule = Group("lgRule", "Egyedi szabály", m_Content);
  m_dblcOVRType = Named(new QComboBox(m_lgRule), "dblcOVRType");
  m_dbteOVRId = Named(new QLineEdit(m_lgRule), "dbteOVRId");
  // The setter takes index 0, ahead of the begin triple at 1 to 3 and the end triple at 4 to 6.
  m_RuleDetails << m_dbteOVRId;
  m_dbdeOVRBegin = MomentEditor("dbdeOVRBegin", "btnBeginNow", "btnBeginToday");
  m_dbdeOVREnd = MomentEditor("dbdeOVREnd", "btnEndNow", "btnEndToday");
  auto* l_Grid = new QGridLayout(m_lgRule);
  const auto l_Row = [&](int _Row, QLabel* _Caption, QWidget* _Editor) {
    l_Grid->addWidget(_Caption, _Row, 0);
    l_Grid->addWidget(_Editor, _Row, 1);
  };
  l_Row(0, Caption("lblOVRMode", "Beállítás", m_dblcOVRType), m_dblcOVRType);
  QLabel* const l_Setter = Caption("lblOVRId", "Engedélyező", m_dbteOVRId);
  l_Row(1, l_Setter, m_dbteOVRId);
  QLabel* const l_Begin = Caption("lblOVRBegin", "Kezdete", m_dbdeOVRBegin);
  l_Row(2, l_Begin, m_dbdeOVRBegin);
  QLabel* const l_End = Caption("lblOVREnd", "Vége", m_dbdeOVREnd);
  l_Row(3, l_End, m_dbdeOVREnd);
  // The now and today buttons sit after their editor.
  for (int l_Moment = 0; l_Moment < 2; ++l_Moment)
    for (int l_Button = 1; l_Button <= 2; ++l_Button)
      l_Grid->addWidget(m_RuleDetails[l_Moment * 3 + l_Button + 1], l_Moment + 2, l_Button + 1);
  // The captions are appended only after the loop, so the indices it computes still hit the
  // buttons: for the begin moment 0*3+1+1 = 2 and 3 land in row 2, columns 2 and 3; for the end, 5
  // and 6 land in row 3.
  m_RuleDetails << l_Setter << l_Begin << l_End;
  // Runs on every change of the rule type index, whether made by the user or programmatically, so
  // the details follow the loaded rule too.
  connect(m_dblcOVRType, &QComboBox::currentIndexChanged, this, &TfrmUserOperationDlg::ApplyRule);
}

void TfrmUserOperationDlg::SetAppidDialog(TfrmAppidOperationDlg* _Dialog) { m_AppidList->SetAppidDialog(_Dialog); }

void TfrmUserOperationDlg::Bind(TdmMain& _DataModule) {
  // Remembered so that showEvent rebinds only when dmMain returns a different module.
  m_BoundModule = &_DataModule;
  const TUserFields& l_User = _DataModule.User;
  m_Binder->Reset(&_DataModule.mdUser);
  m_Binder->BindText(m_dbteName, l_User.NAME);
  m_Binder->BindText(m_dbtePhoneNumber, l_User.PHONE_NUMBER);
  m_Binder->BindLookup(m_dblcUserRole, l_User.USER_ROLE);
  m_Binder->BindShemas(m_dbccbShemas, l_User.SHEMA_CAPTION);
  m_Binder->BindText(m_dbteRecorder, l_User.RECORDER_PHONENUMBER);
  m_Binder->BindCheck(m_dbcbCallback, l_User.CALLBACK);
  m_Binder->BindCheck(m_dbcbSmsReply, l_User.CONTROL_SMS_REPLY);
  m_Binder->BindCheck(m_dbcbRing, l_User.RING);
  m_Binder->BindCheck(m_dbcbPushError, l_User.PUSH_ERROR);
  m_Binder->BindCheck(m_dbcbCam1, l_User.CAM1);
  m_Binder->BindCheck(m_dbcbCam2, l_User.CAM2);
  m_Binder->BindCheck(m_dbcbOut1, l_User.OUT1);
  m_Binder->BindCheck(m_dbcbOut2, l_User.OUT2);
  m_Binder->BindLookup(m_dblcOVRType, l_User.OVR_TYPE);
  m_Binder->BindText(m_dbteOVRId, l_User.OVR_ID);
  m_Binder->BindMoment(m_dbdeOVRBegin, l_User.OVR_BEGIN);
  m_Binder->BindMoment(m_dbdeOVREnd, l_User.OVR_END);
  m_AppidList->Bind(_DataModule);
}

void TfrmUserOperationDlg::FillLists(TdmMain& _DataModule) {
  // Called on every showing, so the role, rule type and schema lists reflect their tables as they
  // stand then.
  FillCodes(m_dblcUserRole, _DataModule.UserRole.NAME, _DataModule.UserRole.CODE);
  FillCodes(m_dblcOVRType, _DataModule.OVRTypes.NAME, _DataModule.OVRTypes.CODE);
  // The schemas in table order; a schema being edited counts with its new name.
  TMemTable& l_Shemas = _DataModule.mdShemas;
  if (l_Shemas.IsEditing()) l_Shemas.Post();
  QStringList l_Names;
  for (int l_Row = 0; l_Row < l_Shemas.RecordCount(); ++l_Row)
    l_Names << l_Shemas.ValueAt(l_Row, _DataModule.Shemas.NAME.Index()).toString();
  m_dbccbShemas->SetNames(l_Names);
}

bool TfrmUserOperationDlg::Execute(TEditState _State) {
  TdmMain* const l_Data = dmMain();
  // Without a data module nothing is shown and the result is false.
  if (l_Data == nullptr) return false;
  TMemTable& l_Users = l_Data->mdUser;
  TRowSnapshot l_Before;
  if (_State == StateInsert) {
    l_Data->AppendUser();
  } else {
    // Editing with no user row returns false without showing the dialog.
    if (l_Users.IsEmpty()) return false;
    // The snapshot is taken before Edit, holding the values as posted; it is used only when a
    // write was attempted and the dialog was then cancelled.
    l_Before.Take(l_Users);
    l_Users.Edit();
  }
  m_State = _State;
  // Cleared for each showing; accept sets it just before asking the module, and only then does a
  // cancelled edit restore the snapshot.
  m_WriteAttempted = false;
  if (exec() == QDialog::Accepted) {
    // Reached only through QDialog::accept, which the overridden accept calls once the module took
    // the record.
    l_Data->WriteUser();
    return true;
  }
  if (_State == StateInsert) {
    // A refused write has stored the new row: it goes again.
    l_Data->CancelUserOperation(l_Users.State() != tsInsert);
  } else {
    // An edit that never reached the module is simply cancelled; the snapshot is applied only
    // after an attempted write.
    l_Data->CancelUserOperation(false);
    // The rule type first: its change rule would overwrite the setter and the period.
    if (m_WriteAttempted) l_Before.Restore(l_Users, l_Data->User.OVR_TYPE);
  }
  return false;
}

void TfrmUserOperationDlg::showEvent(QShowEvent* _Event) {
  TdmMain* const l_Data = dmMain();
  // Redone on each showing of the reused dialog: group captions, grid texts and column widths come
  // first.
  FixTheGroupsCaptions(this);
  m_AppidList->Grid()->Localize();
  m_AppidList->FitColumns();
  if (l_Data != nullptr) {
    // Binding happens on the first showing and again whenever dmMain now returns another module
    // than the one bound.
    if (l_Data != m_BoundModule) Bind(*l_Data);
    FillLists(*l_Data);
    // The outputs group is shown only in OutputsControlMode; the fixed-size layout then shrinks or
    // grows the dialog with it.
    m_lgOutputs->setVisible(l_Data->DeviceSettings.CONTROL_MODE.AsInteger() == OutputsControlMode);
    QString l_Format = l_Data->DeviceSettings.DATE_FORMAT.AsString();
    // An empty setting falls back to the default format, so both editors always get a pattern.
    if (l_Format.isEmpty()) l_Format = c_DefaultDateFormat;
    const QString l_Pattern = DateTimePatternFromModuleFormat(l_Format);
    m_dbdeOVRBegin->setDisplayFormat(l_Pattern);
    m_dbdeOVREnd->setDisplayFormat(l_Pattern);
  }
  // The row is shown in the editors before ApplyRule reads the rule box, so the details' enabled
  // state matches the loaded rule type.
  m_Binder->ShowAll();
  ApplyRule();
  // The name can be typed only for a new user; the app ID list is usable only when editing an
  // existing one.
  m_dbteName->setEnabled(m_State == StateInsert);
  m_AppidList->setEnabled(m_State == StateEdit);
  // Re-enabled in case a busy state from the app ID list was still in force when the dialog was
  // last hidden.
  m_Content->setEnabled(true);
  m_btnWrite->setEnabled(true);
  m_btnCancel->setEnabled(true);
  QDialog::showEvent(_Event);
  // Focus goes to the name for a new user and to the phone number otherwise, as the name is
  // read-only when editing.
  CentreForm(this);
  (m_State == StateInsert ? m_dbteName : m_dbtePhoneNumber)->setFocus(Qt::OtherFocusReason);
}

void TfrmUserOperationDlg::hideEvent(QHideEvent* _Event) {
  // The app ID grid's layout is saved on every hiding, whether the dialog was accepted or
  // cancelled.
  m_AppidList->SaveLayout();
  QDialog::hideEvent(_Event);
}

void TfrmUserOperationDlg::ApplyRule() {
  // No current item gives an invalid value and so empty text; that, or an item whose code is
  // empty, means no rule and disables the setter, both moments, their captions and their buttons.
  const bool l_Rule = !m_dblcOVRType->currentData().toString().isEmpty();
  for (QWidget* l_Detail : m_RuleDetails) l_Detail->setEnabled(l_Rule);
}

void TfrmUserOperationDlg::SetBusy(bool _Busy) {
  // Used only by the app ID list's busy handler; the same three widgets are switched back on when
  // it reports it is done.
  m_Content->setEnabled(!_Busy);
  m_btnWrite->setEnabled(!_Busy);
  m_btnCancel->setEnabled(!_Busy);
}

bool TfrmUserOperationDlg::CheckRow(TdmMain& _DataModule) {
  const TUserFields& l_User = _DataModule.User;
  // An empty name is refused first with its own message, before the pattern checks, which test the
  // name again.
  if (l_User.NAME.AsString().isEmpty()) {
    ShowWarning(this, Text("pnlUserNameRequired"));
    m_dbteName->setFocus(Qt::OtherFocusReason);
    return false;
  }
  // A value the module would not take is refused here, with its editor's message.
  const struct {
    QLineEdit* Editor;
    TMemField Field;
    TValidationType Rule;
    const char* Message;
  } l_Texts[] = {{m_dbteName, l_User.NAME, vtName, "pnlWrongName"},
                 {m_dbtePhoneNumber, l_User.PHONE_NUMBER, vtPhoneNumber, "pnlWrongPhoneNumber"},
                 {m_dbteRecorder, l_User.RECORDER_PHONENUMBER, vtName, "pnlWrongName"},
                 {m_dbteOVRId, l_User.OVR_ID, vtName, "pnlWrongName"}};
  for (const auto& l_Text : l_Texts) {
    // The first editor whose field text fails its rule takes the focus; the editors after it are
    // not checked.
    if (IsValidData(l_Text.Editor, l_Text.Field.AsString(), Text(l_Text.Message), l_Text.Rule)) continue;
    l_Text.Editor->setFocus(Qt::OtherFocusReason);
    return false;
  }
  // A missing moment is not refused here; accept requires both only when a rule type is chosen.
  const bool l_BeginMissing = IsMissing(l_User.OVR_BEGIN), l_EndMissing = IsMissing(l_User.OVR_END);
  // Order is checked only with both moments set: a begin later than the end is refused, an equal
  // begin and end passes.
  if (!l_BeginMissing && !l_EndMissing && l_User.OVR_BEGIN.AsDateTime() > l_User.OVR_END.AsDateTime()) {
    ShowWarning(this, Text("pnlBadOVRPeriod"));
    return false;
  }
  return true;
}

void TfrmUserOperationDlg::accept() {
  TdmMain* const l_Data = dmMain();
  // With no module or a failed check nothing is written and the dialog stays open; CheckRow has
  // already shown its message.
  if (l_Data == nullptr || !CheckRow(*l_Data)) return;
  const TUserFields& l_User = l_Data->User;
  bool l_Written = false;
  // A rule needs its whole period (a later begin was refused above).
  if (!l_User.OVR_TYPE.AsString().isEmpty() && (IsMissing(l_User.OVR_BEGIN) || IsMissing(l_User.OVR_END))) {
    ShowError(this, Text("pnlInvalidPeriod1"));
  } else {
    // Both buttons are off while the module is asked and back on whatever the answer.
    m_btnWrite->setEnabled(false);
    m_btnCancel->setEnabled(false);
    // Set before the call, so a refused write still makes Execute restore the edited row on
    // cancel.
    m_WriteAttempted = true;
    l_Written = AppendOrChangeRecord(c_UserTable, m_State, true, true, false);
    m_btnWrite->setEnabled(true);
    m_btnCancel->setEnabled(true);
  }
  // Only a record the module took closes the dialog; Execute then writes the row.
  if (l_Written) {
    QDialog::accept();
    return;
  }
  // Every failure reaching this point, the missing period included, checks whether the user count
  // has hit the capacity.
  ShowCapacityReached(*l_Data);
}

void TfrmUserOperationDlg::ShowCapacityReached(TdmMain& _DataModule) {
  // The capacity message appears only when the stored record count equals the module's capacity
  // exactly.
  if (GetCountOfRecords(c_UserTable) == _DataModule.UserCapacity()) ShowInfo(this, _DataModule.UserCapacityMessage());
}
