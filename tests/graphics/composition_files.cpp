// Composition test helpers.
#include "composition_files.h"

#include <fstream>
#include <sstream>

std::string PictureBmp(int32_t width, int32_t height, const std::vector<uint32_t>& topDownRgb) {
  DibImage im;
  im.Create(width, height, 24);
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = im.Row(y);
    for (int32_t x = 0; x < width; ++x) {
      uint32_t rgb = topDownRgb[static_cast<size_t>(y * width + x)];
      row[x * 3] = rgb & 0xff;
      row[x * 3 + 1] = (rgb >> 8) & 0xff;
      row[x * 3 + 2] = (rgb >> 16) & 0xff;
    }
  }
  return im.EncodeBmp();
}

std::string FlatBmp(int32_t width, int32_t height, uint32_t rgb) {
  return PictureBmp(width, height, std::vector<uint32_t>(static_cast<size_t>(width * height), rgb));
}

uint32_t Shot::At(int32_t x, int32_t y) const {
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
