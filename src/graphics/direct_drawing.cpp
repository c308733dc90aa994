// Direct drawing into frontBuffer, and the copies between the window, frontBuffer and the background.
#include "graphics/direct_drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/composition.h"
#include "graphics/effects.h"
#include "graphics/pixel_routines.h"
#include "graphics/scene.h"
#include "graphics/window_picture.h"
#include "script/error.h"
#include "script/loader.h"

namespace {

// Numbers 0 to kSpriteCount - 1 pass without a report. The result refers to the scene's own
// sprite, so what callers set on its surface stays set.
Sprite& SpriteOrError(int32_t n) {
  if (n < 0 || n >= kSpriteCount) ReportErrorF("エラー", "定義されていないスプライト%dを使おうとしました。", n);
  return scene.sprites[n];
}

int32_t LimitOpacity(int32_t opacity) { return std::clamp(opacity, 0, 255); }
// A cell count of 0 is treated as 1 so that the upper limit never falls below the lower one, which
// std::clamp requires. With 4 cells, cell 9 becomes 3.
int32_t LimitCell(const Surface& s, int32_t cell) { return std::clamp(cell, 0, std::max(s.cellCount, 1) - 1); }

// The drawing functions below fetch frontBuffer through here, so EnsureEffectSurfaces has run
// before they read its size or pixels.
Surface& Front() {
  EnsureEffectSurfaces();
  return frontBuffer;
}

}  // namespace

void DrawSpriteOnFront(int32_t n, int32_t cell, int32_t opacity, int32_t x, int32_t y) {
  Surface& s = SpriteOrError(n).surface;
  // Only the lower end is limited here; unlike the two functions below, the upper end is left to
  // DrawSprite.
  s.currentCell = std::max(cell, 0);
  s.opacity = LimitOpacity(opacity);
  DrawSprite(s, Front(), nullptr, x, y);
}

void DrawSpriteTransformedOnFront(int32_t n, int32_t cell, int32_t opacity, int32_t centreX, int32_t centreY,
                                  int32_t scaleX, int32_t scaleY, int32_t rotation) {
  Surface& s = SpriteOrError(n).surface;
  s.currentCell = LimitCell(s, cell);
  // DrawTransformed takes no opacity argument, so the value travels in the surface and the
  // sprite's own is put back after the call. The cell is not put back.
  const int32_t kept = s.opacity;
  s.opacity = LimitOpacity(opacity);
  DrawTransformed(s, Front(), centreX, centreY, scaleX, scaleY, rotation, false);
  s.opacity = kept;
}

void DrawSpriteAffineOnFront(int32_t n, int32_t cell, int32_t opacity, int32_t centreX, int32_t centreY, int32_t a,
                             int32_t b, int32_t c, int32_t d) {
  Surface& s = SpriteOrError(n).surface;
  s.currentCell = LimitCell(s, cell);
  const int32_t kept = s.opacity;
  s.opacity = LimitOpacity(opacity);
  DrawAffine(s, Front(), centreX, centreY, a, b, c, d);
  s.opacity = kept;
}

void DrawBackgroundOnFront() {
  Surface& front = Front();
  const Surface& bg = scene.bgSurface;
  const DibImage& im = bg.image;
  // True when the copy below reaches every pixel of frontBuffer. Otherwise black goes in first, or
  // old pixels would show through: a 640x480 background on an 800x600 front leaves 160 columns and
  // 120 rows uncovered.
  const bool covers = bg.HasPicture() && im.width >= front.image.width && im.height >= front.image.height &&
                      (im.BitCount() == 24 || (im.BitCount() == 8 && im.paletteCount == 256));
  if (!covers) front.FillPixels(0, 0, front.image.width, front.image.height, 0);
  front.Blit(0, 0, front.image.width, front.image.height, bg, 0, 0);
}

void DrawBackgroundTransformedOnFront(int32_t centreX, int32_t centreY, int32_t scaleX, int32_t scaleY,
                                      int32_t rotation) {
  Surface& bg = scene.bgSurface;
  // These settings are written to the scene's background itself and stay after the call.
  bg.transparencyMode = kTransparencyCopy;
  bg.cellCount = 1;
  bg.currentCell = 0;
  bg.opacity = 255;
  DrawTransformed(bg, Front(), centreX, centreY, scaleX, scaleY, rotation, false);
}

