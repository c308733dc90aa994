// Small BMP pictures for the text tests, written byte by byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A 24-bit BMP of equal vertical bands, one colour (0xRRGGBB) each from left to right.
std::string BandedBmp(int width, int height, const std::vector<uint32_t>& bandsRgb);
