// Surface: life cycle, cell geometry and the two primitive drawing operations (rectangle copy and fill).
#include "graphics/surface.h"

#include <algorithm>
#include <cstring>
#include <utility>

// Manages a picture together with its tag, transparency and cell-animation settings, and draws
// into it by clipped copies and fills. Creating, loading or taking a picture first goes through
// Release, which drops the old one but keeps the animation and transparency settings; Reset also
// returns those to their defaults. Drawing clips to the picture first, so rectangles may lie
// partly or wholly outside. The destructor drops the image again after Reset because Release does
// nothing while `dc` is false.
Surface::~Surface() {
  Reset();
  image.Drop();
}

void Surface::SetTag(std::string_view text) {
  // Longer tags are cut so that the terminating zero still fits.
  size_t n = std::min(text.size(), static_cast<size_t>(kSurfaceTagCapacity - 1));
  std::memcpy(tag, text.data(), n);
  tag[n] = '\0';
}

void Surface::Release() {
  if (!dc) return;
  image.Drop();
  dc = false;
  isTextImage = 0;
  tag[0] = '\0';
}

void Surface::Reset() {
  // Release returns early when `dc` is false, so the tag and text flag are cleared again below.
  // The key colour fields are not reset and keep their values.
  Release();
  loadTime = 0;
  cellStep = 1;
  transparencyMode = kTransparencyCopy;
  opacity = -1;
  currentCell = 0;
  cellCount = 1;
  cellInterval = 0;
  loopMode = 0;
  isTextImage = 0;
  tag[0] = '\0';
  cellIntervals.clear();
  cellIntervals.shrink_to_fit();
}

void Surface::Create(int32_t width, int32_t height, int32_t bitCount) {
  Release();
  // Set whether or not the image can be created, so callers must check HasPicture before using the
  // pixels.
  dc = true;
  image.Create(width, height, bitCount);
}

void Surface::LoadBmpFile(std::string_view path) {
  Release();
  image.LoadFile(path);
  dc = true;
}

void Surface::TakePicture(DibImage&& picture) {
  Release();
  image = std::move(picture);
  dc = true;
}

// Exchanges the state field by field; a field added to the class must be added here too, or it
// stays behind with the wrong picture.
void Surface::Swap(Surface& other) {
  char held[kSurfaceTagCapacity];
  std::memcpy(held, tag, sizeof tag);
  std::memcpy(tag, other.tag, sizeof tag);
  std::memcpy(other.tag, held, sizeof tag);
  std::swap(loadTime, other.loadTime);
  std::swap(cellStep, other.cellStep);
  std::swap(keyRed, other.keyRed);
  std::swap(keyGreen, other.keyGreen);
  std::swap(keyBlue, other.keyBlue);
  std::swap(keyIndex, other.keyIndex);
  std::swap(dc, other.dc);
  std::swap(image, other.image);
  std::swap(isTextImage, other.isTextImage);
  std::swap(transparencyMode, other.transparencyMode);
  std::swap(opacity, other.opacity);
  std::swap(currentCell, other.currentCell);
  std::swap(cellCount, other.cellCount);
  std::swap(cellInterval, other.cellInterval);
  std::swap(cellIntervals, other.cellIntervals);
  std::swap(loopMode, other.loopMode);
}

int32_t Surface::CellWidth() const {
  // A cell count of zero or less counts as one, which avoids dividing by zero. An alpha cell holds
  // colour and mask side by side, so an alpha picture 640 wide with 4 cells gives 640 / 4 / 2 =
  // 80.
  int32_t cells = cellCount > 0 ? cellCount : 1;
  int32_t w = image.width / cells;
  return transparencyMode == kTransparencyAlpha ? w / 2 : w;
}

