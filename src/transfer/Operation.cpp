#include "transfer/Operation.h"

#include <algorithm>

#include "transfer/ProgressSink.h"
#include "transfer/TransferViews.h"

TOperation::TOperation(const QString& _Description, TTransferType _Type) : m_Description(_Description), m_Type(_Type) {}

void TOperation::SetDescription(const QString& _Description) {
  m_Description = _Description;
  Notify();
}

void TOperation::SetMaximum(int _Maximum) {
  m_Maximum = std::max(_Maximum, 0);
  m_Position = std::min(m_Position, m_Maximum);
  Notify();
}

void TOperation::SetPosition(int _Position) {
  m_Position = std::clamp(_Position, 0, m_Maximum);
  Notify();
}

void TOperation::Notify() {
  if (m_Sink) m_Sink->ProgressChanged(*this);
}

TOperationResult TOperation::RunRequest(const TWorkerBody& _Body, const TRequest& _Request, qint64 _TimeOutMs) {
  if (IsCancelled()) return TOperationResult::Cancelled();
  StartRequest(_Body, _Request);
  return AwaitRequest(_Request, _TimeOutMs);
}

TOperationResult TOperation::AwaitRequest(const TRequest& _Request, qint64 _TimeOutMs) {
  // A cancel given while the operation worked between the halves wins over a reply that
  // has come meanwhile.
  if (IsCancelled()) {
    AbandonRequest(_Request);
    return TOperationResult::Cancelled();
  }
  const TWaitResult l_Wait = AwaitWorker(_Request, &m_Cancel, _TimeOutMs);
  return TOperationResult::FromRequest(*_Request, l_Wait);
}

bool TOperation::Pause(qint64 _Milliseconds) {
  if (_Milliseconds <= 0) return !IsCancelled();
  // Nothing signals it: only the time or the cancel ends the wait.
  TCompletion l_Time;
  return l_Time.Wait(&m_Cancel, _Milliseconds) != TWaitResult::wrCancelled;
}

void TOperation::SetPending(bool _Pending) {
  TransferState().SetPending(_Pending);
  if (m_Sink) m_Sink->PendingChanged(*this, _Pending);
}

TOperationResult TOperation::Start(TProgressSink& _Sink) {
  m_Cancel.Reset();
  m_Position = 0;
  m_Sink = &_Sink;
  _Sink.OperationStarted(*this);
  TOperationResult l_Result = Execute();
  // Work that ended on its own after a cancel still counts as cancelled for the views.
  if (IsCancelled() && l_Result.Succeeded()) l_Result = TOperationResult::Cancelled();
  _Sink.OperationFinished(*this, l_Result);
  m_Sink = nullptr;
  return l_Result;
}
