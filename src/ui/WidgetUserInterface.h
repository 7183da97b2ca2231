#pragma once
#include <QPointer>
#include <functional>
#include <vector>

#include "base/UserInterface.h"

class QDialog;
class QObject;
class QWidget;
class TfrmTCPConnectingDlg;

// What the core asks of the windows, answered by the real ones: the message box, event
// processing, the window side of cancelling everything, and the connecting window.
// Lives on the user-interface thread for the whole run.
class TWidgetUserInterface : public TUserInterface {
public:
  // _MainWindow: the window dialogs centre on (may be null).
  explicit TWidgetUserInterface(QWidget* _MainWindow = nullptr);
  ~TWidgetUserInterface() override;
  TWidgetUserInterface(const TWidgetUserInterface&) = delete;
  TWidgetUserInterface& operator=(const TWidgetUserInterface&) = delete;

  // Makes this the program's user interface; the destructor undoes it.
  void Install();

  void SetConnectingDialog(TfrmTCPConnectingDlg* _Dialog);

  // Plugs a window into AbortDialogs: _Close runs there for as long as _Owner exists,
  // in the order of registration, after the message box has been closed.
  void AddAbortHandler(QObject* _Owner, std::function<void()> _Close);
  // The common case: a dialog that is closed as cancelled when it is visible.
  void AddAbortableDialog(QDialog* _Dialog);

  TModalResult ShowMessage(TMessageType _Type, const QString& _Text, bool _Wait = false) override;
  bool IsMessageBoxShown() const override;
  void ProcessEvents() override;
  void AbortDialogs() override;
  void ShowConnecting() override;
  void HideConnecting() override;
  bool IsConnectingShown() const override;
  // The open or save dialog: titled _Caption, starting at _Proposed (its folder, with its
  // name filled in) or in the current folder, the file types of _Filter, _DefaultSuffix
  // added to a name typed without one.
  QString AskFileName(TFileDialogKind _Kind, const QString& _Caption, const QString& _Filter,
                      const QString& _DefaultSuffix, const QString& _Proposed = {}) override;

private:
  struct THandler {
    QPointer<QObject> Owner;
    std::function<void()> Close;
  };

  // The window a message from the core stays above.
  QWidget* PopupParent() const;

  QPointer<QWidget> m_MainWindow;
  QPointer<TfrmTCPConnectingDlg> m_ConnectingDlg;
  std::vector<THandler> m_AbortHandlers;
  bool m_Installed = false;
};
