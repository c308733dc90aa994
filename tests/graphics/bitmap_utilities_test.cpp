// The authoring tools end to end (the files they write, and what they refuse), their computing parts in process,
// and GIF decoding for convgif.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "composition_files.h"
#include "graphics/bitmap_utilities.h"
#include "picture_files.h"
#include "platform/game_folder_files.h"
#include "platform/gif_decoder.h"
#include "support/game_fixture.h"

namespace {

// Runs the picture-making script commands in a temporary game folder and compares the files they
// leave, or the error and the absence of a file, with small pictures whose results can be worked
// out by hand. RunLines wraps the commands in a script and also saves the window as shot.bmp, and
// ReadPicture loads an output for pixel checks. The difference report, the folder-name check and
// the GIF decoder are called directly as well. Gif writes the GIF files, for the decoder tests and
// for convgif.
constexpr uint32_t kRed = 0xff0000, kGreen = 0x00ff00, kBlue = 0x0000ff, kWhite = 0xffffff;

// Lists the pixels row by row from the top, the order Bmp24 takes. The parameter is a plain
// function pointer, so a lambda passed here must not capture anything.
std::vector<uint32_t> Pixels(int32_t w, int32_t h, uint32_t (*colour)(int32_t x, int32_t y)) {
  std::vector<uint32_t> out;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) out.push_back(colour(x, y));
  }
  return out;
}

// "end" is appended directly, so the last of the lines must close with its own newline.
RunResult RunLines(GameFolder& game, const std::string& lines) {
  game.WriteScript("*define\ngame\n*start\n" + lines + "end\n");
  return game.Run("", {"--screenshot", game.Path("shot.bmp")});
}

Shot ReadPicture(const GameFolder& game, const std::string& name) { return ReadShot(game.Path(name)); }

// ---- bmpcut

uint32_t Quadrants(int32_t x, int32_t y) { return x < 100 ? (y < 50 ? kRed : kGreen) : (y < 50 ? kBlue : kWhite); }

TEST(BmpCut, TilesAreNamedByTagColumnAndRow) {
  GameFolder game;
  game.WriteFile("pic.bmp", Bmp24(200, 100, Pixels(200, 100, Quadrants)));
  RunResult r = RunLines(game, "bmpcut \"pic.bmp\",2,2\n");
  ASSERT_EQ(r.status, 0) << r.err;
  struct Tile {
    const char* name;
    uint32_t colour;
  };
  // The column comes first in the name: 01 is column 0, row 1, the lower left quarter, which is
  // green.
  for (const Tile& t : {Tile{"_pic.bmp00.bmp", kRed}, Tile{"_pic.bmp01.bmp", kGreen}, Tile{"_pic.bmp10.bmp", kBlue},
                        Tile{"_pic.bmp11.bmp", kWhite}}) {
    Shot tile = ReadPicture(game, t.name);
    ASSERT_TRUE(tile.ok) << t.name;
    EXPECT_EQ(tile.image.width, 100) << t.name;
    EXPECT_EQ(tile.image.height, 50) << t.name;
    // Two opposite corners are read, so a tile cut one pixel off would pick up a neighbour's
    // colour at one of them.
    EXPECT_EQ(tile.At(0, 0), t.colour) << t.name;
    EXPECT_EQ(tile.At(99, 49), t.colour) << t.name;
  }
}

TEST(BmpCut, IndexesOfTwoDigitsGetASeparatorSoNoTilesCollide) {
  GameFolder game;
  // Each pixel holds its own place, x in red and y in green, and becomes a tile of 1 x 1. Column
  // 1, row 10 is therefore 0x010a00, and column 10, row 1 is 0x0a0100.
  game.WriteFile("p.bmp", Bmp24(11, 11, Pixels(11, 11, [](int32_t x, int32_t y) {
                                    return static_cast<uint32_t>(x << 16 | y << 8);
                                  })));
  RunResult r = RunLines(game, "bmpcut \"p.bmp\",11,11\n");
  ASSERT_EQ(r.status, 0) << r.err;
  Shot a = ReadPicture(game, "_p.bmp1_10.bmp");  // without the separator both would be _p.bmp110.bmp
  Shot b = ReadPicture(game, "_p.bmp10_1.bmp");
  ASSERT_TRUE(a.ok && b.ok);
  EXPECT_EQ(a.At(0, 0), 0x010a00u);
  EXPECT_EQ(b.At(0, 0), 0x0a0100u);
  EXPECT_FALSE(game.Exists("_p.bmp110.bmp"));
}

