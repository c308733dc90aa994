// Fuzz target: the LZSS decoder on arbitrary streams and output limits, each checked against a plain ring decoder.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "archive/lzss.h"

namespace {

// The decoder as written down, one bit and one ring byte at a time.
std::vector<uint8_t> ReferenceDecode(const uint8_t* in, size_t length, size_t capacity) {
  uint8_t ring[256];
  // Back references can reach the ring before output has filled it, so its starting bytes matter:
  // 239 spaces, then 17 zeros, with the first output byte landing on index 239.
  for (int i = 0; i < 256; ++i) ring[i] = i < 239 ? 0x20 : 0;
  unsigned write = 239;
  size_t bitPosition = 0;
  const size_t totalBits = length * 8;
  auto bitsLeft = [&] { return totalBits - bitPosition; };
  auto take = [&](int count) {
    unsigned value = 0;
    for (int i = 0; i < count; ++i, ++bitPosition) value = (value << 1) | ((in[bitPosition / 8] >> (7 - bitPosition % 8)) & 1);
    return value;
  };
  std::vector<uint8_t> out;
  while (out.size() < capacity && bitsLeft() >= 1) {
    bool literal = (in[bitPosition / 8] >> (7 - bitPosition % 8)) & 1;
    // A token counts only if whole: flag and byte make 9 bits; flag, 8-bit position and 4-bit
    // count make 13. Fewer leftover bits end the decoding.
    if (bitsLeft() < (literal ? 9u : 13u)) break;
    take(1);
    if (literal) {
      uint8_t b = static_cast<uint8_t>(take(8));
      out.push_back(b);
      ring[write] = b;
      write = (write + 1) & 0xFF;
      continue;
    }
    unsigned position = take(8);
    unsigned count = take(4) + 2;
    // Lengths run from 2 to 17, and the capacity may cut a copy short. Each byte enters the ring
    // before the next is read, so a position one behind write repeats the last byte.
    for (unsigned k = 0; k < count && out.size() < capacity; ++k) {
      uint8_t b = ring[(position + k) & 0xFF];
      out.push_back(b);
      ring[write] = b;
      write = (write + 1) & 0xFF;
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // High byte first, then times 4: bytes 1 and 2 give 258 * 4 = 1032, and the largest limit is
  // 262140.
  size_t capacity = (static_cast<size_t>(data[0]) << 8 | data[1]) * 4;
  const uint8_t* stream = data + 2;
  size_t length = size - 2;
  std::vector<uint8_t> out(capacity);
  size_t produced = LzssDecode(stream, length, out.data(), out.size());
  std::vector<uint8_t> expected = ReferenceDecode(stream, length, capacity);
  if (produced != expected.size() || !std::equal(expected.begin(), expected.end(), out.begin())) std::abort();
  return 0;
}
