#pragma once
#include <QString>
#include <QStringList>
#include <mutex>
#include <vector>

#include "base/CommonTypes.h"

// What the core asks of the user interface. The desktop program installs an
// implementation with real windows; tests and varnokctl use the headless one.
// Every call comes on the user-interface thread.
class TUserInterface {
public:
  virtual ~TUserInterface() = default;

  // The message box: one of the four kinds; returns mrOk, mrCancel, mrYes or mrNo.
  virtual TModalResult ShowMessage(TMessageType _Type, const QString& _Text, bool _Wait = false) = 0;
  // A message box of the program is on screen (the connecting window waits for it).
  virtual bool IsMessageBoxShown() const = 0;
  // Handles pending window events while the user-interface thread waits for a worker.
  virtual void ProcessEvents() = 0;
  // The window side of cancelling everything that waits for the module: closes the
  // open dialogs and hides a shown transfer, returning once it is hidden.
  virtual void AbortDialogs() = 0;
  // The relay supervisor's connecting window.
  virtual void ShowConnecting() = 0;
  virtual void HideConnecting() = 0;
  virtual bool IsConnectingShown() const = 0;
};

// Answers without windows and remembers what it was asked, for tests and the CLI.
class THeadlessUserInterface : public TUserInterface {
public:
  struct TMessage {
    TMessageType Type;
    QString Text;
  };

  // Answered at once, so never on screen.
  TModalResult ShowMessage(TMessageType _Type, const QString& _Text, bool _Wait = false) override;
  bool IsMessageBoxShown() const override;
  void ProcessEvents() override;
  void AbortDialogs() override;
  void ShowConnecting() override;
  void HideConnecting() override;
  bool IsConnectingShown() const override;

  // The answer the next questions get (mrYes unless set).
  void SetQueryAnswer(TModalResult _Answer);
  std::vector<TMessage> Messages() const;
  int AbortDialogsCount() const;
  int ConnectingShownCount() const;
  void Clear();

private:
  mutable std::mutex m_Mutex;
  std::vector<TMessage> m_Messages;
  TModalResult m_QueryAnswer = mrYes;
  int m_AbortDialogsCount = 0;
  int m_ConnectingShownCount = 0;
  bool m_ConnectingShown = false;
};

// The implementation in use; a headless one until the front end installs its own.
TUserInterface& UserInterface();
// Installs _Ui (not owned; nullptr restores the built-in headless one).
void SetUserInterface(TUserInterface* _Ui);
