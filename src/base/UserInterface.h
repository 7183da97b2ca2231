#pragma once
#include <QString>
#include <QStringList>
#include <mutex>
#include <vector>

#include "base/CommonTypes.h"

// Which file dialog is asked for.
enum TFileDialogKind { fdOpen, fdSave };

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
  // A file dialog: the path chosen, or the empty text when the user cancelled. _Filter
  // lists the file types as "Name (*.ext);;Name (*.*)"; _DefaultSuffix is added to a name
  // typed without one; _Proposed is the file (or folder) the dialog starts at, the
  // current folder when empty. A front end without dialogs answers with the empty text.
  virtual QString AskFileName(TFileDialogKind _Kind, const QString& _Caption, const QString& _Filter,
                              const QString& _DefaultSuffix, const QString& _Proposed = {});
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
  // Answers with the path set by SetFileNameAnswer and remembers the caption and the
  // proposed file asked with.
  QString AskFileName(TFileDialogKind _Kind, const QString& _Caption, const QString& _Filter,
                      const QString& _DefaultSuffix, const QString& _Proposed = {}) override;

  // The path the next file dialogs answer (empty: cancelled).
  void SetFileNameAnswer(const QString& _Path);
  QStringList FileDialogCaptions() const;
  QStringList FileDialogProposals() const;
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
  QString m_FileNameAnswer;
  QStringList m_FileDialogCaptions;
  QStringList m_FileDialogProposals;
  int m_AbortDialogsCount = 0;
  int m_ConnectingShownCount = 0;
  bool m_ConnectingShown = false;
};

// The implementation in use; a headless one until the front end installs its own.
TUserInterface& UserInterface();
// Installs _Ui (not owned; nullptr restores the built-in headless one).
void SetUserInterface(TUserInterface* _Ui);
