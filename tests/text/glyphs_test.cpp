// Glyph reduction and the glyph cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "support/game_fixture.h"
#include "graphics/glyphs.h"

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

TEST(GlyphCache, VerticalWritingUsesTheVerticalFormsOfPunctuation) {
  std::string comma = ToSjis("、");
  const uint8_t* across = GlyphCoverage("", 24, 24, false, false, comma.data());
  const uint8_t* down = GlyphCoverage("", 24, 24, false, true, comma.data());
  // Horizontal text puts the comma low and left in its cell, vertical text high and right.
  auto inkIn = [](const uint8_t* c, bool right, bool top) {
    int n = 0;
    for (int y = top ? 0 : 12; y < (top ? 12 : 24); ++y)
      for (int x = right ? 12 : 0; x < (right ? 24 : 12); ++x) n += c[y * 24 + x] > 64;
    return n;
  };
  EXPECT_GT(inkIn(across, false, false), inkIn(across, true, true));
  EXPECT_GT(inkIn(down, true, true), inkIn(down, false, false));
  // Characters without a vertical form look the same either way.
  std::string kana = ToSjis("あ");
  const uint8_t* a1 = GlyphCoverage("", 24, 24, false, false, kana.data());
  const uint8_t* a2 = GlyphCoverage("", 24, 24, false, true, kana.data());
  EXPECT_TRUE(std::equal(a1, a1 + 24 * 24, a2));
}

}  // namespace
