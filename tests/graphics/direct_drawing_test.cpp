// Direct drawing end to end: what each drawing command leaves in the shown picture of a headless run, what stays
// in frontBuffer until `draw`, the window copies, and the messages.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "composition_files.h"
#include "picture_files.h"
#include "support/game_fixture.h"

namespace {

// Runs short scripts of drawing commands and compares chosen pixels of the picture the window
// shows at the end. A DrawingCase holds the commands and the expected pixels, and
// ExpectShownPixels writes the shared pictures, runs the script and reads the screenshot. Two
// pictures matter throughout: frontBuffer, which most commands draw on, and the window, which can
// show either frontBuffer or a picture of its own. Many cases clear or fill first, so that pixels
// outside the drawn area have a known colour.
constexpr uint32_t kRed = 0xff0000, kGreen = 0x00ff00, kBlue = 0x0000ff, kYellow = 0xffff00, kWhite = 0xffffff;

// A pattern that tells every pixel of the screen from its neighbours.
uint32_t Pattern(int32_t x, int32_t y) { return static_cast<uint32_t>((x & 255) << 16 | (y & 255) << 8 | 0x40); }

// Lists the pixels row by row from the top. `colour` is a plain function pointer, so a lambda
// passed here must capture nothing; the colour constants can still be used because they are
// constexpr.
std::vector<uint32_t> Pixels(int32_t w, int32_t h, uint32_t (*colour)(int32_t x, int32_t y)) {
  std::vector<uint32_t> out;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) out.push_back(colour(x, y));
  }
  return out;
}

// The pictures every case may use.
void WritePictures(const GameFolder& game) {
  game.WriteFile("red.bmp", FlatBmp(20, 10, kRed));
  // Three cells of 10 x 10: red, green, blue.
  game.WriteFile("cells.bmp", Bmp24(30, 10, Pixels(30, 10, [](int32_t x, int32_t) {
                                      return x < 10 ? kRed : x < 20 ? kGreen : kBlue;
                                    })));
  // Alpha: a yellow 10 x 10 colour half, its mask black (opaque).
  game.WriteFile("alpha.bmp", Bmp24(20, 10, Pixels(20, 10, [](int32_t x, int32_t) { return x < 10 ? kYellow : 0u; })));
  // Red on the left, white on the right: drawn as alpha, the white half masks everything.
  game.WriteFile("pair.bmp", Bmp24(20, 10, Pixels(20, 10, [](int32_t x, int32_t) { return x < 10 ? kRed : kWhite; })));
  // Green top row over red: where the top edge goes after a turn.
  game.WriteFile("topline.bmp",
                 Bmp24(20, 10, Pixels(20, 10, [](int32_t, int32_t y) { return y == 0 ? kGreen : kRed; })));
  // The pattern's blue is 0x40 everywhere, so no pixel of it can be mistaken for the black of a
  // cleared screen. Pattern(321, 123) is 0x417b40, since 321 & 255 is 65.
  game.WriteFile("pattern.bmp", Bmp24(640, 480, Pixels(640, 480, Pattern)));
  // Red in the top 20 rows, blue below.
  game.WriteFile("stripe.bmp",
                 Bmp24(640, 480, Pixels(640, 480, [](int32_t, int32_t y) { return y < 20 ? kRed : kBlue; })));
  game.WriteFile("btn.bmp", Bmp24(20, 10, Pixels(20, 10, [](int32_t x, int32_t) { return x < 10 ? kRed : kBlue; })));
}

struct Pixel {
  int32_t x, y;
  uint32_t rgb;
};

// `lines` must end in a newline, as `end` is joined straight onto it. `header` goes before *define
// and has a default, so a case can leave it out.
struct DrawingCase {
  const char* what;
  std::string lines;
  std::vector<Pixel> expected;
  std::string header = "";
};

// Runs the lines after *start and compares pixels of the picture shown when the run ends.
void ExpectShownPixels(const DrawingCase& c) {
  GameFolder game;
  WritePictures(game);
  game.WriteScript(c.header + "*define\ngame\n*start\n" + c.lines + "end\n");
  RunResult r = game.Run("", {"--screenshot", game.Path("shot.bmp")});
  // A failed ASSERT returns from this function only, so a caller's loop still goes on to its next
  // case.
  ASSERT_EQ(r.status, 0) << c.what << "\n" << r.err;
  Shot shot = ReadShot(game.Path("shot.bmp"));
  ASSERT_TRUE(shot.ok) << c.what;
  for (const Pixel& p : c.expected) {
    EXPECT_EQ(shot.At(p.x, p.y), p.rgb) << c.what << " at (" << p.x << "," << p.y << ")";
  }
}

