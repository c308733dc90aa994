// Surfaces and DibImage: pixel layout, cell geometry, life cycle, BMP reading and writing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "graphics/surface.h"
#include "picture_files.h"

namespace {

// Checks DibImage and Surface against pixel values and byte offsets worked out by hand. Reading
// tests describe a file in a BmpSpec, let BuildBmp turn it into bytes, pass those through Data to
// LoadMemory, and compare rows and colour table with what went in. Writing tests go the other way
// through EncodeBmp or SaveBmp and then load the result again. LoadMemory's return value does not
// tell whether a picture came out, so the tests ask HasPicture before they touch pixels.
const uint8_t* Data(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// Returns the pixel as 0xRRGGBB, with y counted from the top. It steps three bytes a pixel and
// checks no bounds, so the image must be 24-bit and (x, y) inside it. The bytes 0x30, 0x20, 0x10
// give 0x102030.
uint32_t Pixel24(const DibImage& image, int x, int y) {
  const uint8_t* p = image.Row(y) + 3 * x;
  return (p[2] << 16) | (p[1] << 8) | p[0];
}

TEST(DibLayout, StrideRoundsRowsUpToFourBytesAndRowsRunBottomUp) {
  DibImage image;
  ASSERT_TRUE(image.Create(10, 5, 24));
  // Ten pixels of 24 bits take 30 bytes, rounded up to 32. Five such rows make 160 bytes, and the
  // top row lies last, at 4 * 32 = 128.
  EXPECT_EQ(image.Stride(), 32);
  EXPECT_EQ(image.RowOffset(0), 128);
  EXPECT_EQ(image.RowOffset(4), 0);
  EXPECT_EQ(image.imageSize, 160);
  // ASSERT stops at the first wrong byte; EXPECT could report the same fault 160 times.
  for (int i = 0; i < image.imageSize; ++i) ASSERT_EQ(image.bits[i], 0) << "new pictures are black";
  DibImage eight;
  ASSERT_TRUE(eight.Create(3, 2, 8));
  EXPECT_EQ(eight.Stride(), 4);
  // An 8-bit picture gets the full table of 256 entries, whatever its size.
  EXPECT_EQ(eight.paletteCount, 256);
}

TEST(DibLayout, RefusesSizesNoPictureCanHave) {
  DibImage image;
  EXPECT_FALSE(image.Create(0, 4, 24));
  EXPECT_FALSE(image.Create(4, -1, 24));
  // 30000 * 3 bytes * 30000 rows is 2,700,000,000, more than a signed 32-bit size can hold. The
  // other two calls fail on a zero and a negative side.
  EXPECT_FALSE(image.Create(30000, 30000, 24));
  // The three calls share one object, so this also shows that a refused Create leaves no half-made
  // picture behind.
  EXPECT_FALSE(image.HasPicture());
}

// The width of a cell is derived from the picture on each call: 300 / 3 = 100, and 100 / 2 = 50 in
// alpha mode, where half of a cell holds the mask. Changing cellCount or transparencyMode
// therefore takes effect without a new Create.
TEST(SurfaceCells, CellWidthDividesThePictureAndHalvesInAlphaMode) {
  Surface s;
  s.Create(300, 2);
  s.cellCount = 3;
  EXPECT_EQ(s.CellWidth(), 100);
  s.transparencyMode = kTransparencyAlpha;
  EXPECT_EQ(s.CellWidth(), 50);
}

// Release acts on a surface that has a drawing context and leaves one without it untouched. It
// drops the picture, the tag and the text flag but keeps the cell metadata; Reset is the call that
// puts the metadata back to its defaults.
TEST(SurfaceLifeCycle, ConstructionReleaseAndReset) {
  Surface s;
  EXPECT_FALSE(s.dc);
  EXPECT_EQ(s.transparencyMode, kTransparencyCopy);
  EXPECT_EQ(s.opacity, -1);
  EXPECT_EQ(s.cellCount, 1);
  EXPECT_EQ(s.cellStep, 1);
  s.SetTag("kept.bmp");
  s.isTextImage = 1;
  s.Release();  // nothing to release: nothing changes
  EXPECT_FALSE(s.dc);
  EXPECT_EQ(s.Tag(), "kept.bmp");
  EXPECT_EQ(s.isTextImage, 1);

  // From here on there is a drawing context, so the same Release call now has something to drop.
  s.Create(4, 4);
  s.SetTag(":a;x.bmp");
  s.transparencyMode = kTransparencyAlpha;
  s.cellCount = 2;
  s.cellIntervals = {100, 200};
  s.isTextImage = 1;
  s.Release();
  EXPECT_FALSE(s.HasPicture());
  EXPECT_EQ(s.Tag(), "");
  EXPECT_EQ(s.isTextImage, 0);
  EXPECT_EQ(s.transparencyMode, kTransparencyAlpha) << "metadata survives Release";
  EXPECT_EQ(s.cellCount, 2);
  // The picture is already gone at this point, so freeing the cell times must not depend on there
  // being one.
  s.Reset();
  EXPECT_TRUE(s.cellIntervals.empty()) << "Reset always frees the cell times";
  EXPECT_EQ(s.transparencyMode, kTransparencyCopy);
  EXPECT_EQ(s.cellCount, 1);
}

TEST(SurfaceDrawing, FillRectExcludesRightAndBottomAndEmptiesTheTag) {
  Surface s;
  s.Create(4, 4);
  s.SetTag("bg.bmp");
  // The corners (1, 1) and (3, 2) cover x = 1 and 2 on row 1 alone, which is why (3, 1) and (1, 2)
  // must stay black.
  s.FillRect(1, 1, 3, 2, PlatformColour(0x102030));
  EXPECT_EQ(s.Tag(), "");
  EXPECT_EQ(Pixel24(s.image, 1, 1), 0x102030u);
  EXPECT_EQ(Pixel24(s.image, 2, 1), 0x102030u);
  EXPECT_EQ(Pixel24(s.image, 3, 1), 0u);
  EXPECT_EQ(Pixel24(s.image, 1, 2), 0u);
  // Byte 3 of row 1 starts the pixel x = 1, and 0x30 is the low byte of 0x102030.
  EXPECT_EQ(s.image.Row(1)[3], 0x30) << "blue is the first byte of a pixel";
  s.FillRect(-10, -10, 100, 100, PlatformColour(0xffffff));  // clipped, never past the picture
  EXPECT_EQ(Pixel24(s.image, 3, 3), 0xffffffu);
}

TEST(SurfaceDrawing, BlitCopiesClippedRectanglesAndConvertsEightBitSources) {
  Surface from, to;
  from.Create(2, 2);
  from.FillRect(0, 0, 2, 2, PlatformColour(0xabcdef));
  to.Create(4, 4);
  // Of the 2 x 2 block placed at (3, 3), one pixel falls inside the 4 x 4 destination.
  to.Blit(3, 3, 2, 2, from, 0, 0);
  EXPECT_EQ(Pixel24(to.image, 3, 3), 0xabcdefu);
  EXPECT_EQ(Pixel24(to.image, 2, 3), 0u);
  // Clipping on the left must move the source start as well: source column 0 would land at x = -1
  // and is dropped, column 1 lands at x = 0, and x = 1 is past the block.
  to.Blit(-1, 0, 2, 2, from, 0, 0);
  EXPECT_EQ(Pixel24(to.image, 0, 0), 0xabcdefu);
  EXPECT_EQ(Pixel24(to.image, 1, 0), 0u);

  Surface indexed;
  indexed.Create(1, 1, 8);
  // A table entry is four bytes, blue first, so entry 7 begins at byte 28. The blit has to look
  // the index up here, because the destination stores colours and not indices.
  indexed.image.colours[4 * 7 + 0] = 0x33;
  indexed.image.colours[4 * 7 + 1] = 0x22;
  indexed.image.colours[4 * 7 + 2] = 0x11;
  indexed.image.bits[0] = 7;
  to.Blit(1, 1, 1, 1, indexed, 0, 0);
  EXPECT_EQ(Pixel24(to.image, 1, 1), 0x112233u);
}

TEST(SurfaceDrawing, BlitOfAnyRectangleCopiesOnlyWhereBothPicturesOverlap) {
  struct RectCase {
    int32_t x, y, width, height, sourceX, sourceY;
    int copied;  // pixels of the 4 x 4 destination that receive the 2 x 2 source
  };
  // The sums of position and size leave the 32-bit range in several rows. For (3, 3) with the
  // largest size, one pixel is in both pictures. With the source at (-1, -1) and the target at (1,
  // 1), source pixel (0, 0) lands on (2, 2), so the whole 2 x 2 source fits and four pixels are
  // copied. A negative size copies nothing.
  const RectCase cases[] = {
      {INT32_MIN, 0, INT32_MAX, 2, 0, 0, 0},
      {0, 0, 2, 2, INT32_MIN, INT32_MIN, 0},
      {-1, -1, INT32_MIN, INT32_MIN, 0, 0, 0},
      {3, 3, INT32_MAX, INT32_MAX, 0, 0, 1},
      {-1, 0, INT32_MAX, INT32_MAX, INT32_MIN + 1, 0, 0},
      {INT32_MAX, INT32_MAX, 2, 2, -1, -1, 0},
      {1, 1, INT32_MAX, INT32_MAX, -1, -1, 4},
  };
  Surface from;
  from.Create(2, 2);
  from.FillRect(0, 0, 2, 2, PlatformColour(0xabcdef));
  for (const RectCase& c : cases) {
    // A new black destination for each case keeps pixels of an earlier case out of the count.
    Surface to;
    to.Create(4, 4);
    to.Blit(c.x, c.y, c.width, c.height, from, c.sourceX, c.sourceY);
    int copied = 0;
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) copied += Pixel24(to.image, x, y) == 0xabcdefu;
    }
    EXPECT_EQ(copied, c.copied) << c.x << "," << c.y << " " << c.width << "x" << c.height;
  }
}

