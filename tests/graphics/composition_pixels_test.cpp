// Pixel routines and the composition steps in process, on tiny surfaces, against values worked out here.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "composition_files.h"
#include "picture_files.h"
#include "support/game_fixture.h"
#include "graphics/blend_table.h"
#include "graphics/composition.h"
#include "graphics/window_layer.h"
#include "graphics/dirty_rect.h"
#include "graphics/pixel_numbers.h"
#include "graphics/pixel_routines.h"
#include "graphics/scene.h"
#include "script/loader.h"
#include "graphics/glyphs.h"
#include "text/message_window.h"

namespace {

// Checks drawing results pixel by pixel against values computed here with integer arithmetic that
// rounds down. The plain tests build small surfaces, hand them straight to DrawSprite, DrawAffine
// or DrawTransformed and read the destination back. The CompositionSteps tests instead set up the
// globals scene, composition, windowLayer and messageWindow, then call RefreshScreen, DrawGlyph or
// DrawNumberText and read screenBuffer. State has to be in place before the drawing call, because
// screenBuffer keeps its old pixels until something redraws them. Several tests rely on that by
// painting a marker colour first.
uint32_t At(const Surface& s, int32_t x, int32_t y) {
  const uint8_t* p = s.image.Row(y) + x * 3;
  return (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
}

// Stores blue, green, red in that order, the inverse of At. There is no bounds check, so x and y
// must lie inside a 24-bit surface.
void Put(Surface& s, int32_t x, int32_t y, uint32_t rgb) {
  uint8_t* p = s.image.Row(y) + x * 3;
  p[0] = rgb & 0xff, p[1] = (rgb >> 8) & 0xff, p[2] = (rgb >> 16) & 0xff;
}

void Fill(Surface& s, uint32_t rgb) { s.FillPixels(0, 0, s.image.width, s.image.height, PlatformColour(rgb)); }

// Index y * w + x means topDown needs at least w * h values, top row first. For an alpha picture w
// is the full width, colour half plus mask half.
void MakePicture(Surface& s, int32_t w, int32_t h, const std::vector<uint32_t>& topDown) {
  s.Create(w, h);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) Put(s, x, y, topDown[y * w + x]);
  }
}

// Each product is rounded down on its own, so blending a colour with itself can lose one: 100 over
// 100 at a = 128 gives 50 + 49 = 99. The sum cannot pass 255, so no limit is needed here, unlike
// in the text formulas below.
uint32_t Blend(uint32_t s, uint32_t d, uint32_t a) {
  return PerChannel([&](int c) { return Mul(Channel(s, c), a) + Mul(Channel(d, c), 255 - a); });
}

// Sprite n shown with a one-colour picture of w x h at (x, y).
Sprite& ShowSprite(int n, int32_t w, int32_t h, uint32_t rgb, int32_t x, int32_t y) {
  // The returned reference points into the global scene, so a test can go on changing the sprite
  // between two refreshes.
  Sprite& sp = scene.sprites[n];
  sp.tag = "p";
  sp.visible = 1;
  sp.surface.Create(w, h);
  Fill(sp.surface, rgb);
  sp.x = x, sp.y = y;
  return sp;
}

// A fresh engine-wide screen and scene for one test.
class CompositionSteps : public ::testing::Test {
protected:
  void SetUp() override {
    // The size is set first because the background surface below is created from it.
    screenWidth = 640, screenHeight = 480;
    ResetMessageWindowForPass();
    ResetScene();
    CreateScreenSurfaces();
    ClearScreenSurfaces();
    ClearDirtyRect();
    composition = CompositionState{};
    // With -1 the background is drawn unplaced from the top left corner. The placement test
    // switches placement on by storing a real position.
    scene.bgAliasX = -1;
    scene.bgSurface.Create(screenWidth, screenHeight);
    Fill(scene.bgSurface, kBack);
  }
  // Scene and composition are globals, so sprites and menu flags set by one test would otherwise
  // reach whatever runs next in the process.
  void TearDown() override {
    ResetScene();
    composition = CompositionState{};
  }
  // Three different channel values, so a mix-up of red, green and blue shows as a wrong colour.
  static constexpr uint32_t kBack = 0x204060;
};

