// Pixel routines: a surface's current cell drawn onto a 24-bit surface, plainly, scaled and rotated, or through
// a matrix, and the screen-wide filters.
#pragma once

#include <cstdint>

#include "graphics/dirty_rect.h"
#include "graphics/surface.h"

// Draws the source's current cell with its top-left at (x, y), clipped to clip (inclusive; nullptr = the whole
// destination) and to the screen. A current cell past the last becomes the last.
void DrawSprite(Surface& source, Surface& destination, const DirtyRect* clip, int32_t x, int32_t y);
// A sprite2 entry: the current cell scaled (percent) and turned (degrees, anticlockwise on screen) about
// (centreX, centreY); additive adds the weighted source instead of blending. Clipped to clip (inclusive) when given.
void DrawTransformed(const Surface& source, Surface& destination, int32_t centreX, int32_t centreY, int32_t scaleX,
                     int32_t scaleY, int32_t rotation, bool additive, const DirtyRect* clip = nullptr);
// The current cell of a source read as an alpha picture, through the matrix (a b; c d) in thousandths whose y
// axis points up. Sets the source's transparency mode to alpha.
void DrawAffine(Surface& source, Surface& destination, int32_t centreX, int32_t centreY, int32_t a, int32_t b,
                int32_t c, int32_t d);

// negaMode 1 negates before the monochrome filter, 2 after it; monochrome uses the colour 0xRRGGBB.
void ApplyScreenFilters(Surface& target, const DirtyRect& rect, int32_t negaMode, bool monoOn, uint32_t monoColour);
// Multiplies every pixel of the rectangle by the colour 0xRRGGBB (channel x c / 255).
void TintRect(Surface& target, const DirtyRect& rect, uint32_t rgb);
// Blends a coverage box (rows top down, 0..255) in colour 0xRRGGBB onto the target at (x, y), clipped to clip:
// each channel min(255, old x (255 - c) / 255 + colour x c / 255).
void BlendCoverage(Surface& target, const DirtyRect& clip, int32_t x, int32_t y, int32_t width, int32_t height,
                   int32_t boxStride, const uint8_t* coverage, uint32_t rgb);

// Sprite rows, tints and the monochrome filter run through the processor's vector unit where it has one (the same
// bytes either way); false keeps them to the plain loops, which the tests compare the vector ones with.
void UseVectorPixelRows(bool on);

// Clips an inclusive rectangle to the target's picture; false when nothing is left.
bool ClipToSurface(const Surface& target, DirtyRect& rect);
