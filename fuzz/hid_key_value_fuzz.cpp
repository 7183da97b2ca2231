// USB report decoding of a slot that cuts its text by the KeyValuePair kind.
#include "HidSlotFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _Data, size_t _Size) {
  hidfuzz::Run(TDataType2::KeyValuePair, _Data, _Size);
  return 0;
}
