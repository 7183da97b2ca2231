#pragma once
#include <QDialog>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TTCPServerCommunication;

// Pairs the module with a Google Drive account in two steps over the relay server: the
// sign-in address and pairing code (opened in the browser, the code shown), then, once the
// user confirmed the code there, the tokens, written into the module with the device
// identifier. Cancellable in every state; a cancelled run shows no result.
class TfrmAttachToGoogleDriveDlg : public QDialog {
public:
  static inline const QString SectionName = QStringLiteral("AttachToGoogleDriveDlg");
  // The first step starts this long after the dialog has appeared.
  static constexpr int StartDelayMs = 500;
  // The module parameters the pairing writes, in their order.
  static inline const QString DeviceIdKey = QStringLiteral("GDRV:DEVID.VAL");
  static inline const QString RefreshTokenKey = QStringLiteral("GDRV:RTOK.VAL");
  static inline const QString AccessTokenKey = QStringLiteral("GDRV:ATOK.VAL");

  explicit TfrmAttachToGoogleDriveDlg(QWidget* _Parent = nullptr);
  ~TfrmAttachToGoogleDriveDlg() override;

  // Marks the run cancelled, stops a running server question and closes the dialog.
  void Cancel();

  // Opens the sign-in address (the desktop's web browser unless replaced).
  std::function<void(const QUrl&)> m_OpenAddress;

  QPlainTextEdit* MessageView() const { return m_dbmMessage; }
  QLineEdit* CodeEdit() const { return m_dbePassword; }
  QToolButton* CopyButton() const { return m_btnCopy; }
  QPushButton* NextButton() const { return m_btnNext; }
  QPushButton* CancelButton() const { return m_btnCancel; }

  void reject() override;

protected:
  void showEvent(QShowEvent* _Event) override;
  void closeEvent(QCloseEvent* _Event) override;

private:
  void TimerFired();
  bool DoFirstStep();
  void DoSecondStep();
  // Asks the server _Query on the dialog's channel; false when cancelled or failed.
  bool Ask(const QString& _Query, QString& _Answer);
  void ShowMessageText(const char* _Key);
  void OpenSignInAddress(const QString& _Address);
  void DropChannelWhenIdle();

  QPlainTextEdit* m_dbmMessage = nullptr;
  QLineEdit* m_dbePassword = nullptr;
  QToolButton* m_btnCopy = nullptr;
  QPushButton* m_btnNext = nullptr;
  QPushButton* m_btnCancel = nullptr;
  QTimer m_Timer;
  std::unique_ptr<TTCPServerCommunication> m_Channel;
  bool m_Cancelled = false;
  // A server question is under way: the channel stays until it returns.
  bool m_Asking = false;
};
