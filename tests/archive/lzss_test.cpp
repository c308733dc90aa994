// LZSS decoding against hand-made streams and a plain ring decoder, and round trips through the encoder.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "archive/lzss.h"
#include "archive/lzss_encoder.h"

namespace {

// Packs tokens into a stream, most significant bit first: {1, byte} literals and {0, position, n} copies of
// n + 2 bytes.
struct StreamBuilder {
  std::vector<bool> bits;
  // Appends the low count bits of value, highest first, so Put(5, 3) adds 1, 0, 1. Higher bits of
  // value are dropped silently. Returning the builder lets tokens be chained in stream order.
  StreamBuilder& Put(unsigned value, int count) {
    for (int i = count - 1; i >= 0; --i) bits.push_back((value >> i) & 1);
    return *this;
  }
  StreamBuilder& Literal(unsigned char c) { return Put(1, 1).Put(c, 8); }
  StreamBuilder& Copy(unsigned position, unsigned count) { return Put(0, 1).Put(position, 8).Put(count, 4); }
  // Rounds up to whole bytes and leaves the spare low bits zero. One literal is 9 bits, so it
  // gives two bytes with 7 zero bits at the end. Those read as the start of a copy, but a copy
  // needs 13 bits, so padding never decodes to output.
  std::string Bytes() const {
    std::string out((bits.size() + 7) / 8, '\0');
    for (size_t i = 0; i < bits.size(); ++i) {
      if (bits[i]) out[i / 8] = static_cast<char>(out[i / 8] | (0x80 >> (i % 8)));
    }
    return out;
  }
};

std::string Decode(const std::string& stream, size_t capacity) {
  // The filler is not zero or a space, so a byte the decoder counts but does not write shows up in
  // the comparison.
  std::string out(capacity, '\x7f');
  size_t n = LzssDecode(reinterpret_cast<const uint8_t*>(stream.data()), stream.size(),
                        reinterpret_cast<uint8_t*>(out.data()), out.size());
  out.resize(n);
  return out;
}

// The decoding rules followed literally: a ring of 256, spaces in 0-238, writing from 239.
std::string RingDecode(const std::string& stream, size_t capacity) {
  unsigned char ring[256];
  for (int i = 0; i < 256; ++i) ring[i] = i < 239 ? ' ' : 0;
  unsigned w = 239;
  size_t bit = 0, total = stream.size() * 8;
  // Reads past the end of the stream are not checked here. The loop below must first make sure
  // that the whole token is present.
  auto take = [&](int n) {
    unsigned v = 0;
    for (int i = 0; i < n; ++i, ++bit) v = (v << 1) | ((static_cast<unsigned char>(stream[bit / 8]) >> (7 - bit % 8)) & 1);
    return v;
  };
  std::string out;
  while (out.size() < capacity && bit < total) {
    // The flag is only peeked at, because it decides how many bits the token needs: 1 + 8 for a
    // literal, 1 + 8 + 4 for a copy. A token cut short is dropped whole.
    bool literal = (static_cast<unsigned char>(stream[bit / 8]) >> (7 - bit % 8)) & 1;
    if (total - bit < (literal ? 9u : 13u)) break;
    take(1);
    // These three reads consume bits, so their order is the token's layout: position before count,
    // and a literal's byte straight after its flag.
    unsigned p = literal ? 0 : take(8);
    unsigned n = literal ? 1 : take(4) + 2;
    unsigned char lit = literal ? static_cast<unsigned char>(take(8)) : 0;
    for (unsigned k = 0; k < n && out.size() < capacity; ++k) {
      // The ring is read one byte at a time, between writes, so a copy may run into bytes that it
      // has just produced itself.
      unsigned char c = literal ? lit : ring[(p + k) & 0xFF];
      out += static_cast<char>(c);
      ring[w] = c;
      w = (w + 1) & 0xFF;
    }
  }
  return out;
}

// Position 238 holds the last initial space and writing starts at 239, so each later byte reads
// the one just written. Fetching all 17 source bytes first would give one space and sixteen zeros.
TEST(Lzss, CopyBehindTheWritePositionRepeatsEachByteAsItIsWritten) {
  // Flag 0, position 238, count 15: 0 11101110 1111 -> 0111 0111 0111 1000.
  EXPECT_EQ(Decode(std::string("\x77\x78", 2), 100), std::string(17, ' '));
}

TEST(Lzss, HandMadeStreams) {
  struct Case {
    const char* what;
    std::string stream;
    size_t capacity;
    std::string expected;
  };
  // In the overlapping copy, 'x' lands at 239 and 3 + 2 more bytes are read from there, giving
  // six. In the cut literal, 7 bits remain after 'q', padding included, which is less than the 9 a
  // literal needs.
  const Case cases[] = {
      {"one literal", StreamBuilder().Literal('A').Bytes(), 10, "A"},
      {"literals then a copy of them", StreamBuilder().Literal('a').Literal('b').Copy(239, 0).Bytes(), 10, "abab"},
      {"an overlapping copy", StreamBuilder().Literal('x').Copy(239, 3).Bytes(), 10, "xxxxxx"},
      {"output stops at the capacity", StreamBuilder().Literal('x').Copy(239, 15).Bytes(), 5, "xxxxx"},
      {"a literal cut after its flag", StreamBuilder().Literal('q').Put(1, 1).Put(0x41, 4).Bytes(), 10, "q"},
      {"a copy cut inside its position", StreamBuilder().Literal('q').Put(0, 1).Put(12, 6).Bytes(), 10, "q"},
      // Four literals end on bit 36, so the copy's last count bit would be the 49th of six bytes.
      {"a copy cut inside its count",
       StreamBuilder().Literal('a').Literal('b').Literal('c').Literal('d').Put(0, 1).Put(239, 8).Put(7, 3).Bytes(), 10,
       "abcd"},
      {"the empty stream", "", 10, ""},
      {"a copy from the initial spaces", StreamBuilder().Copy(0, 0).Literal('.').Bytes(), 10, "  ."},
  };
  // Both decoders face the same expected text, so the reference used by the long-stream test is
  // itself checked here.
  for (const Case& c : cases) {
    EXPECT_EQ(Decode(c.stream, c.capacity), c.expected) << c.what;
    EXPECT_EQ(RingDecode(c.stream, c.capacity), c.expected) << c.what;
  }
}

TEST(Lzss, MatchesTheRingDecoderOnLongStreams) {
  // Pseudo-random tokens exercise copies across the ring's wrap and far back into it, past 256 output bytes.
  uint32_t seed = 7;
  StreamBuilder b;
  for (int i = 0; i < 3000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    // The top bit picks the kind of token and lower bits fill its fields. The fixed seed gives the
    // same stream on each run.
    if (seed >> 31) b.Literal(static_cast<unsigned char>(seed >> 8));
    else b.Copy((seed >> 8) & 0xFF, (seed >> 16) & 0x0F);
  }
  std::string stream = b.Bytes();
  // 3000 tokens give at most 3000 × 17 = 51000 bytes, so the first capacity is never reached. They
  // give at least 3000, so 777 always cuts the output short.
  EXPECT_EQ(Decode(stream, 1 << 20), RingDecode(stream, 1 << 20));
  EXPECT_EQ(Decode(stream, 777), RingDecode(stream, 777));
}

TEST(Lzss, EncoderRoundTrips) {
  std::string random;
  uint32_t seed = 99;
  for (int i = 0; i < 5000; ++i) random += static_cast<char>((seed = seed * 1103515245u + 12345u) >> 23);
  std::string text;
  for (int i = 0; i < 400; ++i) text += "*label" + std::to_string(i % 17) + "\r\nmov %0," + std::to_string(i) + "\r\n";
  std::string allBytes;
  for (int i = 0; i < 256; ++i) allBytes += static_cast<char>(i);
  const std::string inputs[] = {"", "a", std::string(40, ' '), std::string(300, 'z'), std::string(3, '\0'),
                                random, text, allBytes + allBytes};
  for (const std::string& input : inputs) {
    std::string coded = LzssEncode(input);
    // The first decoder gets exactly the room it needs. The second gets 100 bytes more, so any
    // surplus output from the end of the coded stream would show.
    EXPECT_EQ(Decode(coded, input.size()), input) << input.size();
    EXPECT_EQ(RingDecode(coded, input.size() + 100), input) << input.size();
  }
}

TEST(Lzss, EncoderUsesTheInitialSpaces) {
  // Seventeen spaces are one 13-bit copy out of the initial window.
  EXPECT_EQ(LzssEncode(std::string(17, ' ')).size(), 2u);
  // One literal and 59 copies of up to 17 bytes cover the thousand: 9 + 59 × 13 = 776 bits, or 97
  // bytes.
  EXPECT_LT(LzssEncode(std::string(1000, 'k')).size(), 120u);
}

TEST(Lzss, DecodingFromAFileThatEndsEarlyKeepsWhatItHolds) {
  std::string coded = LzssEncode("hello hello hello world");
  std::string truncated = coded.substr(0, coded.size() - 2);
  FILE* f = std::tmpfile();
  std::fwrite(truncated.data(), 1, truncated.size(), f);
  // Besides going back to the start, C requires a reposition between writing to a stream and
  // reading from it.
  std::rewind(f);
  std::string out;
  // The size passed is that of the whole coded text, two bytes more than the file holds. The call
  // must still succeed with what could be decoded; the full text has 23 characters.
  ASSERT_TRUE(LzssDecodeFromFile(f, static_cast<uint32_t>(coded.size()), 1000, out));
  std::fclose(f);
  EXPECT_EQ(out, RingDecode(truncated, 1000));
  EXPECT_LT(out.size(), 23u);
}

TEST(Lzss, ClaimedLengthNeverExceedsWhatTheBitsCanProduce) {
  EXPECT_EQ(LzssMaxDecodedLength(0), 0u);
  EXPECT_EQ(LzssMaxDecodedLength(13), 8u * 17u);  // 104 bits: eight 13-bit copies
  // Two copies take 26 bits, padded to 32. The 6 spare bits add nothing, so the output is 2 × 17
  // bytes.
  std::string stream = StreamBuilder().Copy(0, 15).Copy(0, 15).Bytes();
  EXPECT_EQ(Decode(stream, 1 << 16).size(), 34u);
}

}  // namespace
