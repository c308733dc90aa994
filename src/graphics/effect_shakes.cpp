// The screen shakes (quake, quakex, quakey) and the flush-out, drawn from the displayed picture.
#include <algorithm>
#include <cstdlib>

#include "graphics/composition.h"
#include "graphics/effect_frames.h"
#include "graphics/effect_timing.h"
#include "graphics/effects.h"
#include "graphics/scene.h"
#include "platform/clock.h"
#include "script/loader.h"

namespace {

// Beyond this many swings every offset lies off the screen; the bound keeps absurd amplitudes from running for
// hours.
constexpr int32_t kMaxSwingAmplitude = 1000;

void ShowShifted(uint32_t start, int32_t dx, int32_t dy, int32_t frameMs) {
  ShiftedCopy(scratchBuffer.image, frontBuffer.image, dx, dy);
  FinishFixedFrame(start, frameMs, scratchBuffer);
}

// The offset after `step` (1…16) steps of s through one swing: 0 to 4s, back to 0, to −4s, back to 0.
int32_t SwingOffset(int32_t step, int32_t s) {
  if (step <= 4) return step * s;
  if (step <= 8) return (8 - step) * s;
  if (step <= 12) return -(step - 8) * s;
  return -(16 - step) * s;
}

}  // namespace

void Quake(int32_t amplitude, int32_t duration) {
  EnsureEffectSurfaces();
  amplitude = std::clamp(amplitude, -screenWidth - screenHeight, screenWidth + screenHeight);
  for (int32_t n = 0; n < duration / 100; ++n) {
    uint32_t start = ClockMs();
    int32_t r1 = std::rand() % 7;
    int32_t r2 = std::rand() % 7;
    ShowShifted(start, (r1 - 3) * amplitude, (r2 - 3) * amplitude, 100);
  }
  RepaintWindow();
}

void QuakeAlongAxis(bool horizontal, int32_t amplitude, int32_t duration) {
  EnsureEffectSurfaces();
  amplitude = std::min(amplitude, kMaxSwingAmplitude);
  int32_t frameMs = amplitude > 0 ? duration / (16 * amplitude) : 0;
  for (int32_t c = amplitude; c >= 1; --c) {
    for (int32_t step = 1; step <= 16; ++step) {
      int32_t offset = SwingOffset(step, 4 * c);
      ShowShifted(ClockMs(), horizontal ? offset : 0, horizontal ? 0 : offset, frameMs);
    }
  }
  RepaintWindow();
}

void FlushOut(int32_t duration) {
  EnsureEffectSurfaces();
  int32_t frameMs = duration / 27;
  for (int32_t k = 4; k <= 31; ++k) {
    uint32_t start = ClockMs();
    FlushOutFrame(screenBuffer.image, scratchBuffer.image, frontBuffer.image, k);
    FinishFixedFrame(start, frameMs, screenBuffer);
  }
  Surface& bg = scene.bgSurface;
  if (!bg.HasPicture()) bg.Create(screenWidth, screenHeight);
  Surface* whitened[] = {&frontBuffer, &screenBuffer, &bg};
  for (Surface* s : whitened) s->FillRect(0, 0, s->image.width, s->image.height, 0xffffff);
  RepaintWindow();
}
