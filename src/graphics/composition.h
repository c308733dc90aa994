// Screen composition: the scene layers recomposed into screenBuffer over the dirty area, with the screen filters.
#pragma once

#include <cstdint>

#include "graphics/dirty_rect.h"
#include "graphics/surface.h"

// The composed screen, screenWidth x screenHeight, 24-bit.
extern Surface screenBuffer;

// Start of every start-up pass: the screen-sized surfaces, black.
void CreateScreenSurfaces();
// ResetToStart: the screen black again.
void ClearScreenSurfaces();
// Recomposes the rectangle (inclusive) of screenBuffer; nullptr = the whole screen.
void RefreshScreen(const DirtyRect* rect);
