// SPB decoding: bits most significant first; 16-bit width and height, then the blue, green and red planes.
#include "graphics/spb_decoder.h"

#include <cstring>

namespace {

// Reads past the end as zero bits. The buffer holds the unread bits left-aligned, refilled a byte at a time
// whenever fewer than a code's worth remain.
class BitReader {
public:
  BitReader(const uint8_t* data, size_t size) : data(data), size(size) {}

  // count is 1 to 8.
  uint32_t Read(int count) {
    if (available < count) Refill();
    uint32_t value = static_cast<uint32_t>(buffer >> (64 - count));
    buffer <<= count;
    available -= count;
    return value;
  }

  // True when every bit still to come is zero: the stream has run out.
  bool Exhausted() const { return position >= size && buffer == 0; }

private:
  void Refill() {
    if (position + 8 <= size) {
      // Whole bytes of the next eight, in one load.
      uint64_t word;
      std::memcpy(&word, data + position, 8);
      word = __builtin_bswap64(word);
      int take = (64 - available) / 8;
      int spare = 64 - available - 8 * take;
      buffer |= ((word >> available) >> spare) << spare;
      available += 8 * take;
      position += static_cast<size_t>(take);
      return;
    }
    while (available <= 56) {
      uint64_t next = position < size ? data[position] : 0;
      ++position;
      buffer |= next << (56 - available);
      available += 8;
    }
  }

  const uint8_t* data;
  size_t size;
  size_t position = 0;
  uint64_t buffer = 0;
  int available = 0;
};

// The visiting order of one plane: top row left to right, next row right to left, and so on.
class SerpentineWalk {
public:
  SerpentineWalk(DibImage& image, int plane)
      : current(image.Row(0) + plane), stride(image.Stride()), width(image.width), rowsLeft(image.height) {}

  uint8_t* Current() { return current; }
  // Moves to the next pixel; false once the last one is passed. Rows lie bottom-up, so the next row is one
  // stride lower in memory.
  bool Advance() {
    if (++column < width) {
      current += step;
      return true;
    }
    column = 0;
    step = -step;
    if (--rowsLeft == 0) return false;
    current -= stride;
    return true;
  }

private:
  uint8_t* current;
  int32_t stride;
  int32_t width;
  int32_t rowsLeft;
  int32_t column = 0;
  int32_t step = 3;
};

// The change a difference code d makes: odd codes go up by (d + 1) / 2, even codes down by d / 2.
constexpr int kStepTable[256] = {
#define STEP(d) (((d) & 1) ? ((d) + 1) / 2 : -((d) / 2))
#define STEP4(d) STEP(d), STEP(d + 1), STEP(d + 2), STEP(d + 3)
#define STEP16(d) STEP4(d), STEP4(d + 4), STEP4(d + 8), STEP4(d + 12)
#define STEP64(d) STEP16(d), STEP16(d + 16), STEP16(d + 32), STEP16(d + 48)
    STEP64(0), STEP64(64), STEP64(128), STEP64(192)
#undef STEP64
#undef STEP16
#undef STEP4
#undef STEP
};

// The values of one group of four, in visiting order.
inline void ReadGroup(BitReader& bits, uint32_t& v, uint8_t out[4]) {
  uint32_t k = bits.Read(3);
  if (k == 0) {
    out[0] = out[1] = out[2] = out[3] = static_cast<uint8_t>(v);
    return;
  }
  int count = k < 7 ? static_cast<int>(k) + 2 : static_cast<int>(bits.Read(1)) + 1;
  if (count == 8) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v = bits.Read(8));
    return;
  }
  for (int i = 0; i < 4; ++i) {
    v += static_cast<uint32_t>(kStepTable[bits.Read(count)]);
    out[i] = static_cast<uint8_t>(v);
  }
}

void DecodePlane(BitReader& bits, DibImage& image, int plane) {
  SerpentineWalk walk(image, plane);
  uint32_t v = bits.Read(8);
  *walk.Current() = static_cast<uint8_t>(v);
  int64_t remaining = static_cast<int64_t>(image.width) * image.height - 1;
  uint8_t group[4];
  // A picture one pixel wide has one extra position right after its first pixel; it is read, never stored.
  if (image.width == 1 && remaining >= 0) {
    ReadGroup(bits, v, group);
    for (int i = 1; i < 4 && remaining > 0; ++i, --remaining) {
      walk.Advance();
      *walk.Current() = group[i];
    }
  }
  while (remaining > 0) {
    if (bits.Exhausted()) {
      // Only zero codes follow: every remaining pixel repeats v.
      for (; remaining > 0; --remaining) {
        walk.Advance();
        *walk.Current() = static_cast<uint8_t>(v);
      }
      return;
    }
    ReadGroup(bits, v, group);
    // The last group still reads the bits of all four of its pixels but stores only those inside the plane.
    int stored = remaining < 4 ? static_cast<int>(remaining) : 4;
    for (int i = 0; i < stored; ++i) {
      walk.Advance();
      *walk.Current() = group[i];
    }
    remaining -= stored;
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
