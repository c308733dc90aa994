// Glyph rasterising with FreeType: a text unit drawn white on black into a grey scratch bitmap.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct GreyBitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // rows top to bottom, one byte per pixel
  void Resize(int w, int h) {
    width = w, height = h;
    pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  }
};

// The font file that serves a face name (Shift-JIS) of a script: matched through fontconfig, and IPA Gothic
// (IPA Mincho for a Mincho face) when the match has no Japanese glyphs. Empty when no font is installed.
std::string FontFileForFace(std::string_view faceSjis);

// Draws one text unit (a double-byte character, or two single-byte characters side by side) at (x, 0) of the
// scratch, with a font whose cell is `height` pixels high and whose full-width advance is `width` pixels.
// In vertical writing, small punctuation moves to the top-right of the cell and brackets, dashes and the long
// vowel turn a quarter clockwise. Returns false when no font could be
// loaded (the scratch is then unchanged).
bool DrawTextUnit(std::string_view faceSjis, int width, int height, const char unit[2], GreyBitmap& scratch,
                  int x, bool vertical = false);
