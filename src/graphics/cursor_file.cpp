// Cursor and icon files (a directory of images, each a BMP information header, colours and an AND mask), and the
// RIFF container of animated cursors.
#include "graphics/cursor_file.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns the bytes of a cursor or icon file into one picture with a hot spot. ReadCursorFile tells
// an animated cursor by its RIFF and ACON marks and lets ReadAnimatedCursor find the first icon
// chunk; other input goes straight to ReadIconDirectory. Both paths end there: it cuts out the
// first entry's image, has ReadImage decode it, then sets the hot spot. The byte readers check no
// bounds, so sizes and offsets must be tested before each read.
constexpr int32_t kLargestCursor = 256;

// Low byte first: 34 12 reads as 0x1234. The casts to uint8_t matter because char may be signed,
// and a byte of 0x80 or more would then spread its sign into the high bits.
uint16_t U16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
uint32_t U32(std::string_view b, size_t at) { return U16(b, at) | static_cast<uint32_t>(U16(b, at + 2)) << 16; }

// The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted right by 5.
bool Bit(const uint8_t* row, int32_t x) { return (row[x / 8] >> (7 - x % 8)) & 1; }

// The colour of pixel x of an XOR row, through the colour table for 8 bits and fewer.
void XorColour(const uint8_t* row, int32_t x, int32_t bits, const uint8_t* colours, uint32_t colourCount,
               uint8_t bgra[4]) {
  bgra[3] = 0;
  if (bits == 32 || bits == 24) {
    std::memcpy(bgra, row + x * (bits / 8), static_cast<size_t>(bits / 8));
    return;
  }
  // In 4-bit rows the even pixel is the high half of the byte: 0xA3 holds index 10, then 3.
  uint32_t index = bits == 8 ? row[x] : bits == 4 ? (row[x / 2] >> (x % 2 ? 0 : 4)) & 15 : Bit(row, x);
  // An index beyond a shortened colour table falls back to entry 0, keeping the read inside the
  // table.
  if (index >= colourCount) index = 0;
  std::memcpy(bgra, colours + 4 * index, 3);
}

bool ReadImage(std::string_view image, CursorPicture& out) {
  if (image.size() < 40 || image.substr(1, 3) == "PNG") return false;
  const uint32_t headerSize = U32(image, 0);
  const int32_t width = static_cast<int32_t>(U32(image, 4));
  const int32_t doubleHeight = static_cast<int32_t>(U32(image, 8));
  const int32_t bits = U16(image, 14);
  const uint32_t compression = U32(image, 16);
  const uint32_t usedColours = U32(image, 32);
  // The stored height counts the colour rows and the mask rows together, so 64 means a picture 32
  // pixels high.
  const int32_t height = doubleHeight / 2;
  if (headerSize < 40 || headerSize > image.size() || compression != 0) return false;
  // Limiting the sides here also keeps the size calculations below small.
  if (width < 1 || width > kLargestCursor || height < 1 || height > kLargestCursor) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
  const uint32_t impliedColours = bits <= 8 ? 1u << bits : 0;
  // A shorter table is accepted, a longer one is not: 8 bits with 16 used colours gives 16
  // entries, while 0 used colours means all 256.
  const uint32_t colourCount = usedColours != 0 && usedColours < impliedColours ? usedColours : impliedColours;
  const size_t coloursAt = headerSize;
  const size_t xorAt = coloursAt + 4 * size_t{colourCount};
  // Rows are padded to a multiple of 4 bytes: 10 pixels of 24 bits are 240 bits, which take 32
  // bytes.
  const size_t xorStride = ((static_cast<size_t>(bits) * width + 31) / 32) * 4;
  const size_t andAt = xorAt + xorStride * height;
  const size_t andStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
  // andAt is also the end of the colour pixels, so this one test covers the colour table and all
  // colour rows.
  if (andAt > image.size()) return false;
  // A 32-bit image may leave its mask out: its alpha says everything.
  const bool hasMask = andAt + andStride * height <= image.size();
  if (!hasMask && bits != 32) return false;
  const auto* base = reinterpret_cast<const uint8_t*>(image.data());
  // A 32-bit image whose alpha bytes are all zero is treated as having no alpha: its mask decides,
  // or without a mask every pixel is opaque. Otherwise it would come out wholly transparent.
  bool anyAlpha = false;
  if (bits == 32) {
    for (int32_t y = 0; y < height && !anyAlpha; ++y) {
      for (int32_t x = 0; x < width; ++x) anyAlpha |= base[xorAt + xorStride * y + 4 * x + 3] != 0;
    }
  }
  out.width = width;
  out.height = height;
  out.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  for (int32_t y = 0; y < height; ++y) {
    const size_t storedRow = static_cast<size_t>(height - 1 - y);  // rows are stored bottom up
    const uint8_t* xorRow = base + xorAt + xorStride * storedRow;
    const uint8_t* andRow = hasMask ? base + andAt + andStride * storedRow : nullptr;
    for (int32_t x = 0; x < width; ++x) {
      uint8_t bgra[4];
      XorColour(xorRow, x, bits, base + coloursAt, colourCount, bgra);
      uint8_t alpha = 255;
      if (anyAlpha) {
        alpha = bgra[3];
      } else if (andRow != nullptr && Bit(andRow, x)) {
        // A masked pixel shows the screen; one that would invert it is drawn black instead.
        bool inverts = bgra[0] != 0 || bgra[1] != 0 || bgra[2] != 0;
        alpha = inverts ? 255 : 0;
        bgra[0] = bgra[1] = bgra[2] = 0;
      }
      uint8_t* p = out.rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
      // Stored order is blue, green, red; the picture wants red first.
      p[0] = bgra[2], p[1] = bgra[1], p[2] = bgra[0], p[3] = alpha;
    }
  }
  return true;
}

