#pragma once
#include <atomic>

#include "link/ThreadParameters.h"

// The module request the calling thread runs as a worker. The link asks it whether the
// caller gave up (send nothing more, repeat nothing) or everything stops (end every wait),
// and tells it how the request failed; outside a worker these are no-ops.
class TRequestScope {
public:
  explicit TRequestScope(TThreadParameters& _Parameters);
  ~TRequestScope();
  TRequestScope(const TRequestScope&) = delete;
  TRequestScope& operator=(const TRequestScope&) = delete;

private:
  TThreadParameters* m_Previous;
};

bool RequestCancelled();
// The cancel flag of the calling worker's request; null outside a worker.
const std::atomic<bool>* RequestCancelFlag();
// The stop flag of the calling worker's request, for the link's waits; null outside a worker.
const std::atomic<bool>* RequestStopFlag();
void NoteRequestFailure(TRequestFailure _Failure);
// An attempt of the calling worker's request went out and got no reply.
void NoteUnanswered();
