// Scene commands end to end (headless runs) and the placement and dirty rectangles they compute (in process).
#include <gtest/gtest.h>
#include <string>

#include "graphics/dirty_rect.h"
#include "graphics/image_loader.h"
#include "graphics/scene.h"
#include "picture_files.h"
#include "platform/clock.h"
#include "platform/jpeg_decoder.h"
#include "app/command_families.h"
#include "script/commands.h"
#include "script/cursor.h"
#include "script/loader.h"
#include "support/game_fixture.h"
#include "support/script_errors.h"

namespace {

// One flat colour that is neither black nor white, so picture pixels can be told from black
// margins and white fills.
std::string Blank(int width, int height) { return Bmp24(width, height, std::vector<uint32_t>(width * height, 0x123456)); }

// ---- headless runs

TEST(SceneRun, SpriteSizesModesAndJpegModeAsTheScriptSeesThem) {
  GameFolder game;
  game.WriteFile("cur.bmp", Blank(12, 5));
  // Only the size of this picture is read back, so its pixels are left as Create made them.
  DibImage jpegSource;
  jpegSource.Create(8, 3, 24);
  std::string jpeg;
  EncodeJpegBgr(jpegSource.bits, jpegSource.Stride(), 8, 3, 90, jpeg);
  game.WriteFile("bg.jpg", jpeg);
  // The same 12 x 5 file is loaded twice: as three cells it reports 12 / 3 = 4 wide, as an alpha
  // picture 12 / 2 = 6. Sprite 4 is loaded hidden and reports mode 0 until vsp shows it.
  game.WriteScript(
      "*define\njpegmode\ngame\n*start\n"
      "lsp 3,\":l/3,100,0;cur.bmp\",10,20\ngetspsize 3,%1,%2,%3\n"
      "lsph 4,\":a;cur.bmp\",0,0\ngetspsize 4,%4,%5\ngetspmode %6,4\ngetspmode %7,3\n"
      "lsp 5,\"bg.bmp\",0,0\ngetspsize 5,%8,%9\n"
      "vsp 4,1\ngetspmode %10,4\n"
      "lsp 6,\":s/10,10,0;#ffffff#000000abcd\",0,0\ngetspsize 6,%11,%12,%13\n"
      "end\n");
  RunResult r = game.Run();
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  EXPECT_EQ(r.Var("%1"), "4");
  EXPECT_EQ(r.Var("%2"), "5");
  EXPECT_EQ(r.Var("%3"), "3");
  EXPECT_EQ(r.Var("%4"), "6") << "alpha pictures hold colour and mask side by side";
  EXPECT_EQ(r.Var("%6"), "0");
  EXPECT_EQ(r.Var("%7"), "1");
  EXPECT_EQ(r.Var("%8"), "8") << "jpegmode found bg.jpg for bg.bmp";
  EXPECT_EQ(r.Var("%9"), "3");
  EXPECT_EQ(r.Var("%10"), "1");
  EXPECT_EQ(r.Var("%11"), "21") << "4 bytes x 10 / 2, one more for the shadow";
  EXPECT_EQ(r.Var("%12"), "10");
  EXPECT_EQ(r.Var("%13"), "2");
}

TEST(SceneRun, ErrorsReportTheirMessages) {
  // Each entry is the body of a script between *start and end. In the first, csp -1 clears the
  // sprite that was just loaded, so the following msp meets an undefined number.
  const ScriptErrorCase cases[] = {
      {"lsp 5,\"a.bmp\",0,0\ncsp -1\nmsp 5,1,1\n", "エラー", "定義されていないスプライト5を使おうとしました。"},
      {"amsp 7,1,1,0\n", "エラー", "定義されていないスプライト7を使おうとしました。"},
      {"msp2 3,1,1,0,0,0\n", "エラー", "定義されていないスプライト２3を使おうとしました。"},
      {"humanz 1000\n", "エラー", "humanz指定が範囲外です。"},
      {"humanz -1\n", "エラー", "humanz指定が範囲外です。"},
      {"lsp 1,\"a.bmp\",0,0\ngetspsize 1,2,%2\n", "構文エラー", "getspsizeの第ニ引数は数字変数です。"},
      {"getspsize 1,%1,$2\n", "構文エラー", "getspsizeの第三引数は数字変数です。"},
      {"getspsize 1,%1,%2,3\n", "構文エラー", "getspsizeの第四引数は数字変数です。"},
      {"getspmode 3,1\n", "構文エラー", "getspmodeの第一引数は数字変数です。"},
      {"bar 0,5,0,0,10,10,10,red\n", "構文エラー", "色は#rrggbbで指定してください。"},
      {"prnum 0,5,0,0,10,10,ffffff\n", "構文エラー", "色は#rrggbbで指定してください。"},
      {"lsp 1,\"none.bmp\",0,0\n", "ロードエラー", "ファイルnone.bmpを開けません。"},
      {"lsp 1,\":l/3;a.bmp\",0,0\n", "タグエラー", "タグの指定がおかしいです。"},
      {"bg \":s\",1\n", "エラー", "画像タグ:sの次は色指定#rrggbbです。"},
  };
  for (const ScriptErrorCase& c : cases) {
    // Each case gets its own folder and its own run, so nothing from one failing script can reach
    // the next.
    GameFolder game;
    game.WriteFile("a.bmp", Blank(4, 4));
    game.WriteScript(std::string("*define\ngame\n*start\n") + c.lines + "end\n");
    RunResult r = game.Run();
    ExpectScriptError(r, c.title, c.text, c.lines);
  }
}

TEST(SceneRun, TransmodeSetsTheModeOfTagsWithoutOne) {
  GameFolder game;
  game.WriteFile("a.bmp", Blank(8, 2));
  game.WriteScript(
      "*define\ntransmode alpha\ngame\n*start\nlsp 1,\"a.bmp\",0,0\ngetspsize 1,%1,%2\n"
      "lsp 2,\":c;a.bmp\",0,0\ngetspsize 2,%3,%4\nbg black,1\nbg \"a.bmp\",0\nend\n");
  RunResult r = game.Run();
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  // The tag without a mode takes alpha from transmode, which halves the 8 pixel width to 4. The :c
  // tag names its own mode and keeps all 8.
  EXPECT_EQ(r.Var("%1"), "4");
  EXPECT_EQ(r.Var("%3"), "8");
}

TEST(SceneRun, SpwaitEndsOneIntervalAfterTheLastCellAndNeverHangs) {
  GameFolder game;
  game.WriteFile("three.bmp", Blank(12, 2));
  game.WriteFile("one.bmp", Blank(4, 2));
  // Sprite 1 plays once and has an end to wait for. Sprite 2 has a single cell, and 999 and 5000
  // were never loaded, so these three waits must return at once. The timer is reset after each
  // load, so loading time is not counted.
  game.WriteScript(
      "*define\ngame\n*start\n"
      "lsp 1,\":l/3,100,1;three.bmp\",0,0\nresettimer\nspwait 1\ngettimer %1\n"
      "lsp 2,\"one.bmp\",0,0\nresettimer\nspwait 2\nspwait 999\nspwait 5000\ngettimer %2\n"
      "lsp 3,\":l/2,50,3;three.bmp\",0,0\nresettimer\nspwait 3\ngettimer %3\nend\n");
  RunResult r = game.Run();
  ASSERT_EQ(r.status, 0) << r.err;
  // Cells 1 and 2 appear after more than 100 ms each, then the last is held 100 ms: about 302 ms.
  int elapsed = std::stoi(r.Var("%1"));
  EXPECT_GE(elapsed, 300);
  EXPECT_LE(elapsed, 310);
  EXPECT_LE(std::stoi(r.Var("%2")), 1) << "nothing to wait for";
  EXPECT_LE(std::stoi(r.Var("%3")), 1) << "loop mode 3 never ends, so it is not waited for";
}

TEST(SceneRun, WindowChipsGoAndComeWithTheMessageWindow) {
  GameFolder game;
  game.WriteFile("a.bmp", Blank(4, 4));
  // Sprite 6 is the control: it is loaded like sprite 5 but never made a chip. The windowchip
  // command with number 1500, which has no sprite, must not stop the script.
  game.WriteScript(
      "*define\ngame\n*start\nlsp 5,\"a.bmp\",0,0\nlsp 6,\"a.bmp\",8,0\nwindowchip 5\nwindowchip 1500\n"
      "textoff\ngetspmode %1,5\ngetspmode %2,6\ntexton\ngetspmode %3,5\nend\n");
  RunResult r = game.Run();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "0") << "textoff hides the chip";
  EXPECT_EQ(r.Var("%2"), "1") << "sprites that are not chips stay";
  EXPECT_EQ(r.Var("%3"), "1") << "texton shows it again";
}