TEST(BlendTable, EveryEntryIsTheRoundedDownProductAndTheWideFormMatches) {
  BuildBlendTable();
  // All 65536 pairs are tried because a shortcut is easily off by one at the ends: 255 * 255 has
  // to give 255, while dividing by 256 would give 254.
  for (uint32_t a = 0; a < 256; ++a) {
    for (uint32_t b = 0; b < 256; ++b) {
      ASSERT_EQ(blendTable.entry[a][b], a * b / 255) << a << "," << b;
      ASSERT_EQ(MulDiv255(a, b), a * b / 255) << a << "," << b;
    }
  }
}

TEST(DrawSpriteRoutine, EightBitPicturesGoThroughTheColourTableAndKeyOnTheIndex) {
  Surface dest;
  dest.Create(8, 2);
  Fill(dest, 0x111111);
  Surface src;
  src.Create(4, 1, 8);
  // The test stops here if the table is absent, since the loop below writes straight into its
  // entries.
  ASSERT_EQ(src.image.paletteCount, 256);
  // Index 3 is the same colour as index 4: only the index decides the key.
  const uint32_t palette[5] = {0, 0xff0000, 0x00ff00, 0x0000ff, 0x0000ff};
  for (int i = 0; i < 5; ++i) {
    // Table entries are four bytes apart with blue first, hence i * 4; the fourth byte is left
    // alone.
    src.image.colours[i * 4] = palette[i] & 0xff;
    src.image.colours[i * 4 + 1] = (palette[i] >> 8) & 0xff;
    src.image.colours[i * 4 + 2] = (palette[i] >> 16) & 0xff;
  }
  // Drawn at (1, 1), these land on x 1 to 4 as red, skipped, green and blue. Comparing colours
  // instead of indices would wrongly skip the last one too.
  const uint8_t indices[4] = {1, 3, 2, 4};
  for (int i = 0; i < 4; ++i) src.image.Row(0)[i] = indices[i];
  src.transparencyMode = kTransparencyColourKey;
  src.keyIndex = 3;
  DrawSprite(src, dest, nullptr, 1, 1);
  EXPECT_EQ(At(dest, 1, 1), 0xff0000u);
  EXPECT_EQ(At(dest, 2, 1), 0x111111u) << "index 3 is the key";
  EXPECT_EQ(At(dest, 3, 1), 0x00ff00u);
  EXPECT_EQ(At(dest, 4, 1), 0x0000ffu) << "index 4 has the key's colour but is drawn";
  src.transparencyMode = kTransparencyAlpha;
  Fill(dest, 0x111111);
  DrawSprite(src, dest, nullptr, 0, 0);
  EXPECT_EQ(At(dest, 0, 0), 0x111111u) << "8-bit pictures in alpha mode are not drawn";
}

// Rows long enough for the wide loops, every mode against the per-pixel rule.
TEST(DrawSpriteRoutine, WideRowsFollowThePerPixelRuleInEveryMode) {
  // An odd width leaves pixels over after any loop that takes them in even-sized blocks. It also
  // makes a row 303 bytes, which a DIB pads to 304, so a wrong stride shows from the second row
  // on.
  const int32_t w = 101, h = 3;
  uint32_t seed = 7;
  auto next = [&] {
    // The fixed seed makes a failure repeatable. Unsigned wraparound is intended, and the shift
    // drops the low bits, which repeat after short periods in this kind of generator.
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) & 0xffffff;
  };
  struct Case {
    int32_t mode, opacity;
  };
  const Case cases[] = {{kTransparencyCopy, -1},     {kTransparencyCopy, 77},     {kTransparencyLeftUp, -1},
                        {kTransparencyLeftUp, 200},  {kTransparencyColourKey, -1}, {kTransparencyAlpha, -1},
                        {kTransparencyAlpha, 77}};
  for (const Case& c : cases) {
    bool alpha = c.mode == kTransparencyAlpha;
    // An alpha picture is twice as wide as what it draws: colour in the left half, mask in the
    // right. Rows of pixels are then 202 values apart, while those of under stay at 101.
    std::vector<uint32_t> pixels((alpha ? 2 * w : w) * h), under(w * h);
    for (uint32_t& p : pixels) p = next();
    for (uint32_t& p : under) p = next();
    const uint32_t key = 0x123456;
    // i counts drawn pixels and is turned into a position in the colour half. In an alpha picture
    // i = 102 is row 1, column 1, so index 1 * 202 + 1 = 203.
    for (int i = 0; i < w * h; i += 3) pixels[(i / w) * (alpha ? 2 * w : w) + i % w] = key;  // some key pixels
    // This mode takes its key from the top left pixel, so that pixel must hold the colour the
    // expectation below compares with.
    if (c.mode == kTransparencyLeftUp) pixels[0] = key;
    Surface src;
    MakePicture(src, alpha ? 2 * w : w, h, pixels);
    src.transparencyMode = c.mode;
    src.opacity = c.opacity;
    src.keyRed = 0x12, src.keyGreen = 0x34, src.keyBlue = 0x56;
    Surface dest;
    MakePicture(dest, w, h, under);
    DrawSprite(src, dest, nullptr, 0, 0);
    // Opacity -1 counts as fully opaque. Blend with 255 then returns the source colour exactly, so
    // one formula serves both kinds of case.
    uint32_t a = c.opacity == -1 ? 255 : c.opacity;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        uint32_t sp = pixels[y * (alpha ? 2 * w : w) + x], dp = under[y * w + x];
        uint32_t expected;
        if (alpha) {
          // The mask is inverted: 0 is opaque and 255 leaves the screen. It is combined with the
          // opacity and rounded before blending, so m = 55 at opacity 77 gives 200 * 77 / 255 =
          // 60.
          uint32_t m = Channel(pixels[y * 2 * w + w + x], 0);
          expected = Blend(sp, dp, Mul(255 - m, a));
        } else if (c.mode != kTransparencyCopy && sp == key) {
          expected = dp;
        } else {
          expected = Blend(sp, dp, a);
        }
        ASSERT_EQ(At(dest, x, y), expected) << "mode " << c.mode << " opacity " << c.opacity << " at " << x << ","
                                            << y;
      }
    }
  }
}

