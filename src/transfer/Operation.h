#pragma once
#include <QString>

#include "base/CancelToken.h"
#include "link/ThreadParameters.h"
#include "base/CommonTypes.h"
#include "transfer/OperationResult.h"

class TProgressSink;

// One piece of module work with a description, a progress range, a cancel and a typed
// result. It runs on the user-interface thread, which owns the tables it fills; each module
// request in it runs on a worker (RunRequest), so the windows stay responsive. Run it through
// TOperationRunner.
class TOperation {
public:
  TOperation(const QString& _Description, TTransferType _Type);
  virtual ~TOperation() = default;
  TOperation(const TOperation&) = delete;
  TOperation& operator=(const TOperation&) = delete;

  const QString& Description() const { return m_Description; }
  TTransferType TransferType() const { return m_Type; }
  int Maximum() const { return m_Maximum; }
  int Position() const { return m_Position; }

  // From a cancel button, AbortAll or a closing window: the request that runs is abandoned
  // at once and the operation ends with osCancelled.
  void Cancel() { m_Cancel.Cancel(); }
  bool IsCancelled() const { return m_Cancel.IsCancelled(); }
  // Whether a view offers the user a cancel (a deletion under way is left to finish).
  bool IsCancellable() const { return m_Cancellable; }

protected:
  // The work itself; its result is the operation's.
  virtual TOperationResult Execute() = 0;

  void SetDescription(const QString& _Description);
  // Before the work starts; views read it when the operation starts.
  void SetCancellable(bool _Cancellable) { m_Cancellable = _Cancellable; }
  void SetMaximum(int _Maximum);
  void SetPosition(int _Position);
  void Advance(int _Steps = 1) { SetPosition(m_Position + _Steps); }

  // Runs one module request on a worker and waits for it, at most _TimeOutMs (0: the
  // link's own time-outs only) and no longer than the operation is not cancelled.
  TOperationResult RunRequest(const TWorkerBody& _Body, const TRequest& _Request, qint64 _TimeOutMs = 0);

private:
  friend class TOperationRunner;
  TOperationResult Start(TProgressSink& _Sink);
  void Notify();

  QString m_Description;
  const TTransferType m_Type;
  int m_Maximum = 0;
  int m_Position = 0;
  TCancelToken m_Cancel;
  bool m_Cancellable = true;
  TProgressSink* m_Sink = nullptr;
};
