// LoadImage on small pictures in a game folder: modes, cells, cache, masks, filters, formats and messages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/archive_set.h"
#include "graphics/image_loader.h"
#include "graphics/text_image.h"
#include "script/play_logs.h"
#include "picture_files.h"
#include "platform/jpeg_decoder.h"
#include "script/variables.h"
#include "support/game_fixture.h"
#include "support/memory_probe.h"
#include "support/script_errors.h"
#include "text/message_window.h"

namespace {

// Packs the stored blue, green and red bytes into 0xRRGGBB, the order in which the expected
// colours are written. The factor 3 holds for 24-bit pictures only; on an 8-bit one it would read
// unrelated palette indexes.
uint32_t Pixel(const Surface& s, int x, int y) {
  const uint8_t* p = s.image.Row(y) + 3 * x;
  return (p[2] << 16) | (p[1] << 8) | p[0];
}

// A 4 x 4 picture whose pixel (x, y) is 0x10*x + y in red, 0x40 in green and 0xc8 in blue.
std::vector<uint32_t> Gradient(int width, int height) {
  // Values are stored row by row from the top, so pixel (x, y) is entry y * width + x. Pixel (3,
  // 2) gives 0x32 in red and so 0x3240c8. Red stays within its byte up to 16 columns and 16 rows;
  // a seventeenth column would carry into bit 24.
  std::vector<uint32_t> rgb;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) rgb.push_back((static_cast<uint32_t>(0x10 * x + y) << 16) | 0x40c8);
  }
  return rgb;
}

// A JPEG of one colour, or with noise added so that most of the file is picture data, not tables.
std::string Jpeg(int width, int height, uint32_t rgb, bool noise = false) {
  DibImage image;
  image.Create(width, height, 24);
  // The fixed start value makes the noise the same in every run. The state runs on from pixel to
  // pixel, and its unsigned multiplication wraps by definition.
  uint32_t seed = 1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = image.Row(y) + 3 * x;
      p[0] = rgb & 0xff, p[1] = (rgb >> 8) & 0xff, p[2] = (rgb >> 16) & 0xff;
      // The comma keeps both assignments under the if. Only the blue byte is disturbed; red and
      // green keep the requested colour.
      if (noise) seed = seed * 1103515245 + 12345, p[0] ^= (seed >> 16) & 0xff;
    }
  }
  std::string out;
  EncodeJpegBgr(image.bits, image.Stride(), width, height, 95, out);
  return out;
}

class ImageLoad : public testing::Test {
protected:
  // Load settings, text font and message window are globals that tests here change, so each test
  // starts by resetting them. grad.bmp is rewritten too, which lets a test name it without further
  // preparation.
  void SetUp() override {
    ResetImageLoadSettings();
    textPictureFont = TextPictureFont{};
    ResetMessageWindowForPass();
    folder.WriteFile("grad.bmp", Bmp24(4, 4, Gradient(4, 4)));
  }
  void TearDown() override {
    ResetImageLoadSettings();
    // The file log switch is not among the things SetUp restores, so it is turned off here after
    // the test that turns it on.
    playLogs.fileLogOn = false;
  }
  // The error a load reports, as UTF-8 title and text; empty when it reports none.
  ScriptErrorText LoadError(Surface& s, const std::string& tag) {
    try {
      LoadImage(s, tag);
    } catch (const ScriptError& thrown) {
      ScriptErrorText e = InUtf8(thrown);
      return e;
    }
    return {};
  }

  // Must stay declared before inFolder, whose initializer calls folder.dir(). Members are
  // destroyed in reverse order, so inFolder also goes first while the folder still exists.
  GameFolder folder;
  EnterFolder inFolder{folder.dir()};
};

struct ModeCase {
  const char* tag;
  int32_t mode;
};

// A small picture padded to a gigabyte: the reader takes the headers and the rows they describe, nothing more.
TEST(BmpFile, OnlyWhatTheHeadersCallForIsRead) {
  GameFolder game;
  game.WriteFile("padded.bmp", Bmp24(4, 4, Gradient(4, 4)));
  ASSERT_EQ(::truncate(game.Path("padded.bmp").c_str(), int64_t{1} << 30), 0);  // sparse: no disk is used
  DibImage image;
  ASSERT_EQ(image.LoadFile(game.Path("padded.bmp")), 1);
  ASSERT_TRUE(image.HasPicture());
  EXPECT_EQ(image.width, 4);
  // Each row holds blue, green, red, so offset 2 is the red of column 0 and 3 * 3 + 2 the red of
  // column 3. The gradient puts 0x00 at (0, 0) and 0x33 at (3, 3); a picture read upside down
  // would give 0x03 in the top row.
  EXPECT_EQ(image.Row(0)[2], 0x00);  // red of (0, 0) in the top row
  EXPECT_EQ(image.Row(3)[3 * 3 + 2], 0x33);
  int64_t growth = PeakMemoryGrowth([&] {
    DibImage again;
    again.LoadFile(game.Path("padded.bmp"));
  });
  ASSERT_GE(growth, 0);
  // 16 << 20 is 16 MiB, a sixty-fourth of the file's length, so a reader that took the whole file
  // into memory would exceed it.
  EXPECT_LT(growth, int64_t{16} << 20);
}

