/*
 * Keeps a per-thread pointer to the request a worker runs, so that the link's free functions reach
 * its flags and failure fields. Scopes nest, and each one restores the pointer it replaced.
 */
#include "link/RequestContext.h"

namespace {
thread_local TThreadParameters* g_CurrentRequest = nullptr;
}

TRequestScope::TRequestScope(TThreadParameters& _Parameters) : m_Previous(g_CurrentRequest) {
  g_CurrentRequest = &_Parameters;
}

// This restores the outer scope's request, or null, so scopes must end in the reverse order of
// their creation.
TRequestScope::~TRequestScope() { g_CurrentRequest = m_Previous; }

const std::atomic<bool>* RequestStopFlag() { return g_CurrentRequest ? &g_CurrentRequest->Stop : nullptr; }

const std::atomic<bool>* RequestCancelFlag() { return g_CurrentRequest ? &g_CurrentRequest->Cancelled : nullptr; }

bool RequestCancelled() { return g_CurrentRequest && g_CurrentRequest->Cancelled; }

void NoteRequestFailure(TRequestFailure _Failure) {
  if (g_CurrentRequest) g_CurrentRequest->Failure = _Failure;
}

void NoteUnanswered() {
  if (g_CurrentRequest) g_CurrentRequest->Unanswered = true;
}
