#include "link/ThreadParameters.h"

#include <system_error>
#include <thread>

#include "base/UserInterface.h"
#include "files/Logger.h"

bool TThreadParameters::IsReady() {
  std::lock_guard l_Lock(CriticalSection);
  return Ready;
}

void TThreadParameters::SetReady() {
  {
    std::lock_guard l_Lock(CriticalSection);
    Ready = true;
  }
  ReadyChanged.notify_all();
}

bool RunWorker(TWorkerBody _Body, TThreadParameters& _Parameters) {
  {
    std::lock_guard l_Lock(_Parameters.CriticalSection);
    _Parameters.Ready = false;
  }
  std::thread l_Worker;
  try {
    l_Worker = std::thread([_Body, &_Parameters] {
      _Body(_Parameters);
      _Parameters.SetReady();
    });
  } catch (const std::system_error& l_Error) {
    Log(ltError, "RunWorker # Failed", QString::fromLocal8Bit(l_Error.what()));
    _Parameters.Success = false;
    return false;
  }
  // The worker's end wakes the wait at once; the 10 ms slices keep the windows alive.
  for (;;) {
    {
      std::unique_lock l_Lock(_Parameters.CriticalSection);
      if (_Parameters.ReadyChanged.wait_for(l_Lock, std::chrono::milliseconds(10), [&] { return _Parameters.Ready; }))
        break;
    }
    UserInterface().ProcessEvents();
  }
  l_Worker.join();
  return true;
}
