// Screen composition end to end: scripts run headless, the screenshot compared pixel by pixel with values worked
// out here from the blending rules.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "composition_files.h"
#include "support/game_fixture.h"

namespace {

// Builds small bitmaps and a short script for each case, runs the game once per case and checks
// single pixels of its final screenshot against expected colours. OnScreen wraps scene commands in
// a known background and a last line that displays them, and RunForShot writes the script, runs it
// and loads the screenshot. Blend gives the expected mix of a picture and the background, so
// expected and drawn values must round alike. No state passes between cases, because each one
// makes its own GameFolder.
constexpr uint32_t kScreen = 0x204060;  // the background under the sprites of these tests

// Runs the script (with *define/game/*start around it) and reads the screenshot taken at the end.
Shot RunForShot(GameFolder& game, const std::string& start, const std::string& define = "") {
  // The pieces are joined without separators, so `define` and `start` must each end in a newline
  // or be empty; otherwise their last command would run into `game` or `end`.
  game.WriteScript("*define\n" + define + "game\n*start\n" + start + "end\n");
  RunResult r = game.Run("", {"--screenshot", game.Path("shot.bmp")});
  // These checks are EXPECT and not ASSERT because gtest's fatal assertions need a function
  // returning void. After a failed run the caller therefore still goes on to compare pixels.
  EXPECT_EQ(r.status, 0) << r.err;
  Shot shot = ReadShot(game.Path("shot.bmp"));
  EXPECT_TRUE(shot.ok);
  EXPECT_EQ(shot.image.width, 640);
  EXPECT_EQ(shot.image.height, 480);
  return shot;
}

// Shows whatever the scene commands changed (humanorder dirties the whole screen and takes an effect).
const char kShow[] = "humanorder \"\",1\n";

// The background is kScreen written as a script colour, so the two must change together. kShow
// goes last because it is what displays the commands before it.
std::string OnScreen(const std::string& commands) { return "bg #204060,0\n" + commands + kShow; }

// Weights the source by a and the destination by 255 - a, and rounds each product on its own
// before adding them. With a = 128 the weights are 128 and 127.
uint32_t Blend(uint32_t s, uint32_t d, uint32_t a) {
  return PerChannel([&](int c) { return Mul(Channel(s, c), a) + Mul(Channel(d, c), 255 - a); });
}

// No humanz is given, so the test relies on the default split lying between sprite 6 and sprite
// 600. The red square covers (316, 472) to (323, 479), green (318, 476) to (319, 477) and white
// (319, 477) to (320, 478), so each probe has a known set of layers under it.
TEST(CompositionRun, LayersStackInTheirOrder) {
  GameFolder game;
  game.WriteFile("red8.bmp", FlatBmp(8, 8, 0xff0000));
  game.WriteFile("blue4.bmp", FlatBmp(4, 4, 0x0000ff));
  game.WriteFile("green2.bmp", FlatBmp(2, 2, 0x00ff00));
  game.WriteFile("white2.bmp", FlatBmp(2, 2, 0xffffff));
  // The centre slot puts a 4x4 picture at (318, 476); sprite 600 is behind it, sprites 5 and 6 in front.
  Shot shot = RunForShot(game, OnScreen("lsp 600,\":c;red8.bmp\",316,472\nld c,\":c;blue4.bmp\",0\n"
                                        "lsp 6,\":c;white2.bmp\",319,477\nlsp 5,\":c;green2.bmp\",318,476\n"));
  EXPECT_EQ(shot.At(316, 472), 0xff0000u) << "back sprite over the background";
  EXPECT_EQ(shot.At(321, 479), 0x0000ffu) << "standing picture over the back sprite";
  EXPECT_EQ(shot.At(318, 476), 0x00ff00u) << "front sprite over the standing picture";
  EXPECT_EQ(shot.At(319, 477), 0x00ff00u) << "the lower number in front";
  EXPECT_EQ(shot.At(320, 478), 0xffffffu);
  EXPECT_EQ(shot.At(315, 472), kScreen);
}

TEST(CompositionRun, HumanzSplitsTheSpritesAroundTheStandingPictures) {
  // Sprites numbered above humanz stand behind the standing pictures, the others in front.
  struct Case {
    int humanz, sprite;
    uint32_t expected;
  };
  // The pairs sit on the boundary: a sprite whose number equals humanz is still in front (499,
  // 499), and the next number is already behind (499, 500). The extremes 0 and 999 are tried on
  // both sides.
  const Case cases[] = {
      {999, 999, 0xff0000}, {999, 0, 0xff0000}, {0, 0, 0xff0000},   {0, 1, 0x0000ff},
      {0, 999, 0x0000ff},   {499, 499, 0xff0000}, {499, 500, 0x0000ff},
  };
  for (const Case& c : cases) {
    GameFolder game;
    game.WriteFile("red.bmp", FlatBmp(2, 2, 0xff0000));
    game.WriteFile("blue.bmp", FlatBmp(4, 4, 0x0000ff));
    // The centre slot puts the 4 x 4 picture at (318, 476); the sprite lies on it.
    Shot shot = RunForShot(game, OnScreen("humanz " + std::to_string(c.humanz) + "\nld c,\":c;blue.bmp\",0\nlsp " +
                                          std::to_string(c.sprite) + ",\":c;red.bmp\",319,477\n"));
    EXPECT_EQ(shot.At(319, 477), c.expected) << "humanz " << c.humanz << ", sprite " << c.sprite;
    // Shows that the standing picture was really drawn; without it, a red result at (319, 477)
    // could also come from a missing picture.
    EXPECT_EQ(shot.At(318, 476), 0x0000ffu) << "the standing picture beside the sprite";
  }
}

// humanpos gives all three slots the same centre, so both 4 x 4 pictures cover (98, 476) to (101,
// 479) and only their order decides the pixel at (99, 477). The empty order and the order without
// the left letter both leave the centre picture visible.
TEST(CompositionRun, HumanOrderPutsItsFirstLetterInFront) {
  struct Case {
    const char* order;
    uint32_t expected;
  };
  const Case cases[] = {{"", 0x0000ff}, {"lc", 0xff0000}, {"cl", 0x0000ff}, {"cr", 0x0000ff}};
  for (const Case& c : cases) {
    GameFolder game;
    game.WriteFile("red.bmp", FlatBmp(4, 4, 0xff0000));
    game.WriteFile("blue.bmp", FlatBmp(4, 4, 0x0000ff));
    // kShow is not added here, since the humanorder under test displays the scene itself.
    Shot shot = RunForShot(game, std::string("bg #204060,0\nhumanpos 100,100,100\nld l,\":c;red.bmp\",0\n"
                                             "ld c,\":c;blue.bmp\",0\nhumanorder \"") +
                                     c.order + "\",1\n");
    EXPECT_EQ(shot.At(99, 477), c.expected) << "order \"" << c.order << "\"";
  }
}

// Two-pixel pictures: each case names the tag, the picture, the opacity and what the two pixels become.
struct ModeCase {
  const char* name;
  const char* mode;
  std::vector<uint32_t> pixels;  // 2 x 1, or colour and mask for alpha pictures
  // The marker has to be negative because 0 is a real opacity, used by the last case.
  int opacity;                   // -1 = not given
  // Takes x counted from the left edge of the sprite, not of the screen.
  std::function<uint32_t(int x)> expected;
};

// With `:l` the transparent colour is that of the left pixel, with `:r` that of the right one, and
// with `:#80c040` the one named, so there the 0xff00ff pixel stays visible. In alpha pictures
// black in the mask is opaque and white is clear: mask 128 leaves an opacity of 255 - 128 = 127,
// which a given opacity of 200 scales down further.
TEST(CompositionRun, EveryTransparencyModeAndOpacity) {
  const uint32_t key = 0xff00ff, colour = 0x80c040;
  // Repeats one value in all three channels, so mask(128) is the grey 0x808080.
  auto mask = [](uint32_t m) { return m << 16 | m << 8 | m; };
  const ModeCase cases[] = {
      {"copy", ":c", {key, colour}, -1, [&](int x) { return x == 0 ? key : colour; }},
      {"copy 128", ":c", {key, colour}, 128, [&](int x) { return Blend(x == 0 ? key : colour, kScreen, 128); }},
      {"leftup", ":l", {key, colour}, -1, [&](int x) { return x == 0 ? kScreen : colour; }},
      {"leftup 100", ":l", {key, colour}, 100, [&](int x) { return x == 0 ? kScreen : Blend(colour, kScreen, 100); }},
      {"rightup", ":r", {colour, key}, -1, [&](int x) { return x == 1 ? kScreen : colour; }},
      {"colour key", ":#80c040", {key, colour}, -1, [&](int x) { return x == 1 ? kScreen : key; }},
      {"colour key 50", ":#80c040", {key, colour}, 50, [&](int x) { return x == 1 ? kScreen : Blend(key, kScreen, 50); }},
      {"alpha mask 0", ":a", {colour, mask(0)}, -1, [&](int) { return colour; }},
      {"alpha mask 255", ":a", {colour, mask(255)}, -1, [&](int) { return kScreen; }},
      {"alpha mask 128", ":a", {colour, mask(128)}, -1, [&](int) { return Blend(colour, kScreen, 127); }},
      {"alpha mask 128 opacity 200", ":a", {colour, mask(128)}, 200,
       [&](int) { return Blend(colour, kScreen, Mul(127, 200)); }},
      {"alpha mask 0 opacity 0", ":a", {colour, mask(0)}, 0, [&](int) { return kScreen; }},
  };
  for (const ModeCase& c : cases) {
    GameFolder game;
    game.WriteFile("p.bmp", PictureBmp(2, 1, c.pixels));
    std::string lsp = std::string("lsp 7,\"") + c.mode + ";p.bmp\",10,20";
    // Without an opacity the argument is left out altogether, so the command's own default is what
    // gets tested.
    if (c.opacity != -1) lsp += "," + std::to_string(c.opacity);
    Shot shot = RunForShot(game, OnScreen(lsp + "\n"));
    // The second half of an alpha picture is its mask, so a file 2 pixels wide shows only 1 pixel.
    bool alpha = c.mode[1] == 'a';
    for (int x = 0; x < (alpha ? 1 : 2); ++x) {
      EXPECT_EQ(shot.At(10 + x, 20), c.expected(x)) << c.name << " pixel " << x;
    }
    // Looks at x = 11 for alpha pictures and x = 12 for the others. For alpha pictures this is
    // where the mask would appear if the whole file were drawn.
    EXPECT_EQ(shot.At(10 + (alpha ? 1 : 2), 20), kScreen) << c.name << ": nothing beyond the cell";
  }
}

// Allows one step either side of 127, so it holds without Blend and checks the mask's direction
// and scale independently of the exact rounding.
TEST(CompositionRun, AlphaMaskHalfwayIsAboutTheAverage) {
  GameFolder game;
  game.WriteFile("p.bmp", PictureBmp(2, 1, {0xffffff, 0x808080}));
  Shot shot = RunForShot(game, "bg black,0\nlsp 0,\":a;p.bmp\",0,0\n" + std::string(kShow));
  // The picture is white and the background black, so the lowest channel is enough.
  uint32_t v = shot.At(0, 0) & 0xff;
  EXPECT_GE(v, 126u);
  EXPECT_LE(v, 128u);
}

TEST(CompositionRun, NegativeAndMonochromeFilters) {
  const uint32_t screen = 0x4080c0;
  auto negate = [](uint32_t rgb) { return rgb ^ 0xffffff; };
  // Takes the plain average of the three channels and tints it with #ff0000, which leaves only the
  // red channel. For 0x4080c0 the average is (64 + 128 + 192) / 3 = 128.
  auto redGrey = [](uint32_t rgb) {
    uint32_t g = (Channel(rgb, 0) + Channel(rgb, 1) + Channel(rgb, 2)) / 3;
    return Mul(g, 255) << 16;
  };
  struct Case {
    const char* commands;
    uint32_t expected;
  };
  // nega 1 and nega 2 look the same alone and differ only beside monocro: 1 negates before the
  // grey is made, 2 afterwards. Green and blue tell them apart, ending at 0 with nega 1 and at 255
  // with nega 2.
  const Case cases[] = {
      {"nega 1\n", negate(screen)},
      {"nega 2\n", negate(screen)},
      {"monocro #ff0000\n", redGrey(screen)},
      {"nega 1\nmonocro #ff0000\n", redGrey(negate(screen))},
      {"nega 2\nmonocro #ff0000\n", negate(redGrey(screen))},
      {"monocro #ff0000\nmonocro off\n", screen},
      {"nega 1\nnega 0\n", screen},
  };
  for (const Case& c : cases) {
    GameFolder game;
    Shot shot = RunForShot(game, std::string("bg #4080c0,0\n") + c.commands + kShow);
    EXPECT_EQ(shot.At(300, 200), c.expected) << c.commands;
  }
}

TEST(CompositionRun, ResetLeavesABlackBackground) {
  GameFolder game;
  // The script comes back to *start after `reset`, and %300 keeps its value across it. The second
  // pass therefore jumps to *after; without that flag the script would reset for ever.
  Shot shot = RunForShot(game, "if %300==1 goto *after\nmov %300,1\nbg #ff0000,1\nreset\n*after\nrepaint\n");
  EXPECT_EQ(shot.At(5, 5), 0x000000u) << "the red background of before the reset is gone";
}

// The settings are made only in the pass before `reset`, while the pictures are loaded only after
// it, so their places can come from nothing but the kept values.
TEST(CompositionRun, ResetKeepsHumanzAndThePlacesOfTheStandingPictures) {
  GameFolder game;
  game.WriteFile("red.bmp", FlatBmp(4, 4, 0xff0000));
  game.WriteFile("blue.bmp", FlatBmp(4, 4, 0x0000ff));
  Shot shot = RunForShot(game, "if %300==1 goto *after\nmov %300,1\nhumanz 0\nhumanpos 100,200,300\nunderline 400\n"
                               "reset\n*after\nbg #204060,0\nld l,\":c;blue.bmp\",0\nlsp 1,\":c;red.bmp\",100,398\n" +
                               std::string(kShow));
  // Left centre 100 and baseline 400 put the picture at (98, 396); sprite 1 lies behind it under humanz 0.
  EXPECT_EQ(shot.At(98, 396), 0x0000ffu);
  EXPECT_EQ(shot.At(97, 396), kScreen);
  EXPECT_EQ(shot.At(100, 398), 0x0000ffu) << "sprite 1 behind the standing picture";
  // Sprite 1 covers (100, 398) to (103, 401) and the picture ends at (101, 399), so this pixel
  // belongs to the sprite alone.
  EXPECT_EQ(shot.At(102, 400), 0xff0000u) << "and beside it";
}

// The red bar must stay 0xff0000: had it been drawn before nega 1, it would have come out as
// 0x00ffff.
TEST(CompositionRun, BarsAreDrawnAfterTheFilters) {
  GameFolder game;
  Shot shot = RunForShot(game, "bg #4080c0,0\nnega 1\nbar 0,50,10,10,20,4,100,#ff0000\n"
                               "bar 1,5,100,100,20,4,0,#00ff00\n" + std::string(kShow));
  const uint32_t negated = 0x4080c0 ^ 0xffffff;
  EXPECT_EQ(shot.At(10, 10), 0xff0000u);
  EXPECT_EQ(shot.At(19, 13), 0xff0000u) << "value 50 of 100 fills 10 of 20 pixels";
  EXPECT_EQ(shot.At(20, 10), negated) << "right edge excluded";
  EXPECT_EQ(shot.At(10, 14), negated) << "bottom edge excluded";
  EXPECT_EQ(shot.At(100, 100), negated) << "a bar whose maximum is 0 shows nothing";
}

TEST(CompositionRun, MonocroWithoutColourOrOffIsASyntaxError) {
  GameFolder game;
  // `red` is neither a #rrggbb colour nor `off`. The run has to stop with status 1 and print both
  // the error title and the command's own message.
  game.WriteScript("*define\ngame\n*start\nmonocro red\nend\n");
  RunResult r = game.Run();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("構文エラー"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("monocro命令の次は#rrggbbで色指定、もしくは、offでモノクロ指定を解除、です。"), std::string::npos);
}

TEST(CompositionRun, Sprite2AtRotation90TurnsAQuarterAnticlockwise) {
  // A 4 x 2 picture of distinct colours; turned anticlockwise it stands 2 wide and 4 high, its top row running up
  // the left side: the turned picture at (X, Y) is the source at (column 3 - Y, row X).
  std::vector<uint32_t> source(8);
  // Gives each of the eight pixels its own colour, from 0x100007 up to 0x800157, so a wrong turn
  // or a mirrored picture cannot match by chance.
  for (int i = 0; i < 8; ++i) source[i] = 0x100000u * (i + 1) + 0x30 * i + 7;
  GameFolder game;
  game.WriteFile("p.bmp", PictureBmp(4, 2, source));
  Shot shot = RunForShot(game, OnScreen("lsp2 0,\":c;p.bmp\",100,100,100,100,90\n"));
  // The centre (100, 100) lies at the source's (2, 1): turned, the picture's top-left is at (99, 99).
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 2; ++x) {
      // Turned (0, 0) is source[3], the right end of the top row, and turned (1, 3) is source[4],
      // the left end of the bottom row.
      uint32_t expected = source[x * 4 + (3 - y)];
      EXPECT_EQ(shot.At(99 + x, 99 + y), expected) << "turned pixel " << x << "," << y;
    }
  }
  EXPECT_EQ(shot.At(101, 100), kScreen);
  EXPECT_EQ(shot.At(99, 103 + 1), kScreen);
}