TEST(DrawSpriteRoutine, CellPastTheLastIsClampedAndStored) {
  Surface dest;
  dest.Create(4, 1);
  Surface src;
  MakePicture(src, 3, 1, {0xff0000, 0x00ff00, 0x0000ff});
  src.cellCount = 3;
  // Three cells in a picture 3 wide are one pixel each, with valid indices 0 to 2. Cell 5 becomes
  // 2, so only the blue pixel is drawn, and the corrected index is written back to the source.
  src.currentCell = 5;
  DrawSprite(src, dest, nullptr, 0, 0);
  EXPECT_EQ(src.currentCell, 2);
  EXPECT_EQ(At(dest, 0, 0), 0x0000ffu);
  EXPECT_EQ(At(dest, 1, 0), 0u);
}

TEST(DrawSpriteRoutine, ClipRectangleAndEdgesOfTheDestination) {
  Surface dest;
  dest.Create(6, 6);
  Surface src;
  src.Create(4, 4);
  Fill(src, 0xabcdef);
  // Both corners of a DirtyRect belong to it, so this is 2 x 2 pixels. The picture covers 1 to 4
  // on each axis, so it is cut on all four sides.
  DirtyRect clip{2, 2, 3, 3};
  DrawSprite(src, dest, &clip, 1, 1);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      bool inside = x >= 2 && x <= 3 && y >= 2 && y <= 3;
      EXPECT_EQ(At(dest, x, y), inside ? 0xabcdefu : 0u) << x << "," << y;
    }
  }
  Fill(dest, 0);
  DrawSprite(src, dest, nullptr, -3, 4);  // only the column x 0, rows 4 and 5 are inside
  EXPECT_EQ(At(dest, 0, 4), 0xabcdefu);
  EXPECT_EQ(At(dest, 0, 5), 0xabcdefu);
  EXPECT_EQ(At(dest, 1, 4), 0u);
  DrawSprite(src, dest, nullptr, 100000, -100000);  // far outside: nothing, no fault
}

TEST(DrawSpriteRoutine, TextPicturesAddTheirColourOverTheMaskedScreen) {
  const uint32_t d = 0x406080, s = 0x30a0f0, m = 100;
  for (int opacity : {-1, 128}) {
    Surface dest;
    dest.Create(1, 1);
    Fill(dest, d);
    Surface src;
    // A two-pixel alpha picture: one colour pixel and its mask, repeated in all three channels.
    MakePicture(src, 2, 1, {s, m * 0x010101});
    src.transparencyMode = kTransparencyAlpha;
    src.isTextImage = 1;
    src.opacity = opacity;
    DrawSprite(src, dest, nullptr, 0, 0);
    uint32_t a = opacity == -1 ? 255 : opacity;
    // The mask scales the old screen and the opacity scales only the added colour. Blue at full
    // opacity is 128 * 100 / 255 = 50 plus 240, which is 290 and stops at 255, so the limit is
    // really exercised. At opacity 128 it is 50 + 120 = 170.
    uint32_t expected = PerChannel(
        [&](int c) { return std::min(255u, Mul(Channel(d, c), m) + Mul(Channel(s, c), a)); });
    EXPECT_EQ(At(dest, 0, 0), expected) << "opacity " << opacity;
  }
}

