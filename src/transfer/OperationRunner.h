#pragma once
#include <vector>

#include "transfer/OperationResult.h"

class TOperation;
class TProgressSink;

// Runs module work one operation at a time and logs where each starts and ends.
class TOperationRunner {
public:
  // Runs _Operation to its end on the calling thread with _Sink as its view. While another
  // runs (a window event during the wait asked for more) it refuses with osBadInput,
  // unless the running one calls it as its part (TOperation::TPartsScope).
  TOperationResult Run(TOperation& _Operation, TProgressSink& _Sink);
  bool IsBusy() const { return !m_Running.empty(); }
  // Cancels the operation that runs, if any, with the operations it is a part of
  // (AbortAll, the main window closing, a cancel button).
  void CancelCurrent();

private:
  std::vector<TOperation*> m_Running;  // the outermost first
};

// The program's runner; used on the user-interface thread only.
TOperationRunner& OperationRunner();
