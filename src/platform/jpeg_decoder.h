// JPEG decoding into 24-bit blue-green-red rows (libjpeg-turbo).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Where the decoder writes: row y (0 = top) starts at bits + stride * (height - 1 - y).
struct BgrCanvas {
  uint8_t* bits = nullptr;
  int32_t stride = 0;
};
// Called once the picture's size is known; returns a canvas of that size, or bits null to refuse it.
using BgrCanvasFactory = BgrCanvas (*)(void* owner, int32_t width, int32_t height);

// False when the data is not a JPEG the decoder can read or the canvas was refused. A stream that ends early
// still yields its picture (the rest grey), as the decoder itself does.
bool DecodeJpegBgr(const uint8_t* data, size_t size, BgrCanvasFactory makeCanvas, void* owner);

// Encodes 24-bit blue-green-red rows (same layout as BgrCanvas) as a baseline JPEG of the given quality.
// The engine never writes JPEG; tests and benchmarks make their pictures with it.
bool EncodeJpegBgr(const uint8_t* bits, int32_t stride, int32_t width, int32_t height, int quality,
                   std::string& out);
