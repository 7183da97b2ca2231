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
  // Whether the runner may start another operation while this one runs: only while this
  // one calls its parts itself (TPartsScope), never from a window event during a wait.
  bool AcceptsParts() const { return m_AcceptsParts; }
  bool IsCancelled() const { return m_Cancel.IsCancelled(); }
  // Whether a view offers the user a cancel (a deletion under way is left to finish).
  bool IsCancellable() const { return m_Cancellable; }

  // Periods of the wait for a lost relay connection (TClock milliseconds): how often it
  // looks, how long it lets the new login settle, and the pause before the request again.
  static constexpr qint64 RelayCheckMs = 100;
  static constexpr qint64 RelaySettleMs = 10 * RelayCheckMs;

protected:
  // The work itself; its result is the operation's.
  virtual TOperationResult Execute() = 0;

  void SetDescription(const QString& _Description);
  // Before the work starts; views read it when the operation starts.
  void SetCancellable(bool _Cancellable) { m_Cancellable = _Cancellable; }
  void SetMaximum(int _Maximum);
  void SetPosition(int _Position);
  void Advance(int _Steps = 1) { SetPosition(m_Position + _Steps); }

  // While it lives, operations the runner is asked for run as parts of this one: work
  // made of whole operations (the reads of a new connection) calls them inside it.
  class TPartsScope {
  public:
    explicit TPartsScope(TOperation& _Operation) : m_Operation(_Operation) { m_Operation.m_AcceptsParts = true; }
    ~TPartsScope() { m_Operation.m_AcceptsParts = false; }
    TPartsScope(const TPartsScope&) = delete;
    TPartsScope& operator=(const TPartsScope&) = delete;

  private:
    TOperation& m_Operation;
  };

  // Runs one module request on a worker and waits for it, at most _TimeOutMs (0: the
  // link's own time-outs only) and no longer than the operation is not cancelled.
  TOperationResult RunRequest(const TWorkerBody& _Body, const TRequest& _Request, qint64 _TimeOutMs = 0);
  // The same in two halves: the request runs while the operation does other work between
  // them. A started request that is not awaited must be abandoned.
  void StartRequest(const TWorkerBody& _Body, const TRequest& _Request) { StartWorker(_Body, _Request); }
  TOperationResult AwaitRequest(const TRequest& _Request, qint64 _TimeOutMs = 0);
  static void AbandonRequest(const TRequest& _Request) { _Request->Cancelled = true; }
  // Lets _Milliseconds of TClock time pass while the windows run; false when the operation
  // was cancelled meanwhile.
  bool Pause(qint64 _Milliseconds);
  // Tells the views and the windows (TransferState().Pending()) that the work waits for
  // the link to come back.
  void SetPending(bool _Pending);
  // A request that failed over the Internet because the relay connection went: waits,
  // pending, for the relay to be logged in again. True when the request should be sent
  // again; _LinkGone is set when the program was disconnected meanwhile.
  bool WaitForRelay(const TOperationResult& _Failure, bool& _LinkGone);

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
  bool m_AcceptsParts = false;
};
