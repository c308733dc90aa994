// Fuzz target: BMP reading from memory, then writing the picture back and reading that again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "graphics/dib_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DibImage image;
  image.LoadMemory(data, size);
  if (!image.HasPicture()) return 0;
  // Touch every pixel byte the picture claims: the sanitizer catches memory it does not own.
  volatile uint8_t sum = 0;
  for (int32_t i = 0; i < image.imageSize; ++i) sum += image.bits[i];
  if (image.BitCount() == 24 || image.BitCount() == 8) {
    std::string written = image.EncodeBmp();
    DibImage again;
    again.LoadMemory(reinterpret_cast<const uint8_t*>(written.data()), written.size());
    if (!again.HasPicture() || again.imageSize != image.imageSize ||
        std::memcmp(again.bits, image.bits, static_cast<size_t>(image.imageSize)) != 0) {
      __builtin_trap();  // what the engine writes it must read back unchanged
    }
  }
  return 0;
}
