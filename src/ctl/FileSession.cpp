/*
 * Sets up a file command's data module with its record transfer installed, and shows the transfer
 * views on the terminal while the session object lives.
 */
#include "ctl/FileSession.h"

#include <unistd.h>

#include "ctl/CtlDataModule.h"
#include "model/RecordTransfer.h"
#include "transfer/ModuleRecordTransfer.h"

TTerminalViews::TTerminalViews() : m_Progress(stderr, isatty(STDERR_FILENO) != 0) { SetTransferViews(this); }

TTerminalViews::~TTerminalViews() { SetTransferViews(nullptr); }

TFileSession::TFileSession() {
  PrepareDataModule(m_Model);
  InstallRecordTransfer();
}

TFileSession::~TFileSession() { SetRecordTransfer(nullptr); }
