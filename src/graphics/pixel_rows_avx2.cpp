// Sprite rows with AVX2: 32 pixels (96 bytes, three vectors) a step. A pixel's one weight byte is spread over its
// three bytes with in-lane shuffles; products are taken in 16-bit words, the even bytes and the odd bytes apart.
#include "graphics/pixel_rows_avx2.h"

#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

#define QUORIN_AVX2 __attribute__((target("avx2")))
#define QUORIN_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline
// The three vectors of a block are worked in line, so that their registers never go through memory.
#define QUORIN_EACH_VECTOR _Pragma("GCC unroll 3")

namespace {

constexpr int32_t kBlockPixels = 32;
constexpr int32_t kBlockBytes = 3 * kBlockPixels;

QUORIN_AVX2 inline __m256i Load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
QUORIN_AVX2 inline void Store(uint8_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// Each 16-bit word (at most 65,535) divided by 255 and rounded down: (x x 0x8081) >> 23 is exact over that range.
QUORIN_AVX2 inline __m256i Div255(__m256i x) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}

QUORIN_AVX2 inline __m256i MulDiv255Words(__m256i a, __m256i b) { return Div255(_mm256_mullo_epi16(a, b)); }

// The even bytes and the odd bytes of a vector, each as 16-bit words.
struct Halves {
  __m256i even, odd;
};
QUORIN_AVX2 inline Halves Split(__m256i v) {
  return {_mm256_and_si256(v, _mm256_set1_epi16(0x00ff)), _mm256_srli_epi16(v, 8)};
}
// Words of at most 255 back into bytes.
QUORIN_AVX2 inline __m256i Join(__m256i even, __m256i odd) { return _mm256_or_si256(even, _mm256_slli_epi16(odd, 8)); }

// s x w / 255 + d x (255 - w) / 255 for 32 bytes, the weights given as words.
QUORIN_AVX2 inline __m256i Blend(__m256i s, __m256i d, Halves w) {
  const __m256i full = _mm256_set1_epi16(255);
  Halves hs = Split(s), hd = Split(d);
  __m256i even = _mm256_add_epi16(MulDiv255Words(hs.even, w.even),
                                  MulDiv255Words(hd.even, _mm256_sub_epi16(full, w.even)));
  __m256i odd = _mm256_add_epi16(MulDiv255Words(hs.odd, w.odd), MulDiv255Words(hd.odd, _mm256_sub_epi16(full, w.odd)));
  return Join(even, odd);
}

// One weight for every byte, and 255 minus it, as words.
struct ConstantWeight {
  __m256i weight, rest;
};
QUORIN_AVX2 inline ConstantWeight MakeConstantWeight(uint32_t a) {
  return {_mm256_set1_epi16(static_cast<short>(a)), _mm256_set1_epi16(static_cast<short>(255 - a))};
}
QUORIN_AVX2 inline __m256i BlendConstant(__m256i s, __m256i d, const ConstantWeight& w) {
  Halves hs = Split(s), hd = Split(d);
  __m256i even = _mm256_add_epi16(MulDiv255Words(hs.even, w.weight), MulDiv255Words(hd.even, w.rest));
  __m256i odd = _mm256_add_epi16(MulDiv255Words(hs.odd, w.weight), MulDiv255Words(hd.odd, w.rest));
  return Join(even, odd);
}

// The alpha blend of 32 bytes at full opacity, the masks m given as words m x 257 for the even and the odd bytes.
// With w = 255 - m, s x w / 255 rounded down is the high word of s x (257 w + 1), exact for w up to 254, and
// 257 w + 1 is -257 m in 16 bits; d x m / 255 takes 257 m + 1 the same way. A mask of 0 or 255 puts one of the two
// out of 16 bits and gives 0 for the byte.
QUORIN_AVX2 inline __m256i BlendInner(__m256i s, __m256i d, __m256i evenMask, __m256i oddMask) {
  const __m256i zero = _mm256_setzero_si256(), one = _mm256_set1_epi16(1);
  Halves hs = Split(s), hd = Split(d);
  __m256i even = _mm256_add_epi16(_mm256_mulhi_epu16(hs.even, _mm256_sub_epi16(zero, evenMask)),
                                  _mm256_mulhi_epu16(hd.even, _mm256_add_epi16(evenMask, one)));
  __m256i odd = _mm256_add_epi16(_mm256_mulhi_epu16(hs.odd, _mm256_sub_epi16(zero, oddMask)),
                                 _mm256_mulhi_epu16(hd.odd, _mm256_add_epi16(oddMask, one)));
  return Join(even, odd);
}

// A per-byte pattern of period three (byte j of the block is bytes[j % 3]) as the block's three vectors.
struct Pattern {
  __m256i v[3];
};
constexpr uint8_t kPhase[kBlockBytes] = {
    0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1,
    2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0,
    1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2,
};
QUORIN_AVX2 inline Pattern MakePattern(const uint8_t bytes[3]) {
  __m256i three = _mm256_set1_epi32(static_cast<int>(bytes[0] | bytes[1] << 8 | bytes[2] << 16));
  return {{_mm256_shuffle_epi8(three, Load(kPhase)), _mm256_shuffle_epi8(three, Load(kPhase + 32)),
           _mm256_shuffle_epi8(three, Load(kPhase + 64))}};
}

// Byte j of a 16-byte lane takes the first byte of its pixel. The lane's load starts at that pixel's first byte,
// which lies 0, 1 or 2 bytes before the lane as the lane starts 0, 1 or 2 bytes into a pixel.
constexpr uint8_t kSpread[3][16] = {
    {0, 0, 0, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12, 15},
    {0, 0, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12, 15, 15},
    {0, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12, 15, 15, 15},
};

// The shuffles of the block's three vectors, whose lanes start at bytes 0, 16 | 32, 48 | 64, 80, that is 0, 1 |
// 2, 0 | 1, 2 bytes into a pixel. The even and odd forms put the mask byte of a word's even or odd byte into both
// of the word's bytes, which makes the word the mask x 257.
struct SpreadTables {
  uint8_t bytes[3][32], even[3][32], odd[3][32];
  // A pixel's byte alone in the low half of the word of a word's even or odd byte, the high half 0 (index 0x80).
  uint8_t evenWords[3][32], oddWords[3][32];
};
constexpr SpreadTables MakeSpreadTables() {
  constexpr int kLanePhases[3][2] = {{0, 1}, {2, 0}, {1, 2}};
  SpreadTables t{};
  for (int k = 0; k < 3; ++k) {
    for (int i = 0; i < 32; ++i) {
      const uint8_t* lane = kSpread[kLanePhases[k][i / 16]];
      t.bytes[k][i] = lane[i % 16];
      t.even[k][i] = lane[(i % 16) & ~1];
      t.odd[k][i] = lane[(i % 16) | 1];
      t.evenWords[k][i] = i % 2 == 0 ? lane[i % 16] : 0x80;
      t.oddWords[k][i] = i % 2 == 0 ? lane[(i % 16) + 1] : 0x80;
    }
  }
  return t;
}
constexpr SpreadTables kSpreadTables = MakeSpreadTables();

struct Spreader {
  __m256i bytes[3], even[3], odd[3];
};
QUORIN_AVX2 inline Spreader MakeSpreader() {
  const SpreadTables& t = kSpreadTables;
  return {{Load(t.bytes[0]), Load(t.bytes[1]), Load(t.bytes[2])},
          {Load(t.even[0]), Load(t.even[1]), Load(t.even[2])},
          {Load(t.odd[0]), Load(t.odd[1]), Load(t.odd[2])}};
}

QUORIN_AVX2 inline __m256i LoadLanes(const uint8_t* low, const uint8_t* high) {
  __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(low));
  __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(high));
  return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
}