// ---- in process: placement and dirty rectangles

class SceneInProcess : public testing::Test {
protected:
  // The tests of this fixture share one process and its global scene, so the screen size, the
  // standing positions and the load settings are put back to known values before each one.
  void SetUp() override {
    screenWidth = 640;
    screenHeight = 480;
    scene.standBaseline = -1;
    scene.humanZ = 499;
    ResetScene();
    ResetImageLoadSettings();
    BuildCommandTable();
  }
  // Runs one command line of the script language.
  void Command(const std::string& line) { RunCommandLine(line); }

  // The order of these two members matters: inFolder is built from folder.dir(), and as members
  // are destroyed in reverse, it is gone before the folder itself.
  GameFolder folder;
  EnterFolder inFolder{folder.dir()};
};

TEST_F(SceneInProcess, StandingPictureStandsOnTheBaselineAroundItsCentre) {
  folder.WriteFile("p.bmp", Blank(200, 400));
  Command("ld c,\"p.bmp\",0");
  // The centre position is the middle of the screen: 320 - 200 / 2 = 220. The picture's foot is at
  // the bottom edge: 480 - 400 = 80. Slots 0, 1 and 2 are left, centre and right.
  EXPECT_EQ(scene.standing[1].x, 220);
  EXPECT_EQ(scene.standing[1].y, 80);
  EXPECT_EQ(scene.standing[1].tag, "p.bmp");
  EXPECT_FALSE(dirtyRect.Empty()) << "effect 0 keeps the change pending";
  Command("ld c,\"p.bmp\",0");
  Command("humanpos 100,200,300");
  Command("ld r,\"p.bmp\",0");
  // humanpos moved the right-hand centre to 300, so the left edge is 300 - 100 = 200.
  EXPECT_EQ(scene.standing[2].x, 200);
  Command("cl a,0");
  EXPECT_TRUE(scene.standing[1].tag.empty());
  EXPECT_FALSE(scene.standing[1].surface.HasPicture());
}

