// Number displays: the digits rasterised at three times their size and filtered down by the glyph code.
#include "graphics/pixel_numbers.h"

#include <algorithm>
#include <cstdio>

#include "graphics/pixel_routines.h"
#include "graphics/glyphs.h"

namespace {

// "ＭＳ ゴシック" in Shift-JIS.
constexpr char kNumberFace[] = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";

}  // namespace

void DrawNumberText(Surface& target, const DirtyRect& clip, int32_t x, int32_t y, int32_t charWidth,
                    int32_t charHeight, int32_t value, uint32_t rgb) {
  // The glyph code fills boxes of at most kMaxGlyphSize a side; larger digits are not drawn, as in text pictures.
  if (charWidth <= 0 || charHeight <= 0 || charWidth > kMaxGlyphSize / 2 || charHeight > kMaxGlyphSize) return;
  char text[16];
  int length = std::snprintf(text, sizeof text, "%3d", value);
  // The glyph code draws two half-width characters side by side in one full-width box.
  int32_t boxWidth = 2 * charWidth;
  for (int i = 0; i < length; i += 2) {
    const char unit[2] = {text[i], i + 1 < length ? text[i + 1] : ' '};
    const uint8_t* coverage = GlyphCoverage(kNumberFace, boxWidth, charHeight, false, false, unit);
    int32_t left = x + i * charWidth;
    BlendCoverage(target, clip, left, y, boxWidth, charHeight, boxWidth, coverage, rgb);
  }
}