TEST(BmpCut, RefusalsLeaveNoFile) {
  GameFolder game;
  game.WriteFile("a/pic.bmp", Bmp24(4, 4, std::vector<uint32_t>(16, kRed)));
  // The tag climbs out of the game folder and back into it: the tile name would climb out for good.
  std::string folderName = game.dir().substr(game.dir().rfind('/') + 1);
  std::string escaping = "a/../../" + folderName + "/a/pic.bmp";
  // The picture is 4 x 4, so five columns would leave tiles of 4 / 5 = 0 pixels in width.
  const ScriptErrorCase cases[] = {
      {"bmpcut \"a/pic.bmp\",0,1\n", "エラー", "bmpcutの分割数は1以上です。"},
      {"bmpcut \"a/pic.bmp\",1,-2\n", "エラー", "bmpcutの分割数は1以上です。"},
      {"bmpcut \"a/pic.bmp\",5,1\n", "エラー", "bmpcutの分割数が画像の大きさを超えています。"},
  };
  for (const ScriptErrorCase& c : cases) ExpectScriptError(RunLines(game, c.lines), c.title, c.text, c.lines);
  // One tile of the whole picture is a valid cut and the source can be read, so the output name is
  // the only ground for refusal.
  RunResult r = RunLines(game, "bmpcut \"" + escaping + "\",1,1\n");
  ExpectScriptError(r, "エラー", "ファイル_" + escaping + "00.bmpはゲームフォルダの外になるので書けません。", escaping);
  EXPECT_FALSE(game.Exists("a/pic.bmp00.bmp"));
}

// ---- chainbmp

TEST(ChainBmp, PicturesJoinLeftToRight) {
  GameFolder game;
  game.WriteFile("1.bmp", Bmp24(50, 20, std::vector<uint32_t>(1000, kRed)));
  game.WriteFile("2.bmp", Bmp24(50, 20, std::vector<uint32_t>(1000, kGreen)));
  game.WriteFile("3.bmp", Bmp24(50, 20, std::vector<uint32_t>(1000, kBlue)));
  // No out.bmp exists at first, so the first command starts it and the next two append to it: 50 +
  // 50 + 50 = 150 columns.
  RunResult r = RunLines(game, "chainbmp \"1.bmp\"\nchainbmp \"2.bmp\"\nchainbmp \"3.bmp\"\n");
  ASSERT_EQ(r.status, 0) << r.err;
  Shot out = ReadPicture(game, "out.bmp");
  ASSERT_TRUE(out.ok);
  EXPECT_EQ(out.image.width, 150);
  EXPECT_EQ(out.image.height, 20);
  EXPECT_EQ(out.At(0, 0), kRed);
  // Columns 49 and 50 lie on either side of the first joint, so a gap or an overlap of one pixel
  // would show.
  EXPECT_EQ(out.At(49, 19), kRed);
  EXPECT_EQ(out.At(50, 0), kGreen);
  EXPECT_EQ(out.At(149, 19), kBlue);
}

TEST(ChainBmp, TheOldPictureMustReachTheNewHeight) {
  GameFolder game;
  // Rows 0 to 19 are red and 20 to 29 green, so the colours tell which rows survive the cut to 20.
  std::vector<uint32_t> tall = Pixels(10, 30, [](int32_t, int32_t y) { return y < 20 ? kRed : kGreen; });
  game.WriteFile("out.bmp", Bmp24(10, 30, tall));
  game.WriteFile("new.bmp", Bmp24(5, 20, std::vector<uint32_t>(100, kBlue)));
  game.WriteFile("high.bmp", Bmp24(5, 40, std::vector<uint32_t>(200, kBlue)));
  RunResult r = RunLines(game, "chainbmp \"new.bmp\"\n");
  ASSERT_EQ(r.status, 0) << r.err;
  Shot out = ReadPicture(game, "out.bmp");
  ASSERT_TRUE(out.ok);
  EXPECT_EQ(out.image.width, 15);
  EXPECT_EQ(out.image.height, 20) << "the new picture's height: the old one's top rows";
  // Had the bottom 20 rows been kept instead, row 19 would be old row 29, which is green.
  EXPECT_EQ(out.At(0, 19), kRed);
  EXPECT_EQ(out.At(14, 0), kBlue);

  // out.bmp is now 20 rows high, too low for the 40 of high.bmp. Its bytes are kept to show that
  // the refusal leaves the file alone.
  std::string before = game.ReadFile("out.bmp");
  ExpectScriptError(RunLines(game, "chainbmp \"high.bmp\"\n"), "エラー",
                    "out.bmp(高さ20)はhigh.bmp(高さ40)より低いのでつなげられません。", "taller new picture");
  EXPECT_EQ(game.ReadFile("out.bmp"), before);
  ExpectScriptError(RunLines(game, "chainbmp \"none.bmp\"\n"), "ロードエラー", "ファイルnone.bmpを開けません。",
                    "missing file");
}

