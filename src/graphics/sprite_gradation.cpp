// The vertical gradient over a picture's key-coloured pixels.
#include "graphics/sprite_gradation.h"

namespace {

// Recolours the key-coloured pixels of a picture's first cell in place. One pass finds the first
// and last rows holding the key, which fix the ends of the gradient; a second computes one colour
// per row and writes it over that row's key pixels, setting their mask as well in alpha pictures.
bool IsKey(const uint8_t* p, const uint8_t key[3]) { return p[0] == key[0] && p[1] == key[1] && p[2] == key[2]; }

}  // namespace

void ApplyRgbGradation(Surface& surface, uint32_t from, uint32_t to, uint32_t key, uint8_t mask) {
  DibImage& im = surface.image;
  if (!surface.HasPicture() || im.BitCount() != 24) return;
  const int32_t cellWidth = surface.CellWidth();
  if (cellWidth <= 0) return;
  // The low byte of 0xRRGGBB is blue, which matches the byte order of a pixel in memory.
  const uint8_t keyBgr[3] = {static_cast<uint8_t>(key), static_cast<uint8_t>(key >> 8),
                             static_cast<uint8_t>(key >> 16)};
  auto rowHasKey = [&](int32_t y) {
    const uint8_t* p = im.Row(y);
    for (int32_t x = 0; x < cellWidth; ++x, p += 3) {
      if (IsKey(p, keyBgr)) return true;
    }
    return false;
  };
  int32_t first = 0;
  while (first < im.height && !rowHasKey(first)) ++first;
  if (first == im.height) return;
  // Row `first` is known to hold the key, so the upward search stops there at the latest and needs
  // no bound.
  int32_t last = im.height - 1;
  while (!rowHasKey(last)) --last;
  const int64_t span = last - first;  // k - 1
  const bool alpha = surface.transparencyMode == kTransparencyAlpha;
  for (int32_t y = first; y <= last; ++y) {
    const int64_t i = y - first;
    uint8_t colour[3];
    for (int c = 0; c < 3; ++c) {
      const int64_t c1 = (from >> (8 * c)) & 0xff, c2 = (to >> (8 * c)) & 0xff;
      // A single row would divide by zero, hence the separate case. With span 4, c1 0 and c2 100,
      // row i = 1 gets (3 * 0 + 1 * 100) / 4 = 25.
      colour[c] = static_cast<uint8_t>(span == 0 ? c1 : ((span - i) * c1 + i * c2) / span);
    }
    uint8_t* p = im.Row(y);
    for (int32_t x = 0; x < cellWidth; ++x, p += 3) {
      if (!IsKey(p, keyBgr)) continue;
      p[0] = colour[0], p[1] = colour[1], p[2] = colour[2];
      // The mask half lies a cell width to the right.
      if (alpha) p[cellWidth * 3] = p[cellWidth * 3 + 1] = p[cellWidth * 3 + 2] = mask;
    }
  }
}
