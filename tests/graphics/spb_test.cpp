// SPB decoding on streams written bit by bit: serpentine order, the difference codes, plane boundaries.
#include <gtest/gtest.h>

#include "graphics/spb_decoder.h"
#include "picture_files.h"

namespace {

uint8_t PlaneByte(const DibImage& image, int x, int y, int plane) { return image.Row(y)[3 * x + plane]; }

DibImage Decode(const std::string& stream) {
  DibImage image;
  EXPECT_TRUE(DecodeSpb(reinterpret_cast<const uint8_t*>(stream.data()), stream.size(), image));
  return image;
}

void PutSize(BitWriter& w, int width, int height) {
  w.Put(width, 16);
  w.Put(height, 16);
}

// A plane of one literal followed by groups of code 0.
void PutFlatPlane(BitWriter& w, int value, int groups) {
  w.Put(value, 8);
  for (int i = 0; i < groups; ++i) w.Put(0, 3);
}

TEST(SpbDecode, ZeroCodesFillEachPlaneWithItsFirstValue) {
  BitWriter w;
  PutSize(w, 3, 2);
  PutFlatPlane(w, 10, 2);
  PutFlatPlane(w, 20, 2);
  PutFlatPlane(w, 30, 2);
  DibImage image = Decode(w.Bytes());
  ASSERT_EQ(image.width, 3);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(PlaneByte(image, x, y, 0), 10);
      EXPECT_EQ(PlaneByte(image, x, y, 1), 20);
      EXPECT_EQ(PlaneByte(image, x, y, 2), 30);
    }
  }
}

TEST(SpbDecode, DifferencesFollowTheSerpentineOrderAndAGroupPastTheEndStillConsumesItsBits) {
  BitWriter w;
  PutSize(w, 3, 2);
  // Blue: 100, then code 1 (3-bit differences) 1, 2, 5, 0 -> +1, -1, +3, -0.
  w.Put(100, 8);
  w.Put(1, 3);
  w.Put(1, 3), w.Put(2, 3), w.Put(5, 3), w.Put(0, 3);
  // Code 6: four 8-bit literals; only the first lands on a pixel.
  w.Put(6, 3);
  w.Put(200, 8), w.Put(1, 8), w.Put(2, 8), w.Put(3, 8);
  // Green: code 7 with extra bit 0 (1-bit differences): 1 -> +1 each time.
  w.Put(40, 8);
  w.Put(7, 3), w.Put(0, 1);
  w.Put(1, 1), w.Put(1, 1), w.Put(1, 1), w.Put(1, 1);
  w.Put(7, 3), w.Put(1, 1);  // 2-bit differences: 2 -> -1
  w.Put(2, 2), w.Put(2, 2), w.Put(2, 2), w.Put(2, 2);
  PutFlatPlane(w, 255, 0);
  w.Put(2, 3);  // red: 4-bit differences, 1 -> +1 wraps 255 to 0; 2 -> -1 back to 255
  w.Put(1, 4), w.Put(2, 4), w.Put(2, 4), w.Put(0, 4);
  w.Put(0, 3);
  DibImage image = Decode(w.Bytes());
  // Visiting order: (0,0) (1,0) (2,0) (2,1) (1,1) (0,1).
  EXPECT_EQ(PlaneByte(image, 0, 0, 0), 100);
  EXPECT_EQ(PlaneByte(image, 1, 0, 0), 101);
  EXPECT_EQ(PlaneByte(image, 2, 0, 0), 100);
  EXPECT_EQ(PlaneByte(image, 2, 1, 0), 103);
  EXPECT_EQ(PlaneByte(image, 1, 1, 0), 103);
  EXPECT_EQ(PlaneByte(image, 0, 1, 0), 200);
  EXPECT_EQ(PlaneByte(image, 0, 0, 1), 40);
  EXPECT_EQ(PlaneByte(image, 1, 0, 1), 41);
  EXPECT_EQ(PlaneByte(image, 2, 0, 1), 42);
  EXPECT_EQ(PlaneByte(image, 2, 1, 1), 43);
  EXPECT_EQ(PlaneByte(image, 1, 1, 1), 44);
  EXPECT_EQ(PlaneByte(image, 0, 1, 1), 43);
  EXPECT_EQ(PlaneByte(image, 0, 0, 2), 255);
  EXPECT_EQ(PlaneByte(image, 1, 0, 2), 0);
  EXPECT_EQ(PlaneByte(image, 2, 0, 2), 255);
  EXPECT_EQ(PlaneByte(image, 2, 1, 2), 254);
  EXPECT_EQ(PlaneByte(image, 1, 1, 2), 254);
  EXPECT_EQ(PlaneByte(image, 0, 1, 2), 254);
}

TEST(SpbDecode, OnePixelWidePictureReadsOneExtraPositionAfterItsFirstPixel) {
  BitWriter w;
  PutSize(w, 1, 2);
  for (int plane = 0; plane < 3; ++plane) {
    w.Put(10 + plane, 8);
    w.Put(6, 3);
    w.Put(99, 8), w.Put(60 + plane, 8), w.Put(98, 8), w.Put(97, 8);  // the extra, the pixel, two past the end
  }
  DibImage image = Decode(w.Bytes());
  for (int plane = 0; plane < 3; ++plane) {
    EXPECT_EQ(PlaneByte(image, 0, 0, plane), 10 + plane);
    EXPECT_EQ(PlaneByte(image, 0, 1, plane), 60 + plane);
  }
}

TEST(SpbDecode, ShortStreamsRepeatTheLastValueAndSizelessStreamsFail) {
  BitWriter w;
  PutSize(w, 4, 4);
  w.Put(77, 8);  // blue's first value, then nothing
  DibImage image = Decode(w.Bytes());
  EXPECT_EQ(PlaneByte(image, 3, 3, 0), 77);
  EXPECT_EQ(PlaneByte(image, 3, 3, 1), 0);
  DibImage none;
  const uint8_t two[2] = {0, 4};
  EXPECT_FALSE(DecodeSpb(two, 2, none));
  EXPECT_FALSE(none.HasPicture());
  const uint8_t zeroWide[4] = {0, 0, 0, 4};
  EXPECT_FALSE(DecodeSpb(zeroWide, 4, none));
}

}  // namespace
