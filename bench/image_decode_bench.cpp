// Decoding one 800 x 600 picture as BMP, SPB and JPEG (from memory, as pictures come out of archives).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/image_loader.h"
#include "graphics/spb_decoder.h"
#include "platform/jpeg_decoder.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Smooth gradients with a little noise, like a painted background.
DibImage MakePicture() {
  DibImage image;
  image.Create(kWidth, kHeight, 24);
  uint32_t seed = 7;
  for (int y = 0; y < kHeight; ++y) {
    uint8_t* row = image.Row(y);
    for (int x = 0; x < kWidth; ++x) {
      seed = seed * 1103515245 + 12345;
      // Three bits less 3: noise from -3 to 4.
      int noise = static_cast<int>((seed >> 16) & 7) - 3;
      // The mask lets sums outside a byte wrap: at x = 0 a noise of -3 gives 253. Such jumps
      // between neighbours make EncodeSpb's wrapped steps matter.
      row[3 * x] = static_cast<uint8_t>((x * 255 / kWidth + noise) & 0xff);
      row[3 * x + 1] = static_cast<uint8_t>((y * 255 / kHeight + noise) & 0xff);
      // Without noise, and at most 1398 * 255 / 1400 = 254, so this channel never wraps.
      row[3 * x + 2] = static_cast<uint8_t>(((x + y) * 255 / (kWidth + kHeight)) & 0xff);
    }
  }
  return image;
}

// Packs bit fields into bytes, highest bit first: Put(5, 3) on an empty writer gives 0xA0. Unused
// bits of the last byte stay zero.
class BitWriter {
public:
  void Put(uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
      if (used == 8) bytes.push_back(0), used = 0;
      if ((value >> i) & 1) bytes.back() |= static_cast<uint8_t>(0x80 >> used);
      ++used;
    }
  }
  std::string Bytes() const { return std::string(bytes.begin(), bytes.end()); }

private:
  std::vector<uint8_t> bytes;
  // Bits taken in the last byte. Starting at 8, as if a byte were full, makes the first bit append
  // one.
  int used = 8;
};

// The SPB code of a step from one value to the next: odd codes go up, even codes go down.
uint32_t StepCode(int from, int to) {
  // The difference is taken modulo 256 and read as signed, so it goes the short way round: 250 to
  // 4 is +10, code 19, and 4 to 250 is -10, code 20. A step of -128 gives 256, which needs 9 bits
  // and ends up in the raw case of EncodeSpb.
  int delta = static_cast<int8_t>(static_cast<uint8_t>(to - from));
  return delta > 0 ? 2 * delta - 1 : -2 * delta;
}

// The width of a code without leading zeros: 0 needs 0 bits, 1 needs 1, and 5 needs 3.
int BitsFor(uint32_t code) {
  int bits = 0;
  while ((code >> bits) != 0) ++bits;
  return bits;
}

// Writes width and height in 16 bits each, then the three colour planes one after another. A plane
// is its first value in 8 bits, followed by groups of four values that share one bit width.
std::string EncodeSpb(const DibImage& image) {
  BitWriter w;
  w.Put(kWidth, 16);
  w.Put(kHeight, 16);
  for (int plane = 0; plane < 3; ++plane) {
    std::vector<int> order;
    for (int y = 0; y < kHeight; ++y) {
      // Odd rows are read from right to left, so the value after a row's end lies directly below
      // it and the step stays small.
      for (int i = 0; i < kWidth; ++i) order.push_back(image.Row(y)[3 * (y % 2 ? kWidth - 1 - i : i) + plane]);
    }
    int v = order[0];
    w.Put(v, 8);
    for (size_t at = 1; at < order.size(); at += 4) {
      int group[4];
      // 479,999 values follow the first, which leaves three for the last group; it is filled up
      // with the last value, a step of 0.
      for (int i = 0; i < 4; ++i) group[i] = at + i < order.size() ? order[at + i] : order.back();
      int need = 0, previous = v;
      // The widest of the four steps sets the width for all. `previous` walks ahead because `v` is
      // still needed to write the same steps below.
      for (int value : group) need = std::max(need, BitsFor(StepCode(previous, value))), previous = value;
      // Headers: 0 for four equal values, 7 and one more bit for widths 1 and 2, 1 to 5 for widths
      // 3 to 7, and 6 for raw bytes. A width of 5 is written as 3.
      if (need == 0) {
        w.Put(0, 3);
      } else if (need <= 2) {
        w.Put(7, 3), w.Put(need - 1, 1);
      } else if (need <= 7) {
        w.Put(need - 2, 3);
      } else {
        w.Put(6, 3);
        need = 8;
      }
      for (int value : group) {
        // At width 8 the value itself is written, otherwise its step from the one before. At width
        // 0 Put writes nothing.
        w.Put(need == 8 ? value : StepCode(v, value), need);
        v = value;
      }
    }
  }
  return w.Bytes();
}

struct Encoded {
  std::string bmp, spb, jpeg;
  Encoded() {
    DibImage picture = MakePicture();
    bmp = picture.EncodeBmp();
    spb = EncodeSpb(picture);
    EncodeJpegBgr(picture.bits, picture.Stride(), kWidth, kHeight, 90, jpeg);
  }
};

const Encoded& Pictures() {
  // Encoded on the first call, which the benchmarks make ahead of their timed loops, and kept
  // until the program ends.
  static const Encoded encoded;
  return encoded;
}

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

void BM_DecodeBmp(benchmark::State& state) {
  const std::string& file = Pictures().bmp;
  for (auto _ : state) {
    // A new image each time, so the timing includes its allocation and release.
    DibImage image;
    image.LoadMemory(Bytes(file), file.size());
    benchmark::DoNotOptimize(image.bits);
  }
  state.SetLabel(std::to_string(file.size()) + " bytes");
}

void BM_DecodeSpb(benchmark::State& state) {
  const std::string& file = Pictures().spb;
  DibImage check;
  DecodeSpb(Bytes(file), file.size(), check);
  DibImage original = MakePicture();
  // The stream comes from the encoder above, so it is proved by a round trip before anything is
  // timed. MakePicture is repeatable, so a second call gives the picture that was encoded.
  if (!check.HasPicture() || std::memcmp(check.bits, original.bits, static_cast<size_t>(original.imageSize)) != 0) {
    state.SkipWithError("the SPB stream does not decode to its picture");
    return;
  }
  for (auto _ : state) {
    DibImage image;
    DecodeSpb(Bytes(file), file.size(), image);
    benchmark::DoNotOptimize(image.bits);
  }
  state.SetLabel(std::to_string(file.size()) + " bytes");
}

void BM_DecodeJpeg(benchmark::State& state) {
  const std::string& file = Pictures().jpeg;
  for (auto _ : state) {
    // JPEG is lossy, so there is no comparison with the original here as there is for SPB.
    Surface surface;
    DecodeJpeg(surface, Bytes(file), file.size());
    benchmark::DoNotOptimize(surface.image.bits);
  }
  state.SetLabel(std::to_string(file.size()) + " bytes");
}

BENCHMARK(BM_DecodeBmp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeSpb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
