// getscreenshot's picture: frontBuffer averaged down (or spread up) to the asked size.
#include "graphics/screenshot_picture.h"

#include <algorithm>
#include <vector>

#include "graphics/effects.h"

Surface screenshotSurface;

namespace {

// The source span [first, last) that target position i of n covers in a source of size m (at least one).
void Span(int64_t i, int64_t n, int64_t m, int32_t& first, int32_t& last) {
  first = static_cast<int32_t>(i * m / n);
  last = static_cast<int32_t>(std::max((i + 1) * m / n, int64_t{first} + 1));
}

}  // namespace

void TakeScreenshotPicture(int32_t width, int32_t height) {
  screenshotSurface.Reset();
  const DibImage& source = frontBuffer.image;
  if (width <= 0 || height <= 0 || !frontBuffer.HasPicture() || source.BitCount() != 24) return;
  screenshotSurface.Create(width, height, 24);
  if (!screenshotSurface.HasPicture()) return;
  DibImage& target = screenshotSurface.image;
  std::vector<int32_t> firstX(static_cast<size_t>(width)), lastX(static_cast<size_t>(width));
  for (int32_t x = 0; x < width; ++x) Span(x, width, source.width, firstX[x], lastX[x]);
  for (int32_t y = 0; y < height; ++y) {
    int32_t top, bottom;
    Span(y, height, source.height, top, bottom);
    uint8_t* out = target.Row(y);
    for (int32_t x = 0; x < width; ++x, out += 3) {
      uint64_t sum[3] = {0, 0, 0};
      for (int32_t sy = top; sy < bottom; ++sy) {
        const uint8_t* in = source.Row(sy) + 3 * firstX[x];
        for (int32_t sx = firstX[x]; sx < lastX[x]; ++sx, in += 3) sum[0] += in[0], sum[1] += in[1], sum[2] += in[2];
      }
      const uint64_t count = static_cast<uint64_t>(bottom - top) * static_cast<uint64_t>(lastX[x] - firstX[x]);
      for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(sum[c] / count);
    }
  }
}
