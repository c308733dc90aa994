// LZSS decoder. The bit stream is read most significant bit first through a 64-bit accumulator.
#include "archive/lzss.h"

#include <cstring>
#include <vector>

namespace {

// What a ring position holds before the output has written it.
inline uint8_t InitialWindowByte(unsigned position) { return position < kLzssFirstWritePosition ? 0x20 : 0x00; }

}  // namespace

uint64_t LzssMaxDecodedLength(uint64_t storedLength) { return storedLength * 8 / 13 * kLzssMaxCopy; }

size_t LzssDecode(const uint8_t* input, size_t inputLength, uint8_t* output, size_t outputCapacity) {
  const uint8_t* in = input;
  const uint8_t* const inEnd = input + inputLength;
  uint64_t bits = 0;  // the next unread bits, aligned to the top
  int bitCount = 0;
  size_t produced = 0;
  // Output position o sits at ring position (239 + o) mod 256, so the ring is the last 256 output bytes; a copy
  // from ring position p reads output[o - distance]. Before 256 bytes exist the distance may reach back before
  // the output, into the initial window.
  while (produced < outputCapacity) {
    if (inEnd - in >= 8) {
      // Bits past the counted ones are either zero or the same bits the next refill puts there.
      uint64_t word;
      std::memcpy(&word, in, sizeof word);
      bits |= __builtin_bswap64(word) >> bitCount;
      int whole = (64 - bitCount) >> 3;
      in += whole;
      bitCount += whole * 8;
    } else {
      while (bitCount <= 56 && in < inEnd) {
        bits |= static_cast<uint64_t>(*in++) << (56 - bitCount);
        bitCount += 8;
      }
    }
    if (bitCount >= 9 && (bits >> 63) != 0) {
      output[produced++] = static_cast<uint8_t>(bits >> 55);
      bits <<= 9;
      bitCount -= 9;
      continue;
    }
    if (bitCount < 13 || (bits >> 63) != 0) break;  // the input ends inside a token
    unsigned position = static_cast<unsigned>(bits >> 55) & 0xFF;
    size_t count = (static_cast<unsigned>(bits >> 51) & 0x0F) + kLzssMinCopy;
    bits <<= 13;
    bitCount -= 13;
    unsigned writePosition = static_cast<unsigned>(kLzssFirstWritePosition + produced) & 0xFF;
    size_t distance = (writePosition - position) & 0xFF;
    if (distance == 0) distance = kLzssWindowSize;
    if (produced >= distance && distance >= kLzssMaxCopy && outputCapacity - produced >= kLzssMaxCopy) {
      // Source and target cannot overlap: one fixed-size copy, of which count bytes are kept.
      std::memcpy(output + produced, output + produced - distance, kLzssMaxCopy);
      produced += count;
      continue;
    }
    if (count > outputCapacity - produced) count = outputCapacity - produced;
    if (produced >= distance) {
      const uint8_t* from = output + produced - distance;
      uint8_t* to = output + produced;
      for (size_t k = 0; k < count; ++k) to[k] = from[k];
    } else {
      for (size_t k = 0; k < count; ++k) {
        size_t at = produced + k;
        output[at] = at >= distance ? output[at - distance] : InitialWindowByte((position + k) & 0xFF);
      }
    }
    produced += count;
  }
  return produced;
}

namespace {

// Read in pieces, so a stored length larger than the file never allocates more than the file holds.
bool ReadStored(FILE* archive, uint32_t storedLength, std::vector<uint8_t>& stored) {
  constexpr size_t kPiece = 1 << 16;
  stored.clear();
  while (stored.size() < storedLength) {
    size_t want = storedLength - stored.size() < kPiece ? storedLength - stored.size() : kPiece;
    size_t at = stored.size();
    stored.resize(at + want);
    size_t got = std::fread(stored.data() + at, 1, want, archive);
    stored.resize(at + got);
    if (got < want) break;
  }
  return !stored.empty() || storedLength == 0;
}

size_t DecodedCapacity(uint32_t storedLength, uint32_t decodedLength) {
  uint64_t most = LzssMaxDecodedLength(storedLength);
  return static_cast<size_t>(decodedLength < most ? decodedLength : most);
}

}  // namespace

bool LzssDecodeFromFile(FILE* archive, uint32_t storedLength, uint32_t decodedLength, std::string& out) {
  std::vector<uint8_t> stored;
  if (!ReadStored(archive, storedLength, stored)) return false;
  out.resize(DecodedCapacity(static_cast<uint32_t>(stored.size()), decodedLength));
  size_t produced = LzssDecode(stored.data(), stored.size(), reinterpret_cast<uint8_t*>(out.data()), out.size());
  out.resize(produced);
  return true;
}

bool LzssDecodeToFile(FILE* archive, uint32_t storedLength, uint32_t decodedLength, FILE* output) {
  std::string decoded;
  if (!LzssDecodeFromFile(archive, storedLength, decodedLength, decoded)) return false;
  return decoded.empty() || std::fwrite(decoded.data(), 1, decoded.size(), output) == decoded.size();
}
