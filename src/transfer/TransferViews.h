#pragma once
#include "base/CommonTypes.h"
#include "transfer/ProgressSink.h"

// The windows that show transfer work: the progress dialog (TfrmDataTransferDlg) and the
// second bar of the backup/restore dialog. The windows install them at start-up; without
// windows (tests, varnokctl) every transfer is silent unless its caller passes a view.
class TTransferViews {
public:
  virtual ~TTransferViews() = default;

  // The progress dialog: shown while the operation runs, hidden when it ends; its cancel
  // button cancels the operation (OperationRunner().CancelCurrent()).
  virtual TProgressSink& TransferDialog() = 0;
  // The backup/restore dialog's second bar; its stop button cancels as well.
  virtual TProgressSink& BackupProgress() = 0;
};

TTransferViews& TransferViews();
// Installs _Views (not owned; nullptr restores the silent ones).
void SetTransferViews(TTransferViews* _Views);
// The view a transfer mode asks for: the progress dialog (tmNormal), nothing (tmSilent) or
// the backup dialog's bar (tmBackup).
TProgressSink& ProgressFor(TTransferMode _Mode);

// What the windows ask while transfer work runs: the main window skips its cross-field
// checks while a transfer writes the fields (InProgress); the relay connecting window
// leaves the main window's mode alone while a read waits for the relay (Pending). The
// user-interface thread only.
class TTransferState {
public:
  bool InProgress() const { return m_InProgress > 0; }
  bool Pending() const { return m_Pending; }

  // Marks a transfer as running for the guard's lifetime (transfers may nest).
  class TInProgress {
  public:
    explicit TInProgress(TTransferState& _State) : m_State(_State) { ++m_State.m_InProgress; }
    ~TInProgress() { --m_State.m_InProgress; }
    TInProgress(const TInProgress&) = delete;
    TInProgress& operator=(const TInProgress&) = delete;

  private:
    TTransferState& m_State;
  };
  void SetPending(bool _Pending) { m_Pending = _Pending; }

private:
  int m_InProgress = 0;
  bool m_Pending = false;
};

TTransferState& TransferState();
