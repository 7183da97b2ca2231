#pragma once
#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class TMemField;

// "Teszt e-mail küldés": the address the module sends a test e-mail to, typed or chosen
// from the addresses the installer settings know. "Küldés" takes an address of at most
// MaxAddressLength characters that keeps the e-mail rule. Created once at start-up and
// reused.
class TfrmTestEmailDlg : public QDialog {
public:
  static inline const QString SectionName = QStringLiteral("TestEmailDlg");
  static constexpr int MaxAddressLength = 64;

  explicit TfrmTestEmailDlg(QWidget* _Parent = nullptr);

  // The main window's test e-mail command: offers the addresses of _Addresses (the
  // ADDRESS field of the known-address list), starts empty and shows modally. True with
  // the address when "Küldés" closed it.
  bool GetAddress(const TMemField& _Addresses, QString& _Address);
  // The chosen address after "Küldés".
  QString Address() const { return m_Address; }

  QComboBox* AddressBox() const { return m_cbEmailAddress; }
  QPushButton* SendButton() const { return m_btnSend; }
  QPushButton* CancelButton() const { return m_btnCancel; }

  // "Küldés": stays open while the address is empty, too long or no e-mail address.
  void accept() override;

protected:
  void showEvent(QShowEvent* _Event) override;

private:
  QLabel* m_imgEmail = nullptr;
  QComboBox* m_cbEmailAddress = nullptr;
  QPushButton* m_btnSend = nullptr;
  QPushButton* m_btnCancel = nullptr;
  QString m_Address;
};
