// Frame pacing of the effects: frames measure their own time and sleep only for the remainder.
#include "graphics/effect_timing.h"

#include <algorithm>

#include "graphics/effects.h"
#include "graphics/window_picture.h"
#include "script/engine_hooks.h"
#include "platform/clock.h"
#include "platform/window.h"

namespace {

// PauseMs waits in slices no longer than this, so messages are still handled during a long pause.
constexpr uint32_t kPauseSliceMs = 10;

}  // namespace

void PresentSurface(const Surface& shown) {
  if (!shown.HasPicture()) return;
  NoteWindowShows(shown);
  PresentScreenPicture(shown.image.bits, shown.image.width, shown.image.height);
}

uint32_t ShowFrame(uint32_t start, const Surface& shown) {
  PresentSurface(shown);
  PumpMessages(0);
  // Unsigned subtraction keeps the result right even if the 32-bit clock wraps between the two
  // readings.
  return ClockMs() - start;
}

uint32_t ShowFrame(uint32_t start) { return ShowFrame(start, frontBuffer); }

void SleepRest(uint32_t elapsed, int32_t frameMs) {
  // The comparison must come first: a frame that overran would make the unsigned difference wrap
  // to an enormous sleep.
  if (frameMs > 0 && elapsed < static_cast<uint32_t>(frameMs)) SleepMs(static_cast<uint32_t>(frameMs) - elapsed);
}

void FinishFixedFrame(uint32_t start, int32_t frameMs, const Surface& shown) {
  SleepRest(ShowFrame(start, shown), frameMs);
}

void FinishFixedFrame(uint32_t start, int32_t frameMs) { FinishFixedFrame(start, frameMs, frontBuffer); }

// With 1000 ms and 256 steps, a 100 ms frame moves 25 levels. A 2 ms frame rounds to 0, so it
// sleeps 1 ms more to fill its 3 ms share and moves 1.
int32_t LevelStep(uint32_t elapsed, int32_t duration, int32_t steps) {
  if (duration <= 0) return steps;
  int64_t step = static_cast<int64_t>(elapsed) * steps / duration;
  if (step >= 1) return static_cast<int32_t>(std::min<int64_t>(step, steps));
  SleepRest(elapsed, duration / steps);
  return 1;
}

void PauseMs(int32_t ms) {
  if (ms <= 0) return;
  uint32_t start = ClockMs();
  for (uint32_t passed = 0; passed < static_cast<uint32_t>(ms); passed = ClockMs() - start) {
    PumpMessages(std::min(kPauseSliceMs, static_cast<uint32_t>(ms) - passed));
  }
}
