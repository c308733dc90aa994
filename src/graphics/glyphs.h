// Glyph coverage: each text unit rendered once at three times its size and filtered down, then kept.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/glyph_raster.h"

// Glyph boxes are at most this many pixels a side: larger requests are clamped so the scratch stays bounded.
inline constexpr int kMaxGlyphSize = 512;
// The box GlyphCoverage fills for a requested size.
inline int GlyphBoxSize(int size) { return size < 1 ? 1 : size > kMaxGlyphSize ? kMaxGlyphSize : size; }

// Coverage (0..255) of one text unit in a GlyphBoxSize(fontWidth) x GlyphBoxSize(fontHeight) box, rows top to bottom. The pointer stays valid
// until ClearGlyphCache. A unit that no installed font can draw gives an all-zero box.
const uint8_t* GlyphCoverage(std::string_view faceSjis, int fontWidth, int fontHeight, bool bold, bool vertical,
                             const char unit[2]);
void ClearGlyphCache();
// How many units have been rasterised (not found in the cache) since the start of the run.
uint64_t GlyphRasterCount();

// The engine's reduction of a 3x scratch: each target pixel is its 3x3 block weighted 1 2 1 / 2 4 2 / 1 2 1 / 16.
void FilterScratch(const GreyBitmap& scratch, int originX, int fontWidth, int fontHeight, uint8_t* coverage);
// Bold: the unit drawn a second time one scratch pixel to the right.
void EmboldenScratch(GreyBitmap& scratch);