// The mask bytes under the block's 32 pixels as loaded for the shuffles; every load stays within the block's
// 96 bytes.
struct MaskLanes {
  __m256i v[3];
};
QUORIN_AVX2 inline MaskLanes LoadMask(const uint8_t* m) {
  return {{LoadLanes(m, m + 15), LoadLanes(m + 30, m + 48), LoadLanes(m + 63, m + 78)}};
}

// 0xff in byte i where bit i of bits is set.
QUORIN_AVX2 inline __m256i ByteMask(uint32_t bits) {
  const __m256i toBytes = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3,
                                           3, 3, 3, 3, 3, 3);
  const __m256i bit = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201ull));
  __m256i v = _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(bits)), toBytes);
  return _mm256_cmpeq_epi8(_mm256_and_si256(v, bit), bit);
}

// Runs a block routine (a call of block(d, s, m) on 32 pixels, each output pixel made from the same pixel of the
// inputs alone) over a row. A row not made of whole blocks ends with a block that overlaps the one before: unless
// working a pixel twice gives what once does, it is worked out first, from the bytes of d as they were, and stored
// last. Rows shorter than a block go through copies. A routine without a source or a mask is given another row of
// the same length in its place, which it does not read.
template <typename Block>
QUORIN_AVX2 inline void ForEachBlock(uint8_t* d, const uint8_t* s, const uint8_t* m, int32_t pixels,
                                     const Block& block) {
  if (pixels < kBlockPixels) {
    size_t bytes = static_cast<size_t>(pixels) * 3;
    uint8_t rowD[kBlockBytes] = {}, rowS[kBlockBytes] = {}, rowM[kBlockBytes] = {};
    std::memcpy(rowD, d, bytes);
    std::memcpy(rowS, s, bytes);
    std::memcpy(rowM, m, bytes);
    block(rowD, rowS, rowM);
    std::memcpy(d, rowD, bytes);
    return;
  }
  int32_t whole = pixels / kBlockPixels * kBlockPixels;
  int32_t last = (pixels - kBlockPixels) * 3;
  if (block.repeatable) {
    for (int32_t i = 0; i < whole * 3; i += kBlockBytes) block(d + i, s + i, m + i);
    if (whole != pixels) block(d + last, s + last, m + last);
    return;
  }
  uint8_t lastD[kBlockBytes];
  if (whole != pixels) {
    std::memcpy(lastD, d + last, kBlockBytes);
    block(lastD, s + last, m + last);
  }
  for (int32_t i = 0; i < whole * 3; i += kBlockBytes) block(d + i, s + i, m + i);
  if (whole != pixels) std::memcpy(d + last, lastD, kBlockBytes);
}