TEST_F(ImageLoad, EveryTransparencyModeAndTheDefaultOfTransmode) {
  // The last two cases share a result: an unknown letter such as z is treated like a tag without a
  // mode and gets the default. Both colour key spellings, # with a hexadecimal colour and ! with a
  // number, lead to the same mode.
  const ModeCase cases[] = {{":l;grad.bmp", kTransparencyLeftUp},  {":r;grad.bmp", kTransparencyRightUp},
                            {":c;grad.bmp", kTransparencyCopy},    {":a;grad.bmp", kTransparencyAlpha},
                            {":#102030;grad.bmp", kTransparencyColourKey}, {":!3;grad.bmp", kTransparencyColourKey},
                            {"grad.bmp", kTransparencyLeftUp},     {":z;grad.bmp", kTransparencyLeftUp}};
  for (const ModeCase& c : cases) {
    Surface s;
    LoadImage(s, c.tag);
    ASSERT_TRUE(s.HasPicture()) << c.tag;
    EXPECT_EQ(s.transparencyMode, c.mode) << c.tag;
    // The mode only says how the picture is to be drawn; the stored pixels are the same for every
    // case. Red at (3, 2) is 0x10 * 3 + 2 = 0x32.
    EXPECT_EQ(Pixel(s, 3, 2), 0x3240c8u) << c.tag;
    EXPECT_EQ(s.Tag(), c.tag);
  }
  // Changing the setting affects tags that name no mode. The colour key load below keeps its own
  // mode and splits 102030 into one key value per channel.
  imageLoadSettings.defaultTransparencyMode = kTransparencyCopy;
  Surface s;
  LoadImage(s, "grad.bmp");
  EXPECT_EQ(s.transparencyMode, kTransparencyCopy);
  Surface keyed;
  LoadImage(keyed, ":#102030;grad.bmp");
  EXPECT_EQ(keyed.keyRed, 0x10);
  EXPECT_EQ(keyed.keyGreen, 0x20);
  EXPECT_EQ(keyed.keyBlue, 0x30);
}

TEST_F(ImageLoad, CellsAndCellTimes) {
  folder.WriteFile("cursor0.bmp", Bmp24(12, 4, Gradient(12, 4)));
  Surface s;
  s.loadTime = 12345;
  LoadImage(s, ":l/3,160,2;cursor0.bmp");
  EXPECT_EQ(s.cellCount, 3);
  EXPECT_EQ(s.CellWidth(), 4);
  EXPECT_EQ(s.cellInterval, 160);
  EXPECT_EQ(s.loopMode, 2);
  EXPECT_NE(s.loadTime, 12345u) << "scanning the cell part stamps the load time";

  Surface timed;
  // A list in angle brackets gives each cell its own time, here 100 for the first and 300 for the
  // second, and cellInterval becomes -1 to show that the list applies. Twelve columns in two cells
  // are six each, and the alpha mode halves that into three of colour and three of mask.
  LoadImage(timed, ":a/2,<100,300>,0;cursor0.bmp");
  EXPECT_EQ(timed.cellInterval, -1);
  EXPECT_EQ(timed.cellIntervals, (std::vector<int32_t>{100, 300}));
  EXPECT_EQ(timed.CellWidth(), 3);

  Surface tooMany;
  // Forty cells are asked of a picture four columns wide. The count is cut to 4, which keeps the
  // cell width at 1 instead of letting the division give 0.
  LoadImage(tooMany, ":c/40,10,0;grad.bmp");
  EXPECT_EQ(tooMany.cellCount, 4) << "never more cells than columns";
  EXPECT_EQ(tooMany.CellWidth(), 1);
}

TEST_F(ImageLoad, SameTagOnlyRewindsTheCellsUntilTheSurfaceIsPaintedOver) {
  Surface s;
  LoadImage(s, ":c/2,100,0;grad.bmp");
  s.currentCell = 1;
  // Writing straight into the row bypasses the surface's painting methods, so the surface still
  // counts as holding the tagged picture. The file has 0xc8 in this byte, which tells a kept
  // picture from a decoded one.
  s.image.Row(0)[0] = 0x99;  // would be undone by a reload
  LoadImage(s, ":c/2,100,0;grad.bmp");
  EXPECT_EQ(s.currentCell, 0);
  EXPECT_EQ(s.image.Row(0)[0], 0x99) << "the cached picture is not decoded again";
  // Painting through the surface ends the cache hit even though the tag asked for next is the
  // same. The fill leaves pixel (0, 0) black, so 0x0040c8 afterwards can only come from the file.
  s.FillRect(0, 0, 1, 1, 0);
  LoadImage(s, ":c/2,100,0;grad.bmp");
  EXPECT_EQ(Pixel(s, 0, 0), 0x0040c8u);
  EXPECT_EQ(s.image.Row(0)[0], 0xc8) << "painted over, so loaded again";
}

