// Transition effects: RunEffect, the table of effect numbers and their frame loops, and the effect part.
#include "graphics/effects.h"

#include <algorithm>
#include <vector>

#include "graphics/composition.h"
#include "graphics/effect_frames.h"
#include "graphics/effect_plugin.h"
#include "graphics/effect_timing.h"
#include "graphics/image_loader.h"
#include "graphics/scene.h"
#include "script/input.h"
#include "platform/clock.h"
#include "script/cursor.h"
#include "script/error.h"
#include "script/loader.h"

Surface frontBuffer;
Surface scratchBuffer;
EffectSettings effectSettings;

EffectSettings::EffectSettings() {
  slots[0].type = 0;
  slots[1].type = 1;
  windowEffect.type = 1;
}

namespace {

// The tiled rule values of types 15 and 18, one byte a screen pixel, top row first.
struct RuleState {
  std::vector<uint8_t> values;
};
// Refilled by LoadRule at the start of each rule wipe and then only read by the frame loop.
RuleState ruleState;

// What a transition works on: r already clipped to the screen, the duration after the modifiers.
struct Transition {
  DirtyRect r;
  int32_t duration;
  std::string_view image;
};

DibImage& Front() { return frontBuffer.image; }
DibImage& Screen() { return screenBuffer.image; }
DibImage& Scratch() { return scratchBuffer.image; }

// Frame time from a product that can exceed 32 bits (screen size x duration).
int32_t FrameTime(int64_t numerator, int64_t denominator) { return static_cast<int32_t>(numerator / denominator); }

void CopyArea(DibImage& target, const DibImage& source, const DirtyRect& r) {
  // A comb spacing of 1 starting at r.top takes in every row of the rectangle.
  CopyRowComb(target, source, r, r.top, 1);
}

// ---- the transitions, one frame loop each

void RunBlinds(const Transition& t, bool columns, bool reverse) {
  int32_t frameMs = t.duration / 16;
  for (int32_t n = 0; n < 16; ++n) {
    uint32_t start = ClockMs();
    // Each frame copies one line out of every 16, counted from the edge of r, so the 16 frames
    // together cover r whatever its size. In reverse the offsets run from 15 down to 0.
    int32_t i = reverse ? 15 - n : n;
    if (columns) CopyColumnComb(Front(), Screen(), t.r, t.r.left + i, 16);
    else CopyRowComb(Front(), Screen(), t.r, t.r.top + i, 16);
    FinishFixedFrame(start, frameMs);
  }
}

void RunCurtain(const Transition& t, bool columns, bool reverse) {
  // At 640 columns the limit is 1169, so steps of 24 give 49 frames of duration / 48 each. At 480
  // rows it is 1009, giving 43 frames of duration / 42. In reverse the sweep starts at the limit
  // itself and ends at 17 or 1, not at 0.
  int32_t limit = columns ? 1170 * screenWidth / 640 - 1 : 1010 * screenHeight / 480 - 1;
  int32_t frameMs = columns ? FrameTime(int64_t{screenWidth} * t.duration, 30720)
                            : FrameTime(int64_t{screenHeight} * t.duration, 20160);
  int32_t sweep = reverse ? limit : 0;
  while (reverse ? sweep >= 0 : sweep <= limit) {
    uint32_t start = ClockMs();
    if (columns) CopyCurtainColumns(Front(), Screen(), t.r, sweep);
    else CopyCurtainRows(Front(), Screen(), t.r, sweep);
    FinishFixedFrame(start, frameMs);
    sweep += reverse ? -24 : 24;
  }
}

// direction: the picture's motion, +1 right (down) or -1 left (up).
void RunPushIn(const Transition& t, bool horizontal, int32_t direction) {
  // A 640x480 screen takes 80 frames either way (640 / 8 or 480 / 6), each duration / 80. The
  // whole picture scrolls and t.r is not used. A remainder narrower than one strip is left to the
  // closing copy in RunEffect.
  int32_t size = horizontal ? 8 : 6;
  int32_t extent = horizontal ? screenWidth : screenHeight;
  int32_t frameMs = horizontal ? FrameTime(int64_t{screenWidth} * t.duration, 51200)
                               : FrameTime(int64_t{screenHeight} * t.duration, 38400);
  for (int32_t j = 0; j < extent / size; ++j) {
    uint32_t start = ClockMs();
    // Moving right, the strips are taken from the far edge inwards and enter at 0: on 640 columns
    // the first is 632 to 639. Moving left, they are taken from 0 upwards and enter at 632.
    int32_t from = direction > 0 ? extent - size - size * j : size * j;
    int32_t to = direction > 0 ? 0 : extent - size;
    if (horizontal) ScrollWithColumnStrip(Front(), Screen(), direction * size, from, to, size);
    else ScrollWithRowStrip(Front(), Screen(), direction * size, from, to, size);
    FinishFixedFrame(start, frameMs);
  }
}

void RunCrossFade(const Transition& t) {
  // Front is overwritten by every frame, so each blend needs this untouched copy as its starting
  // point.
  CopyArea(Scratch(), Front(), t.r);  // the old picture
  int32_t k = 1;
  for (int32_t frame = 0;; ++frame) {
    uint32_t start = ClockMs();
    CrossFadeBytes(Front(), Screen(), Scratch(), t.r, k, frame & 1);
    uint32_t elapsed = ShowFrame(start);
    k += LevelStep(elapsed, t.duration, 256);
    // The blend never gets beyond level 254; the closing copy in RunEffect supplies the finished
    // picture. With a duration of 0, LevelStep adds 256 and the loop ends after one frame.
    if (k >= 255) break;
  }
}

void LoadRule(std::string_view image) {
  Surface rule;
  LoadImage(rule, image);
  rule.transparencyMode = kTransparencyCopy;
  // Sized before the fill because TileRuleValues writes through a bare pointer, one byte for each
  // screen pixel.
  ruleState.values.resize(static_cast<size_t>(screenWidth) * screenHeight);
  TileRuleValues(rule.image, screenWidth, screenHeight, ruleState.values.data());
}

void RunRuleWipe(const Transition& t) {
  LoadRule(t.image);
  // Durations under 256 ms would give a quantum of 0 and a division by zero below. For 1280 ms the
  // quantum is 5, so a 17 ms frame raises the threshold by 3.
  int32_t quantum = std::max(t.duration / 256, 1);
  for (int32_t threshold = 1; threshold < 255;) {
    uint32_t start = ClockMs();
    RuleWipeHard(Front(), Screen(), ruleState.values.data(), t.r, threshold);
    uint32_t elapsed = ShowFrame(start);
    int32_t step = static_cast<int32_t>(elapsed) / quantum;
    if (step < 1) {
      step = 1;
      SleepRest(elapsed, t.duration / 256);
    }
    threshold += step;
  }
}

void RunSoftRuleWipe(const Transition& t) {
  LoadRule(t.image);
  CopyArea(Scratch(), Front(), t.r);  // the old picture
  // The threshold runs over 512 levels, twice the range of a rule byte, and the last frame is
  // drawn at 511 or below. The pixels are then settled by the closing copy in RunEffect.
  for (int32_t threshold = 1; threshold < 512;) {
    uint32_t start = ClockMs();
    RuleWipeSoft(Front(), Screen(), Scratch(), ruleState.values.data(), t.r, threshold);
    uint32_t elapsed = ShowFrame(start);
    threshold += LevelStep(elapsed, t.duration, 512);
  }
}

// From 640 columns up there are six block sizes, 5 to 160, so the frames fill about six tenths of
// the duration. Narrower screens have five, 5 to 80, and fill all of it.
int32_t MosaicFrameTime(int32_t duration) { return screenWidth >= 640 ? duration / 10 : duration / 5; }

void RunMosaicOut(const Transition& t) {
  // Every block size is computed from this copy; reading Front instead would build coarse blocks
  // out of already coarsened ones.
  CopyArea(Scratch(), Front(), t.r);
  int32_t frameMs = MosaicFrameTime(t.duration);
  int32_t largest = screenWidth >= 640 ? 160 : 80;
  for (int32_t block = 5; block <= largest; block *= 2) {
    uint32_t start = ClockMs();
    MosaicBlocks(Front(), Scratch(), t.r, block);
    FinishFixedFrame(start, frameMs);
  }
  PauseMs(effectSettings.effectBlank);
  // RunEffect emptied the dirty rectangle before the loop and will not copy the scene afterwards,
  // so the whole screen is marked for a later effect to show.
  DirtyWholeScreen();
}

void RunMosaicIn(const Transition& t) {
  int32_t frameMs = MosaicFrameTime(t.duration);
  // The sizes of RunMosaicOut in reverse order. Screen is not written here, so no working copy is
  // needed, and the closing copy in RunEffect replaces the last 5-pixel blocks with the real
  // picture.
  for (int32_t block = screenWidth >= 640 ? 160 : 80; block >= 5; block /= 2) {
    uint32_t start = ClockMs();
    MosaicBlocks(Front(), Screen(), t.r, block);
    FinishFixedFrame(start, frameMs);
  }
}

void RunPause(const Transition& t) {
  // Front stays unchanged; showing it ten times splits the wait so that messages are handled
  // between the parts.
  for (int32_t n = 0; n < 10; ++n) FinishFixedFrame(ClockMs(), t.duration / 10);
  PauseMs(effectSettings.effectBlank);
  DirtyWholeScreen();
}

struct TransitionKind {
  int32_t type;
  void (*run)(const Transition&);
  bool finishes;  // ends with r copied to the window; the mosaic out and the pause leave the scene unshown
};

// Type 1 has an empty loop because the closing copy in RunEffect is the whole effect. Types 0 and
// 99 have no row: RunEffect returns for 0, and for 99 either calls the plug-in or turns it into 1.
const TransitionKind kTransitions[] = {
    {1, [](const Transition&) {}, true},
    {2, [](const Transition& t) { RunBlinds(t, true, false); }, true},
    {3, [](const Transition& t) { RunBlinds(t, true, true); }, true},
    {4, [](const Transition& t) { RunBlinds(t, false, false); }, true},
    {5, [](const Transition& t) { RunBlinds(t, false, true); }, true},
    {6, [](const Transition& t) { RunCurtain(t, true, false); }, true},
    {7, [](const Transition& t) { RunCurtain(t, true, true); }, true},
    {8, [](const Transition& t) { RunCurtain(t, false, false); }, true},
    {9, [](const Transition& t) { RunCurtain(t, false, true); }, true},
    {10, RunCrossFade, true},
    {11, [](const Transition& t) { RunPushIn(t, true, 1); }, true},
    {12, [](const Transition& t) { RunPushIn(t, true, -1); }, true},
    {13, [](const Transition& t) { RunPushIn(t, false, 1); }, true},
    {14, [](const Transition& t) { RunPushIn(t, false, -1); }, true},
    {15, RunRuleWipe, true},
    {16, RunMosaicOut, false},
    {17, RunMosaicIn, true},
    {18, RunSoftRuleWipe, true},
    {90, RunPause, false},
};

// Returns null for a number without a row, which RunEffect reports as an invalid effect.
const TransitionKind* FindTransition(int32_t type) {
  for (const TransitionKind& kind : kTransitions) {
    if (kind.type == type) return &kind;
  }
  return nullptr;
}

// A rectangle wholly off the screen comes out inverted: left -20, right -5 becomes left 0, right
// -5. Callers must test for that before copying.
DirtyRect ClipToScreen(const DirtyRect* rect) {
  DirtyRect r = rect ? *rect : DirtyRect{0, 0, screenWidth - 1, screenHeight - 1};
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  r.right = std::min(r.right, screenWidth - 1);
  r.bottom = std::min(r.bottom, screenHeight - 1);
  return r;
}

bool Skipping() { return input.skipMode || IsSkipKeyDown(); }

}  // namespace

