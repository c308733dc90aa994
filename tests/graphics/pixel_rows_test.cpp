// The vector sprite rows and filters against the plain ones and the per-pixel rule, on random pictures in every
// blend mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "composition_files.h"
#include "graphics/dirty_rect.h"
#include "graphics/pixel_routines.h"
#include "graphics/surface.h"
#include "script/loader.h"

namespace {

// Text rows also carry the alpha transparency, so the flag has to be tested before the
// transparency to tell the two apart. An opacity of -1 stands for none set, which Expected takes
// as full weight 255.
struct Mode {
  const char* name;
  int32_t transparency;
  bool text;
  int32_t opacity;
};

// The table mixes unset opacity with values inside and at the ends of the range, because a blend
// weight of 0, 1 or 254 shows rounding mistakes that a middling one can hide.
const Mode kModes[] = {
    {"copy", kTransparencyCopy, false, -1},         {"copy 77", kTransparencyCopy, false, 77},
    {"copy 254", kTransparencyCopy, false, 254},    {"left-up", kTransparencyLeftUp, false, -1},
    {"left-up 128", kTransparencyLeftUp, false, 128}, {"right-up", kTransparencyRightUp, false, -1},
    {"colour key", kTransparencyColourKey, false, -1}, {"colour key 1", kTransparencyColourKey, false, 1},
    {"alpha", kTransparencyAlpha, false, -1},       {"alpha 200", kTransparencyAlpha, false, 200},
    {"alpha 1", kTransparencyAlpha, false, 1},      {"text", kTransparencyAlpha, true, -1},
    {"text 0", kTransparencyAlpha, true, 0},        {"text 128", kTransparencyAlpha, true, 128},
};

// Widths around the vector block of 32 pixels, and a wide one.
const int32_t kWidths[] = {1, 2, 5, 31, 32, 33, 47, 63, 64, 65, 96, 97, 130};

// Kept in the byte order of a picture row, so one memcpy plants a key pixel and one memcmp
// recognises it.
constexpr uint8_t kKey[3] = {0x56, 0x34, 0x12};  // blue, green, red

class PixelRows : public ::testing::Test {
protected:
  // The screen size is global, so the old values are kept for the tests that follow. 160 columns
  // hold the widest sprite at the rightmost placement: 20 + 130 = 150.
  void SetUp() override {
    savedWidth = screenWidth, savedHeight = screenHeight;
    screenWidth = 160, screenHeight = 8;
  }
  // The choice of row routines is not part of the fixture and would outlast it, so later tests are
  // left with the vector rows switched on.
  void TearDown() override {
    UseVectorPixelRows(true);
    screenWidth = savedWidth, screenHeight = savedHeight;
  }

  // Random bytes with runs of key pixels, some shorter and some longer than a vector block.
  void FillRow(uint8_t* row, int32_t pixels) {
    for (int32_t x = 0; x < pixels * 3; ++x) row[x] = static_cast<uint8_t>(rng() & 0xff);
    for (int32_t x = 0; x < pixels;) {
      bool key = rng() % 3 == 0;
      // The inner loop alone advances x. A run has at least one pixel, so the outer loop always
      // ends, and the second condition cuts the last run at the end of the row.
      for (int32_t run = 1 + static_cast<int32_t>(rng() % 40); run > 0 && x < pixels; --run, ++x) {
        if (key) std::memcpy(row + x * 3, kKey, 3);
      }
    }
  }
  // Mask pixels of random bytes, with runs whose first byte (the one that counts) is 0 or 255.
  void FillMaskRow(uint8_t* row, int32_t pixels) {
    for (int32_t x = 0; x < pixels * 3; ++x) row[x] = static_cast<uint8_t>(rng() & 0xff);
    for (int32_t x = 0; x < pixels;) {
      uint32_t kind = rng() % 4;  // 0 opaque, 1 clear, else the random values
      for (int32_t run = 1 + static_cast<int32_t>(rng() % 40); run > 0 && x < pixels; --run, ++x) {
        // Only the first byte is overwritten. The other two stay random, so a routine that read
        // its mask from them would give different pixels.
        if (kind < 2) row[x * 3] = kind == 0 ? 0 : 255;
      }
    }
  }
  void FillPicture(Surface& s) {
    for (int32_t y = 0; y < s.image.height; ++y) FillRow(s.image.Row(y), s.image.width);
  }

