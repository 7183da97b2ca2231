#pragma once
#include "transfer/OperationResult.h"

class TOperation;
class TProgressSink;

// Runs module work one operation at a time and logs where each starts and ends.
class TOperationRunner {
public:
  // Runs _Operation to its end on the calling thread with _Sink as its view. While another
  // runs (a window event during the wait asked for more) it refuses with osBadInput.
  TOperationResult Run(TOperation& _Operation, TProgressSink& _Sink);
  bool IsBusy() const { return m_Current != nullptr; }
  // Cancels the operation that runs, if any (AbortAll, the main window closing).
  void CancelCurrent();

private:
  TOperation* m_Current = nullptr;
};

// The program's runner; used on the user-interface thread only.
TOperationRunner& OperationRunner();