TEST(DirectDrawing, FillsAndTheBackgroundReachTheWindowAtDraw) {
  // drawfill holds each channel within 0 to 255, so 300,-4,128 becomes 0xff0080. At 50 percent
  // drawbg2 covers x 160 to 479 and y 120 to 359, and screen pixel (200, 150) reads the background
  // at ((200 - 160) x 2, (150 - 120) x 2) = (80, 60). The bgcpy case clears frontBuffer before
  // `repaint`, so the green can only come from the background. The drawtext value 0x99 is white
  // multiplied by the window's 153.
  const DrawingCase cases[] = {
      {"drawfill", "drawfill 10,20,30\ndraw\n", {{0, 0, 0x0a141e}, {639, 479, 0x0a141e}}},
      {"drawfill limits each channel", "drawfill 300,-4,128\ndraw\n", {{7, 7, 0xff0080}}},
      {"drawclear", "bg white,1\ndrawclear\ndraw\n", {{5, 5, 0}, {600, 400, 0}}},
      {"drawbg copies the background whole",
       "bg \"pattern.bmp\",1\ndrawclear\ndrawbg\ndraw\n",
       {{0, 0, Pattern(0, 0)}, {321, 123, Pattern(321, 123)}, {639, 479, Pattern(639, 479)}}},
      {"drawbg2 at half size around the centre",
       "bg \"pattern.bmp\",1\ndrawclear\ndrawbg2 320,240,50,50,0\ndraw\n",
       {{160, 120, Pattern(0, 0)}, {200, 150, Pattern(80, 60)}, {479, 359, Pattern(638, 478)}, {159, 240, 0},
        {320, 119, 0}, {480, 240, 0}}},
      {"ofscpy while the window shows frontBuffer changes nothing", "bg white,1\ndrawfill 255,0,0\nofscpy\ndraw\n",
       {{3, 3, kRed}}},
      {"bgcpy makes the window the background",
       "drawfill 0,255,0\ndraw\nbgcpy\ndrawclear\ndraw\nrepaint\n", {{3, 3, kGreen}, {639, 479, kGreen}}},
      {"bgcopy is the same", "drawfill 0,0,255\ndraw\nbgcopy\ndrawclear\ndrawbg\ndraw\n", {{3, 3, kBlue}}},
      {"drawtext draws the window's tint", "bg white,1\ndrawtext\ndraw\n", {{5, 5, 0x999999}, {630, 470, 0x999999}}},
  };
  for (const DrawingCase& c : cases) ExpectShownPixels(c);
}

