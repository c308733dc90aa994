// LZSS encoder. Matches may reach into the initial window of spaces and overlap the bytes they produce.
#include "archive/lzss_encoder.h"

#include <cstdint>

#include "archive/lzss.h"

namespace {

struct BitWriter {
  std::string out;
  uint32_t pending = 0;  // bits not yet written, in the low pendingCount bits
  int pendingCount = 0;

  void Put(uint32_t value, int count) {
    pending = (pending << count) | (value & ((1u << count) - 1));
    pendingCount += count;
    while (pendingCount >= 8) {
      pendingCount -= 8;
      out += static_cast<char>((pending >> pendingCount) & 0xFF);
    }
  }
  // The padding is under 8 bits, shorter than any token, so the decoder stops there.
  void Finish() {
    if (pendingCount > 0) out += static_cast<char>((pending << (8 - pendingCount)) & 0xFF);
    pendingCount = 0;
  }
};

// The byte the decoder sees at output index i (negative indices are the initial window).
inline uint8_t HistoryByte(std::string_view data, int64_t i) {
  if (i >= 0) return static_cast<uint8_t>(data[static_cast<size_t>(i)]);
  unsigned position = static_cast<unsigned>(kLzssFirstWritePosition + i) & 0xFF;
  return position < kLzssFirstWritePosition ? 0x20 : 0x00;
}

}  // namespace

std::string LzssEncode(std::string_view data) {
  BitWriter writer;
  const int64_t size = static_cast<int64_t>(data.size());
  int64_t o = 0;
  while (o < size) {
    int64_t longest = 0;
    int64_t bestDistance = 0;
    int64_t limit = size - o < kLzssMaxCopy ? size - o : kLzssMaxCopy;
    uint8_t first = static_cast<uint8_t>(data[static_cast<size_t>(o)]);
    for (int64_t distance = 1; distance <= kLzssWindowSize && longest < limit; ++distance) {
      if (HistoryByte(data, o - distance) != first) continue;
      int64_t length = 1;
      // Source bytes inside the copy are the ones it has just produced, so data[o + k - distance] is right.
      while (length < limit && HistoryByte(data, o + length - distance) == static_cast<uint8_t>(data[o + length])) {
        ++length;
      }
      if (length > longest) longest = length, bestDistance = distance;
    }
    if (longest >= kLzssMinCopy) {
      unsigned writePosition = static_cast<unsigned>(kLzssFirstWritePosition + o) & 0xFF;
      unsigned position = (writePosition - static_cast<unsigned>(bestDistance)) & 0xFF;
      writer.Put(0, 1);
      writer.Put(position, 8);
      writer.Put(static_cast<uint32_t>(longest - kLzssMinCopy), 4);
      o += longest;
    } else {
      writer.Put(1, 1);
      writer.Put(first, 8);
      ++o;
    }
  }
  writer.Finish();
  return writer.out;
}