TEST(CompositionRun, Sprite2AdditiveAndScaled) {
  GameFolder game;
  game.WriteFile("p.bmp", FlatBmp(2, 2, 0x80ff10));
  Shot shot = RunForShot(game, OnScreen("lsp2add 0,\":c;p.bmp\",100,100,200,200,0\n"));
  // Each channel is added and held at 255: 0x80 + 0x20 = 0xa0, 0xff + 0x40 stops at 0xff, and 0x10
  // + 0x60 = 0x70, giving 0xa0ff70.
  const uint32_t sum = PerChannel([&](int c) { return std::min(255u, Channel(0x80ff10, c) + Channel(kScreen, c)); });
  // Doubled, the 2 x 2 picture covers (98, 98) to (101, 101).
  EXPECT_EQ(shot.At(98, 98), sum);
  EXPECT_EQ(shot.At(101, 101), sum);
  EXPECT_EQ(shot.At(102, 101), kScreen);
  EXPECT_EQ(shot.At(97, 98), kScreen);
}

TEST(CompositionRun, CellPastTheLastShowsTheLast) {
  GameFolder game;
  game.WriteFile("p.bmp", PictureBmp(6, 1, {0xff0000, 0xff0000, 0x00ff00, 0x00ff00, 0x0000ff, 0x0000ff}));
  // The 6-pixel strip holds three cells of 2 pixels, numbered 0 to 2, so cell 5 falls back to the
  // blue cell 2. Pixel 2 must stay background, as only one cell's width is drawn.
  Shot shot = RunForShot(game, OnScreen("lsp 1,\":c/3,0,0;p.bmp\",0,0\ncell 1,5\n"));
  EXPECT_EQ(shot.At(0, 0), 0x0000ffu);
  EXPECT_EQ(shot.At(1, 0), 0x0000ffu);
  EXPECT_EQ(shot.At(2, 0), kScreen);
}

