/*
 * Runs a supervisor thread that makes one pass about every 100 ms and compares the requested
 * connection with the relay slot's state. Open and Close record the parameters under m_StateMutex
 * and open or close g_TCPSlot. A pass opens the slot late if it appeared only after Open, turns a
 * recorded login refusal into one error message and a Close, and publishes the access level once
 * logged in. It also queues showing or hiding the connecting window on the user-interface thread,
 * which reports the window's state back through m_DialogVisible and m_PendingWindowCalls.
 */
#include "link/TCPConnectionManager.h"

#include <exception>

#include "base/Clock.h"
#include "base/UserInterface.h"
#include "base/UserInterfaceThread.h"
#include "base/Logger.h"
#include "link/DataTransfer.h"
#include "link/RelayTexts.h"
#include "link/TCPSlot.h"

TTCPConnectionManager* g_TCPConnectionManager = nullptr;

namespace {
const QString c_Sender = QStringLiteral("TCPConnectionManager");
}

TTCPConnectionManager::TTCPConnectionManager() {
  m_Thread = std::thread([this] { Execute(); });
}

TTCPConnectionManager::~TTCPConnectionManager() {
  // Stop's wait ends after 3 seconds even when the thread is still running, so the flag and the
  // join below still end it before the members go away.
  if (!m_Terminated) Stop();
  m_DoTerminate = true;
  m_Wake.notify_all();
  if (m_Thread.joinable()) m_Thread.join();
}

void TTCPConnectionManager::Open(const QString& _Address, quint16 _Port, const QString& _Password,
                                 const QString& _DeviceId) {
  Log(ltDebug, c_Sender, QStringLiteral("Open. Address=%1 Port=%2 Device=%3").arg(_Address).arg(_Port).arg(_DeviceId));
  // The mutex is recursive because Close takes it again while Open or a pass holds it.
  std::lock_guard l_Lock(m_StateMutex);
  if (m_Active) {
    Close();
    for (int i = 0; i < 10; ++i) TClock::Sleep(10);
  }
  m_Address = _Address;
  m_Port = _Port;
  m_Password = _Password;
  m_DeviceId = _DeviceId;
  // A new Open forgets the previous refusal, so a pass reports only a refusal of this login.
  m_AuthenticationFailed = false;
  m_CasueOfAuthenticationFailed = 0;
  m_ManualOpen = true;
  // Without a slot, m_Active stays false and the stored address lets a later pass open the slot
  // once it exists.
  if (g_TCPSlot) {
    g_TCPSlot->Open(m_Address, m_Port, m_Password, m_DeviceId);
    m_Active = true;
  }
  m_Wake.notify_all();
}

void TTCPConnectionManager::Close() {
  Log(ltDebug, c_Sender, QStringLiteral("Close"));
  std::lock_guard l_Lock(m_StateMutex);
  // With the address empty, Pass no longer reopens the slot, so the connection stays closed until
  // the next Open.
  m_Address.clear();
  m_Password.clear();
  m_Active = false;
  if (g_TCPSlot) g_TCPSlot->Close();
  RunOnUserInterface([this] { HideTCPConnectingDlg(); });
  m_Connected = false;
}

void TTCPConnectionManager::Stop() {
  Log(ltDebug, c_Sender, QStringLiteral("Stop"));
  Close();
  m_DoTerminate = true;
  m_Wake.notify_all();
  // 30 waits of 100 ms, so at most 3 seconds.
  for (int i = 0; i < 30 && !m_Terminated; ++i) TClock::Sleep(100);
}

bool TTCPConnectionManager::GetManualClose() const {
  std::lock_guard l_Lock(m_CriticalSection);
  return m_ManualClose;
}

void TTCPConnectionManager::SetManualClose(bool _Value) {
  std::lock_guard l_Lock(m_CriticalSection);
  m_ManualClose = _Value;
}

QString TTCPConnectionManager::ConnectingText() const {
  return m_ManualOpen ? TRelayTexts::Connecting() : TRelayTexts::ReConnecting();
}

void TTCPConnectionManager::RunOnUserInterface(std::function<void()> _Work) {
  if (OnUserInterfaceThread()) {
    _Work();
    return;
  }
  // Counted before queuing and uncounted only after the work has run; Pass makes no show or hide
  // call while any are pending, so calls do not pile up on every 100 ms pass.
  ++m_PendingWindowCalls;
  RunOnUserInterfaceThread([this, l_Work = std::move(_Work)] {
    l_Work();
    --m_PendingWindowCalls;
  });
}

