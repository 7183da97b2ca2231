#pragma once
#include "transfer/DeviceAccessNotice.h"
#include "transfer/ProgressSink.h"

class TdmMain;
class TOperation;

// Keeps the program connected to the module, driven by the main window's status timer:
// each tick opens the USB connection when a module is there and closes it when it is gone
// or the mode is no longer USB, takes the status items waiting on either link, mirrors the
// relay supervisor's state into the settings row, and follows up every change of
// CONNECTED: the connection picture, the window's mode, and on a new connection the
// module reads. So the module is talked to from the tick, never from a field change of the
// settings row, and the data model keeps only its bookkeeping.
// Lives on the user-interface thread.
class TConnectionController {
public:
  explicit TConnectionController(TdmMain& _Model);
  TConnectionController(const TConnectionController&) = delete;
  TConnectionController& operator=(const TConnectionController&) = delete;

  // What a new connection reads from the module (the installer settings of the
  // global-schema group, the localisation texts, the access schemas), shown on _Progress.
  // Neither is owned; without them a new connection reads nothing.
  void SetFreshConnectionReads(TOperation* _Reads, TProgressSink* _Progress);

  // One status-timer tick.
  void Tick();
  // The main window closes: the module work of a tick that runs ends at once, and
  // ticks do nothing any more.
  void Stop();

private:
  void FollowConnectionMode();
  void CheckUSB();
  void RefreshDeviceStatus();
  void CheckRelay();
  void FollowConnection();
  void ReadFreshConnection();
  bool IsFreshConnection() const;

  TdmMain& m_Model;
  TOperation* m_FreshReads = nullptr;
  TProgressSink* m_Progress = nullptr;
  TSilentProgress m_Silent;
  TDeviceAccessNotice m_AccessNotice;
  int m_FollowedChanges = 0;
  bool m_Stopped = false;
};