TEST(DrawAffineRoutine, QuarterTurnMatrixGivesTheTurnedPictureAndSetsAlpha) {
  // Colour 4 x 2 with a mask of 0 beside it: an alpha picture 8 wide.
  std::vector<uint32_t> pixels(16, 0);
  std::vector<uint32_t> colour(8);
  // Eight different colours, so each source pixel can be recognised after the turn. The largest, 8
  // * 0x102030 = 0x810180, still fits in 24 bits.
  for (int i = 0; i < 8; ++i) colour[i] = 0x102030u * (i + 1);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) pixels[y * 8 + x] = colour[y * 4 + x];
  }
  Surface src;
  MakePicture(src, 8, 2, pixels);
  // Starts in copy mode so that the check after the call proves DrawAffine itself switches the
  // source to alpha, a change that outlasts the call.
  src.transparencyMode = kTransparencyCopy;
  Surface dest;
  dest.Create(20, 20);
  // Matrix entries are in thousandths, so 1000 stands for 1.
  DrawAffine(src, dest, 10, 10, 0, -1000, 1000, 0);  // cos 90 = 0, sin 90 = 1
  EXPECT_EQ(src.transparencyMode, kTransparencyAlpha);
  for (int y = 0; y < 4; ++y) {
    // Turned column x comes from source row x, and turned row y from source column 3 - y. The top
    // left pixel at (9, 9) is therefore colour[3], the top right of the source: a turn to the
    // left.
    for (int x = 0; x < 2; ++x) EXPECT_EQ(At(dest, 9 + x, 9 + y), colour[x * 4 + (3 - y)]) << x << "," << y;
  }
  EXPECT_EQ(At(dest, 11, 10), 0u);
  Surface flat;
  flat.Create(20, 20);
  DrawAffine(src, flat, 10, 10, 1000, 1000, 1000, 1000);  // determinant 0: nothing
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) ASSERT_EQ(At(flat, x, y), 0u);
  }
}

TEST(DrawAffineRoutine, ExtremeMatricesAndCentresDrawSafely) {
  Surface src;
  src.Create(8, 2);
  Fill(src, 0xffffff);  // colour white, mask 255: nothing would show, but every pixel is sampled
  src.transparencyMode = kTransparencyAlpha;
  Surface dest;
  dest.Create(16, 16);
  // ad - bc = -1024 with entries near the int32 limit: the inverse steps are huge and the drawn area spans the
  // whole int32 range around a centre far off the picture.
  const int32_t big = 2147483615;
  DrawAffine(src, dest, 6000000, 8, big + 32, big, big, big - 32);
  // These calls have no pixel check of their own, but dest is not cleared afterwards, so the black
  // pixels expected at the end also require that they left nothing there.
  DrawAffine(src, dest, INT32_MIN, INT32_MAX, INT32_MAX, 0, 0, INT32_MAX);
  DrawAffine(src, dest, INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN + 1, INT32_MAX);
  // An ordinary matrix still draws: twice the size, the 4 x 2 colour covers 8 x 4 around (8, 8).
  Surface opaque;
  // Only the colour half is filled below. The mask half stays as Create left it and must count as
  // opaque for the green to appear.
  opaque.Create(8, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) Put(opaque, x, y, 0x00ff00);
  }
  // Twice 4 x 2 around (8, 8) covers x 4 to 11 and y 6 to 9. The checks take two opposite corners
  // and the pixels just outside them.
  DrawAffine(opaque, dest, 8, 8, 2000, 0, 0, 2000);
  EXPECT_EQ(At(dest, 4, 6), 0x00ff00u);
  EXPECT_EQ(At(dest, 11, 9), 0x00ff00u);
  EXPECT_EQ(At(dest, 3, 6), 0u);
  EXPECT_EQ(At(dest, 12, 9), 0u);
}

