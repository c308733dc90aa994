// PNG encoding of a 24-bit picture through libpng.
#pragma once

#include <cstdint>
#include <string>

// Encodes width x height pixels given as rows of red, green, blue bytes (top row first, rowBytes apart) into out.
bool EncodePng(int32_t width, int32_t height, const uint8_t* rgbRows, size_t rowBytes, std::string& out);
