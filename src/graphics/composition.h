// Screen composition: the scene layers recomposed into screenBuffer over the dirty area, with the screen filters.
#pragma once

#include <cstdint>

#include "graphics/dirty_rect.h"
#include "graphics/surface.h"

struct SceneState;
struct WindowLayer;

// The composed screen, screenWidth x screenHeight, 24-bit.
extern Surface screenBuffer;

struct CompositionState {
  int32_t negaMode = 0;  // 0 off, 1 negate before the monochrome filter, 2 after it
  bool monoOn = false;
  uint32_t monoColour = 0;  // 0xRRGGBB
  // Set while the system menu's hide-window action recomposes without the message window.
  bool menuComposing = false;
  bool menuHidesLowSprites = false;  // `mode_saya`: such compositions also leave out sprites 0-9, bars, numbers
};
extern CompositionState composition;

// Draws plug-in sprite n (a tag "*m") into the target's pixels, clipped to the inclusive rectangle. Filled in by
// the plug-in interface; while null such sprites draw nothing.
extern void (*pluginSpriteDrawHook)(int32_t sprite, Surface& target, const DirtyRect& clip);

// Start of every start-up pass: the screen-sized surfaces, black, and the blend table.
void CreateScreenSurfaces();
// ResetToStart: the screen black again, the filters off.
void ClearScreenSurfaces();
// Recomposes the rectangle (inclusive) of screenBuffer; nullptr = the whole screen.
void RefreshScreen(const DirtyRect* rect);
// The composition itself: the scene, the message window's layer and the screen filters over the area (inclusive,
// inside the target). The window's layer is drawn into the screen picture by the text subsystem's hook.
void ComposeScreen(SceneState& scene, const WindowLayer& window, const CompositionState& filters, Surface& target,
                   const DirtyRect& area);
