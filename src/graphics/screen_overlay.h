// The picture shown over the game picture in the window: a movie's video in its rectangle. It covers what lies
// under it without being part of the screen's composition, as a video window on top of the game would.
#pragma once

#include <cstdint>

#include "graphics/surface.h"

struct ScreenOverlay {
  bool shown = false;
  int32_t x = 0, y = 0;  // where the picture's top left lies, in screen pixels; the picture lies inside the screen
  Surface picture;
};

extern ScreenOverlay screenOverlay;

// Shows the overlay's picture (again, after it changed) at its place.
void PresentScreenOverlay();
void HideScreenOverlay();
// What the window shows: frontBuffer with the overlay on top (a copy, only while the overlay is shown).
void ComposeDisplayedPicture(const Surface& front, Surface& out);

// Draws `source` stretched to the rectangle (x, y, width, height) of `target`, each target pixel taking the
// nearest source pixel; only the part inside the target is drawn. Both pictures are 24-bit.
void BlitStretchedNearest(const DibImage& source, DibImage& target, int32_t x, int32_t y, int32_t width,
                          int32_t height);
