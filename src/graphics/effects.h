// Transition effects: the composed screen carried to the window through numbered effects.
#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/dirty_rect.h"
#include "graphics/surface.h"

// What the window shows, screenWidth x screenHeight, 24-bit.
extern Surface frontBuffer;

// Shows the rectangle (inclusive; nullptr = whole screen) of screenBuffer with the transition; empties the dirty
// rectangle.
void RunEffect(int32_t type, int32_t duration, std::string_view image, const DirtyRect* rect);
// Copies a rectangle of screenBuffer straight to frontBuffer and the window (the printer's glyph boxes).
void ShowScreenRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
