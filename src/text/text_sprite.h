// Text sprites (`strsp`): text laid out by the printer's rules with its own font size, pitch, columns and rows,
// into an alpha picture of one colour half and one mask half a colour.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "graphics/surface.h"

struct TextSpriteRequest {
  std::string_view text;  // Shift-JIS, as a display line
  int32_t columns = 0, rows = 0;
  int32_t fontWidth = 0, fontHeight = 0;
  int32_t pitchX = 0, pitchY = 0;
  bool bold = false, shadow = false;
  std::vector<uint32_t> colours;  // 0xRRGGBB, one cell each; none gives one white cell
};

// One half's size: columns x (fontWidth + pitchX), and the font's overhang past the last advance, the shadow's
// offset when the shadow is on, and 2 more; rows likewise.
void TextSpriteHalfSize(const TextSpriteRequest& request, int64_t& width, int64_t& height);
// Builds the picture into the surface: cell 0, never animating, opacity 255. A picture too large to make leaves
// the surface without one.
void RenderTextSprite(Surface& surface, const TextSpriteRequest& request);