TEST(CompositionRun, MessageWindowTintsTheScreenUnderIt) {
  struct Case {
    const char* define;
    const char* before;
    uint32_t atSprite, elsewhere;
  };
  // The default window multiplies what lies under it by 153 of 255. Channel 2 is red here, the
  // only one the red sprite has.
  const uint32_t tinted = PerChannel([](int c) { return Mul(c == 2 ? 255 : 0, 153); });
  const uint32_t grey = PerChannel([](int) { return Mul(255, 153); });
  // With windowback the sprite escapes the tint while the background still gets it. A window
  // colour of #ffffff multiplies by full white and so changes nothing.
  const Case cases[] = {
      {"", "", tinted, grey},
      {"windowback\n", "", 0xff0000, grey},
      {"", "setwindow2 #ffffff\n", 0xff0000, 0xffffff},
  };
  for (const Case& c : cases) {
    GameFolder game;
    game.WriteFile("red.bmp", FlatBmp(4, 4, 0xff0000));
    // The text is one full-width space: it brings the window up but draws no visible glyph.
    Shot shot = RunForShot(game,
                           std::string("bg white,0\nlsp 0,\":c;red.bmp\",600,400\n") + kShow + c.before + "　\n",
                           c.define);
    EXPECT_EQ(shot.At(601, 401), c.atSprite) << c.define << c.before;
    EXPECT_EQ(shot.At(500, 300), c.elsewhere) << c.define << c.before;
  }
}

