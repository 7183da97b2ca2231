#pragma once
#include <QObject>
#include <QString>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;
class TConnectionQRCode;
class TfrmMain;

// The connection page: the USB/Internet choice, the relay parameters bound to the
// settings row, and the connect and disconnect commands of an Internet connection.
class TConnectionPage : public QObject {
public:
  // Range of a relay port; a stored value outside it ends the connect command.
  static constexpr int MaxPort = 65535;
  static inline const QString RangeErrorText = QStringLiteral("Range check error");

  // Builds the page's controls into _Page (a page of the main window).
  TConnectionPage(QWidget* _Page, TfrmMain& _Main);

  // Asks for the relay credential (user name ":" password); false on Cancel.
  std::function<bool(QString& _Credential)> m_GetPassword;

  // Enables the page's controls by mode and connection state; writes CONNECTION_MODE.
  void SetConnectionParametersEnableds();
  // Shows the settings row's relay parameters and the identifier book.
  void ShowSettings();
  bool InternetSelected() const;
  // Draws the QR code of the relay connection data as the editors hold it now, typing
  // included; nothing before the main window has been shown.
  void GetQRCode();
  // The text the QR code encodes: server, port and SIM identifier.
  QString QRCodeText() const;

  void btnConnectClick();
  void btnDisconnectClick();
  // Status-timer step: ends a connect command that no longer waits for a connection.
  void CheckConnectCommand();
  bool AwaitingConnection() const { return m_AwaitingConnection; }

  QPushButton* ConnectButton() const { return m_btnConnect; }
  QPushButton* SimIdentifiersButton() const { return m_btnSimIdentifiers; }
  // Refills the identifier drop-down from the book (after the book was edited).
  void FillSimIdentifiers();
  QPushButton* DisconnectButton() const { return m_btnDisconnect; }
  QRadioButton* UsbButton() const { return m_rbUSB; }
  QRadioButton* InternetButton() const { return m_rbInternet; }
  QComboBox* SimIdentifierBox() const { return m_cmbSimIdentifier; }
  QLineEdit* ServerEdit() const { return m_edtServer; }
  QSpinBox* PortEdit() const { return m_edtPort; }
  TConnectionQRCode* QRCode() const { return m_QRCode; }

private:
  void BuildButtons(QWidget* _Sheet);
  void BuildModeGroup(QWidget* _Sheet);
  void RadioClick(bool _Internet);
  void SimIdentifierCommitted();
  void EndCommand();

  TfrmMain& m_Main;
  bool m_Showing = false;
  bool m_AwaitingConnection = false;
  QWidget* m_pnlButtons = nullptr;
  QPushButton* m_btnConnect = nullptr;
  QPushButton* m_btnDisconnect = nullptr;
  QPushButton* m_btnSimIdentifiers = nullptr;
  QGroupBox* m_grpConnectionMode = nullptr;
  QRadioButton* m_rbUSB = nullptr;
  QRadioButton* m_rbInternet = nullptr;
  QWidget* m_pnlInternet = nullptr;
  QLabel* m_lblSimIdentifier = nullptr;
  QComboBox* m_cmbSimIdentifier = nullptr;
  QLabel* m_lblServer = nullptr;
  QLineEdit* m_edtServer = nullptr;
  QLabel* m_lblPort = nullptr;
  QSpinBox* m_edtPort = nullptr;
  TConnectionQRCode* m_QRCode = nullptr;
};
