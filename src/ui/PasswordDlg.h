#pragma once
#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// The relay login: asks for the user name and password before an Internet connection.
// Puts the main window into its disabled mode while it is up. Created once at start-up
// as a child of the main window and reused. It offers the user
// name of the last login, never its password.
class TfrmPasswordDlg : public QDialog {
public:
  static inline const QString SectionName = QStringLiteral("PasswordDlg");

  explicit TfrmPasswordDlg(QWidget* _Parent = nullptr);

  // Shows the dialog modally. On OK returns true with _Credential set to the user name,
  // ":" and the password, exactly as typed; on Cancel returns false and leaves
  // _Credential alone. The password is not kept in the dialog afterwards.
  bool GetPassword(QString& _Credential);

  // Told the user name of every accepted login, so that it can be kept for the next run.
  std::function<void(const QString& _UserName)> m_UserNameAccepted;

  // The user name the dialog offers when it opens (the password field always starts
  // empty); accepting the dialog replaces it with the name typed.
  void SetLastUserName(const QString& _UserName) { m_LastUserName = _UserName; }
  QString LastUserName() const { return m_LastUserName; }

  QLineEdit* UserEdit() const { return m_edtUser; }
  QLineEdit* PasswordEdit() const { return m_edtPassword; }
  QPushButton* OkButton() const { return m_btnOk; }
  QPushButton* CancelButton() const { return m_btnCancel; }

  void accept() override;

protected:
  void showEvent(QShowEvent* _Event) override;

private:
  QLabel* m_imgPassword = nullptr;
  QLabel* m_lblUser = nullptr;
  QLabel* m_lblPassword = nullptr;
  QLineEdit* m_edtUser = nullptr;
  QLineEdit* m_edtPassword = nullptr;
  QPushButton* m_btnOk = nullptr;
  QPushButton* m_btnCancel = nullptr;
  QString m_LastUserName;
};