TEST_F(ImageLoad, EveryDecoderLeavesTheTagThatMakesTheNextLoadACacheHit) {
  folder.WriteFile("photo.jpg", Jpeg(4, 4, 0x808080));
  BitWriter w;
  // A picture of 4 by 1 pixels: the two sizes come first as 16-bit numbers. Width 4 leaves room
  // for the two cells that the tag asks for.
  w.Put(4, 16), w.Put(1, 16);
  for (int value : {0x30, 0x20, 0x10}) w.Put(value, 8), w.Put(0, 3);
  folder.WriteFile("p.spb", w.Bytes());
  // One tag for each way a picture comes about: BMP, JPEG, SPB and the star tag that reads no
  // file. A path that forgot to record its tag would decode again and lose the 0x99 marker.
  for (const char* tag : {":c/2,100,0;grad.bmp", ":c/2,100,0;photo.jpg", ":c/2,100,0;p.spb", "*3"}) {
    Surface s;
    LoadImage(s, tag);
    ASSERT_TRUE(s.HasPicture()) << tag;
    EXPECT_EQ(s.Tag(), tag);
    s.currentCell = 1;
    s.image.Row(0)[0] = 0x99;
    LoadImage(s, tag);
    EXPECT_EQ(s.currentCell, 0) << tag;
    EXPECT_EQ(s.image.Row(0)[0], 0x99) << tag << ": decoded again";
  }
}

TEST_F(ImageLoad, BrightnessAndColourFiltersCoverTheFirstCellOnly) {
  // Both pixels are 200, 100, 50 in red, green and blue. With b128 the first becomes 100, 50, 25,
  // since each channel is value * 128 / 255 rounded down.
  folder.WriteFile("two.bmp", Bmp24(2, 1, {0xc86432, 0xc86432}));
  Surface dark;
  LoadImage(dark, "<b128>:c/2,0,0;two.bmp");
  EXPECT_EQ(Pixel(dark, 0, 0), (200 * 128 / 255u) << 16 | (100 * 128 / 255u) << 8 | (50 * 128 / 255u));
  EXPECT_EQ(Pixel(dark, 1, 0), 0xc86432u) << "the second cell is left alone";
  Surface red;
  // Without a cell part the picture is a single cell, so the filter reaches all of it. A factor of
  // 255 keeps red at 200, and the zeros clear green and blue.
  LoadImage(red, "<rgb255,0,0>two.bmp");
  EXPECT_EQ(Pixel(red, 0, 0), 0xc80000u);
  Surface bright;
  // Brightness 510 doubles the channels: red would be 400 and is held at 255, green becomes 200
  // and blue 100. The colour filter then leaves red and green alone and takes blue to 100 * 128 /
  // 255 = 50.
  LoadImage(bright, "<b510 rgb255,255,128>:c;two.bmp");
  EXPECT_EQ(Pixel(bright, 0, 0), 0xffc864u * 0 + ((255u << 16) | (200u << 8) | (100u * 128 / 255u)));
}

TEST_F(ImageLoad, FiltersNeedFullColourPictures) {
  BmpSpec spec;
  spec.bitCount = 8;
  // 1024 bytes are 256 palette entries of four bytes. The unfiltered load has to succeed first,
  // which shows that the errors below come from the filters and not from the 8-bit file.
  spec.colourTable.assign(1024, 0x40);
  spec.pixels.assign(16, 1);
  folder.WriteFile("indexed.bmp", BuildBmp(spec));
  Surface plain;
  LoadImage(plain, ":!1;indexed.bmp");
  EXPECT_EQ(plain.image.BitCount(), 8) << "BMP files keep their depth";
  for (const char* tag : {"<b100>indexed.bmp", "<rgb1,2,3>indexed.bmp"}) {
    Surface s;
    ScriptErrorText e = LoadError(s, tag);
    EXPECT_EQ(e.title, "エラー");
    EXPECT_EQ(e.text, "フルカラー画像以外ではフィルタはかけられません") << tag;
  }
}

TEST_F(ImageLoad, MaskTagCombinesColourAndMaskIntoOneAlphaPicture) {
  folder.WriteFile("c.bmp", Bmp24(2, 2, {0x112233, 0x445566, 0x778899, 0xaabbcc}));
  folder.WriteFile("m.bmp", Bmp24(2, 2, {0x000000, 0xffffff, 0x808080, 0x404040}));
  Surface s;
  // The mask file's name follows the m directly and the colour file comes after the semicolon. The
  // result puts the colour in columns 0 and 1 and the mask in columns 2 and 3, so mask pixel (1,
  // 0) is found at (3, 0) and mask pixel (0, 1) at (2, 1).
  LoadImage(s, ":mm.bmp;c.bmp");
  ASSERT_TRUE(s.HasPicture());
  EXPECT_EQ(s.image.width, 4);
  EXPECT_EQ(s.transparencyMode, kTransparencyAlpha);
  EXPECT_EQ(s.CellWidth(), 2);
  EXPECT_EQ(Pixel(s, 1, 0), 0x445566u);
  EXPECT_EQ(Pixel(s, 3, 0), 0xffffffu);
  EXPECT_EQ(Pixel(s, 2, 1), 0x808080u);
  EXPECT_EQ(s.Tag(), "") << "combined pictures are loaded again every time";
  Surface cells;
  ScriptErrorText e = LoadError(cells, ":mm.bmp/2,100,0;c.bmp");
  EXPECT_EQ(e.title, "エラー");
  EXPECT_EQ(e.text, "画像指定タグ:mファイル名のときは複数セル画像はサポートしていません。");
}