// Each depth: the stride of the file rows and the expected bytes of the first pixel row in memory.
struct DepthCase {
  uint16_t bitCount;
  int32_t stride;
  // Entries of four bytes each; 0 for the depths that store colours directly.
  int32_t tableEntries;
};

class BmpDepths : public testing::TestWithParam<DepthCase> {};

// Loading an uncompressed bottom-up file keeps both the colour table and the rows byte for byte,
// padding included, at every depth the engine reads here.
TEST_P(BmpDepths, ReadsRowsAndTableAsStored) {
  DepthCase c = GetParam();
  BmpSpec spec;
  spec.width = 5;
  spec.height = 3;
  spec.bitCount = c.bitCount;
  for (int i = 0; i < 4 * c.tableEntries; ++i) spec.colourTable.push_back(static_cast<uint8_t>(i + 1));
  // There are at most 20 * 3 = 60 bytes, and steps of 7 do not repeat a value within 256, so each
  // byte is different and a shifted or swapped row cannot pass the comparison.
  for (int i = 0; i < c.stride * 3; ++i) spec.pixels.push_back(static_cast<uint8_t>(i * 7 + 3));
  std::string file = BuildBmp(spec);
  DibImage image;
  EXPECT_EQ(image.LoadMemory(Data(file), file.size()), 1);
  ASSERT_TRUE(image.HasPicture());
  EXPECT_EQ(image.width, 5);
  EXPECT_EQ(image.height, 3);
  EXPECT_EQ(image.Stride(), c.stride);
  EXPECT_EQ(image.paletteCount, c.tableEntries);
  EXPECT_EQ(std::memcmp(image.bits, spec.pixels.data(), spec.pixels.size()), 0);
  if (c.tableEntries > 0) {
    EXPECT_EQ(std::memcmp(image.colours, spec.colourTable.data(), spec.colourTable.size()), 0);
  }
}