TEST(CompositionRun, WindowComesWithTextAndGoesWithItsCommands) {
  const uint32_t grey = PerChannel([](int) { return Mul(255, 153); });
  struct Case {
    const char* after;
    uint32_t expected;
  };
  // A bg with an effect takes the window away, so pure green shows; after `erasetextwindow 0` the
  // window stays and tints the new background.
  const Case cases[] = {
      {"", grey},
      {"textoff\n", 0xffffff},
      {"textoff\ntexton\n", grey},
      {"bg #00ff00,1\n", 0x00ff00},
      {"erasetextwindow 0\nbg #00ff00,1\n", PerChannel([](int c) { return Mul(c == 1 ? 255 : 0, 153); })},
  };
  for (const Case& c : cases) {
    GameFolder game;
    Shot shot = RunForShot(game, std::string("bg white,1\n　\n") + c.after);
    EXPECT_EQ(shot.At(500, 300), c.expected) << c.after;
  }
}

TEST(CompositionRun, PictureFrameTakesTheSizeOfOneCell) {
  GameFolder game;
  // Two cells of 8 x 4: the window is one cell, the first, drawn opaque at (100, 200).
  std::vector<uint32_t> frame(16 * 4, 0xff0000);
  // Paints the second cell blue, so drawing the whole file instead of one cell would show up at
  // (108, 200).
  for (int y = 0; y < 4; ++y) {
    for (int x = 8; x < 16; ++x) frame[y * 16 + x] = 0x0000ff;
  }
  game.WriteFile("frame.bmp", PictureBmp(16, 4, frame));
  Shot shot = RunForShot(game, "bg white,1\nsetwindow 100,200,4,3,2,2,0,0,0,0,0,\":c/2,0,0;frame.bmp\",100,200\n"
                               "　\n");
  EXPECT_EQ(shot.At(100, 200), 0xff0000u);
  EXPECT_EQ(shot.At(107, 203), 0xff0000u);
  EXPECT_EQ(shot.At(108, 200), 0xffffffu) << "no tint beside the picture window";
  EXPECT_EQ(shot.At(100, 204), 0xffffffu);
  EXPECT_EQ(shot.At(50, 50), 0xffffffu);
}

