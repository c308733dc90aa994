// Glyph reduction and the glyph cache.
#include <gtest/gtest.h>

#include <numeric>

#include "support/game_fixture.h"
#include "text/glyphs.h"

namespace {

TEST(GlyphFilter, EachTargetPixelIsItsWeightedThreeByThreeBlock) {
  GreyBitmap scratch;
  scratch.Resize(6, 3);
  // Target pixel 0: a full block; target pixel 1: only the block's centre and its right neighbour lit.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) scratch.pixels[y * 6 + x] = 255;
  scratch.pixels[1 * 6 + 4] = 160;
  scratch.pixels[1 * 6 + 5] = 80;
  uint8_t coverage[2] = {};
  FilterScratch(scratch, 0, 2, 1, coverage);
  EXPECT_EQ(coverage[0], 255);
  EXPECT_EQ(coverage[1], (4 * 160 + 2 * 80) / 16);
}

TEST(GlyphFilter, BoldRepeatsTheUnitOneScratchPixelToTheRight) {
  GreyBitmap scratch;
  scratch.Resize(4, 1);
  scratch.pixels = {0, 200, 0, 50};
  EmboldenScratch(scratch);
  EXPECT_EQ(scratch.pixels, (std::vector<uint8_t>{0, 200, 200, 50}));
}

TEST(GlyphCache, AJapaneseCharacterIsDrawnOnceAndThenReused) {
  std::string unit = ToSjis("あ");
  uint64_t before = GlyphRasterCount();
  const uint8_t* first = GlyphCoverage(ToSjis("ＭＳ ゴシック"), 24, 24, true, false, unit.data());
  int inked = std::accumulate(first, first + 24 * 24, 0, [](int n, uint8_t a) { return n + (a > 0); });
  EXPECT_GT(inked, 24) << "no Japanese font drew the character (IPA fonts are installed by the set-up step)";
  const uint8_t* again = GlyphCoverage(ToSjis("ＭＳ ゴシック"), 24, 24, true, false, unit.data());
  EXPECT_EQ(first, again);
  EXPECT_EQ(GlyphRasterCount(), before + 1);
  // Two single-byte characters share one cell: "ab" inks both halves.
  const uint8_t* pair = GlyphCoverage("", 24, 24, false, false, "ab");
  int left = 0, right = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) (x < 12 ? left : right) += pair[y * 24 + x] > 0;
  EXPECT_GT(left, 0);
  EXPECT_GT(right, 0);
}

}  // namespace
