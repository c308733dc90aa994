// SPB decoding: bits most significant first; 16-bit width and height, then the blue, green and red planes.
#include "graphics/spb_decoder.h"

namespace {

// Reads past the end as zero bits.
class BitReader {
public:
  BitReader(const uint8_t* data, size_t size) : data(data), size(size) {}

  uint32_t Read(int count) {
    while (available < count) {
      uint64_t next = position < size ? data[position] : 0;
      ++position;
      buffer = (buffer << 8) | next;
      available += 8;
    }
    available -= count;
    return static_cast<uint32_t>(buffer >> available) & ((1u << count) - 1);
  }

  // True when every bit still to come is zero: the stream has run out.
  bool Exhausted() const {
    return position >= size && (available == 0 || (buffer & ((uint64_t{1} << available) - 1)) == 0);
  }

private:
  const uint8_t* data;
  size_t size;
  size_t position = 0;
  uint64_t buffer = 0;
  int available = 0;
};

// The visiting order of one plane: top row left to right, next row right to left, and so on.
class SerpentineWalk {
public:
  SerpentineWalk(DibImage& image, int plane) : image(image), plane(plane) {}

  uint8_t* Current() { return image.Row(row) + column * 3 + plane; }
  // Moves to the next pixel; false once the last one is passed.
  bool Advance() {
    column += step;
    if (column < 0 || column >= image.width) {
      step = -step;
      column += step;
      ++row;
    }
    return row < image.height;
  }

private:
  DibImage& image;
  int plane;
  int32_t row = 0;
  int32_t column = 0;
  int32_t step = 1;
};

void DecodePlane(BitReader& bits, DibImage& image, int plane) {
  SerpentineWalk walk(image, plane);
  uint32_t v = bits.Read(8);
  *walk.Current() = static_cast<uint8_t>(v);
  int64_t remaining = static_cast<int64_t>(image.width) * image.height - 1;
  // A picture one pixel wide has one extra position right after its first pixel; it is read, never stored.
  bool extraPosition = image.width == 1;
  if (extraPosition) ++remaining;
  while (remaining > 0) {
    if (bits.Exhausted()) {
      // Only zero codes follow: every remaining pixel repeats v.
      if (extraPosition) --remaining, extraPosition = false;
      for (; remaining > 0; --remaining) {
        walk.Advance();
        *walk.Current() = static_cast<uint8_t>(v);
      }
      return;
    }
    uint32_t k = bits.Read(3);
    int count = k == 0 ? 0 : (k < 7 ? static_cast<int>(k) + 2 : static_cast<int>(bits.Read(1)) + 1);
    for (int i = 0; i < 4; ++i) {
      if (count == 8) {
        v = bits.Read(8);
      } else if (count != 0) {
        uint32_t d = bits.Read(count);
        v = (d & 1) ? v + (d + 1) / 2 : v - d / 2;
      }
      if (remaining <= 0) continue;  // the group's bits are read even past the last pixel
      --remaining;
      if (extraPosition) {
        extraPosition = false;
        continue;
      }
      walk.Advance();
      *walk.Current() = static_cast<uint8_t>(v);
    }
  }
}

}  // namespace

bool DecodeSpb(const uint8_t* data, size_t size, DibImage& out) {
  out.Drop();
  if (size < 4) return false;
  int32_t width = (data[0] << 8) | data[1];
  int32_t height = (data[2] << 8) | data[3];
  if (!out.Create(width, height, 24)) return false;
  BitReader bits(data + 4, size - 4);
  for (int plane = 0; plane < 3; ++plane) DecodePlane(bits, out, plane);
  return true;
}
