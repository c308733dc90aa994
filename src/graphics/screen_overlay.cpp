// The overlay picture over the window, and the stretched copy that fits a video frame to its rectangle.
#include "graphics/screen_overlay.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/window.h"

// Keeps one overlay picture with its position, hands it to the window layer, and draws it again
// into copies of the displayed picture. The `shown` flag ties these together: presenting sets it,
// hiding clears it but keeps picture and position, and composing adds the overlay only while it is
// set. The stretching routine works on bare images and uses none of that state.
ScreenOverlay screenOverlay;

void PresentScreenOverlay() {
  const DibImage& im = screenOverlay.picture.image;
  if (!im.HasPicture() || im.BitCount() != 24) return;
  screenOverlay.shown = true;
  PresentOverlayPicture(im.bits, im.width, im.height, screenOverlay.x, screenOverlay.y);
}

void HideScreenOverlay() {
  screenOverlay.shown = false;
  HideOverlayPicture();
}

void ComposeDisplayedPicture(const Surface& front, Surface& out) {
  const DibImage& f = front.image;
  out.Create(f.width, f.height);
  if (!out.HasPicture()) return;
  out.Blit(0, 0, f.width, f.height, front, 0, 0);
  if (!screenOverlay.shown) return;
  const DibImage& o = screenOverlay.picture.image;
  out.Blit(screenOverlay.x, screenOverlay.y, o.width, o.height, screenOverlay.picture, 0, 0);
}

void BlitStretchedNearest(const DibImage& source, DibImage& target, int32_t x, int32_t y, int32_t width,
                          int32_t height) {
  if (!source.HasPicture() || !target.HasPicture() || source.BitCount() != 24 || target.BitCount() != 24) return;
  if (width <= 0 || height <= 0 || source.width <= 0 || source.height <= 0) return;
  // The clip is worked in 64 bits because x + width may pass the int32 range.
  const int64_t left = std::max<int64_t>(x, 0), right = std::min<int64_t>(int64_t{x} + width, target.width);
  const int64_t top = std::max<int64_t>(y, 0), bottom = std::min<int64_t>(int64_t{y} + height, target.height);
  if (left >= right || top >= bottom) return;
  // The source byte offset of every target column, worked out once.
  std::vector<int32_t> columnOffset(static_cast<size_t>(right - left));
  for (int64_t tx = left; tx < right; ++tx) {
    // Measured from the unclipped x, so cutting off the left edge does not shift the picture. With
    // a source 4 wide stretched to 8, column 5 takes source pixel 5 * 4 / 8 = 2, byte offset 6.
    columnOffset[static_cast<size_t>(tx - left)] = static_cast<int32_t>((tx - x) * source.width / width * 3);
  }
  for (int64_t ty = top; ty < bottom; ++ty) {
    const uint8_t* s = source.Row(static_cast<int32_t>((ty - y) * source.height / height));
    uint8_t* d = target.Row(static_cast<int32_t>(ty)) + left * 3;
    for (int32_t offset : columnOffset) {
      d[0] = s[offset];
      d[1] = s[offset + 1];
      d[2] = s[offset + 2];
      d += 3;
    }
  }
}
