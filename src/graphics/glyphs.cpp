// The glyph cache and the 3x3 reduction filter.
#include "graphics/glyphs.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct GlyphCache {
  // Callers hold pointers into these vectors. Rehashing moves neither the elements nor their
  // buffers, so adding glyphs leaves earlier pointers valid.
  std::unordered_map<std::string, std::vector<uint8_t>> entries;
  GreyBitmap scratch;
  uint64_t rasterised = 0;
};
GlyphCache glyphCache;


std::string CacheKey(std::string_view face, int w, int h, bool bold, bool vertical, const char unit[2]) {
  std::string key(face);
  // The zero byte separates the name from the width: without it, face "A1" at width 2 and face "A"
  // at width 12 would begin alike.
  key += '\0';
  key += std::to_string(w) + 'x' + std::to_string(h) + (bold ? 'b' : 'n') + (vertical ? 'v' : 'h');
  // The explicit length keeps both bytes even when one of them is zero.
  key.append(unit, 2);
  return key;
}

}  // namespace

void FilterScratch(const GreyBitmap& scratch, int originX, int fontWidth, int fontHeight, uint8_t* coverage) {
  static constexpr int kWeights[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};
  for (int y = 0; y < fontHeight; ++y) {
    for (int x = 0; x < fontWidth; ++x) {
      int sum = 0;
      for (int dy = 0; dy < 3; ++dy) {
        int sy = 3 * y + dy;
        // Samples outside the scratch count as blank while the divisor stays 16, so edge pixels
        // fade.
        if (sy >= scratch.height) continue;
        const uint8_t* row = scratch.pixels.data() + static_cast<size_t>(sy) * static_cast<size_t>(scratch.width);
        for (int dx = 0; dx < 3; ++dx) {
          int sx = originX + 3 * x + dx;
          if (sx >= 0 && sx < scratch.width) sum += kWeights[dy][dx] * row[sx];
        }
      }
      // The weights add up to 16, so a block of all 255 gives 4080 / 16 = 255 and the byte cannot
      // overflow.
      coverage[y * fontWidth + x] = static_cast<uint8_t>(sum / 16);
    }
  }
}

void EmboldenScratch(GreyBitmap& scratch) {
  for (int y = 0; y < scratch.height; ++y) {
    uint8_t* row = scratch.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(scratch.width);
    // Goes right to left so that row[x - 1] is still the original value: 0 200 0 0 becomes 0 200
    // 200 0. The other direction would smear 200 to the end of the row.
    for (int x = scratch.width - 1; x > 0; --x) row[x] = std::max(row[x], row[x - 1]);
  }
}

const uint8_t* GlyphCoverage(std::string_view faceSjis, int fontWidth, int fontHeight, bool bold, bool vertical,
                             const char unit[2]) {
  // Clamped before the key is built, so requests for 600 and 512 share one entry.
  fontWidth = GlyphBoxSize(fontWidth);
  fontHeight = GlyphBoxSize(fontHeight);
  std::string key = CacheKey(faceSjis, fontWidth, fontHeight, bold, vertical, unit);
  auto it = glyphCache.entries.find(key);
  if (it != glyphCache.entries.end()) return it->second.data();

  GreyBitmap& scratch = glyphCache.scratch;
  scratch.Resize(3 * fontWidth + 1, 3 * fontHeight);
  DrawTextUnit(faceSjis, 3 * fontWidth, 3 * fontHeight, unit, scratch, 0, vertical);
  if (bold) EmboldenScratch(scratch);
  std::vector<uint8_t> coverage(static_cast<size_t>(fontWidth) * static_cast<size_t>(fontHeight));
  FilterScratch(scratch, 0, fontWidth, fontHeight, coverage.data());
  ++glyphCache.rasterised;
  return glyphCache.entries.emplace(std::move(key), std::move(coverage)).first->second.data();
}

// Every pointer handed out by GlyphCoverage dangles after this; the raster count carries on.
void ClearGlyphCache() { glyphCache.entries.clear(); }

uint64_t GlyphRasterCount() { return glyphCache.rasterised; }
