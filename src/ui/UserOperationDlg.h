#pragma once
#include <QDialog>
#include <QString>

#include "base/CommonTypes.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TAppidList;
class TdmMain;
class TfrmAppidOperationDlg;
class TRowBinder;
class TShemaChecklist;

// "Felhasználó": one user of the user table, its editors bound to the current row, and
// the user's app IDs. "Írás" checks the row and writes it to the module, closing only
// when the module took it; "Mégse" closes without writing. Created once at start-up and
// reused.
class TfrmUserOperationDlg : public QDialog {
public:
  static inline const QString SectionName = QStringLiteral("UserOperationDlg");
  // The control mode whose users may switch the outputs.
  static constexpr int OutputsControlMode = 2;

  explicit TfrmUserOperationDlg(QWidget* _Parent = nullptr);
  ~TfrmUserOperationDlg() override;

  void SetAppidDialog(TfrmAppidOperationDlg* _Dialog);

  // The "Új" (StateInsert: a new row is appended) and "Módosítás" (StateEdit: the
  // current user) commands: shows the dialog modally and returns true when the module
  // took the record, the row then posted. Otherwise the table is as before: the new row
  // is gone, the current user has its values back, also after a refused write.
  bool Execute(TEditState _State);
  // The state of the showing under way (as Execute was asked).
  TEditState EditState() const { return m_State; }
  // The state the next showing applies (Execute sets it; a caller that shows the dialog
  // without Execute sets it first).
  void SetEditState(TEditState _State) { m_State = _State; }

  QLineEdit* NameEdit() const { return m_dbteName; }
  QLineEdit* PhoneNumberEdit() const { return m_dbtePhoneNumber; }
  QComboBox* RoleBox() const { return m_dblcUserRole; }
  TShemaChecklist* ShemaBox() const { return m_dbccbShemas; }
  QLineEdit* RecorderEdit() const { return m_dbteRecorder; }
  QCheckBox* CallbackBox() const { return m_dbcbCallback; }
  QCheckBox* SmsReplyBox() const { return m_dbcbSmsReply; }
  QCheckBox* RingBox() const { return m_dbcbRing; }
  QCheckBox* PushErrorBox() const { return m_dbcbPushError; }
  QCheckBox* Camera1Box() const { return m_dbcbCam1; }
  QCheckBox* Camera2Box() const { return m_dbcbCam2; }
  QGroupBox* OutputsGroup() const { return m_lgOutputs; }
  QCheckBox* Out1Box() const { return m_dbcbOut1; }
  QCheckBox* Out2Box() const { return m_dbcbOut2; }
  QComboBox* RuleBox() const { return m_dblcOVRType; }
  QLineEdit* RuleSetterEdit() const { return m_dbteOVRId; }
  QDateTimeEdit* RuleBeginEdit() const { return m_dbdeOVRBegin; }
  QDateTimeEdit* RuleEndEdit() const { return m_dbdeOVREnd; }
  TAppidList* AppidList() const { return m_AppidList; }
  QPushButton* WriteButton() const { return m_btnWrite; }
  QPushButton* CancelButton() const { return m_btnCancel; }

  // Checks the row, then writes it; closes only when the module took it.
  void accept() override;

protected:
  void showEvent(QShowEvent* _Event) override;
  void hideEvent(QHideEvent* _Event) override;

private:
  void BuildGeneral();
  void BuildOptions();
  void BuildRule();
  QDateTimeEdit* MomentEditor(const char* _Name, const char* _NowName, const char* _TodayName);
  void Bind(TdmMain& _DataModule);
  void FillLists(TdmMain& _DataModule);
  void ApplyRule();
  bool CheckRow(TdmMain& _DataModule);
  void ShowCapacityReached(TdmMain& _DataModule);
  void SetBusy(bool _Busy);

  TEditState m_State = StateBrowse;
  bool m_WriteAttempted = false;
  TdmMain* m_BoundModule = nullptr;
  TRowBinder* m_Binder = nullptr;
  QWidget* m_Content = nullptr;
  QGroupBox* m_lgGeneral = nullptr;
  QGroupBox* m_lgAcknowledge = nullptr;
  QGroupBox* m_lgClientRights = nullptr;
  QGroupBox* m_lgOutputs = nullptr;
  QGroupBox* m_lgRule = nullptr;
  QLineEdit* m_dbteName = nullptr;
  QLineEdit* m_dbtePhoneNumber = nullptr;
  QComboBox* m_dblcUserRole = nullptr;
  TShemaChecklist* m_dbccbShemas = nullptr;
  QLineEdit* m_dbteRecorder = nullptr;
  QCheckBox* m_dbcbCallback = nullptr;
  QCheckBox* m_dbcbSmsReply = nullptr;
  QCheckBox* m_dbcbRing = nullptr;
  QCheckBox* m_dbcbPushError = nullptr;
  QCheckBox* m_dbcbCam1 = nullptr;
  QCheckBox* m_dbcbCam2 = nullptr;
  QCheckBox* m_dbcbOut1 = nullptr;
  QCheckBox* m_dbcbOut2 = nullptr;
  QComboBox* m_dblcOVRType = nullptr;
  QLineEdit* m_dbteOVRId = nullptr;
  QDateTimeEdit* m_dbdeOVRBegin = nullptr;
  QDateTimeEdit* m_dbdeOVREnd = nullptr;
  // The rule's setter and period with their captions and buttons: usable with a rule.
  QList<QWidget*> m_RuleDetails;
  TAppidList* m_AppidList = nullptr;
  QPushButton* m_btnWrite = nullptr;
  QPushButton* m_btnCancel = nullptr;
};