// drawsp places a cell by its top-left, drawsp2 and drawsp3 by its centre. At 200 percent the 20 x
// 10 picture is 40 x 20 and covers x 300 to 339 and y 230 to 249; turned by 90 it is 10 wide, from
// x 315 to 324. In the matrix of drawsp3 1000 stands for 1. drawsp3 takes the right half of any
// picture as a mask, so pair.bmp, white on that side, disappears.
TEST(DirectDrawing, SpritesDrawnWithTheirCellOpacityAndPlacement) {
  // The sprite is loaded at (0, 0) and frontBuffer is then cleared, so the pixels checked come
  // from the draw commands and not from the composed sprite.
  const std::string cells = "lsp 1,\":c/3,0,3;cells.bmp\",0,0\ndrawclear\n";
  const std::string red = "lsp 1,\":c;red.bmp\",0,0\ndrawclear\n";
  // Cell numbers are brought into range: 7 becomes the last cell, blue, and -3 becomes cell 0,
  // red. The two cases ending in `print 1` look at the sprite afterwards: drawsp has left it at
  // the last cell with opacity 128, hence 0x000080, while drawsp2 has changed only the cell.
  const DrawingCase cases[] = {
      {"drawsp places the cell's top-left", cells + "drawsp 1,1,255,100,50\ndraw\n",
       {{100, 50, kGreen}, {109, 59, kGreen}, {110, 55, 0}, {99, 55, 0}}},
      {"drawsp past the last cell draws the last", cells + "drawsp 1,7,255,100,50\ndraw\n", {{105, 55, kBlue}}},
      {"drawsp below cell 0 draws cell 0", cells + "drawsp 1,-3,255,100,50\ndraw\n", {{105, 55, kRed}}},
      {"drawsp blends with its opacity", cells + "drawsp 1,0,128,100,50\ndraw\n", {{105, 55, 0x800000}}},
      // The composed screen after the sprite is dirtied shows what drawsp left in it.
      {"drawsp keeps cell and opacity", cells + "drawsp 1,9,128,100,50\nmsp 1,0,0\nprint 1\n", {{5, 5, 0x000080}}},
      {"drawsp2 keeps the cell, not the opacity", cells + "drawsp2 1,9,128,320,240,100,100,0\nmsp 1,0,0\nprint 1\n",
       {{5, 5, kBlue}}},
      {"drawsp2 at twice the size", red + "drawsp2 1,0,255,320,240,200,200,0\ndraw\n",
       {{300, 230, kRed}, {339, 249, kRed}, {299, 240, 0}, {340, 240, 0}, {320, 229, 0}, {320, 250, 0}}},
      {"drawsp2 turned a quarter: the top edge runs up the left side",
       "lsp 1,\":c;topline.bmp\",0,0\ndrawclear\ndrawsp2 1,0,255,320,240,100,100,90\ndraw\n",
       {{315, 240, kGreen}, {316, 240, kRed}, {324, 240, kRed}, {314, 240, 0}, {325, 240, 0}}},
      {"drawsp3 through the unit matrix",
       "lsp 1,\":a;alpha.bmp\",0,0\ndrawclear\ndrawsp3 1,0,255,320,240,1000,0,0,1000\ndraw\n",
       {{315, 235, kYellow}, {324, 244, kYellow}, {314, 240, 0}, {320, 245, 0}}},
      {"drawsp3 reads a copy-mode sprite as an alpha picture",
       "lsp 1,\":c;pair.bmp\",0,0\ndrawclear\ndrawsp3 1,0,255,320,240,1000,0,0,1000\ndraw\n",
       {{315, 235, 0}, {320, 240, 0}, {324, 244, 0}}},
      {"a hidden sprite draws too", "lsph 1,\":c;red.bmp\",0,0\ndrawclear\ndrawsp 1,0,255,0,0\ndraw\n",
       {{0, 0, kRed}}},
  };
  for (const DrawingCase& c : cases) ExpectShownPixels(c);
}

TEST(DirectDrawing, DrawingOnTheWindowLeavesFrontBufferAlone) {
  // blt takes the target rectangle first, then the source: 20 x 10 stretched to 40 x 20 puts the
  // red half at x 100 to 119. From then on the window shows a picture of its own until `draw`. In
  // the case with two ofscpy commands, the window still holds the blue after the first, so the
  // second brings it back over the black fill. For panoramatest the red stripe is 20 rows high,
  // fewer than the 26 lost at column 0, so blue reaches the top there.
  const DrawingCase cases[] = {
      {"blt stretches the button picture", "bg white,1\nbtndef \"btn.bmp\"\nblt 100,100,40,20,0,0,20,10\n",
       {{100, 100, kRed}, {119, 119, kRed}, {120, 100, kBlue}, {139, 119, kBlue}, {99, 100, kWhite},
        {140, 100, kWhite}, {100, 120, kWhite}}},
      {"blt without a source size copies", "bg white,1\nbtndef \"btn.bmp\"\nblt 0,0,10,10,10,0\n",
       {{0, 0, kBlue}, {9, 9, kBlue}, {10, 0, kWhite}}},
      {"draw after blt shows frontBuffer again", "bg white,1\nbtndef \"btn.bmp\"\nblt 0,0,10,10,10,0\ndraw\n",
       {{0, 0, kWhite}}},
      {"frontBuffer waits for draw while the window shows its own picture",
       "bg white,1\nbtndef \"btn.bmp\"\nblt 0,0,10,10,10,0\ndrawfill 255,0,0\n", {{0, 0, kBlue}, {20, 0, kWhite}}},
      {"ofscopy after blt is ofscpy", "bg white,1\nbtndef \"btn.bmp\"\nblt 0,0,10,10,10,0\ndrawclear\nofscopy\ndraw\n",
       {{0, 0, kBlue}, {20, 0, kWhite}}},
      {"ofscpy after blt takes it into frontBuffer",
       "bg white,1\nbtndef \"btn.bmp\"\nblt 0,0,10,10,10,0\nofscpy\ndrawfill 0,0,0\nofscpy\ndraw\n",
       {{0, 0, kBlue}, {20, 0, kWhite}}},
      // Column 0 loses its top 26 rows to the bend (t = |(1 - cos(-1.57)) x 640 / 24|); the centre column none.
      {"panoramatest bends the screen", "bg \"stripe.bmp\",1\npanoramatest\n",
       {{0, 0, kBlue}, {320, 0, kRed}, {320, 479, kBlue}}},
      {"panoramatest leaves frontBuffer", "bg \"stripe.bmp\",1\npanoramatest\ndraw\n", {{0, 0, kRed}}},
  };
  for (const DrawingCase& c : cases) ExpectShownPixels(c);
}

