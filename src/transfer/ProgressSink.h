#pragma once

class TOperation;
struct TOperationResult;

// A view of the operation that runs: the progress dialog, the backup dialog's second bar,
// varnokctl's terminal bar, a test. Called on the thread that runs the operation.
class TProgressSink {
public:
  virtual ~TProgressSink() = default;

  virtual void OperationStarted(const TOperation& _Operation) = 0;
  // The description, maximum or position changed.
  virtual void ProgressChanged(const TOperation& _Operation) = 0;
  virtual void OperationFinished(const TOperation& _Operation, const TOperationResult& _Result) = 0;
  // A read waits for the relay connection to come back (_Pending) or goes on: a view
  // steps aside meanwhile and comes back with the work.
  virtual void PendingChanged(const TOperation&, bool /*_Pending*/) {}
};

// Shows nothing: silent work.
class TSilentProgress : public TProgressSink {
public:
  void OperationStarted(const TOperation&) override {}
  void ProgressChanged(const TOperation&) override {}
  void OperationFinished(const TOperation&, const TOperationResult&) override {}
};
