// Test helpers for composition: tiny BMP fixtures made with the engine's BMP writer, and screenshot pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/dib_image.h"
#include "support/screenshot.h"

// A 24-bit BMP of w x h from top-down rows of 0xRRGGBB values.
std::string PictureBmp(int32_t width, int32_t height, const std::vector<uint32_t>& topDownRgb);
// One colour everywhere.
std::string FlatBmp(int32_t width, int32_t height, uint32_t rgb);

// a x b / 255 rounded down, and one channel of a colour 0xRRGGBB (0 blue, 1 green, 2 red).
inline uint32_t Mul(uint32_t a, uint32_t b) { return a * b / 255; }
inline uint32_t Channel(uint32_t rgb, int c) { return (rgb >> (8 * c)) & 0xff; }
// Builds 0xRRGGBB from a per-channel function of the channel index.
template <typename F>
uint32_t PerChannel(F f) {
  uint32_t out = 0;
  for (int c = 0; c < 3; ++c) out |= (static_cast<uint32_t>(f(c)) & 0xff) << (8 * c);
  return out;
}