namespace {

// Clips a copy of w x h from (sx, sy) in a source of sw x sh to (x, y) in a destination of dw x dh. Worked in
// 64 bits: rectangles come from scripts and may hold any int32.
bool ClipCopy(int32_t& x, int32_t& y, int32_t& w, int32_t& h, int32_t& sx, int32_t& sy, int32_t dw, int32_t dh,
              int32_t sw, int32_t sh) {
  int64_t cx = x, cy = y, cw = w, ch = h, csx = sx, csy = sy;
  // Cutting one side moves the other by the same amount, so pixels stay paired: x = -10, w = 50,
  // sx = 0 becomes x = 0, w = 40, sx = 10. The source checks come after because this step may
  // already have raised a negative source start to zero or more.
  if (cx < 0) cw += cx, csx -= cx, cx = 0;
  if (cy < 0) ch += cy, csy -= cy, cy = 0;
  if (csx < 0) cw += csx, cx -= csx, csx = 0;
  if (csy < 0) ch += csy, cy -= csy, csy = 0;
  cw = std::min({cw, dw - cx, sw - csx});
  ch = std::min({ch, dh - cy, sh - csy});
  // This also catches negative sizes passed in, since the limits above can only shrink them.
  if (cw <= 0 || ch <= 0) return false;
  // Every value now lies inside one of the two pictures.
  x = static_cast<int32_t>(cx), y = static_cast<int32_t>(cy), w = static_cast<int32_t>(cw);
  h = static_cast<int32_t>(ch), sx = static_cast<int32_t>(csx), sy = static_cast<int32_t>(csy);
  return true;
}

}  // namespace

void Surface::Blit(int32_t x, int32_t y, int32_t width, int32_t height, const Surface& source, int32_t sourceX,
                   int32_t sourceY) {
  if (!HasPicture() || !source.HasPicture()) return;
  const DibImage& from = source.image;
  if (!ClipCopy(x, y, width, height, sourceX, sourceY, image.width, image.height, from.width, from.height)) return;
  int32_t bitCount = image.BitCount();
  // Equal depths copy raw bytes, so between 8-bit pictures the palette indices move unchanged and
  // the destination's own palette applies. Apart from 8-bit to 24-bit below, differing depths draw
  // nothing.
  if (from.BitCount() == bitCount && bitCount % 8 == 0) {
    int32_t bytesPerPixel = bitCount / 8;
    for (int32_t row = 0; row < height; ++row) {
      std::memcpy(image.Row(y + row) + x * bytesPerPixel, from.Row(sourceY + row) + sourceX * bytesPerPixel,
                  static_cast<size_t>(width) * bytesPerPixel);
    }
  } else if (from.BitCount() == 8 && bitCount == 24) {
    for (int32_t row = 0; row < height; ++row) {
      const uint8_t* in = from.Row(sourceY + row) + sourceX;
      uint8_t* out = image.Row(y + row) + x * 3;
      for (int32_t i = 0; i < width; ++i, out += 3) {
        // An index past the palette takes its last entry: with 16 colours, index 200 reads entry
        // 15. Entries are 4 bytes apart and the first three go into the pixel.
        int32_t index = std::min<int32_t>(in[i], from.paletteCount - 1);
        std::memcpy(out, from.colours + 4 * index, 3);
      }
    }
  }
}

void Surface::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour) {
  // The tag is cleared even when clipping leaves nothing to fill; FillPixels is the way to fill
  // and keep it.
  tag[0] = '\0';
  FillPixels(left, top, right, bottom, colour);
}

void Surface::FillPixels(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour) {
  if (!HasPicture()) return;
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, image.width);
  bottom = std::min(bottom, image.height);
  if (left >= right || top >= bottom) return;
  // Red is in the low byte here, the reverse of the 0xRRGGBB colours used by the gradation:
  // 0x0000ff fills with red.
  uint8_t blue = (colour >> 16) & 0xff, green = (colour >> 8) & 0xff, red = colour & 0xff;
  int32_t bitCount = image.BitCount();
  if (bitCount != 24 && bitCount != 32) return;  // the engine fills only pictures it created itself
  int32_t bytesPerPixel = bitCount / 8;
  // Only for 24-bit pictures: in a 32-bit one memset would also overwrite the fourth byte of each
  // pixel, which the loop below leaves alone.
  if (bitCount == 24 && blue == green && green == red) {  // a grey (black, above all): one byte everywhere
    for (int32_t y = top; y < bottom; ++y) {
      std::memset(image.Row(y) + left * 3, blue, static_cast<size_t>(right - left) * 3);
    }
    return;
  }
  for (int32_t y = top; y < bottom; ++y) {
    uint8_t* p = image.Row(y) + left * bytesPerPixel;
    for (int32_t x = left; x < right; ++x, p += bytesPerPixel) {
      p[0] = blue;
      p[1] = green;
      p[2] = red;
    }
  }
}
