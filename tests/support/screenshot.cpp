/*
 * Reads a whole BMP into memory, has DibImage decode it and hands out single pixels; a missing or
 * empty file leaves ok false, so check ok before calling At.
 */
#include "support/screenshot.h"

#include <fstream>
#include <sstream>

uint32_t Shot::At(int32_t x, int32_t y) const {
  // Three bytes a pixel, blue first; the caller keeps x and y inside the picture.
  const uint8_t* p = image.Row(y) + x * 3;
  return (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
}

Shot ReadShot(const std::string& path) {
  Shot shot;
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::string data = bytes.str();
  if (data.empty()) return shot;
  shot.image.LoadMemory(reinterpret_cast<const uint8_t*>(data.data()), data.size());
  shot.ok = shot.image.HasPicture() && shot.image.BitCount() == 24;
  return shot;
}
