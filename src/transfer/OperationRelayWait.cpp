#include "base/MainWindowInterface.h"
#include "link/LinkSettings.h"
#include "link/TCPSlot.h"
#include "transfer/Operation.h"

namespace {
// The slot is read again at every look: the windows may close the program meanwhile.
bool RelayLoggedIn() {
  TTCPSlot* l_Relay = g_TCPSlot;
  return l_Relay && l_Relay->GetIsAuthenticated();
}
}  // namespace

bool TOperation::WaitForRelay(const TOperationResult& _Failure, bool& _LinkGone) {
  TTCPSlot* l_Relay = g_TCPSlot;
  if (LinkSettings().IsUSBMode() || !l_Relay) return false;
  // Only a lost link is waited for. The client may already be connecting again when the
  // failure is seen: it counts even when the socket is back, and the wait ends once the
  // login is. A refusal or a time-out is the module's answer, also when the slot dropped
  // the connection after it: asking again would only repeat it without end.
  if (_Failure.Status != TOperationStatus::osLinkLost) return false;
  SetPending(true);
  bool l_Going = true;
  while (l_Going && LinkSettings().IsConnected() && !RelayLoggedIn()) l_Going = Pause(RelayCheckMs);
  SetPending(false);
  if (!l_Going || !Pause(RelaySettleMs)) return false;
  if (!LinkSettings().IsConnected()) {
    _LinkGone = true;
    return false;
  }
  if (!Pause(RelayCheckMs)) return false;
  MainWindow().SetMode(mDisabled, false);
  return true;
}