// Strides are for 5 pixels rounded up to four bytes: 5 bits and 20 bits both give 4, 5 bytes give
// 8, 10 give 12, 15 give 16, and 20 stay 20. The table has 2, 16 or 256 entries, two to the power
// of the bit count.
INSTANTIATE_TEST_SUITE_P(EveryDepth, BmpDepths,
                         testing::Values(DepthCase{1, 4, 2}, DepthCase{4, 4, 16}, DepthCase{8, 8, 256},
                                         DepthCase{16, 12, 0}, DepthCase{24, 16, 0}, DepthCase{32, 20, 0}));

TEST(BmpRead, EightBitWithoutClrUsedReadsAllEntriesAndWritesThemBack) {
  BmpSpec spec;
  spec.width = 4;
  spec.height = 4;
  spec.bitCount = 8;
  // Entry i holds blue i and red 255 - i, so entry 200 must read back as 200 and 55.
  for (int i = 0; i < 256; ++i) spec.colourTable.insert(spec.colourTable.end(), {uint8_t(i), 0, uint8_t(255 - i), 0});
  for (int i = 0; i < 16; ++i) spec.pixels.push_back(static_cast<uint8_t>(i));
  std::string file = BuildBmp(spec);
  DibImage image;
  image.LoadMemory(Data(file), file.size());
  ASSERT_TRUE(image.HasPicture());
  EXPECT_EQ(image.colours[4 * 200], 200);
  EXPECT_EQ(image.colours[4 * 200 + 2], 55);
  std::string written = image.EncodeBmp();
  // 14 bytes of file header, 40 of info header and 256 * 4 of colour table make 1078; four rows of
  // four bytes follow.
  ASSERT_EQ(written.size(), 1078u + 16u);
  EXPECT_EQ(static_cast<uint8_t>(written[10]) | (static_cast<uint8_t>(written[11]) << 8), 1078);
  // The comparison starts after the headers, whose fields the writer fills in itself and which may
  // differ from the file that was read.
  EXPECT_EQ(written.substr(54), file.substr(54)) << "table and rows come back as read";
}