void TTCPConnectionManager::ShowTCPConnectingDlg() {
  TUserInterface& l_Ui = UserInterface();
  // Nothing is shown while inactive or while a message box, such as the refusal message, is up;
  // m_DialogVisible still follows what the window really shows.
  if (!m_Active || l_Ui.IsConnectingShown() || l_Ui.IsMessageBoxShown()) {
    m_DialogVisible = l_Ui.IsConnectingShown();
    return;
  }
  AbortAll();
  l_Ui.ShowConnecting();
  m_DialogVisible = l_Ui.IsConnectingShown();
}

void TTCPConnectionManager::HideTCPConnectingDlg() {
  TUserInterface& l_Ui = UserInterface();
  if (l_Ui.IsConnectingShown()) l_Ui.HideConnecting();
  m_DialogVisible = l_Ui.IsConnectingShown();
}

void TTCPConnectionManager::SetAuthenticationFailed(int _Cause) {
  // Cause 1 and 2 get their own texts; any other value, including -1 from the slot, gets the
  // general text.
  const QString l_Text = _Cause == 1   ? TRelayTexts::AuthenticationFailedUnknownUser()
                         : _Cause == 2 ? TRelayTexts::AuthenticationFailedNoAccessPermissions()
                                       : TRelayTexts::AuthenticationFailed();
  UserInterface().ShowMessage(mtError, l_Text);
  // With m_ManualOpen false, ConnectingText gives the reconnection text.
  m_ManualOpen = false;
}

void TTCPConnectionManager::Pass() {
  std::lock_guard l_Lock(m_StateMutex);
  TTCPSlot* const l_Slot = g_TCPSlot;
  // The slot did not exist yet when Open was called.
  if (!m_Active && !m_Address.isEmpty() && l_Slot) {
    m_Active = true;
    l_Slot->Open(m_Address, m_Port, m_Password, m_DeviceId);
  }
  const bool l_Visible = m_Active && m_DialogVisible;
  // Close sets m_Active false, and every later test checks m_Active before touching l_Slot, so a
  // null slot is never used.
  if (m_Active && (m_Address.isEmpty() || !l_Slot)) Close();
  if (m_Active && l_Slot->GetAuthenticationFailed()) {
    const int l_Cause = l_Slot->GetCasueOfAuthenticationFailed();
    m_CasueOfAuthenticationFailed = l_Cause;
    m_AuthenticationFailed = true;
    // Close clears the address and deactivates, so the refusal is handled once and not again until
    // the next Open.
    Close();
    RunOnUserInterface([this, l_Cause] { SetAuthenticationFailed(l_Cause); });
    return;
  }
  if (m_Active && l_Slot->GetIsAuthenticated()) {
    const int l_Level = l_Slot->GetAuthenticationLevel();
    // A level outside 1 to 9 leaves m_Connected and the published level unchanged.
    if (l_Level >= 1 && l_Level <= 9) {
      m_AuthenticationLevel = l_Level;
      m_Connected = true;
    }
  }
  if (m_PendingWindowCalls > 0) return;
  if (!l_Visible && m_Active && !l_Slot->GetIsConnected())
    RunOnUserInterface([this] { ShowTCPConnectingDlg(); });
  else if (l_Visible && m_Active && l_Slot->GetIsAuthenticated())
    RunOnUserInterface([this] { HideTCPConnectingDlg(); });
}

void TTCPConnectionManager::Execute() {
  while (!m_DoTerminate) {
    // An exception is logged and the loop goes on, so one failing pass does not end the
    // supervision.
    try {
      Pass();
    } catch (const std::exception& l_Error) {
      Log(ltError, QStringLiteral("TCPConnectionManager # Execute # 2"), QString::fromLocal8Bit(l_Error.what()));
    }
    ++m_Passes;
    std::unique_lock l_Lock(m_WakeMutex);
    // Waits 100 ms from now; the predicate ends the wait early only for termination.
    TClock::WaitUntil(m_Wake, l_Lock, TClock::Elapsed() + 100, [this] { return m_DoTerminate.load(); });
  }
  m_Terminated = true;
}
