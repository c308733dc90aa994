// Composition test helpers.
#include "composition_files.h"

// Packs 0xRRGGBB values into a 24-bit DibImage, blue byte first, and returns it encoded as a BMP.
// The vector must hold at least width * height values; FlatBmp meets this by repeating one colour.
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