// With biClrUsed = 2 the table takes 8 bytes and the pixels start at 54 + 8 = 62. Reading 256
// entries regardless would take the pixels for colours. In memory the table still has 256 entries,
// so any index byte has an entry.
TEST(BmpRead, ShortColourTableIsReadFromClrUsedAndPixelsFollowIt) {
  BmpSpec spec;
  spec.width = 2;
  spec.height = 1;
  spec.bitCount = 8;
  spec.clrUsed = 2;
  spec.colourTable = {1, 2, 3, 0, 4, 5, 6, 0};
  spec.pixels = {1, 0, 0, 0};
  std::string file = BuildBmp(spec);
  DibImage image;
  image.LoadMemory(Data(file), file.size());
  ASSERT_TRUE(image.HasPicture());
  EXPECT_EQ(image.paletteCount, 256);
  EXPECT_EQ(image.colours[4], 4);
  EXPECT_EQ(image.colours[8], 0) << "entries past biClrUsed stay black";
  EXPECT_EQ(image.bits[0], 1);
}

// The table starts at 14 plus the header's own length, that is at 54, 122 or 138, and the pixels 8
// bytes later. A reader with a fixed 40-byte header would take the extra header fields for
// colours.
TEST(BmpRead, LaterHeaderVersionsPutTheTableAndPixelsAfterTheirOwnLength) {
  for (uint32_t headerBytes : {40u, 108u, 124u}) {
    BmpSpec spec;
    spec.width = 2;
    spec.height = 1;
    spec.bitCount = 8;
    spec.clrUsed = 2;
    spec.headerBytes = headerBytes;
    spec.colourTable = {1, 2, 3, 0, 4, 5, 6, 0};
    spec.pixels = {1, 0, 0, 0};
    std::string file = BuildBmp(spec);
    DibImage image;
    image.LoadMemory(Data(file), file.size());
    ASSERT_TRUE(image.HasPicture()) << headerBytes;
    EXPECT_EQ(image.colours[0], 1) << headerBytes;
    EXPECT_EQ(image.colours[4], 4) << headerBytes;
    EXPECT_EQ(image.bits[0], 1) << headerBytes;
    EXPECT_EQ(image.bits[1], 0) << headerBytes;
  }
}

// One bit a pixel can name two colours, so a count of three is refused. The table and the pixels
// are stored in full, which leaves the count as the one thing wrong.
TEST(BmpRead, MoreColoursThanTheBitCountAllowsIsInvalid) {
  BmpSpec spec;
  spec.width = 2;
  spec.height = 2;
  spec.bitCount = 1;
  spec.clrUsed = 3;
  spec.colourTable.assign(12, 0);
  spec.pixels.assign(8, 0);
  std::string file = BuildBmp(spec);
  DibImage image;
  // The call returns 1 although no picture results, so callers must ask HasPicture.
  EXPECT_EQ(image.LoadMemory(Data(file), file.size()), 1);
  EXPECT_FALSE(image.HasPicture());
}

