#include "cloud/TCPServerCommunication.h"

#include <exception>
#include <memory>
#include <mutex>

#include "base/Clock.h"
#include "base/Logger.h"
#include "link/RequestContext.h"
#include "link/TCPClient.h"
#include "link/TCPSlot.h"

namespace {
// A module connection over the Internet is open: queries go through its slot.
bool ModuleConnectionOpen() { return g_TCPSlot && g_TCPSlot->GetIsOpened() && g_TCPSlot->GetIsConnected(); }
// One server-only question at a time: an abandoned one still waits for its answer, which
// must not reach the next.
std::mutex g_ServerOnlyExchange;
}  // namespace

TTCPServerCommunication::TTCPServerCommunication(const QString& _Server, quint16 _Port) : m_Server(_Server), m_Port(_Port) {}

TTCPServerCommunication::~TTCPServerCommunication() {
  if ((!g_TCPSlot || !g_TCPSlot->GetIsOpened()) && g_TCPClient) g_TCPClient->Close();
  Cancel();
}

void TTCPServerCommunication::Cancel() { m_Cancel.Cancel(); }

bool TTCPServerCommunication::Query(const QString& _Query, QString& _Reply) {
  _Reply.clear();
  try {
    m_Cancel.Reset();
    auto l_Request = std::make_shared<TThreadParameters>();
    l_Request->Key = _Query;
    if (!ModuleConnectionOpen() && g_TCPClient) g_TCPClient->Open(m_Server, m_Port, false, QString(), QString());
    if (RunWorker(QueryBody, l_Request, &m_Cancel) != TWaitResult::wrDone) return false;
    if (l_Request->Success) _Reply = l_Request->Value;
    return l_Request->Success;
  } catch (const std::exception& l_Error) {
    Log(ltError, QStringLiteral("TCPServerCommunication # Query"), QString::fromLocal8Bit(l_Error.what()));
    return false;
  }
}

void TTCPServerCommunication::QueryBody(TThreadParameters& _Parameters) {
  _Parameters.Success = false;
  if (ModuleConnectionOpen()) {
    _Parameters.Success = g_TCPSlot->Read(_Parameters.Key, false, _Parameters.ErrorCode, _Parameters.Value);
    return;
  }
  if (!g_TCPClient) {
    _Parameters.Failure = TRequestFailure::rfNoLink;
    return;
  }
  // Nothing is sent yet, so a caller that gives up ends the login wait too.
  if (!g_TCPClient->WaitForLogin(TClock::Elapsed() + TTCPServerCommunication::LoginTimeoutMs, &_Parameters.Cancelled))
    return;
  std::lock_guard l_Lock(g_ServerOnlyExchange);
  if (!RequestCancelled() && g_TCPClient->WriteToCM(_Parameters.Key))
    _Parameters.Success = g_TCPClient->ReadFromCM(_Parameters.Value, RequestStopFlag());
}
