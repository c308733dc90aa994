// The plug-in effect (type 99): a shared library's "Effect" entry draws the transition itself.
#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/dirty_rect.h"
#include "graphics/surface.h"

inline constexpr int32_t kPluginEffectType = 99;

// The rectangle as the entry point receives it: inclusive, clamped to the screen.
struct PluginEffectRect {
  int32_t left, top, right, bottom;
};
// The window's and frontBuffer's handles are frontBuffer's drawing context, screenBuffer's its own (see
// pluginContextHook). Pixels are the 24-bit bottom-up rows of the screen-sized pictures; parameters are Shift-JIS.
using PluginEffectEntry = void (*)(void* windowContext, void* frontContext, void* screenContext,
                                   uint8_t* frontPixels, uint8_t* screenPixels, const PluginEffectRect* rect,
                                   const char* parameters, int32_t duration);

// The drawing-context handle that plug-ins get for frontBuffer or screenBuffer. Filled in by the plug-in interface;
// while null the handle is the Surface itself.
extern void* (*pluginContextHook)(Surface& buffer);

// spec is "library/parameters" (no slash: all library, no parameters); r is already clamped to the screen.
void RunPluginEffect(const DirtyRect& r, int32_t duration, std::string_view spec, bool skipping);