TEST(DrawTransformedRoutine, ExtremeScalesAndPositionsDrawSafely) {
  Surface src;
  src.Create(3, 3);
  Fill(src, 0xffffff);
  Surface dest;
  dest.Create(10, 10);
  // One zero scale is enough to draw nothing, even with the other at its ordinary value of 100.
  DrawTransformed(src, dest, 5, 5, 0, 100, 0, false);
  EXPECT_EQ(At(dest, 5, 5), 0u) << "scale 0 draws nothing";
  // At this size the picture reaches far past the surface on all sides, so the centre must be
  // white however it is turned.
  DrawTransformed(src, dest, 5, 5, 2000000000, 2000000000, 45, false);
  EXPECT_EQ(At(dest, 5, 5), 0xffffffu);
  DrawTransformed(src, dest, INT32_MIN, INT32_MAX, 100, 100, -370, true);
}

TEST_F(CompositionSteps, OnlyTheGivenRectangleIsRecomposed) {
  // A null rectangle composes the whole screen. This pass puts kBack everywhere, which is what
  // pixels outside the later rectangle must still show once the background has turned white.
  RefreshScreen(nullptr);
  EXPECT_EQ(At(screenBuffer, 300, 300), kBack);
  Fill(scene.bgSurface, 0xffffff);
  // Inclusive corners again: 3 x 2 pixels. The checks sit on its last column and row and one step
  // beyond each.
  DirtyRect r{10, 20, 12, 21};
  RefreshScreen(&r);
  EXPECT_EQ(At(screenBuffer, 10, 20), 0xffffffu);
  EXPECT_EQ(At(screenBuffer, 12, 21), 0xffffffu);
  EXPECT_EQ(At(screenBuffer, 13, 21), kBack);
  EXPECT_EQ(At(screenBuffer, 12, 22), kBack);
  // Wholly outside the 640 x 480 screen, so clipping leaves an empty area that RefreshScreen has
  // to accept.
  DirtyRect outside{700, 500, 800, 600};
  RefreshScreen(&outside);
}

TEST_F(CompositionSteps, BackgroundPlacementShowsBlackAroundIt) {
  scene.bgAliasX = 100, scene.bgAliasY = 50, scene.bgAliasW = 20, scene.bgAliasH = 10;
  scene.bgSurface.Create(20, 10);
  Fill(scene.bgSurface, 0x00ff00);
  // One corner in another colour proves that the picture's own (0, 0) lands at the placement
  // position. The picture then covers x 100 to 119 and y 50 to 59.
  Put(scene.bgSurface, 0, 0, 0xff0000);
  RefreshScreen(nullptr);
  EXPECT_EQ(At(screenBuffer, 100, 50), 0xff0000u);
  EXPECT_EQ(At(screenBuffer, 119, 59), 0x00ff00u);
  EXPECT_EQ(At(screenBuffer, 120, 59), 0u);
  EXPECT_EQ(At(screenBuffer, 99, 50), 0u);
}

TEST_F(CompositionSteps, BackgroundThatGivesNoPixelsLeavesBlackNotThePreviousScreen) {
  struct Case {
    const char* what;
    int32_t width, height, bitCount;
  };
  const Case cases[] = {
      {"a 32-bit picture the copy cannot convert", 640, 480, 32},
      {"a colour background made under placement, placement since switched off", 20, 10, 24},
  };
  for (const Case& c : cases) {
    scene.bgSurface.Create(c.width, c.height, c.bitCount);
    if (c.bitCount == 24) Fill(scene.bgSurface, 0x00ff00);
    // White is neither the background nor black, so a composition that skipped clearing would be
    // caught by the check at (300, 300).
    Fill(screenBuffer, 0xffffff);  // what an earlier composition left there
    RefreshScreen(nullptr);
    EXPECT_EQ(At(screenBuffer, 300, 300), 0u) << c.what;
    if (c.bitCount == 24) {
      // The small picture is still copied to the top left corner, and (19, 9) is its last pixel.
      // Only the rest of the screen falls back to black.
      EXPECT_EQ(At(screenBuffer, 19, 9), 0x00ff00u) << c.what;
    }
  }
}