// ---- bw2a, bw2a2, bw2a3

// Renderings of 4 x 3 on black and on white: the outer columns and the top row are clear (black on black, white
// on white), the rest holds an opaque pixel, a half-transparent one and one that is lighter on black than on white.
std::string Rendering(bool onWhite) {
  // Index 4 * y + x: 5 and 9 are column 1 in rows 1 and 2, and 6 and 10 are column 2 in the same
  // rows.
  std::vector<uint32_t> px(12, onWhite ? kWhite : 0u);
  px[5] = px[9] = 0x336699;                   // the same on both: opaque
  px[6] = onWhite ? 0x828282 : 0x0a0a0a;      // mask (390 - 30) / 3 = 120
  // The sums are 48 on white and 96 on black, so the difference is (48 - 96) / 3 = -16. It has to
  // stop at 0; wrapped into a byte it would be 240, almost clear.
  px[10] = onWhite ? 0x101010 : 0x202020;     // darker on white: opaque, not wrapped round
  return Bmp24(4, 3, px);
}

TEST(BlackWhiteToAlpha, MaskTrimmingAndWhereEachVariantReadsAndWrites) {
  GameFolder game;
  game.WriteFile("s_b.bmp", Rendering(false));
  game.WriteFile("s_w.bmp", Rendering(true));
  game.WriteFile("b/t.bmp", Rendering(false));
  game.WriteFile("w/t.bmp", Rendering(true));
  // bw2a takes s_b.bmp and s_w.bmp, trims, and writes out/s.bmp. bw2a3 takes the same name from
  // the folders b and w, keeps the full size, and writes out/w/t.bmp.
  RunResult r = RunLines(game, "bw2a \"s\"\nbw2a3 \"t.bmp\"\n");
  ASSERT_EQ(r.status, 0) << r.err;

  Shot trimmed = ReadPicture(game, "out/s.bmp");
  ASSERT_TRUE(trimmed.ok);
  // Two columns remain, doubled to 4 by the mask, so the mask of pixel x stands at x + 2.
  EXPECT_EQ(trimmed.image.width, 4) << "one clear column off each side, colour and mask side by side";
  EXPECT_EQ(trimmed.image.height, 2) << "the clear top row off";
  EXPECT_EQ(trimmed.At(0, 0), 0x336699u);
  EXPECT_EQ(trimmed.At(1, 0), 0x0a0a0au);
  EXPECT_EQ(trimmed.At(2, 0), 0u) << "mask of the pixel that is the same on both";
  EXPECT_EQ(trimmed.At(3, 0), 0x787878u) << "mask 120";
  EXPECT_EQ(trimmed.At(3, 1), 0u) << "a white rendering darker than the black one is opaque";

  Shot whole = ReadPicture(game, "out/w/t.bmp");
  ASSERT_TRUE(whole.ok);
  // Untrimmed, the 4 columns double to 8 and the mask starts at column 4; At(6, 1) below is the
  // mask of pixel (2, 1).
  EXPECT_EQ(whole.image.width, 8);
  EXPECT_EQ(whole.image.height, 3);
  EXPECT_EQ(whole.At(4, 0), kWhite) << "clear pixels keep the mask 255";
  EXPECT_EQ(whole.At(6, 1), 0x787878u);
}

TEST(BlackWhiteToAlpha, PureWhiteStandsForTheWhiteRendering) {
  GameFolder game;
  // Only the black rendering exists. Neither pixel is fully clear, so both columns stay and the
  // mask starts at column 2.
  game.WriteFile("s_b.bmp", Bmp24(2, 1, {0x0a0a0a, kWhite}));
  RunResult r = RunLines(game, "bw2a2 \"s\"\n");
  ASSERT_EQ(r.status, 0) << r.err;
  Shot out = ReadPicture(game, "out/s.bmp");
  ASSERT_TRUE(out.ok);
  ASSERT_EQ(out.image.width, 4);
  // 0x0a is 10, three channels of it make 30, and 735 / 3 = 245 = 0xf5.
  EXPECT_EQ(out.At(2, 0), 0xf5f5f5u) << "(765 - 30) / 3";
  EXPECT_EQ(out.At(3, 0), 0u) << "white on white is the same on both: opaque";
}

