/*
 * Turns how a request ended into a TOperationResult, and renders a result as a log line.
 * FromRequest looks at the wait's ending first, then at the worker's success flag, then maps its
 * failure kind to a status. Text puts the reason after the status word.
 */
#include "transfer/OperationResult.h"

#include "link/ThreadParameters.h"

// osBadInput gets an empty l_Reason because its own case already prints Reason after "bad input:
// ", so the reason would otherwise appear twice. For example, osTimeOut with Reason "x" gives
// "time-out: x".
QString TOperationResult::Text() const {
  // Other failures may carry a reason too (a write whose outcome is unknown).
  const QString l_Reason =
      Reason.isEmpty() || Status == TOperationStatus::osBadInput ? QString() : QStringLiteral(": ") + Reason;
  switch (Status) {
    case TOperationStatus::osSuccess:
      return QStringLiteral("success");
    case TOperationStatus::osCancelled:
      return QStringLiteral("cancelled");
    case TOperationStatus::osTimeOut:
      return QStringLiteral("time-out") + l_Reason;
    case TOperationStatus::osLinkLost:
      return QStringLiteral("link lost") + l_Reason;
    case TOperationStatus::osModuleError:
      return QStringLiteral("module error ") + QString::number(ModuleError) + l_Reason;
    case TOperationStatus::osBadInput:
      return QStringLiteral("bad input: ") + Reason;
  }
  // This is reached only for a Status outside the listed enumerators, and it gives an empty text.
  return {};
}

TOperationResult TOperationResult::FromRequest(const TThreadParameters& _Request, TWaitResult _Wait) {
  // The request's fields are read only when the wait neither was cancelled nor timed out.
  if (_Wait == TWaitResult::wrCancelled) return Cancelled();
  if (_Wait == TWaitResult::wrTimedOut) return TimeOut();
  if (_Request.Success) return Success();
  switch (_Request.Failure) {
    case TRequestFailure::rfCancelled:
      return Cancelled();
    case TRequestFailure::rfNoReply:
      return TimeOut();
    case TRequestFailure::rfModuleError:
      return Refused(_Request.ErrorCode);
    case TRequestFailure::rfTextTooLong:
      return BadInput(QStringLiteral("the text is too long for the module"));
    case TRequestFailure::rfUnsafeText:
      return BadInput(QStringLiteral("a key or value holds \"<\", \">\", CR or LF; nothing was sent"));
    case TRequestFailure::rfBadReply:
      return BadInput(QStringLiteral("the module's reply could not be read"));
    case TRequestFailure::rfNoLink:
    case TRequestFailure::rfNoWorker:
    case TRequestFailure::rfLinkLost:
    case TRequestFailure::rfNone:
      break;
  }
  // rfNoLink, rfNoWorker, rfLinkLost, rfNone and any unlisted failure all end as osLinkLost, the
  // one status that WaitForRelay may wait on.
  return LinkLost();
}