TEST_F(CompositionSteps, MenuCompositionLeavesOutLowSpritesBarsAndNumbers) {
  // Places the two sprites at x 50 and x 100, one on each side of the limit for low sprites.
  for (int n : {5, 10}) ShowSprite(n, 2, 2, 0xff0000, n * 10, 0);
  scene.bars[0] = Bar{200, 0, 10, 2, 1, 1, 0x00ff00};
  composition.menuComposing = true;
  composition.menuHidesLowSprites = true;
  RefreshScreen(nullptr);
  EXPECT_EQ(At(screenBuffer, 50, 0), kBack) << "sprite 5 is left out";
  EXPECT_EQ(At(screenBuffer, 100, 0), 0xff0000u) << "sprite 10 stays";
  EXPECT_EQ(At(screenBuffer, 200, 0), kBack) << "bars are left out";
  // menuComposing stays on, so the return of sprite 5 and the bar shows that this second flag is
  // the one that leaves them out.
  composition.menuHidesLowSprites = false;
  RefreshScreen(nullptr);
  EXPECT_EQ(At(screenBuffer, 50, 0), 0xff0000u);
  EXPECT_EQ(At(screenBuffer, 200, 0), 0x00ff00u);
}

TEST_F(CompositionSteps, HiddenSpritesAndStandingPicturesUnderAllsphide) {
  ShowSprite(3, 2, 2, 0xff0000, 0, 0);
  StandingPicture& st = scene.standing[0];
  st.tag = "q";
  st.surface.Create(2, 2);
  Fill(st.surface, 0x0000ff);
  st.x = 20;
  struct Case {
    bool allHidden, keepStanding;
    int hideFrom, hideTo;
    uint32_t sprite, standing;
  };
  // A range from 9999 to -9999 contains no number and hides nothing, while 3 to 3 hides just
  // sprite 3 and does not touch standing pictures. When everything is hidden, keepStanding alone
  // decides whether the standing picture stays.
  const Case cases[] = {
      {false, false, 9999, -9999, 0xff0000, 0x0000ff},
      {false, false, 3, 3, kBack, 0x0000ff},
      {true, false, 9999, -9999, kBack, kBack},
      {true, true, 9999, -9999, kBack, 0x0000ff},
  };
  for (const Case& c : cases) {
    scene.allSpritesHidden = c.allHidden;
    windowLayer.keepStandingOnHide = c.keepStanding;
    scene.hiddenFrom = c.hideFrom, scene.hiddenTo = c.hideTo;
    RefreshScreen(nullptr);
    EXPECT_EQ(At(screenBuffer, 0, 0), c.sprite) << c.allHidden << c.keepStanding << c.hideFrom;
    EXPECT_EQ(At(screenBuffer, 20, 0), c.standing) << c.allHidden << c.keepStanding << c.hideFrom;
  }
}

TEST_F(CompositionSteps, FullScreenCopySpriteCoversAStaleBackground) {
  Sprite& sp = ShowSprite(0, 640, 480, 0x00ff00, 0, 0);
  sp.surface.opacity = 255;
  RefreshScreen(nullptr);
  EXPECT_EQ(At(screenBuffer, 639, 479), 0x00ff00u);
  // The previous pass left green on the whole screen. Getting kBack now means the background was
  // really drawn again, so a full-size sprite may stand in for it only when none of its pixels are
  // keyed out.
  sp.surface.transparencyMode = kTransparencyLeftUp;  // now every pixel is the key: the background shows
  RefreshScreen(nullptr);
  EXPECT_EQ(At(screenBuffer, 639, 479), kBack);
}

TEST_F(CompositionSteps, FullScreenStandingPictureLeftOutOfTheOrderLeavesTheBackground) {
  StandingPicture& centre = scene.standing[1];
  centre.tag = "q";
  centre.surface.Create(640, 480);
  Fill(centre.surface, 0x00ff00);
  centre.x = centre.y = 0;
  struct Case {
    const char* order;
    uint32_t expected;
  };
  // The picture in slot 1 is the one that "c" names. An order without that letter does not draw
  // it, so its size must not be taken as a reason to skip the background.
  const Case cases[] = {{"", 0x00ff00}, {"c", 0x00ff00}, {"l", kBack}, {"rl", kBack}};
  for (const Case& c : cases) {
    scene.humanOrder = c.order;
    // If the background were skipped for a picture that is then not drawn, this white would
    // remain.
    Fill(screenBuffer, 0xffffff);  // what an earlier composition left there
    RefreshScreen(nullptr);
    EXPECT_EQ(At(screenBuffer, 300, 300), c.expected) << "order \"" << c.order << "\"";
  }
}

