// The movie overlay: the stretched copy that fits a frame to its rectangle, and the displayed picture with the
// overlay on top.
#include <gtest/gtest.h>

#include <string>

#include "graphics/screen_overlay.h"

namespace {

uint32_t Pixel(const DibImage& image, int x, int y) {
  const uint8_t* p = image.Row(y) + 3 * x;
  return (p[2] << 16) | (p[1] << 8) | p[0];
}

void Put(DibImage& image, int x, int y, uint32_t rgb) {
  uint8_t* p = image.Row(y) + 3 * x;
  p[0] = rgb & 0xff, p[1] = (rgb >> 8) & 0xff, p[2] = (rgb >> 16) & 0xff;
}

// The picture as rows of letters, one per pixel, from a legend of colours.
std::string Rows(const DibImage& image) {
  std::string out;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      switch (Pixel(image, x, y)) {
        case 0x000000: out += '.'; break;
        case 0xff0000: out += 'A'; break;
        case 0x00ff00: out += 'B'; break;
        case 0x0000ff: out += 'C'; break;
        case 0xffffff: out += 'D'; break;
        default: out += '?';
      }
    }
    out += '\n';
  }
  return out;
}

DibImage TwoByTwo() {
  DibImage source;
  source.Create(2, 2, 24);
  Put(source, 0, 0, 0xff0000);
  Put(source, 1, 0, 0x00ff00);
  Put(source, 0, 1, 0x0000ff);
  Put(source, 1, 1, 0xffffff);
  return source;
}

TEST(StretchedBlit, EachTargetPixelTakesTheNearestSourcePixelInsideTheTarget) {
  const struct {
    int x, y, width, height;
    const char* rows;
  } cases[] = {
      {0, 0, 2, 2, "AB...\nCD...\n.....\n....."},
      {1, 0, 4, 4, ".AABB\n.AABB\n.CCDD\n.CCDD"},
      // Reaching past every edge: only the part inside is drawn.
      {-1, -1, 8, 8, "AAABB\nAAABB\nAAABB\nCCCDD"},
      {3, 2, 6, 2, ".....\n.....\n...AA\n...CC"},
      {0, 0, 5, 1, "AAABB\n.....\n.....\n....."},
      // Shrunk: every other source pixel.
      {0, 3, 1, 1, ".....\n.....\n.....\nA...."},
      // Nothing inside, or no size.
      {5, 0, 3, 3, ".....\n.....\n.....\n....."},
      {-4, -4, 4, 4, ".....\n.....\n.....\n....."},
      {0, 0, 0, 3, ".....\n.....\n.....\n....."},
      {0, 0, 3, -1, ".....\n.....\n.....\n....."},
  };
  DibImage source = TwoByTwo();
  for (const auto& c : cases) {
    DibImage target;
    target.Create(5, 4, 24);
    BlitStretchedNearest(source, target, c.x, c.y, c.width, c.height);
    EXPECT_EQ(Rows(target), std::string(c.rows) + "\n") << c.x << "," << c.y << " " << c.width << "x" << c.height;
  }
}

TEST(DisplayedPicture, TheOverlayLiesOverTheFrontPictureOnlyWhileShown) {
  Surface front;
  front.Create(4, 3);
  front.FillPixels(0, 0, 4, 3, 0xffffff);
  screenOverlay.picture.Create(2, 1);
  screenOverlay.picture.FillPixels(0, 0, 2, 1, 0x0000ff);  // platform colour: red
  screenOverlay.x = 1;
  screenOverlay.y = 2;
  Surface shown;
  PresentScreenOverlay();  // no window: only the record changes
  ComposeDisplayedPicture(front, shown);
  EXPECT_EQ(Rows(shown.image), "DDDD\nDDDD\nDAAD\n");
  HideScreenOverlay();
  ComposeDisplayedPicture(front, shown);
  EXPECT_EQ(Rows(shown.image), "DDDD\nDDDD\nDDDD\n");
  screenOverlay.picture.Release();
}

}  // namespace
