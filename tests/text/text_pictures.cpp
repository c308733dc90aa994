// Small BMP pictures for the text tests: headers and bottom-up rows padded to four bytes.
#include "text_pictures.h"

// Writes the header fields and then the pixel rows into one zero-filled string, so unset header
// fields and row padding stay zero.
std::string BandedBmp(int width, int height, const std::vector<uint32_t>& bandsRgb) {
  // Five pixels take 15 bytes, so their stride is 16.
  int stride = (width * 3 + 3) / 4 * 4;
  int size = 54 + stride * height;
  std::string out(static_cast<size_t>(size), '\0');
  auto put32 = [&](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(at + i)] = static_cast<char>(v >> (8 * i));
  };
  out[0] = 'B', out[1] = 'M';
  put32(2, static_cast<uint32_t>(size));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  out[26] = 1;
  out[28] = 24;
  const int bands = static_cast<int>(bandsRgb.size());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Integer scaling shares out an uneven width: ten pixels in three bands become 4, 3 and 3.
      uint32_t rgb = bandsRgb[static_cast<size_t>(x * bands / width)];
      size_t at = static_cast<size_t>(54 + y * stride + x * 3);
      out[at] = static_cast<char>(rgb), out[at + 1] = static_cast<char>(rgb >> 8), out[at + 2] = static_cast<char>(rgb >> 16);
    }
  }
  return out;
}