bool ReadIconDirectory(std::string_view b, CursorPicture& out) {
  if (b.size() < 6 || U16(b, 0) != 0) return false;
  const uint16_t type = U16(b, 2);
  // Type 1 is an icon and 2 a cursor. Just the first 16-byte entry is read, however many the count
  // announces.
  if ((type != 1 && type != 2) || U16(b, 4) == 0 || b.size() < 6 + 16) return false;
  const uint32_t size = U32(b, 6 + 8);
  const uint32_t offset = U32(b, 6 + 12);
  // Subtracting after offset has been checked avoids a 32-bit sum of offset and size that could
  // wrap.
  if (offset > b.size() || size > b.size() - offset) return false;
  // The image must be decoded before the hot spot is set, as the limits below use its size: in a
  // 32-pixel-wide cursor a hot spot at 40 becomes 31.
  if (!ReadImage(b.substr(offset, size), out)) return false;
  // An icon's entry holds planes and bit count where a cursor's holds its hot spot.
  out.hotX = type == 2 ? std::min<int32_t>(U16(b, 6 + 4), out.width - 1) : 0;
  out.hotY = type == 2 ? std::min<int32_t>(U16(b, 6 + 6), out.height - 1) : 0;
  return true;
}

// The first "icon" chunk of the "fram" list of an animated cursor.
bool ReadAnimatedCursor(std::string_view b, CursorPicture& out) {
  // The first chunk follows the 12 bytes of RIFF, size and ACON.
  size_t at = 12;
  while (at + 8 <= b.size()) {
    std::string_view id = b.substr(at, 4);
    const uint32_t size = U32(b, at + 4);
    const size_t data = at + 8;
    if (size > b.size() - data) return false;
    if (id == "LIST" && size >= 4 && b.substr(data, 4) == "fram") {
      for (size_t inner = data + 4; inner + 8 <= data + size;) {
        const uint32_t innerSize = U32(b, inner + 4);
        if (innerSize > data + size - (inner + 8)) return false;
        // The first icon chunk decides the result; if it cannot be read, later frames are not
        // tried.
        if (b.substr(inner, 4) == "icon") return ReadIconDirectory(b.substr(inner + 8, innerSize), out);
        // Chunks start at even distances, so an odd size has one padding byte: 5 bytes of data
        // advance by 8 + 5 + 1.
        inner += 8 + innerSize + (innerSize & 1);
      }
      return false;
    }
    at = data + size + (size & 1);
  }
  return false;
}

}  // namespace

bool ReadCursorFile(std::string_view bytes, CursorPicture& out) {
  out = CursorPicture{};
  // A RIFF file of another kind goes to ReadIconDirectory, which refuses it because its first two
  // bytes are not zero.
  bool ok = bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "ACON"
                ? ReadAnimatedCursor(bytes, out)
                : ReadIconDirectory(bytes, out);
  if (!ok) out = CursorPicture{};
  return ok;
}
