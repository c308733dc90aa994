// The pixel work of one effect frame: straight loops over rows of 24-bit pictures of the screen's size.
#pragma once

#include <cstdint>

#include "graphics/dib_image.h"
#include "graphics/dirty_rect.h"

// Every routine takes pictures of the same size and 24 bits, and a rectangle (inclusive) already clipped to them.

// Columns first, first + step, ... that lie in r, copied from source.
void CopyColumnComb(DibImage& target, const DibImage& source, const DirtyRect& r, int32_t first, int32_t step);
void CopyRowComb(DibImage& target, const DibImage& source, const DirtyRect& r, int32_t first, int32_t step);
// The curtain's 24 columns (rows) sweep − 23k, k = 0…23, that lie in r.
void CopyCurtainColumns(DibImage& target, const DibImage& source, const DirtyRect& r, int32_t sweep);
void CopyCurtainRows(DibImage& target, const DibImage& source, const DirtyRect& r, int32_t sweep);

// Moves the whole picture by dx (dy) pixels, then copies the strip of `size` columns (rows) of source starting
// at sourceStart to targetStart.
void ScrollWithColumnStrip(DibImage& target, const DibImage& source, int32_t dx, int32_t sourceStart,
                           int32_t targetStart, int32_t size);
void ScrollWithRowStrip(DibImage& target, const DibImage& source, int32_t dy, int32_t sourceStart,
                        int32_t targetStart, int32_t size);

// target = next x k / 255 + old x (255 − k) / 255 over r, only for the bytes whose offset in the row has the
// given parity (0 even, 1 odd).
void CrossFadeBytes(DibImage& target, const DibImage& next, const DibImage& old, const DirtyRect& r, int32_t k,
                    int32_t parity);
// Copies every pixel of r whose rule value is at most t.
void RuleWipeHard(DibImage& target, const DibImage& next, const uint8_t* rule, const DirtyRect& r, int32_t t);
// d = t − rule value: d ≥ 255 the next pixel, d ≤ 0 the old one, otherwise their mix by d.
void RuleWipeSoft(DibImage& target, const DibImage& next, const DibImage& old, const uint8_t* rule,
                  const DirtyRect& r, int32_t t);
// The rule values (first byte of each pixel) of a picture tiled from the top-left over width x height.
void TileRuleValues(const DibImage& picture, int32_t width, int32_t height, uint8_t* rule);

// Each block x block square of r (from r's top-left) takes the colour of source's pixel at its top-left.
void MosaicBlocks(DibImage& target, const DibImage& source, const DirtyRect& r, int32_t block);

// The whole of source shifted by (dx, dy) into target; the uncovered strips black.
void ShiftedCopy(DibImage& target, const DibImage& source, int32_t dx, int32_t dy);
// Flush-out frame k: the centre 3W/k x 3H/k of source stretched over target, each byte raised by 8k (at most
// 255), then mixed into screen with opacity 64.
void FlushOutFrame(DibImage& screen, DibImage& scratch, const DibImage& source, int32_t k);
