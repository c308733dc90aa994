// Fuzz target: cursor, icon and animated cursor files of arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "graphics/cursor_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CursorPicture cursor;
  if (ReadCursorFile(std::string_view(reinterpret_cast<const char*>(data), size), cursor)) {
    volatile uint8_t sum = 0;
    for (uint8_t byte : cursor.rgba) sum += byte;
    if (cursor.hotX >= cursor.width || cursor.hotY >= cursor.height) __builtin_trap();
  }
  return 0;
}
