#pragma once
#include <cstdint>

// Receives every accepted report of the USB connection (the slot codecs).
class THIDReceiver {
public:
  virtual ~THIDReceiver() = default;
  // Called in the reader thread with the 60-byte payload area and the report's byte count.
  virtual void ReadDataFromConnection(const uint8_t* _Data, int _NumberOfData) = 0;
  // The device was (re)opened: whatever came before belongs to another stream.
  virtual void ResetStream() {}
};
