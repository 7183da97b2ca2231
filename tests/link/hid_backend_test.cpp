/*
 * Checks how the program picks its HID backend: HIDBackend() gives a hidapi backend until
 * SetHIDBackend installs another, and SetHIDBackend(nullptr) brings the default back. Also checks
 * that the hidapi backend refuses a bad path and filters enumeration by vendor and product ID.
 */
#include <gtest/gtest.h>

#include "link/HIDApiBackend.h"
#include "module-sim/EmulatedHID.h"

TEST(HIDBackend, HidApiIsTheDefaultUntilAnotherIsInstalled) {
  SetHIDBackend(nullptr);
  EXPECT_NE(dynamic_cast<THIDApiBackend*>(&HIDBackend()), nullptr);
  TEmulatedHIDBackend l_Emulated;
  SetHIDBackend(&l_Emulated);
  EXPECT_EQ(&HIDBackend(), &l_Emulated);
  // Putting the default back keeps later tests from reaching l_Emulated after it goes out of scope
  // at the end of this test.
  SetHIDBackend(nullptr);
  EXPECT_NE(dynamic_cast<THIDApiBackend*>(&HIDBackend()), nullptr);
}

TEST(HIDBackend, HidApiRefusesAPathThatIsNoDevice) {
  THIDApiBackend l_Backend;
  EXPECT_EQ(l_Backend.Open("/nonexistent/hidraw99"), nullptr);
  // Whatever is plugged into this machine, only the asked-for IDs come back.
  for (const THIDDeviceInfo& l_Device : l_Backend.Enumerate(0x04D8, 0x0054)) {
    EXPECT_EQ(l_Device.VID, 0x04D8);
    EXPECT_EQ(l_Device.PID, 0x0054);
  }
}
