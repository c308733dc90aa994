// The sprite rows 32 pixels at a time with AVX2, for processors that have it. Each routine gives exactly the bytes
// of the plain loop in pixel_routines.cpp that it stands for; pixels are 24-bit (blue, green, red).
#pragma once

#include <cstddef>
#include <cstdint>

// A rectangle of rows: the first row of the destination and of the source, the step in bytes from one row to the
// next of each (negative for bottom-up pictures going down), and the rectangle's size.
struct PixelRect {
  uint8_t* d = nullptr;
  ptrdiff_t dStep = 0;
  const uint8_t* s = nullptr;
  ptrdiff_t sStep = 0;
  int32_t pixels = 0;
  int32_t rows = 0;
};

// True when this processor (and the system) runs AVX2 code; the routines below must not be called otherwise.
bool PixelRowsAvx2Available();

// d = s x a / 255 + d x (255 - a) / 255 for each byte, each product rounded down.
void BlendConstantAvx2(const PixelRect& r, uint32_t a);
// Pixels of the key colour (blue, green, red) leave d alone; the others are copied (a = 255) or blended with a.
void KeyedAvx2(const PixelRect& r, const uint8_t key[3], uint32_t a);
// The alpha blend: a pixel's weight is (255 - m) x a / 255, m the first byte of its mask pixel at s + maskOffset.
void AlphaAvx2(const PixelRect& r, ptrdiff_t maskOffset, uint32_t a);
// Text pictures: d = min(255, d x m / 255 + s x a / 255) per byte, m as above.
void AlphaTextAvx2(const PixelRect& r, ptrdiff_t maskOffset, uint32_t a);
// d = d x c / 255, c the byte of rgb (blue, green, red) for the channel; the source is not read.
void TintAvx2(const PixelRect& r, const uint8_t rgb[3]);
// Each pixel becomes c x grey / 255 in every channel, grey the sum of its three bytes / 3; the source is not read.
void MonochromeAvx2(const PixelRect& r, const uint8_t rgb[3]);