TEST(BlackWhiteToAlpha, RenderingsOfTwoSizesAreRefused) {
  GameFolder game;
  game.WriteFile("s_b.bmp", Bmp24(4, 3, std::vector<uint32_t>(12, 0)));
  game.WriteFile("s_w.bmp", Bmp24(4, 2, std::vector<uint32_t>(8, kWhite)));
  ExpectScriptError(RunLines(game, "bw2a \"s\"\n"), "エラー", "s_b.bmp(4x3)とs_w.bmp(4x2)の大きさが違います。", "sizes");
  // The sizes are compared before anything is written, so no output is left behind.
  EXPECT_FALSE(game.Exists("out/s.bmp"));
  ExpectScriptError(RunLines(game, "bw2a \"none\"\n"), "ロードエラー", "ファイルnone_b.bmpを開けません。", "missing");
}

// ---- font2bmp, createdummy

TEST(FontSheetAndDummy, LettersWhereTheyBelong) {
  GameFolder game;
  RunResult r = RunLines(game, "font2bmp \"ＭＳ ゴシック\",12,20\ncreatedummy \"dummy.bmp\"\n");
  ASSERT_EQ(r.status, 0) << r.err;
  Shot sheet = ReadPicture(game, "testfont.bmp");
  ASSERT_TRUE(sheet.ok);
  // The sheet is one row of 57 cells, each 12 wide and 20 high, so the cell of a letter starts at
  // its index times 12.
  EXPECT_EQ(sheet.image.width, 57 * 12);
  EXPECT_EQ(sheet.image.height, 20);
  // Counts the pixels in one cell that are not black, the sheet's background. Thresholds are used
  // instead of exact counts because the shapes depend on the font.
  auto inked = [&](int32_t index) {
    int count = 0;
    for (int32_t y = 0; y < 20; ++y) {
      for (int32_t x = index * 12; x < index * 12 + 12; ++x) count += sheet.At(x, y) != 0;
    }
    return count;
  };
  EXPECT_EQ(inked(0), 0) << "the space";
  EXPECT_GT(inked(11), 10) << "A";
  EXPECT_GT(inked(56), 0) << "the colon, last";

  Shot dummy = ReadPicture(game, "dummy.bmp");
  ASSERT_TRUE(dummy.ok);
  EXPECT_EQ(dummy.image.width, 640);
  EXPECT_EQ(dummy.image.height, 480);
  // Despite its name, the first counter takes the rows on both sides of the band, 0 to 179 and 280
  // to 479.
  int above = 0, inside = 0;
  for (int32_t y = 0; y < 480; ++y) {
    for (int32_t x = 0; x < 640; ++x) {
      bool dark = dummy.At(x, y) != kWhite;
      (y >= 180 && y < 280 ? inside : above) += dark;
    }
  }
  EXPECT_EQ(above, 0) << "only the band of the letters is drawn";
  EXPECT_GT(inside, 1000);
}

// ---- grptest