TEST(CompositionRun, NumberDisplayDrawsOnlyInsideItsBox) {
  GameFolder game;
  // The value 42 is laid out as three characters of 10 x 20 pixels from (20, 30), so the box spans
  // x 20 to 49 and y 30 to 49.
  Shot shot = RunForShot(game, "bg black,0\nprnum 0,42,20,30,10,20,#ffffff\n" + std::string(kShow));
  int covered = 0;
  for (int y = 20; y < 60; ++y) {
    for (int x = 0; x < 80; ++x) {
      bool inside = x >= 20 && x < 50 && y >= 30 && y < 50;
      if (!inside) {
        EXPECT_EQ(shot.At(x, y), 0u) << x << "," << y;
      } else if (shot.At(x, y) != 0) {
        ++covered;
        uint32_t v = shot.At(x, y);
        EXPECT_TRUE(Channel(v, 0) == Channel(v, 1) && Channel(v, 1) == Channel(v, 2)) << "white on black stays grey";
      }
    }
  }
  // Keeps the test from passing when nothing is drawn at all, since every other check accepts
  // black.
  EXPECT_GT(covered, 10) << "the digits 4 and 2 cover some pixels";
  for (int y = 30; y < 50; ++y) {
    for (int x = 20; x < 30; ++x) EXPECT_EQ(shot.At(x, y), 0u) << "the first of \" 42\" is a space";
  }
}

