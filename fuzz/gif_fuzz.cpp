// Fuzz target: GIF decoding (convgif) of arbitrary streams.
#include <cstddef>
#include <cstdint>

#include "graphics/dib_image.h"
#include "platform/gif_decoder.h"

namespace {

// Large canvases only repeat what small ones exercise, at thousands of times the cost a run.
BgrCanvas SmallCanvas(void* owner, int32_t width, int32_t height) {
  DibImage& image = *static_cast<DibImage*>(owner);
  if (int64_t{width} * height > 64 * 1024 || !image.Create(width, height, 24)) return {};
  return {image.bits, image.Stride()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DibImage image;
  if (DecodeGifBgr(data, size, SmallCanvas, &image)) {
    volatile uint8_t sum = 0;
    for (int32_t y = 0; y < image.height; ++y) sum += image.Row(y)[3 * (image.width - 1) + 2];
  }
  return 0;
}