// Pixels in a compressed form are not decoded. The size is kept and the rows stay black; the
// stored bytes are 0xff, so any of them copied into the picture would show.
TEST(BmpRead, CompressedPixelsLoadAsBlackOfTheStatedSize) {
  BmpSpec spec;
  spec.width = 3;
  spec.height = 2;
  spec.compression = 1;
  spec.pixels.assign(24, 0xff);
  std::string file = BuildBmp(spec);
  DibImage image;
  image.LoadMemory(Data(file), file.size());
  ASSERT_TRUE(image.HasPicture());
  EXPECT_EQ(image.width, 3);
  for (int i = 0; i < image.imageSize; ++i) ASSERT_EQ(image.bits[i], 0);
}

// A negative height marks rows stored top first. Loading turns the height positive and reverses
// the rows, so Row(0) is the top of the picture for both kinds of file.
TEST(BmpRead, TopDownRowsAreKeptBottomUp) {
  BmpSpec spec;
  spec.width = 1;
  spec.height = -2;
  spec.pixels = {1, 2, 3, 0, 4, 5, 6, 0};  // top row first
  std::string file = BuildBmp(spec);
  DibImage image;
  image.LoadMemory(Data(file), file.size());
  ASSERT_TRUE(image.HasPicture());
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(Pixel24(image, 0, 0), 0x030201u);
  EXPECT_EQ(Pixel24(image, 0, 1), 0x060504u);
}

// Headers that lie: every case must load without reading past the bytes, giving a picture or none.
struct LyingCase {
  const char* name;
  int32_t width, height;
  uint16_t bitCount;
  size_t keepBytes;  // the file is cut to this many bytes
  bool picture;
};

class BmpLies : public testing::TestWithParam<LyingCase> {};

TEST_P(BmpLies, NeverReadOutsideTheBuffer) {
  LyingCase c = GetParam();
  BmpSpec spec;
  spec.width = c.width;
  spec.height = c.height;
  spec.bitCount = c.bitCount;
  if (c.bitCount == 8) spec.colourTable.assign(1024, 9);
  // A 24-bit file comes to 54 + 64 = 118 bytes, so a limit of 200 leaves it whole and the header
  // alone decides the result.
  spec.pixels.assign(64, 0x5a);
  std::string file = BuildBmp(spec);
  file.resize(std::min(file.size(), c.keepBytes));
  // A heap copy of exactly the kept bytes, so the sanitizer sees any read past it.
  std::unique_ptr<uint8_t[]> exact(new uint8_t[file.size() + 1]);
  std::memcpy(exact.get(), file.data(), file.size());
  DibImage image;
  image.LoadMemory(exact.get(), file.size());
  EXPECT_EQ(image.HasPicture(), c.picture) << c.name;
}

// Missing pixels or table entries still give a picture: 4000 rows of 12 bytes claim 48000 where 64
// are stored. A header that ends before the bit count at byte 28, a size beyond 32 bits, a side
// without length or an unknown depth gives none. The lowest height has no positive counterpart, so
// negating it must not be relied on.
INSTANTIATE_TEST_SUITE_P(
    Headers, BmpLies,
    testing::Values(LyingCase{"claims far more rows than stored", 4, 4000, 24, 200, true},
                    LyingCase{"cut inside the colour table", 4, 4, 8, 300, true},
                    LyingCase{"cut before the bit count", 4, 4, 24, 27, false},
                    LyingCase{"empty", 4, 4, 24, 0, false},
                    LyingCase{"huge width", 2000000000, 1, 24, 200, false},
                    LyingCase{"huge area", 30000, 30000, 32, 200, false},
                    LyingCase{"zero width", 0, 4, 24, 200, false},
                    LyingCase{"negative width", -4, 4, 24, 200, false},
                    LyingCase{"most negative height", 4, INT32_MIN, 24, 200, false},
                    LyingCase{"unknown bit count", 4, 4, 7, 200, false},
                    LyingCase{"zero bit count", 4, 4, 0, 200, false}));

TEST(BmpRead, ClaimedRowsBeyondTheFileStayBlack) {
  BmpSpec spec;
  spec.width = 1;
  spec.height = 3;
  spec.pixels = {1, 2, 3, 0};  // only the bottom row is stored
  std::string file = BuildBmp(spec);
  DibImage image;
  image.LoadMemory(Data(file), file.size());
  ASSERT_TRUE(image.HasPicture());
  // Files store the bottom row first, so the single stored row is y = 2 and the rows above it have
  // no data.
  EXPECT_EQ(Pixel24(image, 0, 2), 0x030201u);
  EXPECT_EQ(Pixel24(image, 0, 0), 0u);
}

