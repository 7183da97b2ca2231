#pragma once
#include <QDialog>
#include <QString>

#include "base/CommonTypes.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TdmMain;
class TRowBinder;

// "Kliens azonosító": one app ID of the current user, bound to the current row of the
// app-ID table. The client is either the mobile app (kind "APP ID": its identifier typed
// in, with the notifications it wants) or the remote-programming software (kind "remote
// password": the identifier is the digest of the user's name and that password, worked
// out at every key). "Írás" writes the record to the module and closes only when the
// module took it. Created once at start-up and reused.
class TfrmAppidOperationDlg : public QDialog {
public:
  static inline const QString SectionName = QStringLiteral("AppidOperationDlg");
  enum TClientKind { ckRemotePassword = 0, ckAppId = 1 };

  explicit TfrmAppidOperationDlg(QWidget* _Parent = nullptr);
  ~TfrmAppidOperationDlg() override;

  // Shows the dialog modally over the row the caller put into _State (a new row appended
  // for StateInsert, the row in edit for StateEdit); true when the module took the record.
  // The caller keeps or cancels the row.
  bool Execute(TEditState _State);
  TEditState EditState() const { return m_State; }
  // The state the next showing applies (Execute sets it; a caller that shows the dialog
  // without Execute sets it first).
  void SetEditState(TEditState _State) { m_State = _State; }
  // Whether this showing sent the record at least once (a refused write has stored the
  // row's values all the same).
  bool WriteAttempted() const { return m_WriteAttempted; }

  void SetClientKind(TClientKind _Kind);
  TClientKind ClientKind() const;

  QLineEdit* NameEdit() const { return m_dbteName; }
  QCheckBox* RingBox() const { return m_dbcbRing; }
  QCheckBox* PushErrorBox() const { return m_dbcbPushError; }
  QGroupBox* NotificationsGroup() const { return m_lgNotifications; }
  QGroupBox* ClientIdGroup() const { return m_lgClientId; }
  QRadioButton* PasswordKindButton() const { return m_rbNewPassword; }
  QRadioButton* AppIdKindButton() const { return m_rbAppId; }
  QLineEdit* PasswordEdit() const { return m_teNewPassword; }
  QLineEdit* AppIdEdit() const { return m_dbteAppId; }
  QPushButton* WriteButton() const { return m_btnWrite; }
  QPushButton* CancelButton() const { return m_btnCancel; }

  // Checks the fields, then writes the record; closes only when the module took it.
  void accept() override;

protected:
  void showEvent(QShowEvent* _Event) override;

private:
  void Bind(TdmMain& _DataModule);
  void ApplyKind();
  void PasswordEdited(const QString& _Password);
  bool CheckFields();

  TEditState m_State = StateBrowse;
  bool m_WriteAttempted = false;
  TdmMain* m_BoundModule = nullptr;
  TRowBinder* m_Binder = nullptr;
  QGroupBox* m_lgGeneral = nullptr;
  QGroupBox* m_lgNotifications = nullptr;
  QGroupBox* m_lgClientId = nullptr;
  QLineEdit* m_dbteName = nullptr;
  QCheckBox* m_dbcbRing = nullptr;
  QCheckBox* m_dbcbPushError = nullptr;
  QRadioButton* m_rbNewPassword = nullptr;
  QRadioButton* m_rbAppId = nullptr;
  QLineEdit* m_teNewPassword = nullptr;
  QLineEdit* m_dbteAppId = nullptr;
  QPushButton* m_btnWrite = nullptr;
  QPushButton* m_btnCancel = nullptr;
};
