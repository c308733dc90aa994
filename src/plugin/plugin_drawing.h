// The drawing that plug-ins ask for through the exported functions: sprites and the background into the display
// buffer (frontBuffer) or the scene buffer (screenBuffer), pictures copied into drawing contexts and out to
// plug-in memory. Sprite numbers are checked by the callers.
#pragma once

#include <cstdint>

#include "graphics/surface.h"
#include "quorin/plugin.h"

// Copies the whole picture to (0, 0) of the context: one of the engine's buffers, or plug-in memory described by
// the context (refused when the description is impossible).
void CopyPictureToContext(const Surface& picture, const QuorDrawingContext& context);

void RenderSpriteToScene(int32_t sprite, int32_t cell, int32_t x, int32_t y, int32_t opacity);
void DrawSpriteToDisplay(int32_t sprite, int32_t cell, int32_t opacity, int32_t x, int32_t y);
void DrawSpriteTransformedToDisplay(int32_t sprite, int32_t cell, int32_t opacity, int32_t x, int32_t y,
                                    int32_t scaleX, int32_t scaleY, int32_t rotation);
void DrawBackgroundToDisplay();
void DrawBackgroundTransformedToDisplay(int32_t x, int32_t y, int32_t scaleX, int32_t scaleY, int32_t rotation);
// Fills the display buffer with a colour 0xRRGGBB (its tag is emptied).
void FillDisplay(uint32_t rgb);

// AllocDIB: the tag loaded into a temporary picture and copied out; all zeros when it yields none.
void CopyPictureOut(const char* tag, QuorDib& out);
// FreeDIB: releases a copy that CopyPictureOut made and has not released yet; anything else is left alone.
void ReleasePictureCopy(const QuorDib& dib);