void EnsureEffectSurfaces() {
  Surface* surfaces[] = {&frontBuffer, &scratchBuffer, &screenBuffer};
  for (Surface* s : surfaces) {
    // A surface that already fits is left alone, because Create would discard the picture that the
    // window shows or the effect is about to use.
    if (s->HasPicture() && s->image.width == screenWidth && s->image.height == screenHeight &&
        s->image.BitCount() == 24) {
      continue;
    }
    s->Create(screenWidth, screenHeight);
  }
}

void RepaintWindow() {
  EnsureEffectSurfaces();
  PresentSurface(frontBuffer);
}

// Leaves the dirty rectangle as it is, so the area still counts as changed for the next effect.
void ShowScreenRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  EnsureEffectSurfaces();
  DirtyRect wanted{left, top, right, bottom};
  DirtyRect r = ClipToScreen(&wanted);
  if (r.left > r.right || r.top > r.bottom) return;
  CopyArea(Front(), Screen(), r);
  PresentSurface(frontBuffer);
}

void RunEffect(int32_t type, int32_t duration, std::string_view image, const DirtyRect* rect) {
  if (type == kEffectUndefined) ReportError("エラー", "未定義のエフェクトを使いました");
  // Leaves before ClearDirtyRect, so the changes stay pending for a later effect.
  if (type == 0) return;
  EnsureEffectSurfaces();
  DirtyRect r = ClipToScreen(rect);
  duration = std::max(duration, 0);
  bool skipping = Skipping();
  // A plug-in gets the duration before any speed or skip shortening, along with the skipping flag.
  // At speed 2, or when skipping with effectCut set, it is passed over and the type becomes 1
  // below.
  if (type == kPluginEffectType && effectSettings.effectSpeed != 2 && !(skipping && effectSettings.effectCut)) {
    RunPluginEffect(r, duration, image, skipping);
    return;
  }
  // Must precede the transition: RunMosaicOut and RunPause mark the whole screen dirty at their
  // end, and clearing later would lose that.
  ClearDirtyRect();
  if (effectSettings.effectSpeed == 1) duration /= 2;
  if (effectSettings.effectSpeed == 2) type = 1;
  // Tested after speed 2 has turned the type into 1, since an instant copy needs no rule picture.
  if ((type == 15 || type == 18) && image.empty()) ReportError("エラー", "エフェクトの三番目の画像指定がありません。");
  // The reductions add up: 1000 ms at speed 1 becomes 500, and skipping without effectCut makes it
  // 62.
  if (skipping) {
    if (effectSettings.effectCut) type = 1;
    else duration /= 8;
  }
  const TransitionKind* kind = FindTransition(type);
  if (kind == nullptr) ReportError("エラー", "不正なエフェクト番号です。EFFECT命令をチェックしてください。");
  kind->run(Transition{r, duration, image});
  if (!kind->finishes) return;
  // Completes whatever the frame loop left unfinished, such as the last fade levels or a strip
  // remainder. The test keeps an inverted rectangle away from the row copy.
  if (r.left <= r.right && r.top <= r.bottom) CopyArea(Front(), Screen(), r);
  PresentSurface(frontBuffer);
  // The type may have been rewritten above, so effects cut down to an instant copy also go without
  // the blank time.
  if (type != 1) PauseMs(effectSettings.effectBlank);
}

