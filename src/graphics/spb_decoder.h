// The engine's own picture coding (SPB): per colour plane, a serpentine walk of differences in groups of four.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/dib_image.h"

// Decodes into a new 24-bit picture. A stream shorter than its picture reads as zero bits from there on, which
// repeats the last value; false (and no picture) when the stream cannot even hold its size or the size is
// refused.
bool DecodeSpb(const uint8_t* data, size_t size, DibImage& out);