TEST_F(CompositionSteps, GlyphsOnTheScreenWithTheirShadows) {
  const uint8_t coverage[2] = {255, 100};  // a glyph box of 2 x 1
  const uint32_t back = 0x808080;
  const uint32_t white = 0xffffff;
  // Old colour and text are each rounded down, then added with a limit. Over 0x80 at coverage 100
  // this is 77 + 100 = 177.
  auto text = [&](uint32_t old, uint32_t a) {
    return PerChannel([&](int c) { return std::min(255u, Mul(Channel(old, c), 255 - a) + Mul(255, a)); });
  };
  // A shadow is the same step without added colour: coverage 255 turns 0x80 into 0, and coverage
  // 100 turns it into 77. Pixel 11 with the right shadow goes to 0 first, then to 100 when its own
  // coverage is drawn.
  auto darken = [&](uint32_t old, uint32_t a) { return PerChannel([&](int c) { return Mul(Channel(old, c), 255 - a); }); };
  struct Case {
    int shadow;
    bool offset;
    uint32_t x10, x11, x12, y1;
  };
  const Case cases[] = {
      {0, false, white, text(back, 100), back, back},
      // Right shadow: pixel 11 is darkened by pixel 10's coverage, then drawn; pixel 12 by pixel 11's.
      {1, false, white, text(darken(back, 255), 100), darken(back, 100), back},
      // Offset (1, 1): the row below is darkened first.
      {1, true, white, text(back, 100), back, darken(back, 255)},
  };
  for (const Case& c : cases) {
    Fill(screenBuffer, back);
    messageWindow.shadow = c.shadow;
    messageWindow.shadeOffsetSet = c.offset;
    // Set in each case, but the first two leave the row below unchanged, so the offsets count only
    // while shadeOffsetSet is true.
    messageWindow.shadeOffsetX = 1, messageWindow.shadeOffsetY = 1;
    // Coverage recorded for one case's glyph must not affect the next case, so each starts from an
    // empty map.
    std::fill(messageWindow.coverageMap.begin(), messageWindow.coverageMap.end(), 0);
    DrawGlyph(10, 0, 2, 1, coverage);
    EXPECT_EQ(At(screenBuffer, 10, 0), c.x10) << c.shadow << c.offset;
    EXPECT_EQ(At(screenBuffer, 11, 0), c.x11) << c.shadow << c.offset;
    EXPECT_EQ(At(screenBuffer, 12, 0), c.x12) << c.shadow << c.offset;
    EXPECT_EQ(At(screenBuffer, 11, 1), c.y1) << c.shadow << c.offset;
  }
}

TEST_F(CompositionSteps, ComposedWindowTintsThenDrawsTheTextLayer) {
  MessageWindow& w = messageWindow;
  w.shadow = 0;
  windowLayer.composed = true;
  // Right and bottom are the last pixels inside, so the window is 100 x 100 and x = 100 already
  // shows plain background.
  w.frameLeft = 0, w.frameTop = 0, w.frameRight = 99, w.frameBottom = 99;
  const uint8_t coverage[1] = {200};
  w.textColour[0] = 0xff, w.textColour[1] = 0x80, w.textColour[2] = 0x00;  // red, green, blue
  // The glyph is drawn before the refresh, so it shows up below only if the text is kept in a
  // layer that the composition adds after the tint.
  DrawGlyph(5, 5, 1, 1, coverage);
  RefreshScreen(nullptr);
  // 0x99 is 153, or 0.6 of 255. The channels 32, 64 and 96 of kBack become 19, 38 and 57.
  const uint32_t tinted = PerChannel([&](int c) { return Mul(Channel(kBack, c), 0x99); });
  EXPECT_EQ(At(screenBuffer, 50, 50), tinted);
  EXPECT_EQ(At(screenBuffer, 100, 50), kBack) << "outside the window";
  const uint32_t textColour = 0xff8000;
  // The text blends with the tinted colour, not with kBack. Red gives 19 * 55 / 255 = 4 plus 200,
  // so 204.
  uint32_t expected = PerChannel([&](int c) {
    return std::min(255u, Mul(Channel(tinted, c), 255 - 200) + Mul(Channel(textColour, c), 200));
  });
  EXPECT_EQ(At(screenBuffer, 5, 5), expected);
  w.textHidden = 1;
  RefreshScreen(nullptr);
  EXPECT_EQ(At(screenBuffer, 5, 5), tinted) << "texthide keeps the background only";
  // Put back before textMode is tested, so that each of the two switches is judged alone.
  w.textHidden = 0;
  w.textMode = 0;
  RefreshScreen(nullptr);
  EXPECT_EQ(At(screenBuffer, 5, 5), kBack) << "textmode 0 draws no window";
}