void RunWindowEffect(const DirtyRect* rect) {
  const EffectSlot& e = effectSettings.windowEffect;
  RunEffect(e.type, e.duration, e.image, rect);
}

void ShowDirtyAreaAtOnce() {
  EnsureEffectSurfaces();
  // A copy is needed because RunEffect empties the global rectangle while r is still in use.
  DirtyRect r = dirtyRect;
  RefreshScreen(&r);
  RunEffect(1, 0, {}, &r);
}

void EffectPart() {
  EffectSlot given;
  int32_t number = ReadNumber();
  SkipBlanks();
  const EffectSlot* effect = &given;
  // A comma decides what the first number meant: "10,500" is type 10 over 500 ms, while "3" alone
  // picks slot 3. A second comma brings in the image string.
  if (CursorByte() == ',') {
    ExpectComma();
    given.type = number;
    given.duration = ReadNumber();
    SkipBlanks();
    if (CursorByte() == ',') {
      ExpectComma();
      StringBuffer image;
      ReadString(image);
      given.image.assign(image.view());
    }
  } else if (number >= 0 && number < kEffectSlotCount) {
    effect = &effectSettings.slots[number];
  }  // a slot number outside the table names no effect: `given` stays undefined
  // Tested before RefreshScreen and RunEffect, so neither the composed screen nor the dirty
  // rectangle is touched.
  if (effect->type == 0) return;  // the changes stay pending
  // Set around both the composition and the transition, and cleared only once RunEffect has
  // returned.
  effectSettings.effectPartRunning = true;
  EnsureEffectSurfaces();
  DirtyRect r = dirtyRect;
  RefreshScreen(&r);
  RunEffect(effect->type, effect->duration, effect->image, &r);
  effectSettings.effectPartRunning = false;
}
