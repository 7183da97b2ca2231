#pragma once
#include "ctl/TerminalProgress.h"
#include "model/MainDM.h"
#include "transfer/TransferViews.h"

// The program's transfer views on the terminal for a command's lifetime: the export,
// import, backup and restore show their progress there as the windows show it in the
// progress dialog and the backup bar.
class TTerminalViews : public TTransferViews {
public:
  TTerminalViews();
  ~TTerminalViews() override;
  TTerminalViews(const TTerminalViews&) = delete;
  TTerminalViews& operator=(const TTerminalViews&) = delete;
  TProgressSink& TransferDialog() override { return m_Progress; }
  TProgressSink& BackupProgress() override { return m_Progress; }

private:
  TTerminalProgress m_Progress;
};

// The data module of a file command: connected, its record port on the module.
class TFileSession {
public:
  TFileSession();
  ~TFileSession();
  TFileSession(const TFileSession&) = delete;
  TFileSession& operator=(const TFileSession&) = delete;
  TdmMain& Model() { return m_Model; }

private:
  TdmMain m_Model;
  TTerminalViews m_Views;
};