// The same over every row of the rectangle; the mask, when there is one, lies maskOffset bytes after the source.
template <typename Block>
QUORIN_AVX2 inline void ForEachRow(const PixelRect& r, ptrdiff_t maskOffset, const Block& block) {
  uint8_t* d = r.d;
  const uint8_t* s = r.s;
  size_t rowBytes = static_cast<size_t>(r.pixels) * 3;
  for (int32_t row = 0; row < r.rows; ++row, d += r.dStep, s += r.sStep) {
    // Pictures come from memory the caches may not hold: the row after next is asked for, every other line (the
    // processor brings a line's pair along).
    if (row + 2 < r.rows) {
      const uint8_t* ahead = s + 2 * r.sStep;
      for (size_t i = 0; i < rowBytes; i += 128) {
        _mm_prefetch(reinterpret_cast<const char*>(ahead + i), _MM_HINT_T0);
        if (maskOffset != 0) _mm_prefetch(reinterpret_cast<const char*>(ahead + maskOffset + i), _MM_HINT_T0);
      }
    }
    ForEachBlock(d, s, s + maskOffset, r.pixels, block);
  }
}

struct ConstantBlock {
  ConstantWeight weight;
  static constexpr bool repeatable = false;

  QUORIN_AVX2_INLINE void operator()(uint8_t* d, const uint8_t* s, const uint8_t*) const {
    QUORIN_EACH_VECTOR
    for (int k = 0; k < 3; ++k) Store(d + 32 * k, BlendConstant(Load(s + 32 * k), Load(d + 32 * k), weight));
  }
};