TEST(DirectDrawing, WindowSizeIsTheGameScreen) {
  // The mode line has to be the first line of the script, ahead of *define. Sizes are compared as
  // text.
  for (const auto& [header, width, height] : {std::tuple{"", "640", "480"}, std::tuple{";mode800\n", "800", "600"},
                                              std::tuple{";mode320\n", "320", "240"}}) {
    GameFolder game;
    game.WriteScript(std::string(header) + "*define\ngame\n*start\ngetwindowsize %1,%2\nend\n");
    RunResult r = game.Run();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Var("%1"), width);
    EXPECT_EQ(r.Var("%2"), height);
  }
}

TEST(DirectDrawing, ErrorsReportTheirMessages) {
  // Sprite numbers are tried on both sides of the table: 1000 is the first one past its end, and
  // negative numbers are reported with their sign. getwindowsize fails as a syntax error when
  // given a constant or a string variable in place of a number variable. The messages are expected
  // exactly as written, including those of getwindowsize, which name getspsize.
  const ScriptErrorCase cases[] = {
      {"drawsp 1000,0,255,0,0\n", "エラー", "定義されていないスプライト1000を使おうとしました。"},
      {"drawsp -1,0,255,0,0\n", "エラー", "定義されていないスプライト-1を使おうとしました。"},
      {"drawsp2 1000,0,255,0,0,100,100,0\n", "エラー", "定義されていないスプライト1000を使おうとしました。"},
      {"drawsp3 -5,0,255,0,0,1000,0,0,1000\n", "エラー", "定義されていないスプライト-5を使おうとしました。"},
      {"sp_rgb_gradation 1000,0,0,0,0,0,0,0,0,0,0\n", "エラー", "定義されていないスプライト1000を使おうとしました。"},
      {"sp_rgb_gradation -2,0,0,0,0,0,0,0,0,0,0\n", "エラー", "定義されていないスプライト-2を使おうとしました。"},
      {"getscreenshot 0,10\n", "エラー", "getscreenshotの幅と高さは1以上です。"},
      {"getscreenshot 10,-1\n", "エラー", "getscreenshotの幅と高さは1以上です。"},
      {"getscreenshot 40000,10\n", "エラー", "getscreenshotの大きさが大きすぎます。"},
      {"getwindowsize 1,%2\n", "構文エラー", "getspsizeの第一引数は数字変数です。"},
      {"getwindowsize %1,$2\n", "構文エラー", "getspsizeの第ニ引数は数字変数です。"},
      {"mousecursor \"none.cur\"\n", "エラー", "カーソルファイルが見つかりません。"},
      {"mousecursor open\n", "エラー", "mousecursorのパラメータは、offかファイル名です。"},
      {"convgif \"none.gif\"\n", "エラー", "JPEGがロード出来ません。OLEが使えません"},
  };
  // Each case needs a run of its own, because the error ends the script.
  for (const ScriptErrorCase& c : cases) {
    GameFolder game;
    game.WriteScript(std::string("*define\ngame\n*start\n") + c.lines + "end\n");
    ExpectScriptError(game.Run(), c.title, c.text, c.lines);
  }
}

// A sprite number inside the table whose slot is free draws nothing and is no error.
TEST(DirectDrawing, FreeSpritesDrawNothing) {
  // The blue fill must survive all three commands, and the status check in ExpectShownPixels makes
  // sure that none of them stopped the script.
  ExpectShownPixels({"free sprite", "drawfill 0,0,255\ndrawsp 5,0,255,0,0\ndrawsp2 6,0,255,0,0,100,100,0\n"
                     "sp_rgb_gradation 7,0,0,0,0,0,0,0,0,0,0\ndraw\n", {{0, 0, kBlue}}});
}

}  // namespace
