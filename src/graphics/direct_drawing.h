// Direct drawing: sprites, the background and fills drawn straight into frontBuffer, which the window shows at the
// next `draw`, and the copies between the window, frontBuffer and the background. The plug-in interface's drawing
// functions are these too.
#pragma once

#include <cstdint>

#include "graphics/dib_image.h"

// Sprite n's cell (below 0 taken as 0, past the last drawn as the last and stored so) with the opacity limited to
// 0-255, both kept by the sprite, drawn with its top-left at (x, y). A number outside the sprite table is reported.
void DrawSpriteOnFront(int32_t n, int32_t cell, int32_t opacity, int32_t x, int32_t y);
// Sprite n's cell (limited to its cells and kept) scaled and turned about (centreX, centreY) at the given opacity;
// the sprite's own opacity is put back afterwards.
void DrawSpriteTransformedOnFront(int32_t n, int32_t cell, int32_t opacity, int32_t centreX, int32_t centreY,
                                  int32_t scaleX, int32_t scaleY, int32_t rotation);
// The same through the matrix (a b; c d) in thousandths; the sprite is read as an alpha picture and keeps that mode.
void DrawSpriteAffineOnFront(int32_t n, int32_t cell, int32_t opacity, int32_t centreX, int32_t centreY, int32_t a,
                             int32_t b, int32_t c, int32_t d);
// The background copied whole to the top-left corner (black where it has no pixels).
void DrawBackgroundOnFront();
// The background scaled and turned about (centreX, centreY); it becomes one opaque copy-mode cell first.
void DrawBackgroundTransformedOnFront(int32_t centreX, int32_t centreY, int32_t scaleX, int32_t scaleY,
                                      int32_t rotation);
// frontBuffer filled with 0xRRGGBB.
void FillFront(uint32_t rgb);
// `draw`: the whole window from frontBuffer at once.
void ShowFront();
// `ofscpy`: what the window shows copied into frontBuffer.
void CopyWindowToFront();
// `bgcpy`: the window into frontBuffer and from there into the background, whose tag becomes "*bgcpy".
void CopyWindowToBackground();
// `panoramatest`: the screen recomposed, bent like a cylinder and shown in the window (frontBuffer keeps its own).
void ShowPanorama();

// The cylinder bend of one picture into another of the same size: column x keeps its rows t ... H - 1 - t,
// stretched over the whole height, with t = |(1 - cos((x - W / 2) x 3.14 / W)) x W / 24|.
void BendLikeCylinder(const DibImage& source, DibImage& target);