struct KeyedBlock {
  Pattern keys;
  ConstantWeight weight;
  bool full;
  bool repeatable;  // copying the kept pixels again changes nothing; blending them again would

  QUORIN_AVX2_INLINE void operator()(uint8_t* d, const uint8_t* s, const uint8_t*) const {
    __m256i v[3] = {Load(s), Load(s + 32), Load(s + 64)};
    // Byte-equality bits of the 96 bytes, pixels 0-15 in low and 16-31 in high (48 bits each); a pixel is key
    // where its three bits are all set.
    uint64_t e0 = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v[0], keys.v[0])));
    uint64_t e1 = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v[1], keys.v[1])));
    uint64_t e2 = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v[2], keys.v[2])));
    uint64_t keyLow = 0, keyHigh = 0;
    if ((e0 | e1 | e2) != 0) {
      uint64_t low = e0 | (e1 & 0xffff) << 32, high = (e1 >> 16) | e2 << 16;
      constexpr uint64_t kFirstBytes = 0x249249249249;
      keyLow = low & (low >> 1) & (low >> 2) & kFirstBytes;
      keyHigh = high & (high >> 1) & (high >> 2) & kFirstBytes;
      if ((keyLow & keyHigh) == kFirstBytes) return;  // every pixel is the key
    }
    bool noKey = (keyLow | keyHigh) == 0;
    if (noKey && full) {
      QUORIN_EACH_VECTOR
      for (int k = 0; k < 3; ++k) Store(d + 32 * k, v[k]);
      return;
    }
    __m256i under[3], out[3];
    QUORIN_EACH_VECTOR
    for (int k = 0; k < 3; ++k) {
      under[k] = Load(d + 32 * k);
      out[k] = full ? v[k] : BlendConstant(v[k], under[k], weight);
    }
    if (!noKey) {
      uint64_t bytesLow = keyLow | keyLow << 1 | keyLow << 2, bytesHigh = keyHigh | keyHigh << 1 | keyHigh << 2;
      uint32_t masks[3] = {static_cast<uint32_t>(bytesLow),
                           static_cast<uint32_t>(bytesLow >> 32) | static_cast<uint32_t>(bytesHigh << 16),
                           static_cast<uint32_t>(bytesHigh >> 16)};
      QUORIN_EACH_VECTOR
      for (int k = 0; k < 3; ++k) out[k] = _mm256_blendv_epi8(out[k], under[k], ByteMask(masks[k]));
    }
    QUORIN_EACH_VECTOR
    for (int k = 0; k < 3; ++k) Store(d + 32 * k, out[k]);
  }
};

struct AlphaBlock {
  Spreader spreader;
  __m256i opacity;
  bool full;
  static constexpr bool repeatable = false;

