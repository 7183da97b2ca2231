/*
 * Runs each module request on its own std::thread and keeps that thread in g_Workers with its
 * request until it is joined. StartWorker clears Ready, reaps finished entries and starts the
 * thread. The thread runs the body inside a TRequestScope and then calls SetReady. AwaitWorker
 * waits on Done. After wrDone it removes and joins that request's thread; otherwise it only marks
 * the request Cancelled and leaves the entry to a later StartWorker or to FinishWorkers. Every
 * join happens after g_WorkersLock is released.
 */
#include "link/ThreadParameters.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "base/CancelToken.h"
#include "base/Logger.h"
#include "link/RequestContext.h"

namespace {
// Every worker thread with its request, so that shutdown can stop and join the ones a
// caller abandoned. Those finish on their own later and are joined when the next worker
// starts.
struct TWorker {
  TRequest Request;
  std::thread Thread;
};
std::mutex g_WorkersLock;
std::vector<TWorker> g_Workers;

// Ready is a worker's last step, so its thread is about to end; the thread is moved out so that it
// is joined outside the lock.
void JoinFinished(std::vector<TWorker>& _Workers, std::vector<std::thread>& _ToJoin) {
  for (auto l_It = _Workers.begin(); l_It != _Workers.end();) {
    if (l_It->Request->IsReady()) {
      _ToJoin.push_back(std::move(l_It->Thread));
      l_It = _Workers.erase(l_It);
    } else {
      ++l_It;
    }
  }
}
}  // namespace

bool TThreadParameters::IsReady() {
  std::lock_guard l_Lock(CriticalSection);
  return Ready;
}

void TThreadParameters::SetReady() {
  {
    std::lock_guard l_Lock(CriticalSection);
    Ready = true;
  }
  Done.Signal();
}

void StartWorker(const TWorkerBody& _Body, const TRequest& _Request) {
  {
    std::lock_guard l_Lock(_Request->CriticalSection);
    _Request->Ready = false;
  }
  std::vector<std::thread> l_Finished;
  {
    std::lock_guard l_Lock(g_WorkersLock);
    JoinFinished(g_Workers, l_Finished);
    // std::thread throws std::system_error when no thread can be started; the request is then
    // completed at once, so the wait that follows ends with wrDone.
    try {
      g_Workers.push_back({_Request, std::thread([_Body, _Request] {
                             {
                               TRequestScope l_Scope(*_Request);
                               _Body(*_Request);
                             }
                             _Request->SetReady();
                           })});
    } catch (const std::system_error& l_Error) {
      Log(ltError, "RunWorker # Failed", QString::fromLocal8Bit(l_Error.what()));
      _Request->Success = false;
      _Request->Failure = TRequestFailure::rfNoWorker;
      _Request->SetReady();
    }
  }
  for (std::thread& l_Thread : l_Finished) l_Thread.join();
}

TWaitResult AwaitWorker(const TRequest& _Request, TCancelToken* _Cancel, qint64 _TimeOutMs) {
  const TWaitResult l_Result = _Request->Done.Wait(_Cancel, _TimeOutMs);
  if (l_Result != TWaitResult::wrDone) {
    _Request->Cancelled = true;
    return l_Result;
  }
  // The worker has set its last flag: its thread is ending and is joined now. Only the
  // workers of abandoned requests stay behind.
  std::thread l_Ended;
  {
    std::lock_guard l_Lock(g_WorkersLock);
    const auto l_It = std::find_if(g_Workers.begin(), g_Workers.end(),
                                   [&](const TWorker& _Worker) { return _Worker.Request == _Request; });
    // The entry is absent when no thread was started, or when another StartWorker already reaped
    // it as ready.
    if (l_It != g_Workers.end()) {
      l_Ended = std::move(l_It->Thread);
      g_Workers.erase(l_It);
    }
  }
  if (l_Ended.joinable()) l_Ended.join();
  return l_Result;
}

TWaitResult RunWorker(const TWorkerBody& _Body, const TRequest& _Request, TCancelToken* _Cancel, qint64 _TimeOutMs) {
  StartWorker(_Body, _Request);
  return AwaitWorker(_Request, _Cancel, _TimeOutMs);
}

void FinishWorkers() {
  std::vector<TWorker> l_Workers;
  {
    std::lock_guard l_Lock(g_WorkersLock);
    l_Workers.swap(g_Workers);
  }
  for (TWorker& l_Worker : l_Workers) {
    l_Worker.Request->Cancelled = true;
    l_Worker.Request->Stop = true;
  }
  for (TWorker& l_Worker : l_Workers) l_Worker.Thread.join();
}
