// A headless run's BMP screenshot read back, its pixels as 0xRRGGBB.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/dib_image.h"

struct Shot {
  DibImage image;
  bool ok = false;  // a 24-bit picture was read
  uint32_t At(int32_t x, int32_t y) const;
};
Shot ReadShot(const std::string& path);
