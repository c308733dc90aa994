// Transition effects: the composed screen carried to the window through numbered effects, and the shakes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/dirty_rect.h"
#include "graphics/surface.h"

// What the window shows, screenWidth x screenHeight, 24-bit.
extern Surface frontBuffer;
// Intermediate frames of the effects, the same size.
extern Surface scratchBuffer;

inline constexpr int kEffectSlotCount = 256;
inline constexpr int32_t kEffectUndefined = -1;

struct EffectSlot {
  int32_t type = kEffectUndefined;
  int32_t duration = 0;
  std::string image;  // the rule picture of types 15 and 18
};

// Kept for the whole run: resets and new start-up passes leave them alone.
struct EffectSettings {
  EffectSlot slots[kEffectSlotCount];
  int32_t effectBlank = 30;  // ms of pause after every effect but type 1
  int32_t effectSpeed = 0;   // 0 normal, 1 half durations, 2 everything at once
  bool effectCut = false;    // while skipping, effects become type 1 instead of an eighth of their time
  EffectSlot windowEffect;   // the message window's effect when it is shown or erased
  bool effectPartRunning = false;
  EffectSettings();
};
extern EffectSettings effectSettings;

// Shows the rectangle (inclusive; nullptr = whole screen) of screenBuffer in the window with the transition and
// empties the dirty rectangle. The image is the rule picture of types 15 and 18, or "library/parameters" of 99.
void RunEffect(int32_t type, int32_t duration, std::string_view image, const DirtyRect* rect);
// Shows the rectangle with the message window's effect (windoweffect).
void RunWindowEffect(const DirtyRect* rect);
// Reads the effect part at the cursor (a slot number, or type, duration [, image]), recomposes the dirty area and
// shows it. Slot 0 shows nothing and leaves the changes pending. Declared for the scene commands in scene.h.
void EffectPart();
// Recomposes the dirty area and shows it at once (cell animation, immediate redraws).
void ShowDirtyAreaAtOnce();

// Copies a rectangle (inclusive) of screenBuffer straight to frontBuffer and the window (the printer's glyph boxes).
void ShowScreenRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
// Sends frontBuffer to the window as it is.
void RepaintWindow();

// Makes frontBuffer and scratchBuffer (and screenBuffer, while it has none) the screen's size, black, when they
// are not that size yet.
void EnsureEffectSurfaces();

// The shakes and the flush-out, on the displayed picture.
void Quake(int32_t amplitude, int32_t duration);
void QuakeAlongAxis(bool horizontal, int32_t amplitude, int32_t duration);
void FlushOut(int32_t duration);
