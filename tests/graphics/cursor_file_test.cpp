// Cursor files read into pictures (in process), and mousecursor end to end in a headless run.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/cursor_file.h"
#include "support/game_fixture.h"

namespace {

void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

// One image of a cursor file: the information header (height doubled), colours, XOR rows and AND rows, both bottom
// up and padded to 4 bytes.
std::string CursorImage(int32_t w, int32_t h, uint16_t bits, const std::vector<uint8_t>& colours,
                        const std::vector<uint8_t>& xorRows, const std::vector<uint8_t>& andRows) {
  std::string out;
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(w));
  Put32(out, static_cast<uint32_t>(2 * h));
  Put16(out, 1);
  Put16(out, bits);
  for (int i = 0; i < 6; ++i) Put32(out, 0);
  out.append(colours.begin(), colours.end());
  out.append(xorRows.begin(), xorRows.end());
  out.append(andRows.begin(), andRows.end());
  return out;
}

std::string CursorFile(uint16_t type, int32_t w, int32_t h, uint16_t hotX, uint16_t hotY, const std::string& image) {
  std::string out;
  Put16(out, 0);
  Put16(out, type);
  Put16(out, 1);
  out += static_cast<char>(w), out += static_cast<char>(h), out += '\0', out += '\0';
  Put16(out, hotX);
  Put16(out, hotY);
  Put32(out, static_cast<uint32_t>(image.size()));
  Put32(out, 22);
  return out + image;
}

// 2 x 2, 32 bits: top row red (opaque) and green (half), bottom row blue (opaque) and clear.
std::string AlphaCursor() {
  std::vector<uint8_t> xorRows = {
      255, 0, 0, 255, 0, 0, 0, 0,      // bottom row: blue, clear
      0, 0, 255, 255, 0, 255, 0, 128,  // top row: red, green half
  };
  return CursorFile(2, 2, 2, 1, 0, CursorImage(2, 2, 32, {}, xorRows, std::vector<uint8_t>(8, 0)));
}

// 2 x 2, 1 bit: colour 1 (white) on the left column; the AND mask leaves the bottom-right pixel to the screen.
std::string MonochromeCursor() {
  std::vector<uint8_t> colours = {0, 0, 0, 0, 255, 255, 255, 0};
  std::vector<uint8_t> xorRows = {0x80, 0, 0, 0, 0x80, 0, 0, 0};
  std::vector<uint8_t> andRows = {0x40, 0, 0, 0, 0x00, 0, 0, 0};
  return CursorFile(2, 2, 2, 0, 1, CursorImage(2, 2, 1, colours, xorRows, andRows));
}

std::string Riff(const std::string& type, const std::string& chunks) {
  std::string out = "RIFF";
  Put32(out, static_cast<uint32_t>(4 + chunks.size()));
  return out + type + chunks;
}
std::string Chunk(const std::string& id, const std::string& data) {
  std::string out = id;
  Put32(out, static_cast<uint32_t>(data.size()));
  out += data;
  if (data.size() % 2) out += '\0';
  return out;
}

uint32_t Rgba(const CursorPicture& c, int32_t x, int32_t y) {
  const uint8_t* p = c.rgba.data() + (static_cast<size_t>(y) * c.width + x) * 4;
  return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

TEST(CursorFile, PicturesAndHotSpotsOfEachKind) {
  CursorPicture c;
  ASSERT_TRUE(ReadCursorFile(AlphaCursor(), c));
  EXPECT_EQ(c.width, 2);
  EXPECT_EQ(c.height, 2);
  EXPECT_EQ(c.hotX, 1);
  EXPECT_EQ(c.hotY, 0);
  EXPECT_EQ(Rgba(c, 0, 0), 0xff0000ffu) << "rows are turned top down";
  EXPECT_EQ(Rgba(c, 1, 0), 0x00ff0080u);
  EXPECT_EQ(Rgba(c, 0, 1), 0x0000ffffu);
  EXPECT_EQ(Rgba(c, 1, 1), 0x00000000u);

  ASSERT_TRUE(ReadCursorFile(MonochromeCursor(), c));
  EXPECT_EQ(c.hotY, 1);
  EXPECT_EQ(Rgba(c, 0, 0), 0xffffffffu);
  EXPECT_EQ(Rgba(c, 1, 0), 0x000000ffu) << "colour 0 unmasked is black";
  EXPECT_EQ(Rgba(c, 1, 1), 0x00000000u) << "masked: the screen shows";

  // An animated cursor shows its first frame.
  std::string ani = Riff("ACON", Chunk("anih", std::string(36, '\0')) +
                                     Chunk("LIST", "fram" + Chunk("icon", MonochromeCursor()) +
                                                       Chunk("icon", AlphaCursor())));
  ASSERT_TRUE(ReadCursorFile(ani, c));
  EXPECT_EQ(Rgba(c, 0, 0), 0xffffffffu);

  // An icon's entry holds no hot spot.
  std::string icon = AlphaCursor();
  icon[2] = 1;
  ASSERT_TRUE(ReadCursorFile(icon, c));
  EXPECT_EQ(c.hotX, 0);
}

TEST(CursorFile, DamagedFilesAreRefusedWhole) {
  const std::string good = AlphaCursor();
  std::vector<std::string> bad;
  for (size_t n : {0ul, 5ul, 21ul, 30ul, good.size() - 1}) bad.push_back(good.substr(0, n));
  std::string farOffset = good;
  farOffset[18] = '\x7f';  // the image offset far past the end
  bad.push_back(farOffset);
  std::string wide = MonochromeCursor();
  wide[22 + 4] = '\x01', wide[22 + 5] = '\x01';  // 257 pixels wide
  bad.push_back(wide);
  std::string png = CursorFile(2, 2, 2, 0, 0, std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, '\0'));
  bad.push_back(png);
  bad.push_back(Riff("ACON", Chunk("LIST", "fram" + Chunk("icon", "short"))));
  std::string cutRiff = Riff("ACON", Chunk("LIST", "fram" + Chunk("icon", AlphaCursor())));
  bad.push_back(cutRiff.substr(0, cutRiff.size() - 10));
  for (size_t i = 0; i < bad.size(); ++i) {
    CursorPicture c;
    EXPECT_FALSE(ReadCursorFile(bad[i], c)) << "case " << i;
    EXPECT_TRUE(c.rgba.empty()) << "case " << i;
  }
}

TEST(CursorFile, MousecursorTakesAFileOrOffWithoutAWindow) {
  GameFolder game;
  game.WriteFile("arrow.cur", AlphaCursor());
  game.WriteFile("junk.cur", "not a cursor");
  game.WriteScript("*define\ngame\n*start\nmousecursor \"arrow.cur\"\nmousecursor \"ARROW.CUR\"\n"
                   "mousecursor \"junk.cur\"\nmousecursor off\nmov %1,1\nend\n");
  RunResult r = game.Run();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "1");
}

}  // namespace
