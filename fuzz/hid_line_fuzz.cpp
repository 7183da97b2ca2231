// USB report decoding of a slot that cuts its text by the Line kind.
#include "HidSlotFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _Data, size_t _Size) {
  hidfuzz::Run(TDataType2::Line, _Data, _Size);
  return 0;
}
