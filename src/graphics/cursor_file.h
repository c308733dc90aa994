// Cursor files: a cursor (.cur) or icon (.ico) file, or the first frame of an animated cursor (.ani), read into a
// picture with its hot spot.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct CursorPicture {
  int32_t width = 0, height = 0;
  int32_t hotX = 0, hotY = 0;
  std::vector<uint8_t> rgba;  // rows top down, red, green, blue, alpha
};

// False when the bytes hold no picture the engine reads: compressed (PNG) images, 16-bit pixels, sizes beyond
// 256 pixels, or anything cut short. The first image of the file is taken.
bool ReadCursorFile(std::string_view bytes, CursorPicture& out);
