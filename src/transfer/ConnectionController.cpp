#include "transfer/ConnectionController.h"

#include "base/MainWindowInterface.h"
#include "link/HIDConnection.h"
#include "link/TCPConnectionManager.h"
#include "model/MainDM.h"
#include "transfer/Operation.h"
#include "transfer/OperationRunner.h"

namespace {
void EnsureEditing(TMemTable& _Table) {
  if (!_Table.IsEditing()) _Table.Edit();
}
}  // namespace

TConnectionController::TConnectionController(TdmMain& _Model)
    : m_Model(_Model), m_FollowedChanges(_Model.ConnectionChangeCount()) {}

void TConnectionController::SetFreshConnectionReads(TOperation* _Reads, TProgressSink* _Progress) {
  m_FreshReads = _Reads;
  m_Progress = _Progress;
}

void TConnectionController::Stop() {
  m_Stopped = true;
  OperationRunner().CancelCurrent();
}

// Each step may wait for the module while the windows run, and a close of the main window
// meanwhile stops the rest.
void TConnectionController::Tick() {
  using TStep = void (TConnectionController::*)();
  static constexpr TStep c_Steps[] = {
      &TConnectionController::FollowConnectionMode,
      &TConnectionController::CheckUSB,
      &TConnectionController::FollowConnection,
      &TConnectionController::RefreshDeviceStatus,
      &TConnectionController::CheckRelay,
      &TConnectionController::FollowConnection,
  };
  if (!m_Model.mdSettings.Active()) return;
  for (const TStep l_Step : c_Steps) {
    if (m_Stopped) return;
    (this->*l_Step)();
  }
}

// The USB connection is used only in USB mode.
void TConnectionController::FollowConnectionMode() {
  if (g_HIDConnection && m_Model.ConnectionMode() != cmUSB && g_HIDConnection->IsOpened())
    g_HIDConnection->Close();
}

// A module that appeared is opened, one that went (its reads failed) is closed, and
// CONNECTED follows whenever the open state differs from the last check's.
void TConnectionController::CheckUSB() {
  if (!g_HIDConnection || m_Model.ConnectionMode() != cmUSB) return;
  if (!g_HIDConnection->IsOpened()) g_HIDConnection->Open(false);
  if (g_HIDConnection->GetHasError()) g_HIDConnection->Close();
  const bool l_Open = g_HIDConnection->IsOpened();
  // A module this user may not open would otherwise look like no module at all.
  if (!l_Open) m_AccessNotice.Check();
  TSettingsFields& l_Settings = m_Model.Settings;
  if (l_Settings.OLD_IS_CONNECTED.AsBoolean() != l_Open) m_Model.SetConnected(l_Open);
  EnsureEditing(m_Model.mdSettings);
  l_Settings.OLD_IS_CONNECTED.SetAsBoolean(l_Open);
}

void TConnectionController::RefreshDeviceStatus() { m_Model.RefreshDeviceStatus(); }

// Over the Internet CONNECTED mirrors the supervisor's connected state, with the access
// level of its login.
void TConnectionController::CheckRelay() {
  if (!g_TCPConnectionManager || m_Model.ConnectionMode() != cmInternet) return;
  TSettingsFields& l_Settings = m_Model.Settings;
  const bool l_Connected = l_Settings.CONNECTED.AsBoolean();
  if (l_Connected == g_TCPConnectionManager->GetConnected()) return;
  EnsureEditing(m_Model.mdSettings);
  l_Settings.AUTHENTICATION_LEVEL.SetAsInteger(g_TCPConnectionManager->GetAuthenticationLevel());
  l_Settings.CONNECTED.SetAsBoolean(!l_Connected);
}

bool TConnectionController::IsFreshConnection() const {
  switch (m_Model.ConnectionMode()) {
    case cmUSB: return g_HIDConnection && g_HIDConnection->NewDevice();
    case cmInternet: return g_TCPConnectionManager && g_TCPConnectionManager->GetManualOpen();
    case cmNone: break;
  }
  return false;
}

// Changes of CONNECTED since the last look count as one: what the window shows follows
// the state as it is now.
void TConnectionController::FollowConnection() {
  if (m_Model.ConnectionChangeCount() == m_FollowedChanges) return;
  m_FollowedChanges = m_Model.ConnectionChangeCount();
  TSettingsFields& l_Settings = m_Model.Settings;
  const bool l_Connected = l_Settings.CONNECTED.AsBoolean();
  const TConnectionMode l_Mode = m_Model.ConnectionMode();

  // The relay is free for the next connect command once a connection is made or lost.
  if (g_TCPConnectionManager && (l_Mode == cmUSB || g_TCPConnectionManager->GetManualClose() ||
                                 g_TCPConnectionManager->GetAuthenticationFailed()))
    g_TCPConnectionManager->SetManualClose(false);
  m_Model.SetStatusIcon();
  if (l_Connected && IsFreshConnection()) ReadFreshConnection();
  if (!l_Connected || l_Mode == cmInternet) {
    const bool l_Full = l_Settings.AUTHENTICATION_LEVEL.AsInteger() == alFull;
    MainWindow().SetMode(l_Full ? mFullAccess : mLimited, true);
    MainWindow().SetBackCustomEnableds();
  }
  EnsureEditing(m_Model.mdSettings);
  l_Settings.LEVEL_SET.SetAsBoolean(true);
}

void TConnectionController::ReadFreshConnection() {
  MainWindow().SetMode(mDisabled, false);
  // No help page is loaded while the module's settings arrive.
  m_Model.SetCanGetHelp(false);
  if (m_FreshReads) OperationRunner().Run(*m_FreshReads, m_Progress ? *m_Progress : m_Silent);
  m_Model.SetCanGetHelp(true);
  m_Model.SetLevel();
  m_Model.InitEventType();
  m_Model.InitDeviceStatus();
  MainWindow().SetBaseMode();
}
