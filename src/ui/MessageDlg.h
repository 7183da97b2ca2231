#pragma once
#include <QDialog>
#include <QString>

#include "base/CommonTypes.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QEventLoop;

// The program's one message box: a question, an error, a warning or an information.
// It is created once at start-up (as a child of the main window, which it centres on)
// and reused; while none exists the free functions below create a box for the call.
class TfrmMessageDlg : public QDialog {
public:
  // Section of the window's captions in a translation file.
  static inline const QString SectionName = QStringLiteral("MessageDlg");

  explicit TfrmMessageDlg(QWidget* _Parent = nullptr);
  ~TfrmMessageDlg() override;

  // Shows the box modally above _PopupParent (may be null) and returns the answer.
  // A question asked while a question is on screen gets mrCancel at once; any other
  // message closes the box on screen (its caller gets mrCancel) and takes its place.
  TModalResult ShowDialog(TMessageType _Type, const QString& _Text, QWidget* _PopupParent = nullptr);

  bool IsShowing() const { return m_Frame != nullptr; }
  TMessageType Type() const { return m_Type; }
  // Closes the box on screen as if cancelled.
  void Abort();

  QPushButton* YesButton() const { return m_btnYes; }
  QPushButton* NoButton() const { return m_btnNo; }
  QPushButton* OkButton() const { return m_btnOk; }
  QPlainTextEdit* TextArea() const { return m_memText; }

  void done(int _Result) override;

private:
  struct TFrame;

  void Prepare(TMessageType _Type, const QString& _Text);
  void SizeToText();
  void CentreOn(QWidget* _PopupParent);

  QLabel* m_imgType = nullptr;
  QPlainTextEdit* m_memText = nullptr;
  QPushButton* m_btnYes = nullptr;
  QPushButton* m_btnNo = nullptr;
  QPushButton* m_btnOk = nullptr;
  TMessageType m_Type = mtInfo;
  TFrame* m_Frame = nullptr;
};

// The box in use, or null when none exists.
TfrmMessageDlg* MessageDlg();
// A message box is on screen.
bool IsMessageBoxVisible();

TModalResult ShowQuery(QWidget* _PopupParent, const QString& _Text);
// These three return mrOk without showing anything while the relay's connecting
// window is on screen.
TModalResult ShowInfo(QWidget* _PopupParent, const QString& _Text);
TModalResult ShowWarning(QWidget* _PopupParent, const QString& _Text);
// With _Wait the error waits, keeping the windows responsive, until the connecting
// window has gone, and is shown then.
TModalResult ShowError(QWidget* _PopupParent, const QString& _Text, bool _Wait = false);
