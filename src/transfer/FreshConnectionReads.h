#pragma once
#include <QString>
#include <functional>
#include <vector>

#include "transfer/Operation.h"

class TdmMain;

// What a new connection reads from the module, in order: the installer settings the
// windows need first (tmHasGlobalShema), then the tables given as steps (the
// localisation texts, the access schemas). Each step runs its own operations, which the
// runner takes as parts of this one, so a cancel stops the rest. A step that fails with
// the module's refusal or bad input has shown its error and the next one still runs;
// any other failure (cancelled, link lost, time-out) ends the reads.
// The connection controller runs it (TConnectionController::SetFreshConnectionReads).
class TFreshConnectionReads : public TOperation {
public:
  struct TStep {
    QString Name;  // for the log
    std::function<TOperationResult()> Run;
  };

  TFreshConnectionReads(TdmMain& _Model, std::vector<TStep> _TableReads);

protected:
  TOperationResult Execute() override;

private:
  TdmMain& m_Model;
  const std::vector<TStep> m_TableReads;
};

// The table reads of a new connection through the record transfer the transfer layer
// installs (RecordTransfer().ReadRecords): the localisation texts ("TRANSL", every key)
// and the access schemas ("SCHEMAS", every record), each with the progress dialog.
std::vector<TFreshConnectionReads::TStep> FreshConnectionTableReads();
