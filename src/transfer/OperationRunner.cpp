/*
 * Runs operations on a stack of those running and logs each start and end with the result's text.
 * A nested Run is let in only when the innermost running operation accepts parts. CancelCurrent
 * cancels the whole stack.
 */
#include "transfer/OperationRunner.h"

#include <exception>

#include "base/Logger.h"
#include "transfer/Operation.h"

namespace {
const QString c_Sender = QStringLiteral("Operation");
}

TOperationResult TOperationRunner::Run(TOperation& _Operation, TProgressSink& _Sink) {
  // Only the innermost entry, the back of the vector, is asked whether it accepts parts.
  if (!m_Running.empty() && !m_Running.back()->AcceptsParts()) {
    Log(ltWarning, c_Sender, "Refused while another runs: " + _Operation.Description());
    return TOperationResult::BadInput(QStringLiteral("another operation is running"));
  }
  m_Running.push_back(&_Operation);
  Log(ltInfo, c_Sender, "Started: " + _Operation.Description());
  TOperationResult l_Result;
  try {
    l_Result = _Operation.Start(_Sink);
  } catch (const std::exception& l_Error) {
    Log(ltError, _Operation.Description() + " # Failed", QString::fromLocal8Bit(l_Error.what()));
    l_Result = TOperationResult::BadInput(QString::fromLocal8Bit(l_Error.what()));
  }
  Log(l_Result.Succeeded() ? ltInfo : ltWarning, c_Sender,
      "Finished: " + _Operation.Description() + " # " + l_Result.Text());
  m_Running.pop_back();
  return l_Result;
}

void TOperationRunner::CancelCurrent() {
  for (TOperation* l_Operation : m_Running) l_Operation->Cancel();
}

TOperationRunner& OperationRunner() {
  static TOperationRunner l_Runner;
  return l_Runner;
}
