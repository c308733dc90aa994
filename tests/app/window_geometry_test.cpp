// Where the game picture goes in a window of any size, and how pointer positions map back to game pixels.
#include <gtest/gtest.h>

#include "platform/window.h"

namespace {

TEST(WindowGeometry, PictureKeepsItsAspectAndIsCentred) {
  struct Case {
    int areaWidth, areaHeight, top, gameWidth, gameHeight;
    PictureRect expected;
  };
  const Case cases[] = {
      {640, 500, 20, 640, 480, {0, 20, 640, 480}},      // the window of a 640 x 480 game under its bar
      {1280, 980, 20, 640, 480, {0, 20, 1280, 960}},    // --scale 2
      {1920, 1080, 0, 640, 480, {240, 0, 1440, 1080}},  // wide full screen: black bars left and right
      {800, 1000, 0, 800, 600, {0, 200, 800, 600}},     // tall window: bars above and below
      {1000, 520, 20, 400, 300, {167, 20, 666, 500}},
      {640, 20, 20, 640, 480, {0, 20, 0, 0}},           // no room below the bar
  };
  for (const Case& c : cases) {
    PictureRect r = FitPicture(c.areaWidth, c.areaHeight, c.top, c.gameWidth, c.gameHeight);
    EXPECT_EQ(r.x, c.expected.x) << c.areaWidth << "x" << c.areaHeight;
    EXPECT_EQ(r.y, c.expected.y) << c.areaWidth << "x" << c.areaHeight;
    EXPECT_EQ(r.width, c.expected.width) << c.areaWidth << "x" << c.areaHeight;
    EXPECT_EQ(r.height, c.expected.height) << c.areaWidth << "x" << c.areaHeight;
  }
}

TEST(WindowGeometry, PointerPositionsMapBackToGamePixels) {
  // 640 x 480 shown at (240, 0) as 1440 x 1080: 2.25 window pixels per game pixel.
  const PictureRect picture{240, 0, 1440, 1080};
  struct Case {
    int px, py;
    int32_t x, y;
  };
  const Case cases[] = {
      {240, 0, 0, 0},        {1679, 1079, 639, 479}, {242, 2, 0, 0},   {243, 3, 1, 1},
      {960, 540, 320, 240},  {239, 0, -1, 0},        {0, 0, -107, 0},  {1680, 1080, 640, 480},
  };
  for (const Case& c : cases) {
    int32_t x = 0, y = 0;
    WindowToGamePixels(picture, 640, 480, c.px, c.py, x, y);
    EXPECT_EQ(x, c.x) << c.px << "," << c.py;
    EXPECT_EQ(y, c.y) << c.px << "," << c.py;
  }
}

TEST(WindowPicture, BottomUpBgrBecomesTopDownXrgb) {
  // 2 x 2 picture, rows padded to 8 bytes; the bottom row comes first in memory.
  const uint8_t picture[16] = {
      0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xee, 0xee,  // bottom row: (1,2,3) (4,5,6) as blue, green, red
      0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0xee, 0xee,  // top row
  };
  uint32_t texture[2 * 3] = {};  // a pitch of three pixels: the third stays untouched
  ConvertPictureForTexture(picture, 2, 2, reinterpret_cast<uint8_t*>(texture), 12);
  EXPECT_EQ(texture[0], 0x302010u);
  EXPECT_EQ(texture[1], 0x605040u);
  EXPECT_EQ(texture[2], 0u);
  EXPECT_EQ(texture[3], 0x030201u);
  EXPECT_EQ(texture[4], 0x060504u);
  EXPECT_EQ(texture[5], 0u);
}

}  // namespace