TEST_F(ImageLoad, StarTagsAreInvisibleOnePixelPictures) {
  Surface s;
  LoadImage(s, "*5");
  ASSERT_TRUE(s.HasPicture());
  EXPECT_EQ(s.image.width, 1);
  EXPECT_EQ(s.image.height, 1);
  EXPECT_EQ(s.transparencyMode, kTransparencyLeftUp);
}

TEST_F(ImageLoad, SpbAndJpegFilesDecodeByExtension) {
  BitWriter w;
  w.Put(2, 16), w.Put(1, 16);
  // The colour planes follow one another as blue, green, red: 0x30, 0x20, 0x10 come out as
  // 0x102030. Pixel 1 has the same colour as the first, so the zero bits after each value stand
  // for no change along the row.
  for (int value : {0x30, 0x20, 0x10}) w.Put(value, 8), w.Put(0, 3);
  // The upper-case ending is deliberate input: the decoder must be chosen without regard to case.
  folder.WriteFile("p.SPB", w.Bytes());
  Surface spb;
  LoadImage(spb, ":c;p.SPB");
  ASSERT_TRUE(spb.HasPicture());
  EXPECT_EQ(Pixel(spb, 1, 0), 0x102030u);

  folder.WriteFile("photo.jpg", Jpeg(16, 8, 0x3080c0));
  Surface jpeg;
  LoadImage(jpeg, ":c;photo.jpg");
  ASSERT_TRUE(jpeg.HasPicture());
  EXPECT_EQ(jpeg.image.width, 16);
  EXPECT_EQ(jpeg.image.height, 8);
  EXPECT_EQ(jpeg.image.BitCount(), 24);
  uint32_t p = Pixel(jpeg, 5, 6);
  // JPEG is lossy, so each channel may be off by 4. The three values lie far enough apart that
  // swapped red and blue would still fail.
  EXPECT_NEAR(static_cast<int>(p >> 16), 0x30, 4);
  EXPECT_NEAR(static_cast<int>((p >> 8) & 0xff), 0x80, 4);
  EXPECT_NEAR(static_cast<int>(p & 0xff), 0xc0, 4);
}

struct FailureCase {
  const char* file;    // written into the folder (nullptr: none)
  std::string bytes;
  const char* tag;
  const char* title;
  const char* text;
};

TEST_F(ImageLoad, BrokenAndMissingPicturesReportTheirMessages) {
  std::string jpeg = Jpeg(8, 8, 0x808080);
  BmpSpec zeroWide;
  zeroWide.width = 0;
  // The frame header of a small JPEG made to claim 60000 x 60000 pixels.
  std::string huge = jpeg;
  // 0xff 0xc0 marks a baseline frame header. After the marker come a two-byte length and one
  // precision byte, so the height starts at offset 5 and the width at offset 7, high byte first.
  // 0xea60 is 60000; at three bytes a pixel the claimed picture would need 10.8 GB.
  size_t frame = huge.find("\xff\xc0");
  ASSERT_NE(frame, std::string::npos);
  huge[frame + 5] = huge[frame + 7] = static_cast<char>(0xea);
  huge[frame + 6] = huge[frame + 8] = static_cast<char>(0x60);
  // a.png is written to the folder, yet it gets the message for a file that cannot be opened: an
  // ending without a decoder ends like a missing file. The second case shows that the message
  // names the file alone, without the mode and cell part of the tag.
  const FailureCase cases[] = {
      {nullptr, "", "none.bmp", "ロードエラー", "ファイルnone.bmpを開けません。"},
      {nullptr, "", ":l/2,10,0;none.jpg", "ロードエラー", "ファイルnone.jpgを開けません。"},
      {"a.png", "\x89PNG", "a.png", "ロードエラー", "ファイルa.pngを開けません。"},
      {"zero.bmp", BuildBmp(zeroWide), "zero.bmp", "エラー", "ロード失敗!"},
      {"short.bmp", "BM", "short.bmp", "エラー", "ロード失敗!"},
      {"short.spb", "\x00\x04", "short.spb", "エラー", "ロード失敗!"},
      {"bad.jpg", "not a jpeg at all", "bad.jpg", "エラー", "JPEGがロード出来ません。OLEが使えません"},
      {"cut.jpg", jpeg.substr(0, 20), "cut.jpg", "エラー", "JPEGがロード出来ません。OLEが使えません"},
      {"huge.jpg", huge, "huge.jpg", "エラー", "JPEGがロード出来ません。OLEが使えません"},
  };
  for (const FailureCase& c : cases) {
    if (c.file != nullptr) folder.WriteFile(c.file, c.bytes);
    Surface s;
    ScriptErrorText e = LoadError(s, c.tag);
    EXPECT_EQ(e.title, c.title) << c.tag;
    EXPECT_EQ(e.text, c.text) << c.tag;
  }
}

