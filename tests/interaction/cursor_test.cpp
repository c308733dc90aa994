// The click-wait cursor: drawn at the pen position, stepped cell by cell, and taken away when the wait ends.
#include <gtest/gtest.h>

#include "graphics/dib_image.h"
#include "support/game_fixture.h"

namespace {

// Three 10x10 cells: red, green, blue; the top-left pixel is the transparent key colour.
void WriteCursorPicture(const GameFolder& game, const std::string& name) {
  DibImage image;
  ASSERT_TRUE(image.Create(30, 10, 24));
  const uint8_t cells[3][3] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}};  // blue, green, red bytes
  const uint8_t key[3] = {255, 0, 255};
  for (int y = 0; y < 10; ++y) {
    uint8_t* row = image.Row(y);
    for (int x = 0; x < 30; ++x) {
      const uint8_t* c = (x == 0 && y == 0) ? key : cells[x / 10];
      row[x * 3] = c[0], row[x * 3 + 1] = c[1], row[x * 3 + 2] = c[2];
    }
  }
  image.SaveBmp(game.Path(name));
}

uint32_t PixelOf(const GameFolder& game, const std::string& shot, int x, int y) {
  DibImage image;
  EXPECT_EQ(image.LoadFile(game.Path(shot)), 1) << shot;
  if (!image.HasPicture()) return 0xFFFFFFFF;
  const uint8_t* p = image.Row(y) + x * 3;
  return (p[2] << 16) | (p[1] << 8) | p[0];
}

TEST(WaitCursor, DrawnAtThePenSteppedByItsIntervalAndTakenAway) {
  GameFolder game;
  WriteCursorPicture(game, "cursor0.bmp");
  game.WriteScript("*define\ngame\n*start\nbg #204060,1\nあ@い@\nend\n");
  // The default click cursor is ":l/3,160,2;cursor0.bmp": three cells shown 160 ms each, back and forth.
  RunResult r = game.Run("shot a.bmp\nwait 170\nshot b.bmp\nwait 170\nshot c.bmp\nclick\nshot d.bmp\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const int x = 21 + 26 + 5, y = 16 + 5;  // inside the cursor placed after the first character
  EXPECT_EQ(PixelOf(game, "a.bmp", x, y), 0xFF0000u);
  EXPECT_EQ(PixelOf(game, "b.bmp", x, y), 0x00FF00u);
  EXPECT_EQ(PixelOf(game, "c.bmp", x, y), 0x0000FFu);
  EXPECT_EQ(PixelOf(game, "d.bmp", x + 26, y), 0xFF0000u) << "the second wait shows the cursor one cell on";
  EXPECT_NE(PixelOf(game, "d.bmp", x, y), 0xFF0000u) << "the first cursor is gone";
}

// A click wait after the cursor setting shows its cursor through the events and ends at their click.
void ExpectClickWaitWithCursorEnds(const std::string& setting, const std::string& events) {
  GameFolder game;
  WriteCursorPicture(game, "cursor0.bmp");
  game.WriteScript("*define\ngame\n*start\n" + setting + "\nあ@\nmov %1,1\nend\n");
  RunResult r = game.Run(events);
  ASSERT_EQ(r.status, 0) << setting << "\n" << r.err;
  EXPECT_EQ(r.Var("%1"), "1") << setting;
}

TEST(WaitCursor, ACursorFarOffTheScreenIsNotDrawnAndTheWaitGoesOn) {
  const char* settings[] = {
      "setcursor 0,\":l/3,10,0;cursor0.bmp\",2147483600,0",
      "abssetcursor 0,\":l/3,10,0;cursor0.bmp\",2147483640,2147483640",
      "setcursor 0,\":l/3,10,0;cursor0.bmp\",-2147483647-1,-2147483647-1",
  };
  for (const char* setting : settings) ExpectClickWaitWithCursorEnds(setting, "click\n");
}

TEST(WaitCursor, OddCellCountsIntervalsAndModesNeverFault) {
  const char* tags[] = {
      ":l/0,160,2;cursor0.bmp",     ":l/-3,160,2;cursor0.bmp", ":l/1000,160,2;cursor0.bmp",
      ":l/3,0,0;cursor0.bmp",       ":l/3,-5,7;cursor0.bmp",   ":c/3,2147483647,1;cursor0.bmp",
      ":a/3,10,0;cursor0.bmp",      ":a/31,10,2;cursor0.bmp",
  };
  for (const char* tag : tags) {
    ExpectClickWaitWithCursorEnds(std::string("setcursor 0,\"") + tag + "\",0,0", "wait 500\nclick\n");
  }
}

TEST(WaitCursor, AGameWithoutCursorPicturesStillWaits) {
  RunResult r = RunScript("*define\ngame\n*start\nあ@\nmov %1,1\nend\n", "click\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "1");
}

}  // namespace