// Two pixels take 6 bytes, padded to 8, so the file is 14 + 40 + 2 * 8 = 70 bytes. The header
// fields are checked at their byte offsets instead of through the reader, so a mistake shared by
// reader and writer would still be found.
TEST(BmpWrite, TwentyFourBitFileHasTheFixedHeaderAndRowsAsInMemory) {
  DibImage image;
  ASSERT_TRUE(image.Create(2, 2, 24));
  image.infoHeader.biClrUsed = 5;  // meaningless for 24 bits: written as 0
  image.Row(0)[0] = 0x11;
  image.Row(1)[3] = 0x22;
  std::string file = image.EncodeBmp();
  ASSERT_EQ(file.size(), 54u + 16u);
  EXPECT_EQ(file.substr(0, 2), "BM");
  // Puts four bytes together with the lowest first, the byte order of BMP headers on any host.
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(file[at]) | (static_cast<uint8_t>(file[at + 1]) << 8) |
                                 (static_cast<uint8_t>(file[at + 2]) << 16) | (static_cast<uint8_t>(file[at + 3]) << 24));
  };
  EXPECT_EQ(u32(2), 70u);
  EXPECT_EQ(u32(10), 54u);
  EXPECT_EQ(u32(14), 40u);
  EXPECT_EQ(u32(18), 2u);
  EXPECT_EQ(u32(22), 2u);
  EXPECT_EQ(u32(30), 0u) << "uncompressed";
  EXPECT_EQ(u32(34), 0u) << "biSizeImage written as 0";
  EXPECT_EQ(u32(46), 0u) << "biClrUsed written as 0";
  EXPECT_EQ(static_cast<uint8_t>(file[54 + 8 + 0]), 0x11) << "top row is the last stored row";
  EXPECT_EQ(static_cast<uint8_t>(file[54 + 3]), 0x22);

  // Loading the file again shows that the reader works out the size of the pixels itself when
  // biSizeImage is 0.
  DibImage back;
  back.LoadMemory(Data(file), file.size());
  ASSERT_TRUE(back.HasPicture());
  EXPECT_EQ(std::memcmp(back.bits, image.bits, 16), 0);
}

TEST(BmpFile, SavedPictureLoadsBackFromDisk) {
  // mkdtemp writes the final name over the X characters, so this must be a writable array and not
  // a pointer to a literal.
  char dir[] = "/tmp/quorin-bmp-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  std::string path = std::string(dir) + "/out.bmp";
  DibImage image;
  ASSERT_TRUE(image.Create(3, 2, 24));
  // The stride is 12, so the 24 bytes include three of padding a row; they are filled too and must
  // survive the trip.
  for (int i = 0; i < image.imageSize; ++i) image.bits[i] = static_cast<uint8_t>(i * 11);
  image.SaveBmp(path);
  Surface s;
  s.LoadBmpFile(path);
  ASSERT_TRUE(s.HasPicture());
  EXPECT_EQ(s.image.width, 3);
  EXPECT_EQ(std::memcmp(s.image.bits, image.bits, static_cast<size_t>(image.imageSize)), 0);
  DibImage fourBit;
  ASSERT_TRUE(fourBit.Create(2, 2, 4));
  // The earlier file must go first: if it stayed, LoadFile would succeed whether or not the 4-bit
  // picture had been written.
  std::remove(path.c_str());
  fourBit.SaveBmp(path);  // not a depth the engine writes
  EXPECT_EQ(s.image.LoadFile(path), 0);
  ::rmdir(dir);
}

// A drawing context does not imply a picture after LoadBmpFile, so code that draws from a surface
// has to test HasPicture and not dc.
TEST(BmpFile, MissingFileLoadsNothingAndUnwritablePathIsSilent) {
  Surface s;
  s.LoadBmpFile("/nonexistent/dir/none.bmp");
  EXPECT_TRUE(s.dc) << "a failed load leaves a drawing context without a picture";
  EXPECT_FALSE(s.HasPicture());
  DibImage image;
  EXPECT_EQ(image.LoadFile("/nonexistent/none.bmp"), 0);
  ASSERT_TRUE(image.Create(1, 1, 24));
  image.SaveBmp("/nonexistent/dir/out.bmp");  // no effect, no report
}

}  // namespace