// The same messages as a script meets them: each ends the run with its title and text.
TEST(ImageLoadRun, LoadMessagesEndTheRunWithTheirTitleAndText) {
  // JPEGMODE has its own title and quotes the entire tag instead of the file name. The last two
  // cases are malformed tags: a colour filter with two of its three values, and a time list with
  // one entry for two cells.
  const ScriptErrorCase cases[] = {
      {"jpegmode\nlsp 1,\":c;gone.bmp\",0,0\n", "ロードエラー(JPEGMODE)", ":c;gone.bmp"},
      {"lsp 1,\":ma.bmp/2,100,0;a.bmp\",0,0\n", "エラー",
       "画像指定タグ:mファイル名のときは複数セル画像はサポートしていません。"},
      {"lsp 1,\"zero.bmp\",0,0\n", "エラー", "ロード失敗!"},
      {"lsp 1,\"<b100>indexed.bmp\",0,0\n", "エラー", "フルカラー画像以外ではフィルタはかけられません"},
      {"bg \"bad.jpg\",1\n", "エラー", "JPEGがロード出来ません。OLEが使えません"},
      {"lsp 1,\"<rgb1,2>a.bmp\",0,0\n", "タグエラー", "タグの指定がおかしいです。"},
      {"lsp 1,\":a/2,<100>,0;a.bmp\",0,0\n", "タグエラー", "タグの指定がおかしいです。"},
  };
  BmpSpec indexed;
  indexed.bitCount = 8;
  indexed.colourTable.assign(1024, 0x40);
  indexed.pixels.assign(16, 1);
  BmpSpec zeroWide;
  zeroWide.width = 0;
  for (const ScriptErrorCase& c : cases) {
    // Each case gets its own folder and run, since a script error ends the run and a second faulty
    // line would not be reached.
    GameFolder game;
    game.WriteFile("a.bmp", Bmp24(4, 4, Gradient(4, 4)));
    game.WriteFile("indexed.bmp", BuildBmp(indexed));
    game.WriteFile("zero.bmp", BuildBmp(zeroWide));
    game.WriteFile("bad.jpg", "not a jpeg");
    game.WriteScript(std::string("*define\ngame\n*start\n") + c.lines + "end\n");
    ExpectScriptError(game.Run(), c.title, c.text, c.lines);
  }
}

// Three 4-column cells, red, green and blue, shown every 160 ms back and forth; showing the same tag again once
// the sprite has reached its last cell puts it back on the first.
TEST(ImageLoadRun, PingPongCellsAndTheSameTagAgainRewindsToTheFirstCell) {
  std::vector<uint32_t> rows;
  for (int y = 0; y < 4; ++y) {
    for (uint32_t colour : {0xff0000u, 0x00ff00u, 0x0000ffu}) rows.insert(rows.end(), 4, colour);
  }
  GameFolder game;
  game.WriteFile("cells.bmp", Bmp24(12, 4, rows));
  game.WriteScript(
      "*define\ngame\n*start\nlsp 1,\":c/3,160,2;cells.bmp\",0,0\nprint 1\nclick\n"
      "lsp 1,\":c/3,160,2;cells.bmp\",0,0\nprint 1\nclick\nend\n");
  // Each wait is 10 ms longer than a cell's 160 ms, so shot n falls at about 170n ms, after the
  // nth change. By shot 6 the lead is 60 ms, still short of the next change. Back and forth over
  // three cells gives 0, 1, 2, 1, 0, 1, 2.
  RunResult r = game.Run(
      "shot 0.bmp\nwait 170\nshot 1.bmp\nwait 170\nshot 2.bmp\nwait 170\nshot 3.bmp\nwait 170\nshot 4.bmp\n"
      "wait 170\nshot 5.bmp\nwait 170\nshot 6.bmp\nclick\nshot again.bmp\n");
  ASSERT_EQ(r.status, 0) << r.err;
  struct Shot {
    const char* file;
    uint32_t colour;
  };
  const Shot shots[] = {{"0.bmp", 0xff0000}, {"1.bmp", 0x00ff00}, {"2.bmp", 0x0000ff}, {"3.bmp", 0x00ff00},
                        {"4.bmp", 0xff0000}, {"5.bmp", 0x00ff00}, {"6.bmp", 0x0000ff},
                        {"again.bmp", 0xff0000}};
  // Shot 6 is blue, the last cell, just before the click that shows the tag again. Red in
  // again.bmp therefore proves the rewind; a sprite that carried on would be blue or green.
  for (const Shot& shot : shots) {
    Surface s;
    s.LoadBmpFile(game.Path(shot.file));
    ASSERT_TRUE(s.HasPicture()) << shot.file;
    EXPECT_EQ(Pixel(s, 1, 1), shot.colour) << shot.file;
  }
}

