#include "cloud/TCPServerCommunication.h"

#include <exception>

#include "base/Clock.h"
#include "base/UserInterface.h"
#include "files/Logger.h"
#include "link/TCPClient.h"
#include "link/TCPSlot.h"

namespace {
// A module connection over the Internet is open: queries go through its slot.
bool ModuleConnectionOpen() { return g_TCPSlot && g_TCPSlot->GetIsOpened() && g_TCPSlot->GetIsConnected(); }
}  // namespace

TTCPServerCommunication::TTCPServerCommunication(const QString& _Server, quint16 _Port) : m_Server(_Server), m_Port(_Port) {}

TTCPServerCommunication::~TTCPServerCommunication() {
  if ((!g_TCPSlot || !g_TCPSlot->GetIsOpened()) && g_TCPClient) g_TCPClient->Close();
  Cancel();
  FinishThread();
}

void TTCPServerCommunication::Cancel() {
  m_Canceled = true;
  std::lock_guard l_Lock(m_CriticalSection);
  if (m_Current) m_Current->Canceled = true;
}

void TTCPServerCommunication::FinishThread() {
  // The thread of a cancelled request ends promptly: its waits watch the cancel flag.
  if (m_Thread.joinable()) m_Thread.join();
}

bool TTCPServerCommunication::Query(const QString& _Query, QString& _Reply) {
  _Reply.clear();
  try {
    FinishThread();
    m_Canceled = false;
    auto l_Parameters = std::make_shared<TQueryThreadParameters>();
    l_Parameters->Query = _Query;
    {
      std::lock_guard l_Lock(m_CriticalSection);
      m_Current = l_Parameters;
    }
    if (!ModuleConnectionOpen() && g_TCPClient)
      g_TCPClient->Open(m_Server, m_Port, false, QString(), QString());
    m_Thread = std::thread([l_Parameters] { RequestThread(l_Parameters); });
    for (;;) {
      {
        std::lock_guard l_Lock(l_Parameters->CriticalSection);
        if (l_Parameters->Ready) break;
      }
      if (m_Canceled) break;
      TClock::Sleep(10);
      UserInterface().ProcessEvents();
    }
    if (m_Canceled) return false;
    std::lock_guard l_Lock(l_Parameters->CriticalSection);
    if (l_Parameters->Success) _Reply = l_Parameters->Value;
    return l_Parameters->Success;
  } catch (const std::exception& l_Error) {
    Log(ltError, QStringLiteral("TCPServerCommunication # Query"), QString::fromLocal8Bit(l_Error.what()));
    return false;
  }
}

void TTCPServerCommunication::RequestThread(const std::shared_ptr<TQueryThreadParameters>& _Parameters) {
  bool l_Success = false;
  QString l_Value;
  int l_ErrorCode = 0;
  const std::atomic<bool>* l_Cancel = &_Parameters->Canceled;
  if (ModuleConnectionOpen()) {
    uint32_t l_Code = 0;
    l_Success = g_TCPSlot->Read(_Parameters->Query, false, l_Code, l_Value, l_Cancel);
    l_ErrorCode = static_cast<int>(l_Code);
  } else if (g_TCPClient) {
    if (g_TCPClient->WaitForLogin(TClock::Elapsed() + TTCPServerCommunication::LoginTimeoutMs, l_Cancel) && !*l_Cancel &&
        g_TCPClient->WriteToCM(_Parameters->Query))
      l_Success = g_TCPClient->ReadFromCM(l_Value, l_Cancel);
  }
  std::lock_guard l_Lock(_Parameters->CriticalSection);
  _Parameters->Success = l_Success;
  _Parameters->Value = l_Value;
  _Parameters->ErrorCode = l_ErrorCode;
  _Parameters->Ready = true;
}