TEST_F(SceneInProcess, EffectSlotZeroKeepsTheChangeDirty) {
  folder.WriteFile("p.bmp", Blank(10, 20));
  ClearDirtyRect();
  Command("ld l,\"p.bmp\",0");
  // Left centre 160: x = 155, y = 460; the rectangle reaches one past the picture on each side.
  EXPECT_EQ(dirtyRect.left, 155);
  EXPECT_EQ(dirtyRect.top, 460);
  EXPECT_EQ(dirtyRect.right, 166);
  EXPECT_EQ(dirtyRect.bottom, 479) << "limited to the screen";
  // Opacity 300 is limited to 255. Unlike the ld above with effect 0, effect 1 shows the change at
  // once and leaves no dirty area.
  Command("tal l,300,1");
  EXPECT_EQ(scene.standing[0].surface.opacity, 255);
  EXPECT_TRUE(dirtyRect.Empty());
}

TEST_F(SceneInProcess, BackgroundOfAnotherSizeIsCentredOnBlack) {
  folder.WriteFile("small.bmp", Blank(320, 240));
  Command("bg \"small.bmp\",1");
  // A reference, not a copy: the checks after the later bg commands read the new picture through
  // it.
  const Surface& bg = scene.bgSurface;
  ASSERT_TRUE(bg.HasPicture());
  EXPECT_EQ(bg.image.width, 640);
  EXPECT_EQ(bg.image.height, 480);
  EXPECT_EQ(bg.transparencyMode, kTransparencyCopy);
  auto pixel = [&](int x, int y) {
    const uint8_t* p = bg.image.Row(y) + 3 * x;
    return (p[2] << 16) | (p[1] << 8) | p[0];
  };
  // The margins are (640 - 320) / 2 = 160 and (480 - 240) / 2 = 120, so the picture covers columns
  // 160 to 479 and rows 120 to 359. The four probes sit on either side of its left and right
  // edges.
  EXPECT_EQ(pixel(159, 120), 0);
  EXPECT_EQ(pixel(160, 120), 0x123456);
  EXPECT_EQ(pixel(479, 359), 0x123456);
  EXPECT_EQ(pixel(480, 359), 0);
  EXPECT_EQ(scene.bgTag, "small.bmp");
  Command("bg #ff8000,1");
  EXPECT_EQ(pixel(0, 0), 0xff8000);
  EXPECT_EQ(scene.bgTag, "#ff8000");
  // The new area takes effect with the next bg, which then makes a 32 x 16 picture instead of one
  // of screen size.
  Command("bgalia 10,10,32,16");
  Command("bg white,1");
  EXPECT_EQ(bg.image.width, 32);
  EXPECT_EQ(bg.image.height, 16);
  EXPECT_EQ(pixel(3, 3), 0xffffff);
}