TEST_F(CompositionSteps, FramePictureSetsTheWindowAndReloadsFromItsFile) {
  GameFolder game;
  // The picture is named without a path, so the folder must be entered before the frame is loaded,
  // and stay entered for the reload.
  EnterFolder inside(game.dir());
  game.WriteFile("frame.bmp", FlatBmp(6, 3, 0xff0000));
  MessageWindow& w = messageWindow;
  w.frameLeft = 10, w.frameTop = 20;
  w.frameColour = -1;
  w.framePictureTag.Assign(":c;frame.bmp");
  LoadFramePicture(false);
  // The picture's size sets the far corner, inclusive: 10 + 6 - 1 = 15 across and 20 + 3 - 1 = 22
  // down.
  EXPECT_EQ(w.frameRight, 15);
  EXPECT_EQ(w.frameBottom, 22);
  // Same name and size with another colour, so blue on the screen can only come from reading the
  // file again.
  game.WriteFile("frame.bmp", FlatBmp(6, 3, 0x0000ff));
  ReloadFramePicture();
  windowLayer.composed = true;
  RefreshScreen(nullptr);
  EXPECT_EQ(At(screenBuffer, 10, 20), 0x0000ffu);
  EXPECT_EQ(At(screenBuffer, 15, 22), 0x0000ffu);
  EXPECT_EQ(At(screenBuffer, 16, 22), kBack);
  // framePicture is a global too, and TearDown does not release it.
  framePicture.Release();
}

TEST_F(CompositionSteps, NumberDisplayBlendsTheGlyphCoverage) {
  Fill(screenBuffer, 0x102030);
  DirtyRect all{0, 0, 639, 479};
  // The number is right-aligned in three characters and drawn in units of two. With 8-pixel
  // characters the first unit starts at x 10 and the second at 10 + 16 = 26.
  DrawNumberText(screenBuffer, all, 10, 10, 8, 16, 7, 0xff0000);
  // "  7": the second unit holds "7" and a space, in a box two characters wide.
  const char unit[2] = {'7', ' '};
  const char face[] = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";
  // The expectation takes its coverage from the same glyph source, 16 values a row, so the test
  // checks placement and blending and does not depend on the shape of the font's digit.
  const uint8_t* cov = GlyphCoverage(face, 16, 16, false, false, unit);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      uint32_t a = cov[y * 16 + x];
      uint32_t expected = PerChannel([&](int c) {
        return std::min(255u, Mul(Channel(0x102030, c), 255 - a) + Mul(Channel(0xff0000, c), a));
      });
      EXPECT_EQ(At(screenBuffer, 26 + x, 10 + y), expected) << x << "," << y;
    }
    // Column 10 belongs to the first unit, which holds only spaces and must leave the screen as it
    // was.
    EXPECT_EQ(At(screenBuffer, 10, 10 + y), 0x102030u);
  }
}

TEST_F(CompositionSteps, NumberDisplaysPastTheGlyphLimitAreNotDrawn) {
  // Two characters share one glyph box, which is at most kMaxGlyphSize a side.
  struct Case {
    int32_t charWidth, charHeight;
    bool drawn;
  };
  // The box is twice the character width: 256 gives 512, which is still drawn, while 257 gives
  // 514. Height counts as it is, so 513 is too much even for a narrow character.
  const Case cases[] = {{256, 512, true}, {257, 20, false}, {8, 513, false}, {1024, 1024, false}};
  DirtyRect all{0, 0, 639, 479};
  for (const Case& c : cases) {
    Fill(screenBuffer, 0x102030);
    DrawNumberText(screenBuffer, all, 0, 0, c.charWidth, c.charHeight, 888, 0xffffff);
    // Any changed pixel counts as drawn, since only the decision to draw matters here. The value
    // 888 puts digits in the first unit, which is on the screen even at the largest size drawn.
    int changed = 0;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) changed += At(screenBuffer, x, y) != 0x102030u;
    }
    EXPECT_EQ(changed > 0, c.drawn) << c.charWidth << " x " << c.charHeight;
  }
}

}  // namespace