  // The fixed seed gives the same pictures in each run, so a width and position named in a failure
  // can be reproduced.
  std::mt19937 rng{20240611};
  int32_t savedWidth = 0, savedHeight = 0;
};

// Each product goes through Mul before the sum, so rounding applies to the two parts separately.
// Weighting the sum in one go could give other bytes. w must lie in 0..255, or 255 - w wraps.
uint8_t Mix(uint32_t s, uint32_t d, uint32_t w) { return static_cast<uint8_t>(Mul(s, w) + Mul(d, 255 - w)); }

// The rule for one destination byte c (0 blue .. 2 red) of a drawn pixel.
uint8_t Expected(const Mode& mode, const uint8_t* s, const uint8_t* m, uint8_t d, int c, bool key) {
  uint32_t a = mode.opacity == -1 ? 255 : static_cast<uint32_t>(mode.opacity);
  // Text is added, not mixed: the mask says how much of the background stays, and opacity scales
  // only the glyph colour. The two parts can add up to more than 255, hence the cap before the
  // cast.
  if (mode.text) return static_cast<uint8_t>(std::min(255u, Mul(d, m[0]) + Mul(s[c], a)));
  // The mask is inverted, 0 being opaque: a mask byte of 0 gives weight 255, which the opacity
  // then scales down.
  if (mode.transparency == kTransparencyAlpha) return Mix(s[c], d, Mul(255 - m[0], a));
  if (key) return d;
  return Mix(s[c], d, a);
}

TEST_F(PixelRows, VectorAndPlainRowsGiveTheRuleBytesInEveryMode) {
  const int32_t h = 3;
  for (const Mode& mode : kModes) {
    for (int32_t width : kWidths) {
      bool alpha = mode.transparency == kTransparencyAlpha;
      // Two cells, the second drawn, so the rows start inside the picture; alpha cells are colour then mask.
      int32_t cellPixels = alpha ? 2 * width : width;
      Surface src;
      // For an alpha sprite of width 33 a cell takes 66 pixels and the picture 132. The drawn cell
      // then has its colours from pixel 66 and its mask from pixel 99.
      src.Create(2 * cellPixels, h);
      src.cellCount = 2, src.currentCell = 1;
      src.transparencyMode = mode.transparency;
      src.isTextImage = mode.text ? 1 : 0;
      src.opacity = mode.opacity;
      src.keyBlue = kKey[0], src.keyGreen = kKey[1], src.keyRed = kKey[2];
      FillPicture(src);
      for (int32_t y = 0; y < h && alpha; ++y) FillMaskRow(src.image.Row(y) + (cellPixels + width) * 3, width);
      // These corner pixels are planted after the random fill, which would overwrite them, so that
      // Expected can use kKey in the corner modes too. The right corner belongs to the drawn cell,
      // the left one to the cell before it.
      if (mode.transparency == kTransparencyRightUp) std::memcpy(src.image.Row(0) + (2 * cellPixels - 1) * 3, kKey, 3);
      if (mode.transparency == kTransparencyLeftUp) std::memcpy(src.image.Row(0), kKey, 3);

      // Partly off the left edge and the bottom, clipped on both sides, whole.
      struct Placement {
        int32_t x, y;
        DirtyRect clip;
      };
      const DirtyRect screen{0, 0, 159, 7};
      // The first placement leaves two of the three rows on screen, and widths 1 to 3 miss it
      // entirely. The second clip cuts two columns on the left, one on the right and the last row.
      // At width 1 it runs from 7 to 4, so nothing may be drawn.
      const Placement placements[] = {{-3, 6, screen}, {5, 2, {7, 0, 5 + width - 2, 3}}, {20, 0, screen}};
      for (const Placement& p : placements) {
        Surface under;
        under.Create(screenWidth, screenHeight);
        FillPicture(under);
        Surface plain, vector;
        plain.Create(screenWidth, screenHeight);
        vector.Create(screenWidth, screenHeight);
        size_t bytes = static_cast<size_t>(under.image.Stride()) * screenHeight;
        // Both targets start from the same random background, which stays untouched in under as
        // the reference for blending and for pixels that must not change.
        std::memcpy(plain.image.bits, under.image.bits, bytes);
        std::memcpy(vector.image.bits, under.image.bits, bytes);
        UseVectorPixelRows(false);
        DrawSprite(src, plain, &p.clip, p.x, p.y);
        UseVectorPixelRows(true);
        DrawSprite(src, vector, &p.clip, p.x, p.y);
        ASSERT_EQ(std::memcmp(plain.image.bits, vector.image.bits, bytes), 0)
            << mode.name << ", width " << width << ", at " << p.x;

        for (int32_t y = 0; y < screenHeight; ++y) {
          for (int32_t x = 0; x < screenWidth; ++x) {
            // Clip edges are inclusive, so the sprite's last column is p.x + width - 1 and not p.x
            // + width.
            bool inside = x >= std::max(p.x, p.clip.left) && x <= std::min(p.x + width - 1, p.clip.right) &&
                          y >= std::max(p.y, p.clip.top) && y <= std::min(p.y + h - 1, p.clip.bottom);
            const uint8_t* d = under.image.Row(y) + x * 3;
            const uint8_t* got = plain.image.Row(y) + x * 3;
            // The source pointer exists only for drawn pixels, and the code below uses it only
            // when inside is true. The mask pixel lies width pixels further on and is read only in
            // the alpha and text modes.
            const uint8_t* s = inside ? src.image.Row(y - p.y) + (cellPixels + x - p.x) * 3 : nullptr;
            bool keyed = mode.transparency != kTransparencyCopy && mode.transparency != kTransparencyAlpha;
            bool key = keyed && s != nullptr && std::memcmp(s, kKey, 3) == 0;
            for (int c = 0; c < 3; ++c) {
              uint8_t expected = inside ? Expected(mode, s, s + width * 3, d[c], c, key) : d[c];
              ASSERT_EQ(got[c], expected) << mode.name << ", width " << width << ", at " << p.x << ": pixel " << x
                                          << "," << y << " byte " << c;
            }
          }
        }
      }
    }
  }
}

// The tint and the screen filters over rectangles of every width, vector against plain and against the rule.
TEST_F(PixelRows, TintAndFiltersOfEveryWidthFollowTheRule) {
  const uint32_t colour = 0x99f0c7;  // every channel well above 0, so that no grey is lost in it
  auto tint = [&](const uint8_t* p, int c) { return static_cast<uint8_t>(Mul(p[c], Channel(colour, c))); };
  auto grey = [&](const uint8_t* p, int c) {
    // The average is cut to a whole number before the colour scales it: bytes 10, 20 and 31 give
    // 61 / 3 = 20.
    return static_cast<uint8_t>(Mul(Channel(colour, c), (p[0] + p[1] + p[2]) / 3));
  };
  auto negaGrey = [&](const uint8_t* p, int c) {
    const uint8_t negated[3] = {static_cast<uint8_t>(255 - p[0]), static_cast<uint8_t>(255 - p[1]),
                                static_cast<uint8_t>(255 - p[2])};
    return grey(negated, c);
  };
  auto greyNega = [&](const uint8_t* p, int c) { return static_cast<uint8_t>(255 - grey(p, c)); };
  struct Case {
    const char* name;
    std::function<void(Surface&, const DirtyRect&)> run;
    std::function<uint8_t(const uint8_t*, int)> rule;
  };
  const Case cases[] = {
      {"tint", [&](Surface& s, const DirtyRect& r) { TintRect(s, r, colour); }, tint},
      {"monochrome", [&](Surface& s, const DirtyRect& r) { ApplyScreenFilters(s, r, 0, true, colour); }, grey},
      {"negative, then monochrome", [&](Surface& s, const DirtyRect& r) { ApplyScreenFilters(s, r, 1, true, colour); },
       negaGrey},
      {"monochrome, then negative", [&](Surface& s, const DirtyRect& r) { ApplyScreenFilters(s, r, 2, true, colour); },
       greyNega},
  };
  for (const Case& c : cases) {
    for (int32_t width : kWidths) {
      Surface under;
      under.Create(screenWidth, screenHeight);
      FillPicture(under);
      size_t bytes = static_cast<size_t>(under.image.Stride()) * screenHeight;
      Surface plain, vector;
      plain.Create(screenWidth, screenHeight);
      vector.Create(screenWidth, screenHeight);
      std::memcpy(plain.image.bits, under.image.bits, bytes);
      std::memcpy(vector.image.bits, under.image.bits, bytes);
      // The right edge is inclusive, so the rectangle is exactly width pixels wide. Rows 0 and 7
      // and the columns beside it stay outside and show any write past the edges.
      DirtyRect r{3, 1, 3 + width - 1, 6};
      UseVectorPixelRows(false);
      c.run(plain, r);
      UseVectorPixelRows(true);
      c.run(vector, r);
      ASSERT_EQ(std::memcmp(plain.image.bits, vector.image.bits, bytes), 0) << c.name << ", width " << width;
      for (int32_t y = 0; y < screenHeight; ++y) {
        for (int32_t x = 0; x < screenWidth; ++x) {
          bool inside = x >= r.left && x <= std::min(r.right, screenWidth - 1) && y >= r.top && y <= r.bottom;
          const uint8_t* d = under.image.Row(y) + x * 3;
          for (int ch = 0; ch < 3; ++ch) {
            // Only the plain picture is compared with the rule, as the memcmp above has already
            // shown the vector one to be identical.
            uint8_t expected = inside ? c.rule(d, ch) : d[ch];
            ASSERT_EQ(plain.image.Row(y)[x * 3 + ch], expected) << c.name << ", width " << width << " at " << x << ","
                                                                << y;
          }
        }
      }
    }
  }
}

}  // namespace