TEST(GrpTest, CountsOfNeighbourDifferencesInMemoryOrder) {
  GameFolder game;
  // Top row 10, 20; bottom row 0, 255 (grey values). Memory order: bottom row first: 0, 255, 10, 20.
  game.WriteFile("g.bmp", Bmp24(2, 2, {0x0a0a0a, 0x141414, 0x000000, 0xffffff}));
  RunResult r = RunLines(game, "grptest \":c;g.bmp\"\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // The differences are 255 - 0 = 255, 10 - 255 = -245 and 20 - 10 = 10. Grey pixels give the same
  // value in each of the three channels, hence 3 of each, and the report sorts them upwards. The
  // file is not in UTF-8, so it is converted first.
  EXPECT_EQ(ToUtf8(game.ReadFile("out.txt")), "\":c;g.bmp\" 解析結果\n-245 = 3\n10 = 3\n255 = 3\n");
  Shot shown = ReadShot(game.Path("shot.bmp"));
  ASSERT_TRUE(shown.ok);
  EXPECT_EQ(shown.At(1, 1), kWhite) << "the picture is shown in the window";
  // The picture is 2 pixels wide, so column 2 is the first one outside it.
  EXPECT_EQ(shown.At(2, 0), 0u);
}

TEST(GrpTest, OnlyTheTopLeftAreaOfALargePictureIsRead) {
  DibImage big;
  ASSERT_TRUE(big.Create(700, 500, 24));
  std::string report = NeighbourDifferenceReport("x", big);
  // A blank picture has differences of 0 only. Within 640 x 480 there are 307199 neighbouring
  // pairs, times three channels 921597; reading all 700 x 500 pixels would give 1049997.
  EXPECT_EQ(report.substr(report.find('\n') + 1), "0 = " + std::to_string((640 * 480 - 1) * 3) + "\n");
}

// ---- the game folder's names

TEST(GameFolderNames, NamesMustStayInside) {
  struct Case {
    const char* name;
    bool inside;
  };
  // A name may go up as long as it never rises above the folder: "a/../x.bmp" comes back to it,
  // while "a/../../x" ends one level higher. Backslashes separate folders just as slashes do, and
  // an empty name is refused.
  const Case cases[] = {
      {"out.bmp", true},     {"out/x.bmp", true},   {"out\\x.bmp", true}, {"a/../x.bmp", true},
      {"./x.bmp", true},     {"../x.bmp", false},   {"a/../../x", false}, {"/etc/x", false},
      {"a\\..\\..\\x", false}, {"", false},
  };
  for (const Case& c : cases) {
    std::string path;
    EXPECT_EQ(GameFolderPath(c.name, path), c.inside) << c.name;
  }
}

// ---- GIF for convgif

// A GIF of w x h with a global table of four colours; each pixel is written as its own code, with a clear code
// every two, so the codes stay 3 bits long.
std::string Gif(int w, int h, const std::vector<int>& indexes, const std::vector<uint32_t>& colours, bool interlaced,
                int transparent = -1) {
  std::string out = "GIF89a";
  auto put16 = [&](int v) { out += static_cast<char>(v & 0xff), out += static_cast<char>(v >> 8); };
  put16(w);
  put16(h);
  out += static_cast<char>(0x81);  // a global table of 4 entries
  out += '\0', out += '\0';
  for (int i = 0; i < 4; ++i) {
    // Missing colours are filled with black, because the header promises four entries whatever the
    // caller passes.
    uint32_t c = i < static_cast<int>(colours.size()) ? colours[i] : 0;
    out += static_cast<char>(c >> 16), out += static_cast<char>(c >> 8), out += static_cast<char>(c);
  }
  // This extension marks one index as transparent and must come before the image it applies to.
  // The length 6 is given because the literal contains zero bytes, which would otherwise end the
  // string early.
  if (transparent >= 0) out += std::string("\x21\xf9\x04\x01\x00\x00", 6) + static_cast<char>(transparent) + '\0';
  out += ',';
  put16(0), put16(0), put16(w), put16(h);
  out += static_cast<char>(interlaced ? 0x40 : 0);
  // With a minimum size of 2, codes 0 to 3 are the colours, 4 clears the table and 5 ends the
  // data, each starting out 3 bits wide.
  out += '\x02';  // minimum code size
  std::vector<uint8_t> bytes;
  uint32_t acc = 0;
  int bits = 0;
  auto code = [&](int c) {
    // Codes are packed from the low bit up. After three codes 9 bits are waiting: one byte goes
    // out and one bit stays for the next.
    acc |= static_cast<uint32_t>(c) << bits;
    bits += 3;
    while (bits >= 8) bytes.push_back(static_cast<uint8_t>(acc)), acc >>= 8, bits -= 8;
  };
  for (size_t i = 0; i < indexes.size(); ++i) {
    // After a clear the first pixel adds no table entry and the second adds code 6. A third would
    // add 7 and make the decoder go on with 4-bit codes.
    if (i % 2 == 0) code(4);
    code(indexes[i]);
  }
  code(5);
  // The last code can leave a part of a byte, which still has to be written.
  if (bits > 0) bytes.push_back(static_cast<uint8_t>(acc));
  // GIF data travels in blocks of at most 255 bytes, each led by its length; the zero byte after
  // the loop ends the chain.
  for (size_t at = 0; at < bytes.size(); at += 255) {
    size_t n = std::min<size_t>(255, bytes.size() - at);
    out += static_cast<char>(n);
    out.append(reinterpret_cast<const char*>(bytes.data() + at), n);
  }
  out += '\0';
  return out + ";";
}

// Passed to the decoder as its owner pointer. It holds the pixels the decoder writes into, so it
// must outlive the call.
struct Decoded {
  DibImage image;
};
// The decoder calls this once it knows the size. An empty canvas, returned when the image cannot
// be created, makes the decoding fail.
BgrCanvas Canvas(void* owner, int32_t w, int32_t h) {
  DibImage& im = static_cast<Decoded*>(owner)->image;
  if (!im.Create(w, h, 24)) return {};
  return {im.bits, im.Stride()};
}
// Turns the stored blue, green, red bytes into 0xRRGGBB, so that the result compares directly with
// kRed and the others.
uint32_t At(const DibImage& im, int x, int y) {
  const uint8_t* p = im.Row(y) + x * 3;
  return static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
}

TEST(GifDecoder, PlainInterlacedTransparentAndCutFiles) {
  const std::vector<uint32_t> colours = {kRed, kGreen, kBlue, kWhite};
  // 2 x 4, row r has the colour index r; stored interlaced the rows come 0, 2, 1, 3.
  std::string plain = Gif(2, 4, {0, 0, 1, 1, 2, 2, 3, 3}, colours, false);
  // Interlacing sends rows 0, 8, 16 first, then 4, 12, then 2, 6, then the odd ones. With four
  // rows that leaves 0, 2, 1, 3, and both files must decode to the same picture.
  std::string interlaced = Gif(2, 4, {0, 0, 2, 2, 1, 1, 3, 3}, colours, true);
  for (const std::string* gif : {&plain, &interlaced}) {
    Decoded d;
    ASSERT_TRUE(DecodeGifBgr(reinterpret_cast<const uint8_t*>(gif->data()), gif->size(), Canvas, &d));
    ASSERT_EQ(d.image.width, 2);
    ASSERT_EQ(d.image.height, 4);
    for (int y = 0; y < 4; ++y) EXPECT_EQ(At(d.image, 1, y), colours[y]) << "row " << y;
  }
  // Index 2 would be blue; marked transparent, its pixel is skipped and keeps the 0 of the fresh
  // canvas.
  std::string clear = Gif(2, 1, {1, 2}, colours, false, 2);
  Decoded t;
  ASSERT_TRUE(DecodeGifBgr(reinterpret_cast<const uint8_t*>(clear.data()), clear.size(), Canvas, &t));
  EXPECT_EQ(At(t.image, 0, 0), kGreen);
  EXPECT_EQ(At(t.image, 1, 0), 0u) << "the transparent index stays black";
  // The cuts fall before the first byte, after the signature, after the screen header, inside the
  // colour table, and after two of the five bytes of pixel codes.
  for (size_t n : {0ul, 6ul, 13ul, 20ul, plain.size() - 5}) {
    Decoded cut;
    // Whatever it returns, a cut file is read without running past its bytes (the sanitizers watch).
    DecodeGifBgr(reinterpret_cast<const uint8_t*>(plain.data()), n, Canvas, &cut);
  }
  Decoded refused;
  std::string huge = plain;
  // Bytes 6 to 9 are the screen's width and height. At 3 bytes a pixel this size would need nearly
  // 13 thousand million bytes.
  huge[6] = huge[7] = huge[8] = huge[9] = '\xff';  // a 65535 x 65535 screen: the canvas is refused
  EXPECT_FALSE(DecodeGifBgr(reinterpret_cast<const uint8_t*>(huge.data()), huge.size(), Canvas, &refused));
}

TEST(ConvGif, TheFirstPictureGoesIntoTheBackgroundsCorner) {
  GameFolder game;
  game.WriteFile("p.gif", Gif(2, 2, {0, 1, 2, 3}, {kRed, kGreen, kBlue, kWhite}, false));
  game.WriteFile("p.bmp", Bmp24(1, 1, {kGreen}));
  // convgif draws into the background picture; drawbg and draw bring it to the window, where the
  // screenshot at the end of the run sees it.
  RunResult r = RunLines(game, "bg white,1\nconvgif \"p.gif\"\nconvgif \"p.bmp\"\ndrawbg\ndraw\n");
  ASSERT_EQ(r.status, 0) << r.err;
  Shot shot = ReadShot(game.Path("shot.bmp"));
  ASSERT_TRUE(shot.ok);
  EXPECT_EQ(shot.At(0, 0), kGreen) << "the BMP over the GIF's first pixel";
  EXPECT_EQ(shot.At(1, 0), kGreen);
  EXPECT_EQ(shot.At(0, 1), kBlue);
  EXPECT_EQ(shot.At(1, 1), kWhite);
  EXPECT_EQ(shot.At(2, 0), kWhite) << "the rest of the background stays";
}

}  // namespace