// Three alpha cells of four columns: each holds two colour columns and their two mask columns beside them.
TEST(ImageLoadRun, AlphaCellKeepsItsMaskBesideItsColour) {
  const uint32_t kVisible = 0x000000, kClear = 0xffffff;
  const std::vector<uint32_t> row = {0xff0000, 0xff0000, kClear,   kClear,    // cell 0: red, masked out
                                     0x00ff00, 0x00ff00, kVisible, kClear,    // cell 1: left column shows
                                     0x0000ff, 0x0000ff, kVisible, kVisible};  // cell 2: blue, shown
  std::vector<uint32_t> rows;
  for (int y = 0; y < 2; ++y) rows.insert(rows.end(), row.begin(), row.end());
  GameFolder game;
  game.WriteFile("p.bmp", Bmp24(12, 2, rows));
  // The script picks cell 1, whose mask shows the left column and hides the right one. On the
  // 0x204060 background that gives green at column 0 and the background at column 1. The size
  // query reports 2, the colour half alone, and 3 cells.
  game.WriteScript(
      "*define\ngame\n*start\nbg #204060,1\nlsp 1,\":a/3,0,3;p.bmp\",0,0\ncell 1,1\nprint 1\n"
      "getspsize 1,%1,%2,%3\nclick\nend\n");
  RunResult r = game.Run("shot shot.bmp\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "2");
  EXPECT_EQ(r.Var("%3"), "3");
  Surface shot;
  shot.LoadBmpFile(game.Path("shot.bmp"));
  ASSERT_TRUE(shot.HasPicture());
  EXPECT_EQ(Pixel(shot, 0, 1), 0x00ff00u);
  EXPECT_EQ(Pixel(shot, 1, 1), 0x204060u);
  EXPECT_EQ(Pixel(shot, 2, 1), 0x204060u) << "nothing beyond the cell";
}

TEST_F(ImageLoad, JpegIsDrawnUprightWhateverWroteIt) {
  // An 8 x 16 JPEG written by another encoder: the top eight rows red, the bottom eight blue.
  const std::string hex =
      "ffd8ffdb0043000302020302020303030304030304050805050404050a070706080c0a0c0c0b0a0b0b0d0e12100d0e11"
      "0e0b0b1016101113141515150c0f171816141812141514ffdb00430103040405040509050509140d0b0d141414141414"
      "1414141414141414141414141414141414141414141414141414141414141414141414141414141414141414ffc00011"
      "080010000803012200021101031101ffc400160001010100000000000000000000000000000708ffc400141001000000"
      "00000000000000000000000000ffc4001501010100000000000000000000000000000708ffc400181100020300000000"
      "000000000000000000001865a3e3ffda000c03010002110311003f00ce82041c16598a3628d61a2aec8fffd9";
  std::string jpeg;
  // Two hexadecimal digits make one byte, so the string needs an even number of digits.
  for (size_t i = 0; i < hex.size(); i += 2) jpeg += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  folder.WriteFile("halves.jpg", jpeg);
  Surface s;
  LoadImage(s, ":c;halves.jpg");
  ASSERT_TRUE(s.HasPicture());
  ASSERT_EQ(s.image.width, 8);
  ASSERT_EQ(s.image.height, 16);
  // Rows 1 and 14 lie well inside the two halves, away from the border at row 8. A picture
  // delivered bottom row first would swap red and blue here, far beyond the tolerance of 24.
  for (int y : {1, 14}) {
    uint32_t p = Pixel(s, 4, y), expected = y < 8 ? 0xff0000 : 0x0000ff;
    for (int shift : {16, 8, 0}) {
      EXPECT_NEAR(static_cast<int>((p >> shift) & 0xff), static_cast<int>((expected >> shift) & 0xff), 24)
          << "row " << y;
    }
  }
}

TEST_F(ImageLoad, TruncatedJpegBodyStillGivesAPictureOfItsSize) {
  std::string jpeg = Jpeg(64, 64, 0x204060, true);
  // The noise makes the file long enough that half of it still contains the complete headers. The
  // 20-byte cut in the failure test above loses them and is an error; here the size is known, and
  // the missing rest of the data is tolerated.
  folder.WriteFile("half.jpg", jpeg.substr(0, jpeg.size() / 2));
  Surface s;
  LoadImage(s, "half.jpg");
  ASSERT_TRUE(s.HasPicture());
  EXPECT_EQ(s.image.width, 64);
}

TEST_F(ImageLoad, NoLoadErrorAndSubstitutesStaySilent) {
  imageLoadSettings.noLoadError = true;
  folder.WriteFile("bad.jpg", "junk");
  // A missing file, an unknown ending, undecodable data and a mask tag with both files missing
  // each return without an error and leave the surface empty, so callers have to check HasPicture.
  for (const char* tag : {"none.bmp", "a.xyz", "bad.jpg", ":mnone.bmp;none.bmp"}) {
    Surface s;
    EXPECT_EQ(LoadError(s, tag).title, "") << tag;
    EXPECT_FALSE(s.HasPicture()) << tag;
  }
  Surface later;
  // The first load fails silently because the file does not exist yet. If that attempt counted as
  // cached, the same tag would stay without a picture after the file appears.
  LoadImage(later, "late.bmp");
  folder.WriteFile("late.bmp", Bmp24(1, 1, {0xffffff}));
  LoadImage(later, "late.bmp");
  EXPECT_TRUE(later.HasPicture()) << "an empty surface is no cache hit";
  ResetImageLoadSettings();
  imageLoadSettings.substituteMissing = true;
  Surface s;
  LoadImage(s, "none.bmp");
  ASSERT_TRUE(s.HasPicture());
  EXPECT_EQ(s.image.width, 2);
  EXPECT_EQ(s.image.height, 2);
  EXPECT_EQ(Pixel(s, 1, 1), 0u);
}

TEST_F(ImageLoad, JpegModeTriesTheJpegOfAMissingBmp) {
  imageLoadSettings.jpegMode = true;
  folder.WriteFile("bg.jpg", Jpeg(8, 4, 0xffffff));
  Surface s;
  EXPECT_EQ(LoadError(s, ":c;bg.bmp").title, "");
  ASSERT_TRUE(s.HasPicture());
  EXPECT_EQ(s.image.width, 8);
  // The surface keeps the tag that was asked for, not the name of the JPEG that was read, so a
  // repeated request for bg.bmp matches it.
  EXPECT_EQ(s.Tag(), ":c;bg.bmp");
  Surface missing;
  ScriptErrorText e = LoadError(missing, ":c;gone.bmp");
  EXPECT_EQ(e.title, "ロードエラー(JPEGMODE)");
  EXPECT_EQ(e.text, ":c;gone.bmp");
  Surface upper;
  e = LoadError(upper, ":c;BG.BMP");  // only the lower-case ending is replaced
  EXPECT_EQ(e.title, "ロードエラー(JPEGMODE)");
}

TEST_F(ImageLoad, FileLogRecordsTheFileName) {
  playLogs.fileLogOn = true;
  Surface s;
  LoadImage(s, ":c;grad.bmp");
  EXPECT_TRUE(FileLogHolds("grad.bmp"));
}

TEST_F(ImageLoad, TextPicturesHaveOneAlphaCellPerColour) {
  Surface s;
  LoadImage(s, ":s#ffffff#808080Start");
  ASSERT_TRUE(s.HasPicture());
  // "Start": 5 bytes x advance 26 / 2 = 65, one more column for the shadow; colour and mask halves.
  EXPECT_EQ(s.image.width, 2 * 2 * 66);
  EXPECT_EQ(s.image.height, 26);
  EXPECT_EQ(s.cellCount, 2);
  EXPECT_EQ(s.CellWidth(), 66);
  EXPECT_EQ(s.transparencyMode, kTransparencyAlpha);
  EXPECT_EQ(s.isTextImage, 1);
  EXPECT_EQ(s.loopMode, 3);
  EXPECT_EQ(s.cellInterval, kCellNeverAdvances);
  EXPECT_EQ(s.Tag(), ":s#ffffff#808080Start");

  // Without the shadow the extra column disappears. The height of 26 below is the 24 of the tag
  // plus 2 for the outline style.
  messageWindow.shadow = 0;
  Surface sized;
  LoadImage(sized, ":s/20,24,-4,2;#ff0000ABC");
  // advance 16 < width 20: 3 x 16 / 2 = 24, plus 4, plus 2 for the outline style.
  EXPECT_EQ(sized.image.width, 2 * 30);
  EXPECT_EQ(sized.image.height, 26);

  Surface blank;
  LoadImage(blank, ":s/10,10,0;#ffffff  ");
  EXPECT_EQ(Pixel(blank, 0, 0), 0u) << "blanks draw nothing: black colour half";
  EXPECT_EQ(Pixel(blank, blank.CellWidth(), 0), 0xffffffu) << "and a fully transparent mask half";

  // $3 takes the text from string variable 3 when the picture is loaded. Four bytes at half of
  // advance 10 make 20 columns; the characters $3 themselves would make only 10.
  variables.text[3].Assign("abcd");
  Surface fromVariable;
  LoadImage(fromVariable, ":s/10,10,0;#ffffff$3");
  EXPECT_EQ(fromVariable.CellWidth(), 20);
}

TEST_F(ImageLoad, TextPictureGlyphsAreDrawnInTheirColourWithTheMaskBesideThem) {
  messageWindow.shadow = 0;
  Surface s;
  // Width is counted in bytes of Shift-JIS, where the square takes two: 2 x 24 / 2 = 24 columns.
  // The tag is converted first because the same character has three bytes in UTF-8.
  LoadImage(s, ToSjis(":s/24,24,0;#ff8000■"));
  ASSERT_TRUE(s.HasPicture());
  int32_t w = s.CellWidth();
  ASSERT_EQ(w, 24);
  // The middle of a filled square is fully covered: the colour on the left, black (visible) in the mask.
  EXPECT_EQ(Pixel(s, 12, 12), 0xff8000u);
  EXPECT_EQ(Pixel(s, w + 12, 12), 0u);
  // No pixel of the colour half is brighter than the colour itself.
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < w; ++x) ASSERT_EQ(Pixel(s, x, y) & 0x0000ff, 0u);
  }
}