TEST(CompositionRun, ScreenshotAsPngByItsEnding) {
  GameFolder game;
  game.WriteScript("*define\ngame\n*start\nbg #204060,1\nend\n");
  // The ending is in capitals, so the format must be chosen without regard to case.
  RunResult r = game.Run("", {"--screenshot", game.Path("shot.PNG")});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string png = game.ReadFile("shot.PNG");
  // The 8-byte signature and the 25-byte IHDR chunk make 33 bytes; the fixed offsets read below
  // all lie inside them.
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  // Each byte goes through uint8_t first because char may be signed: 640 is stored as 00 00 02 80,
  // and a sign-extended 0x80 would spoil the upper bytes.
  auto be32 = [&](size_t at) {
    return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
           (uint32_t(uint8_t(png[at + 2])) << 8) | uint8_t(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 640u);
  EXPECT_EQ(be32(20), 480u);
  EXPECT_EQ(png[24], 8) << "8 bits a channel";
  EXPECT_EQ(png[25], 2) << "RGB";
}

TEST(CompositionRun, ShotEventSavesTheDisplayedPictureAtThatMoment) {
  GameFolder game;
  game.WriteScript("*define\ngame\n*start\nbg #204060,1\nclick\nbg #ff0000,1\nclick\nend\n");
  // `click` waits for the player; the shot is taken while the first background is shown.
  RunResult r = game.Run("shot " + game.Path("first.bmp") + "\nclick\nshot " + game.Path("second.bmp") + "\nclick\n");
  ASSERT_EQ(r.status, 0) << r.err;
  Shot first = ReadShot(game.Path("first.bmp"));
  Shot second = ReadShot(game.Path("second.bmp"));
  ASSERT_TRUE(first.ok && second.ok);
  EXPECT_EQ(first.At(5, 5), kScreen);
  EXPECT_EQ(second.At(5, 5), 0xff0000u);
}

}  // namespace