void FillFront(uint32_t rgb) {
  Surface& front = Front();
  front.FillPixels(0, 0, front.image.width, front.image.height, PlatformColour(rgb));
}

void ShowFront() { RepaintWindow(); }

void CopyWindowToFront() {
  EnsureEffectSurfaces();
  const Surface& window = WindowContents();
  // When the window already shows frontBuffer itself, the copy would be onto itself.
  if (&window == &frontBuffer) return;
  frontBuffer.Blit(0, 0, frontBuffer.image.width, frontBuffer.image.height, window, 0, 0);
}

void CopyWindowToBackground() {
  CopyWindowToFront();
  Surface& bg = scene.bgSurface;
  const DibImage& front = frontBuffer.image;
  // The existing pixel memory is reused only if size and depth both match.
  if (!bg.HasPicture() || bg.image.width != front.width || bg.image.height != front.height ||
      bg.image.BitCount() != 24) {
    bg.Reset();
    bg.Create(front.width, front.height);
  }
  bg.Blit(0, 0, front.width, front.height, frontBuffer, 0, 0);
  // Set on both paths, because a reused background still carries the tag and cell layout of its
  // earlier picture.
  bg.SetTag("");
  bg.transparencyMode = kTransparencyCopy;
  bg.cellCount = 1;
  bg.currentCell = 0;
  scene.bgTag = "*bgcpy";
}

// Works column by column over the size common to both pictures. If that is empty or either picture
// is not 24-bit, target is left as it was.
void BendLikeCylinder(const DibImage& source, DibImage& target) {
  const int32_t w = std::min(source.width, target.width);
  const int32_t h = std::min(source.height, target.height);
  if (w <= 0 || h <= 0 || source.BitCount() != 24 || target.BitCount() != 24) return;
  std::vector<const uint8_t*> sourceRows(static_cast<size_t>(h));
  for (int32_t y = 0; y < h; ++y) sourceRows[static_cast<size_t>(y)] = source.Row(y);
  for (int32_t x = 0; x < w; ++x) {
    // The bend is 0 at the middle column and largest at the sides. For w = 640, column 0 gives (1
    // - cos(-1.57)) x 640 / 24, about 26.6, so t = 26.
    const double bend = (1.0 - std::cos((x - w / 2) * 3.14 / w)) * w / 24;
    // The cap leaves at least one row, or two when h is even, however wide the picture is.
    const int32_t t = std::min(static_cast<int32_t>(std::fabs(bend)), (h - 1) / 2);
    const int32_t kept = h - 2 * t;  // rows t ... h - 1 - t
    // Each target row samples the kept rows linearly, in 16.16 fixed point: a smoothing stretch.
    const int64_t step = h > 1 ? (int64_t{kept - 1} << 16) / (h - 1) : 0;
    for (int32_t y = 0; y < h; ++y) {
      const int64_t at = step * y;
      // With h = 480 and t = 26, 428 rows are kept and step is 58421. Target row 479 then lands on
      // row 26 + 426 = 452, with nearly all the weight on 453. As step is rounded down, row cannot
      // pass the last kept row.
      const int32_t row = t + static_cast<int32_t>(at >> 16);
      const uint32_t f = static_cast<uint32_t>(at & 0xffff);
      const uint8_t* a = sourceRows[static_cast<size_t>(row)] + x * 3;
      // The second sample stops at the last kept row. This matters where t is 0: the bottom target
      // row falls exactly on h - 1 and has no row below it.
      const uint8_t* b = sourceRows[static_cast<size_t>(std::min(row + 1, h - 1 - t))] + x * 3;
      uint8_t* d = target.Row(y) + x * 3;
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((a[c] * (65536 - f) + b[c] * f) >> 16);
    }
  }
}

void ShowPanorama() {
  EnsureEffectSurfaces();
  // The bend reads screenBuffer, so the scene must be recomposed first.
  RefreshScreen(nullptr);
  Surface& canvas = WindowCanvas();
  BendLikeCylinder(screenBuffer.image, canvas.image);
  ShowWindowCanvas();
}