TEST_F(SceneInProcess, SpriteOpacityMovesAndRotations) {
  folder.WriteFile("a.bmp", Blank(4, 4));
  Command("lsp 3,\"a.bmp\",10,10");
  Command("msp 3,0,0,-300");
  EXPECT_EQ(scene.sprites[3].surface.opacity, 0) << "255 - 300 clamped";
  // amsp sets absolute values where msp adds to the present ones, so 400 replaces the 0 and is
  // limited to 255.
  Command("amsp 3,5,6,400");
  EXPECT_EQ(scene.sprites[3].x, 5);
  EXPECT_EQ(scene.sprites[3].surface.opacity, 255);
  Command("lsp2 1,\"a.bmp\",50,50,100,100,20");
  EXPECT_EQ(scene.sprites2[1].surface.opacity, 255);
  // Angles are brought back into one turn: 20 + 350 = 370 becomes 10, and below, -30 becomes 330.
  Command("msp2 1,0,0,0,0,350");
  EXPECT_EQ(scene.sprites2[1].rotation, 10);
  Command("amsp2 1,0,0,100,100,-30");
  EXPECT_EQ(scene.sprites2[1].rotation, 330);
  // -1 clears the sprites as a whole instead of naming one. A cleared sprite is recognised by its
  // empty tag and its x of -1000.
  Command("csp -1");
  EXPECT_EQ(scene.sprites[3].x, -1000);
  EXPECT_TRUE(scene.sprites[3].tag.empty());
  Command("lsp 1500,\"a.bmp\",0,0");  // outside the table: nothing happens
  Command("csp 1500");
}

TEST_F(SceneInProcess, Sprite2DirtiesASquareHoldingEveryRotation) {
  folder.WriteFile("a.bmp", Blank(30, 40));
  ClearDirtyRect();
  // The picture's diagonal is 50, the root of 30 x 30 + 40 x 40. The angle of 45 does not enter
  // the sum, so the same square serves for any rotation.
  Command("lsp2 0,\"a.bmp\",100,100,100,100,45");
  // sx 30, sy 40: d = floor(50 + 1) = 51, r = 25.
  EXPECT_EQ(dirtyRect.left, 75);
  EXPECT_EQ(dirtyRect.top, 75);
  EXPECT_EQ(dirtyRect.right, 125);
  EXPECT_EQ(dirtyRect.bottom, 125);
}

TEST_F(SceneInProcess, DirtyRectangleGrowsAndStaysOnScreen) {
  ClearDirtyRect();
  AddDirtyRect(-10, -10, 5, 5);
  EXPECT_EQ(dirtyRect.left, 0);
  EXPECT_EQ(dirtyRect.top, 0);
  EXPECT_EQ(dirtyRect.right, 5);
  // The rectangle becomes the union of both: the right edge 700 is limited to 639, while the
  // bottom stays 5 because the new area ends higher up, at 3.
  AddDirtyRect(600, 2, 700, 3);
  EXPECT_EQ(dirtyRect.right, 639);
  EXPECT_EQ(dirtyRect.bottom, 5);
}

TEST_F(SceneInProcess, CellAnimationPingPongsAfterEachInterval) {
  folder.WriteFile("three.bmp", Blank(12, 2));
  Command("lsp 1,\":l/3,100,2;three.bmp\",0,0");
  Surface& s = scene.sprites[1].surface;
  std::vector<int> seen;
  uint32_t start = s.loadTime;
  for (int step = 0; step < 6; ++step) {
    // Moving the load time back stands in for waiting. The time is read again after each step, so
    // the next one starts from whatever AdvanceAnimations left there.
    s.loadTime = start - 101;  // more than 100 ms ago
    EXPECT_TRUE(AdvanceAnimations());
    seen.push_back(s.currentCell);
    start = s.loadTime;
  }
  // The end cells are not repeated when the direction turns: from cell 0 the order is 1, 2, 1, 0,
  // 1, 2.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 0, 1, 2}));
  s.loadTime = ClockMs();
  EXPECT_FALSE(AdvanceAnimations()) << "not yet shown for 100 ms";

  // On the engine's virtual clock: a cell shown for exactly its interval stays, one millisecond more moves on.
  UseVirtualClock(true);
  // The load time is taken again after the switch, because times from two different clocks cannot
  // be compared.
  s.loadTime = ClockMs();
  int before = s.currentCell;
  SleepMs(100);
  EXPECT_FALSE(AdvanceAnimations()) << "shown for exactly 100 ms";
  EXPECT_EQ(s.currentCell, before);
  SleepMs(1);
  EXPECT_TRUE(AdvanceAnimations());
  EXPECT_EQ(s.currentCell, 1) << "after 2 the ping-pong turns back";
  // The clock choice is global and must be undone here. The checks above are EXPECT and not
  // ASSERT, so this line is reached even when one fails.
  UseVirtualClock(false);

  Command("lsp 2,\":l/3,100,1;three.bmp\",0,0");
  Surface& once = scene.sprites[2].surface;
  // Two steps reach the last of the three cells, and the other two must leave it there. The result
  // is not checked, since sprite 1 is still animating and can advance too.
  for (int step = 0; step < 4; ++step) {
    once.loadTime = ClockMs() - 101;
    AdvanceAnimations();
  }
  EXPECT_EQ(once.currentCell, 2) << "loop mode 1 stays on the last cell";
}

