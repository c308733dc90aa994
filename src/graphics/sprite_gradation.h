// sp_rgb_gradation: the key-coloured pixels of a picture's first cell recoloured with a vertical gradient.
#pragma once

#include <cstdint>

#include "graphics/surface.h"

// Colours 0xRRGGBB. In the first cell's colour half, the rows from the first to the last that hold the key colour
// run from `from` to `to`; each key-coloured pixel takes its row's colour, and in an alpha picture its mask pixel
// becomes `mask`. A range of one row takes `from`. Nothing changes without a 24-bit picture or a key pixel.
void ApplyRgbGradation(Surface& surface, uint32_t from, uint32_t to, uint32_t key, uint8_t mask);
