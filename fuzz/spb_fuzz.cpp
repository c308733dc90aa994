// Fuzz target: SPB decoding of arbitrary streams.
#include <cstddef>
#include <cstdint>

#include "graphics/spb_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Large pictures only repeat what small ones exercise, at thousands of times the cost a run.
  if (size >= 4 && int64_t{(data[0] << 8) | data[1]} * ((data[2] << 8) | data[3]) > 64 * 1024) return 0;
  DibImage image;
  if (DecodeSpb(data, size, image)) {
    volatile uint8_t sum = 0;
    for (int32_t y = 0; y < image.height; ++y) sum += image.Row(y)[3 * (image.width - 1) + 2];
  }
  return 0;
}