TEST_F(SceneInProcess, SumsOfExtremeNumbersStopAtTheEndsOfTheRange) {
  folder.WriteFile("a.bmp", Blank(4, 4));
  folder.WriteFile("three.bmp", Blank(12, 2));
  const int32_t kMax = INT32_MAX, kMin = INT32_MIN;
  Command("lsp 1,\"a.bmp\",0,0");
  Command("msp 1,2147483647,-2147483647,2147483647");
  // The first move puts y at -2147483647, one above the minimum. This one would pass both ends of
  // the range, so x has to stop at the maximum and y at the minimum.
  Command("msp 1,2147483647,-2147483647,1");
  EXPECT_EQ(scene.sprites[1].x, kMax) << "a further step right stays off the right edge";
  EXPECT_EQ(scene.sprites[1].y, kMin);
  EXPECT_EQ(scene.sprites[1].surface.opacity, 255) << "255 plus a huge step is still fully opaque";

  folder.WriteFile("wide.bmp", Blank(30000, 1));
  // Scales are percentages, so the scaled width is about 6.4e11 and its square about 4e23, while a
  // signed 64-bit number ends near 9.2e18.
  Command("lsp2 1,\"wide.bmp\",0,0,2147483647,2147483647,0");  // its square's side squares past 64 bits
  Command("lsp2 2,\"a.bmp\",2147483647,0,2147483647,100,0");
  Command("msp2 2,2147483647,0,2147483647,0,0");
  EXPECT_EQ(scene.sprites2[2].centreX, kMax);
  EXPECT_EQ(scene.sprites2[2].scaleX, kMax);

  // With the centre and the baseline at the minimum, subtracting half the width or the height of
  // the picture would wrap round to large positive positions.
  Command("humanpos -2147483648,0,2147483647");
  Command("underline -2147483648");
  Command("ld l,\"a.bmp\",0");
  EXPECT_EQ(scene.standing[0].x, kMin);
  EXPECT_EQ(scene.standing[0].y, kMin);

  Command("lsp 3,\":l/3,100,3;three.bmp\",0,0");
  // The cell is set to the largest number, where adding one more in AdvanceAnimations would
  // overflow.
  Command("cell 3,2147483647");
  scene.sprites[3].surface.loadTime = ClockMs() - 101;
  AdvanceAnimations();
  EXPECT_EQ(scene.sprites[3].surface.currentCell, kMax) << "loop mode 3 leaves the cell past the last";

  // Far edges of pictures, bars and number displays at the end of the range, then every layer recomposed.
  Command("lsp 4,\"a.bmp\",2147483647,2147483647");
  Command("bar 1,5,2147483647,2147483647,10,10,10,#ff0000");
  Command("prnum 1,5,2147483647,0,1073741824,10,#ffffff");
  EXPECT_LE(dirtyRect.right, 639);
  EXPECT_LE(dirtyRect.bottom, 479);
  Command("repaint");
}

TEST_F(SceneInProcess, ReloadingTheSameTagRewindsTheCell) {
  folder.WriteFile("three.bmp", Blank(12, 2));
  Command("lsp 1,\":l/3,100,0;three.bmp\",0,0");
  // The cell is set by hand instead of being played forward. Loading the identical tag must still
  // start over at cell 0 and not keep the sprite as it was.
  scene.sprites[1].surface.currentCell = 2;
  Command("lsp 1,\":l/3,100,0;three.bmp\",0,0");
  EXPECT_EQ(scene.sprites[1].surface.currentCell, 0);
}

}  // namespace
