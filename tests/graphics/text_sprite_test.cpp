// Text sprites (strsp, strsph) and the gradient (sp_rgb_gradation) end to end: sizes, pixels on the composed screen,
// the row limit, and the recoloured rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "composition_files.h"
#include "picture_files.h"
#include "support/game_fixture.h"

namespace {

// Runs short scripts in the headless game and judges text sprites and the gradient from outside,
// by the numbers the script reads back or by pixels of a screenshot. RunAndShoot takes script
// lines, plays them and hands back the screen as a Shot. Positions and sizes are computed from the
// command arguments. Where the look of a glyph matters, the tests sample the middle of a solid
// block, count pixels or compare with a reference run, so they do not depend on one font.
constexpr uint32_t kMagenta = 0xff00ff, kWhite = 0xffffff;

// Each command in lines must end with a newline, because `end` is appended directly. A function
// that returns a value cannot use ASSERT, so a failed run is recorded and the function goes on;
// callers check Shot::ok before relying on pixels.
Shot RunAndShoot(GameFolder& game, const std::string& lines) {
  game.WriteScript("*define\ngame\n*start\n" + lines + "end\n");
  RunResult r = game.Run("", {"--screenshot", game.Path("shot.bmp")});
  EXPECT_EQ(r.status, 0) << lines << r.err;
  return ReadShot(game.Path("shot.bmp"));
}

// Sizes are read back with getspsize and the visibility with getspmode, so no picture is needed.
// The width reported is that of one cell, which is why three colours leave it at 66.
TEST(TextSprite, SizeFollowsColumnsRowsPitchAndShadow) {
  struct Case {
    const char* what;
    const char* lines;
    const char* width;
    const char* height;
    const char* cells;
  };
  // Plain: 4 * 16 + 2 = 66 by 2 * 16 + 2 = 34. Pitch 4 and 2 with the shadow: 4 * 20 + 2 + 1 = 83
  // by 2 * 18 + 2 = 38. Pitch -4 and -2: 4 * 12 plus an overhang of 4 plus 2 = 54, and 2 * 14 + 2
  // + 2 = 32. Shadow offsets 3 and -5 add 3 and 5.
  const Case cases[] = {
      {"plain", "strsp 1,\"AB\",0,0,4,2,16,16,0,0,0,0\n", "66", "34", "1"},
      {"pitch and the shadow one pixel to the right", "strsp 1,\"AB\",0,0,4,2,16,16,4,2,0,1\n", "83", "38", "1"},
      {"negative pitch: the font overhangs the last advance", "strsp 1,\"AB\",0,0,4,2,16,16,-4,-2,0,0\n", "54",
       "32", "1"},
      {"shadow offsets count as their size", "shadedistance 3,-5\nstrsp 1,\"AB\",0,0,4,2,16,16,0,0,0,1\n", "69",
       "39", "1"},
      {"offsets without the shadow count nothing", "shadedistance 3,-5\nstrsp 1,\"AB\",0,0,4,2,16,16,0,0,0,0\n",
       "66", "34", "1"},
      {"one cell a colour", "strsp 1,\"AB\",0,0,4,2,16,16,0,0,0,0,#ff0000,#00ff00,#0000ff\n", "66", "34", "3"},
      {"strsph is the same size", "strsph 1,\"AB\",0,0,4,2,16,16,0,0,0,0\n", "66", "34", "1"},
  };
  for (const Case& c : cases) {
    GameFolder game;
    game.WriteScript(std::string("*define\ngame\n*start\n") + c.lines + "getspsize 1,%1,%2,%3\ngetspmode %4,1\nend\n");
    RunResult r = game.Run();
    ASSERT_EQ(r.status, 0) << c.what << r.err;
    EXPECT_EQ(r.Var("%1"), c.width) << c.what;
    EXPECT_EQ(r.Var("%2"), c.height) << c.what;
    EXPECT_EQ(r.Var("%3"), c.cells) << c.what;
    // The expected visibility hangs on the label: a case for a hidden sprite must have a name that
    // begins with strsph.
    EXPECT_EQ(r.Var("%4"), std::string(c.what).starts_with("strsph") ? "0" : "1") << c.what;
  }
}

// ■ fills most of its cell, so its middle is fully covered in any font.
const std::string kBlock = "■";

TEST(TextSprite, TextIsDrawnInItsColourOverTheScreenAndTheRestIsTransparent) {
  GameFolder game;
  // Blocks of 24 pixels start at x = 100 and 124, so their middles are at 112 and 136. The sprite
  // is 2 * 24 + 2 = 50 by 26 pixels, which puts its last pixel at offset (49, 25). Two colours
  // make two cells, and cell 0 is shown.
  Shot shot = RunAndShoot(game, "bg white,1\nstrsp 3,\"" + kBlock + kBlock +
                                    "\",100,100,2,1,24,24,0,0,0,0,#ff0000,#0000ff\nprint 1\n");
  ASSERT_TRUE(shot.ok);
  EXPECT_EQ(shot.At(112, 112), 0xff0000u) << "the middle of the first block";
  EXPECT_EQ(shot.At(136, 112), 0xff0000u) << "the middle of the second block";
  EXPECT_EQ(shot.At(100 + 49, 100 + 25), kWhite) << "the last pixel of the half, right of and below the text";
  EXPECT_EQ(shot.At(99, 112), kWhite) << "left of the sprite";

  // Cell 1 is the second colour over the same mask.
  GameFolder second;
  shot = RunAndShoot(second, "bg white,1\nstrsp 3,\"" + kBlock + "\",100,100,1,1,24,24,0,0,0,0,#ff0000,#0000ff\n"
                                 "cell 3,1\nprint 1\n");
  EXPECT_EQ(shot.At(112, 112), 0x0000ffu);
}

TEST(TextSprite, ShadowShowsBesideWhiteTextOnWhite) {
  const std::string text = "bg white,1\nstrsp 3,\"" + kBlock + "\",100,100,1,1,24,24,0,0,0,";
  auto nonWhite = [&](const std::string& shadow) {
    GameFolder game;
    Shot shot = RunAndShoot(game, text + shadow + ",#ffffff\nprint 1\n");
    int count = 0;
    // The box is the whole sprite: 24 + 2 + 1 = 27 pixels wide with the shadow, and 26 high.
    for (int32_t y = 100; y < 126; ++y) {
      for (int32_t x = 100; x < 127; ++x) count += shot.At(x, y) != kWhite;
    }
    return count;
  };
  // This run without the shadow is the control: it shows that what the next one counts comes from
  // the shadow alone.
  EXPECT_EQ(nonWhite("0"), 0) << "white text on white leaves nothing to see";
  EXPECT_GT(nonWhite("1"), 20) << "the shadow one pixel to the right shows dark";
}

// A line pitch of -12 puts a second row 12 pixels below the first, still inside the 26 pixels of
// the picture, so clipping at the edge would not hide it. The renderer has to stop by the row
// count.
TEST(TextSprite, RenderingEndsAtTheLastRow) {
  // With a negative line pitch the second row would start inside the picture: it must not be drawn.
  struct Case {
    const char* what;
    std::string text;
    int columns;
  };
  const Case cases[] = {
      {"a new row by a backslash", kBlock + "\\" + kBlock, 2},
      {"a new row by wrapping", kBlock + kBlock, 1},
  };
  GameFolder reference;
  Shot one = RunAndShoot(reference,
                         "bg white,1\nstrsp 3,\"" + kBlock + "\",100,100,2,1,24,24,0,-12,0,0,#ff0000\nprint 1\n");
  ASSERT_TRUE(one.ok);
  // Without this, a reference with no text in it would match two equally empty pictures.
  ASSERT_EQ(one.At(112, 112), 0xff0000u);
  for (const Case& c : cases) {
    GameFolder game;
    Shot shot = RunAndShoot(game, "bg white,1\nstrsp 3,\"" + c.text + "\",100,100," + std::to_string(c.columns) +
                                      ",1,24,24,0,-12,0,0,#ff0000\nprint 1\n");
    ASSERT_TRUE(shot.ok) << c.what;
    int differences = 0;
    // The box covers the wider, two-column sprite. The one-column sprite is narrower, but what
    // lies beside it is white in both shots.
    for (int32_t y = 100; y < 130; ++y) {
      for (int32_t x = 100; x < 150; ++x) differences += shot.At(x, y) != one.At(x, y);
    }
    EXPECT_EQ(differences, 0) << c.what;
  }
}

TEST(TextSprite, ReplacingASpriteClearsItsOldPlaceAndHiddenOnesShowNothing) {
  GameFolder game;
  game.WriteFile("red.bmp", FlatBmp(40, 40, 0xff0000));
  // The first print puts the red picture on the screen, so that giving the same number to a sprite
  // elsewhere has something to clear. Sprite 4 would show red around (12, 212), the middle of its
  // block, if it were drawn.
  Shot shot = RunAndShoot(game, "bg white,1\nlsp 2,\":c;red.bmp\",0,0\nprint 1\nstrsp 2,\"" + kBlock +
                                    "\",300,300,1,1,24,24,0,0,0,0\nstrsph 4,\"" + kBlock +
                                    "\",0,200,1,1,24,24,0,0,0,0,#ff0000\nprint 1\n");
  EXPECT_EQ(shot.At(20, 20), kWhite) << "the old picture's place";
  EXPECT_EQ(shot.At(12, 212), kWhite) << "the hidden sprite";
}

// A 10 x 30 picture, white, with the key colour in rows 10 to 19 (columns 2 to 7).
std::string KeyedPicture(uint32_t key) {
  std::vector<uint32_t> px;
  for (int32_t y = 0; y < 30; ++y) {
    // Columns 0, 1, 8 and 9 stay white within the key rows, so a gradient that painted whole rows
    // would be noticed.
    for (int32_t x = 0; x < 10; ++x) px.push_back(y >= 10 && y < 20 && x >= 2 && x < 8 ? key : kWhite);
  }
  return Bmp24(10, 30, px);
}

// Blends each channel with whole-number division, step i of span, where span must not be 0. Step 4
// of 9 from red to blue gives red 255 * 5 / 9 = 141 and blue 255 * 4 / 9 = 113.
uint32_t Mix(uint32_t c1, uint32_t c2, int64_t i, int64_t span) {
  return PerChannel([&](int c) { return ((span - i) * Channel(c1, c) + i * Channel(c2, c)) / span; });
}

TEST(RgbGradation, KeyRowsRunFromTheFirstColourToTheSecond) {
  GameFolder game;
  game.WriteFile("keyed.bmp", KeyedPicture(kMagenta));
  Shot shot = RunAndShoot(game, "lsp 1,\":c;keyed.bmp\",0,0\nsp_rgb_gradation 1,255,0,0,0,0,255,255,0,255,0\n"
                                "print 1\n");
  ASSERT_TRUE(shot.ok);
  EXPECT_EQ(shot.At(4, 10), 0xff0000u) << "the first key row takes the first colour";
  EXPECT_EQ(shot.At(4, 19), 0x0000ffu) << "the last key row takes the second";
  // The key rows 10 to 19 span nine steps, and row 14 is step 4. The steps count from the first
  // row with the key colour, not from the top of the picture.
  EXPECT_EQ(shot.At(4, 14), Mix(0xff0000, 0x0000ff, 4, 9));
  EXPECT_EQ(shot.At(0, 14), kWhite) << "pixels of another colour stay";
  EXPECT_EQ(shot.At(4, 9), kWhite);
}

TEST(RgbGradation, MaskOfAlphaPicturesAndASingleRow) {
  // An alpha picture whose key pixels are masked out (255) until the gradient gives them the mask 0.
  std::vector<uint32_t> px;
  for (int32_t y = 0; y < 4; ++y) {
    // The left four columns are the picture and the right four its mask, where 0 shows a pixel and
    // 255 hides it. Row 2 alone has the key colour and is hidden.
    for (int32_t x = 0; x < 8; ++x) px.push_back(x < 4 ? (y == 2 ? kMagenta : 0x00ff00u) : (y == 2 ? kWhite : 0u));
  }
  GameFolder game;
  game.WriteFile("a.bmp", Bmp24(8, 4, px));
  Shot shot = RunAndShoot(game, "bg white,1\nlsp 1,\":a;a.bmp\",0,0\nsp_rgb_gradation 1,0,0,255,255,0,0,255,0,255,0\n"
                                "print 1\n");
  ASSERT_TRUE(shot.ok);
  // With a single key row the distance from first to last is 0, so the blend must not divide by
  // it. White here would mean that the mask had stayed at 255.
  EXPECT_EQ(shot.At(1, 2), 0x0000ffu) << "one key row takes the first colour, now opaque";
  EXPECT_EQ(shot.At(1, 1), 0x00ff00u);
}

TEST(RgbGradation, TheWindowFramePicture) {
  GameFolder game;
  std::vector<uint32_t> px(100 * 50, 0x202020);
  px[0] = 0;  // the leftup key of the frame picture
  for (int32_t y = 10; y < 20; ++y) {
    for (int32_t x = 0; x < 100; ++x) px[static_cast<size_t>(y) * 100 + x] = kMagenta;
  }
  game.WriteFile("frame.bmp", Bmp24(100, 50, px));
  // Number -1 stands for the window's frame picture. Both end colours are the same green, so each
  // key row must come out equal. The frame lies at y = 300, which puts its rows 10 to 19 at 310 to
  // 319.
  Shot shot = RunAndShoot(game, "setwindow 8,16,20,1,24,24,0,2,10,1,1,\"frame.bmp\",0,300\n"
                                "sp_rgb_gradation -1,0,255,0,0,255,0,255,0,255,0\ndrawtext\ndraw\n");
  ASSERT_TRUE(shot.ok);
  EXPECT_EQ(shot.At(50, 310), 0x00ff00u);
  EXPECT_EQ(shot.At(50, 319), 0x00ff00u);
  EXPECT_EQ(shot.At(50, 320), 0x202020u);
}

}  // namespace
