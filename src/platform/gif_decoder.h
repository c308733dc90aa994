// GIF decoding (giflib): the first image of a file, on its logical screen, as 24-bit blue-green-red rows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/jpeg_decoder.h"

// The canvas is the file's logical screen (the first image's size when the screen is given as 0 x 0), black, with
// the first image drawn at its place; transparent pixels stay black. False when the data is not a GIF with an
// image, or the canvas was refused. Data that breaks off inside the image leaves the rest black.
bool DecodeGifBgr(const uint8_t* data, size_t size, BgrCanvasFactory makeCanvas, void* owner);
