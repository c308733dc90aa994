// Number displays: a value printed with "%3d" in the number font, blended by its coverage.
#pragma once

#include <cstdint>

#include "graphics/dirty_rect.h"
#include "graphics/surface.h"

// Draws the value at (x, y), characters charWidth x charHeight, in colour 0xRRGGBB, clipped to clip (inclusive).
void DrawNumberText(Surface& target, const DirtyRect& clip, int32_t x, int32_t y, int32_t charWidth,
                    int32_t charHeight, int32_t value, uint32_t rgb);