  QUORIN_AVX2_INLINE void operator()(uint8_t* d, const uint8_t* s, const uint8_t* m) const {
    const __m256i ones = _mm256_set1_epi8(-1);
    MaskLanes lanes = LoadMask(m);
    // The even words alone hold every pixel's mask: of a pixel's three bytes one is even.
    __m256i even[3];
    QUORIN_EACH_VECTOR
    for (int k = 0; k < 3; ++k) even[k] = _mm256_shuffle_epi8(lanes.v[k], spreader.even[k]);
    __m256i all = _mm256_and_si256(_mm256_and_si256(even[0], even[1]), even[2]);
    if (_mm256_testc_si256(all, ones)) return;  // mask 255 everywhere: weight 0
    __m256i any = _mm256_or_si256(_mm256_or_si256(even[0], even[1]), even[2]);
    if (full && _mm256_testz_si256(any, any)) {  // mask 0 everywhere: weight 255, the source as it is
      QUORIN_EACH_VECTOR
      for (int k = 0; k < 3; ++k) Store(d + 32 * k, Load(s + 32 * k));
      return;
    }
    __m256i odd[3];
    QUORIN_EACH_VECTOR
    for (int k = 0; k < 3; ++k) odd[k] = _mm256_shuffle_epi8(lanes.v[k], spreader.odd[k]);
    if (full) {
      // Where the mask is 0 or 255 the byte is the source's or the destination's as it is.
      const __m256i zero = _mm256_setzero_si256();
      QUORIN_EACH_VECTOR
      for (int k = 0; k < 3; ++k) {
        __m256i sv = Load(s + 32 * k), dv = Load(d + 32 * k);
        __m256i mask = _mm256_shuffle_epi8(lanes.v[k], spreader.bytes[k]);
        __m256i out = BlendInner(sv, dv, even[k], odd[k]);
        out = _mm256_or_si256(out, _mm256_and_si256(sv, _mm256_cmpeq_epi8(mask, zero)));
        out = _mm256_or_si256(out, _mm256_and_si256(dv, _mm256_cmpeq_epi8(mask, ones)));
        Store(d + 32 * k, out);
      }
      return;
    }
    const __m256i low = _mm256_set1_epi16(0x00ff);
    QUORIN_EACH_VECTOR
    for (int k = 0; k < 3; ++k) {
      Halves w = {MulDiv255Words(_mm256_sub_epi16(low, _mm256_and_si256(even[k], low)), opacity),
                  MulDiv255Words(_mm256_sub_epi16(low, _mm256_and_si256(odd[k], low)), opacity)};
      Store(d + 32 * k, Blend(Load(s + 32 * k), Load(d + 32 * k), w));
    }
  }
};

struct AlphaTextBlock {
  Spreader spreader;
  __m256i opacity;
  static constexpr bool repeatable = false;

  QUORIN_AVX2_INLINE void operator()(uint8_t* d, const uint8_t* s, const uint8_t* m) const {
    const __m256i full = _mm256_set1_epi16(255);
    MaskLanes lanes = LoadMask(m);
    QUORIN_EACH_VECTOR
    for (int k = 0; k < 3; ++k) {
      Halves hm = {_mm256_and_si256(_mm256_shuffle_epi8(lanes.v[k], spreader.even[k]), full),
                   _mm256_and_si256(_mm256_shuffle_epi8(lanes.v[k], spreader.odd[k]), full)};
      Halves hs = Split(Load(s + 32 * k)), hd = Split(Load(d + 32 * k));
      __m256i even = _mm256_add_epi16(MulDiv255Words(hd.even, hm.even), MulDiv255Words(hs.even, opacity));
      __m256i odd = _mm256_add_epi16(MulDiv255Words(hd.odd, hm.odd), MulDiv255Words(hs.odd, opacity));
      Store(d + 32 * k, Join(_mm256_min_epu16(even, full), _mm256_min_epu16(odd, full)));
    }
  }
};

// Each pixel turned to its grey (the sum of its bytes / 3) in the colour: d = c x grey / 255 per channel. Three
// loads of the block one byte apart put each of a pixel's bytes where its first byte would be.
struct MonochromeBlock {
  Halves colour[3];
  __m256i evenWords[3], oddWords[3];
  static constexpr bool repeatable = false;

  QUORIN_AVX2_INLINE void operator()(uint8_t* d, const uint8_t*, const uint8_t*) const {
    MaskLanes channel[3] = {LoadMask(d), LoadMask(d + 1), LoadMask(d + 2)};
    const __m256i third = _mm256_set1_epi16(21846);  // (sum x 21846) >> 16 = sum / 3 for every sum up to 765
    QUORIN_EACH_VECTOR
    for (int k = 0; k < 3; ++k) {
      __m256i even = _mm256_add_epi16(_mm256_add_epi16(_mm256_shuffle_epi8(channel[0].v[k], evenWords[k]),
                                                       _mm256_shuffle_epi8(channel[1].v[k], evenWords[k])),
                                      _mm256_shuffle_epi8(channel[2].v[k], evenWords[k]));
      __m256i odd = _mm256_add_epi16(_mm256_add_epi16(_mm256_shuffle_epi8(channel[0].v[k], oddWords[k]),
                                                      _mm256_shuffle_epi8(channel[1].v[k], oddWords[k])),
                                     _mm256_shuffle_epi8(channel[2].v[k], oddWords[k]));
      even = _mm256_mulhi_epu16(even, third), odd = _mm256_mulhi_epu16(odd, third);
      Store(d + 32 * k, Join(MulDiv255Words(even, colour[k].even), MulDiv255Words(odd, colour[k].odd)));
    }
  }
};

