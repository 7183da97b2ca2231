#pragma once
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "base/Completion.h"

class TCancelToken;

// How a module request failed, as far as the link can tell.
enum class TRequestFailure {
  rfNone,
  rfNoLink,       // neither link was open
  rfNoWorker,     // no thread could be started for it
  rfNoReply,      // the module did not answer in time
  rfLinkLost,     // the connection went while the request ran
  rfModuleError,  // the module refused it; ErrorCode holds its number
  rfBadReply,     // an answer came that makes no sense
  rfTextTooLong,  // refused before sending: the text does not fit a message
  rfUnsafeText,   // refused before sending: a key or value would end its group or the command
  rfCancelled,    // the caller gave up
};

// One module request, shared by the caller and the worker thread that runs it. A caller
// that stops waiting drops its share; the worker finishes into a record nobody reads.
struct TThreadParameters {
  std::mutex CriticalSection;  // guards Ready
  bool Ready = false;
  QString Key;         // parameter key, record query or command text
  QString Value;       // value to write, or the value read
  QStringList Values;  // record lines read
  bool Success = false;
  QString Table;  // record writes: table name
  QString Field;  // record writes: key field name
  uint32_t ErrorCode = 0;
  bool HasTimeOut = false;
  TRequestFailure Failure = TRequestFailure::rfNone;
  // An attempt went out and no reply came to it: the module may have carried it out,
  // whatever the request's end (a repetition may even be refused as a duplicate).
  bool Unanswered = false;
  // The caller gave up: nothing more is sent, but a request already sent still waits for
  // its reply (within its deadline), so that the late reply lands here and never in the
  // next request of the same link.
  std::atomic<bool> Cancelled{false};
  // Shutdown: every wait ends at once.
  std::atomic<bool> Stop{false};
  TCompletion Done;

  bool IsReady();
  void SetReady();
};

using TRequest = std::shared_ptr<TThreadParameters>;
using TWorkerBody = std::function<void(TThreadParameters& _Parameters)>;

// Runs _Body for _Request on a worker thread and waits for it (see TCompletion::Wait).
// When the wait ends by _Cancel or by _TimeOutMs (0: none) instead, the caller returns at
// once and the request is marked cancelled and left to its worker, which takes the late
// reply and ends; the link serves the next request only after that. The worker's results
// are read only after wrDone. A worker that cannot be started gives wrDone with Failure
// rfNoWorker.
TWaitResult RunWorker(const TWorkerBody& _Body, const TRequest& _Request, TCancelToken* _Cancel = nullptr,
                      qint64 _TimeOutMs = 0);

// RunWorker in two halves, so that the caller can do its own work while the module answers:
// the request runs from StartWorker on; AwaitWorker waits for it as RunWorker does. A
// request started and then given up without a wait is marked Cancelled by its caller.
void StartWorker(const TWorkerBody& _Body, const TRequest& _Request);
TWaitResult AwaitWorker(const TRequest& _Request, TCancelToken* _Cancel = nullptr, qint64 _TimeOutMs = 0);

// Stops every worker still running and waits for them to end; before the slots go.
void FinishWorkers();
