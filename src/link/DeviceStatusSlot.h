#pragma once
#include "link/Slot.h"

// Slot 4: the module's status stream. Its status thread asks for a report as soon as the
// module is connected and then about every 10 seconds.
class TDeviceStatusSlot : public TSlot {
public:
  static constexpr int SlotNumber = 4;
  static constexpr int StatusPeriodSeconds = 10;
  static constexpr int CycleMs = 1000;

  TDeviceStatusSlot();
  ~TDeviceStatusSlot() override;
  void Open() override;
  // Writes "get status" to the slot.
  void GetDeviceStatus();
  // The thread that asks for the reports, to tell its clock waits from others'.
  std::thread::id StatusThreadId() const { return m_WriteThreadId.get_id(); }

private:
  void ForcedGetDeviceStatus();
};