TEST_F(ImageLoad, TextPenThatLeavesTheCellStopsDrawing) {
  // Spacing -40000 is cut to -32767, so every pair moves the pen 32759 columns left: 70,000 pairs would take it
  // past the range of int32. The cell is 1 column wide; the first glyph alone lands in it.
  messageWindow.shadow = 1;
  messageWindow.shadeOffsetSet = 1;
  messageWindow.shadeOffsetX = INT32_MIN;  // cut to the largest picture side too
  messageWindow.shadeOffsetY = 0;
  Surface s;
  // 140,000 letters are 70,000 pairs, and 70,000 x 32,759 is about 2.29 billion, above the int32
  // limit of 2,147,483,647. The text width works out far below zero as well, and the cell still
  // gets one column. The test passes by returning with a picture of the expected size.
  LoadImage(s, ":s/8,8,-40000;#ffffff" + std::string(140000, 'A'));
  ASSERT_TRUE(s.HasPicture());
  EXPECT_EQ(s.CellWidth(), 1);
  EXPECT_EQ(s.image.height, 8);
}

TEST_F(ImageLoad, OnlyTheAntiAliasedStyleCastsAShadow) {
  // The shadow shows in the mask half (white where nothing is drawn): the same square with the shadow off and
  // on, compared over the columns both pictures have.
  struct StyleCase {
    const char* tag;
    bool shadowShows;
  };
  // Style 0 casts a shadow and style 1 does not. Both still get the additional column, so the
  // width by itself does not tell whether a shadow was drawn.
  const StyleCase cases[] = {{":s/24,24,0,0;#ffffff■", true}, {":s/24,24,0,1;#ffffff■", false}};
  for (const StyleCase& c : cases) {
    Surface plain, shaded;
    messageWindow.shadow = 0;
    LoadImage(plain, ToSjis(c.tag));
    messageWindow.shadow = 1;
    LoadImage(shaded, ToSjis(c.tag));
    ASSERT_EQ(plain.CellWidth(), 24) << c.tag;
    ASSERT_EQ(shaded.CellWidth(), 25) << c.tag;
    int darker = 0;
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 24; ++x) {
        // The mask half begins after one cell width: column 24 in the plain picture and 25 in the
        // shaded one. Darker means more opaque, so a shadow may lower a mask value but must not
        // raise it.
        uint32_t before = Pixel(plain, 24 + x, y) & 0xff, after = Pixel(shaded, 25 + x, y) & 0xff;
        ASSERT_LE(after, before) << c.tag;
        darker += after < before;
      }
    }
    EXPECT_EQ(darker > 0, c.shadowShows) << c.tag << ": " << darker << " mask pixels darkened";
  }
}

}  // namespace

