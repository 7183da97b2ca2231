/*
 * Holds the process-wide view pointer and transfer state. While no views are installed, every
 * request falls back to sinks that show nothing.
 */
#include "transfer/TransferViews.h"

namespace {
class TSilentViews : public TTransferViews {
public:
  TProgressSink& TransferDialog() override { return m_Silent; }
  TProgressSink& BackupProgress() override { return m_Silent; }

private:
  TSilentProgress m_Silent;
};

TSilentViews g_SilentViews;
TSilentProgress g_Silent;
TTransferViews* g_Views = nullptr;  // user-interface thread only
TTransferState g_TransferState;
}  // namespace

TTransferViews& TransferViews() { return g_Views ? *g_Views : g_SilentViews; }

void SetTransferViews(TTransferViews* _Views) { g_Views = _Views; }

TProgressSink& ProgressFor(TTransferMode _Mode) {
  switch (_Mode) {
    case tmNormal: return TransferViews().TransferDialog();
    case tmBackup: return TransferViews().BackupProgress();
    case tmSilent: break;
  }
  // tmSilent lands here, and so does any value outside the three cases, on one shared silent sink.
  return g_Silent;
}

TTransferState& TransferState() { return g_TransferState; }