struct TintBlock {
  Halves channel[3];
  static constexpr bool repeatable = false;

  QUORIN_AVX2_INLINE void operator()(uint8_t* d, const uint8_t*, const uint8_t*) const {
    QUORIN_EACH_VECTOR
    for (int k = 0; k < 3; ++k) {
      Halves hd = Split(Load(d + 32 * k));
      Store(d + 32 * k, Join(MulDiv255Words(hd.even, channel[k].even), MulDiv255Words(hd.odd, channel[k].odd)));
    }
  }
};

}  // namespace

bool PixelRowsAvx2Available() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

QUORIN_AVX2 void BlendConstantAvx2(const PixelRect& r, uint32_t a) {
  ForEachRow(r, 0, ConstantBlock{MakeConstantWeight(a)});
}

QUORIN_AVX2 void KeyedAvx2(const PixelRect& r, const uint8_t key[3], uint32_t a) {
  ForEachRow(r, 0, KeyedBlock{MakePattern(key), MakeConstantWeight(a), a == 255, a == 255});
}

QUORIN_AVX2 void AlphaAvx2(const PixelRect& r, ptrdiff_t maskOffset, uint32_t a) {
  ForEachRow(r, maskOffset, AlphaBlock{MakeSpreader(), _mm256_set1_epi16(static_cast<short>(a)), a == 255});
}

QUORIN_AVX2 void AlphaTextAvx2(const PixelRect& r, ptrdiff_t maskOffset, uint32_t a) {
  ForEachRow(r, maskOffset, AlphaTextBlock{MakeSpreader(), _mm256_set1_epi16(static_cast<short>(a))});
}

QUORIN_AVX2 void TintAvx2(const PixelRect& r, const uint8_t rgb[3]) {
  const Pattern colour = MakePattern(rgb);
  PixelRect tint = r;
  tint.s = r.d, tint.sStep = r.dStep;
  ForEachRow(tint, 0, TintBlock{{Split(colour.v[0]), Split(colour.v[1]), Split(colour.v[2])}});
}

QUORIN_AVX2 void MonochromeAvx2(const PixelRect& r, const uint8_t rgb[3]) {
  const Pattern colour = MakePattern(rgb);
  const SpreadTables& t = kSpreadTables;
  PixelRect mono = r;
  mono.s = r.d, mono.sStep = r.dStep;
  ForEachRow(mono, 0,
             MonochromeBlock{{Split(colour.v[0]), Split(colour.v[1]), Split(colour.v[2])},
                             {Load(t.evenWords[0]), Load(t.evenWords[1]), Load(t.evenWords[2])},
                             {Load(t.oddWords[0]), Load(t.oddWords[1]), Load(t.oddWords[2])}});
}

#else

bool PixelRowsAvx2Available() { return false; }
void BlendConstantAvx2(const PixelRect&, uint32_t) {}
void KeyedAvx2(const PixelRect&, const uint8_t*, uint32_t) {}
void AlphaAvx2(const PixelRect&, ptrdiff_t, uint32_t) {}
void AlphaTextAvx2(const PixelRect&, ptrdiff_t, uint32_t) {}
void TintAvx2(const PixelRect&, const uint8_t*) {}
void MonochromeAvx2(const PixelRect&, const uint8_t*) {}

#endif