namespace {

TEST_F(ImageLoad, ImagePluginsDecodeTheirExtensionAndTheirFailuresAreLoadFailures) {
  std::filesystem::copy_file(TEST_IMAGE_PLUGIN, folder.Path("plug.so"));
  // An entry is the library name, a bar and the ending it decodes. The name ends in .dll while the
  // file copied above is plug.so, so the loader has to map one to the other. The count must be set
  // along with the entry.
  archiveSet.imagePlugins[0] = "plug.dll|pic";
  archiveSet.imagePluginCount = 1;
  folder.WriteFile("x.pic", "\x40 anything");
  folder.WriteFile("bad.pic", "BAD");
  Surface s;
  // The file was written as x.pic; the upper-case tag shows that case matters neither for finding
  // the file nor for choosing the plug-in.
  LoadImage(s, ":c;X.PIC");
  ASSERT_TRUE(s.HasPicture());
  EXPECT_EQ(s.image.width, 3);
  EXPECT_EQ(s.image.height, 2);
  EXPECT_EQ(Pixel(s, 0, 0), 0x010203u);
  EXPECT_EQ(Pixel(s, 2, 1), 0x332240u);
  Surface failed;
  ScriptErrorText e = LoadError(failed, "bad.pic");
  EXPECT_EQ(e.text, "ロード失敗!");
  archiveSet.imagePlugins[0] = "missing.dll|pic";
  Surface noLibrary;
  e = LoadError(noLibrary, ":c;x.pic");
  EXPECT_EQ(e.text, "ロード失敗!") << "a plug-in that cannot be loaded decodes nothing";
  // The fixture does not reset archiveSet, which outlives the test, so the entry is removed by
  // hand. Left in place, later tests in the same process would still have a plug-in registered for
  // pic.
  archiveSet.imagePluginCount = 0;
  archiveSet.imagePlugins[0] = "";
}

}  // namespace
