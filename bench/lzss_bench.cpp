// Benchmark: LZSS decoding of an archive member beside zlib's inflate of the same data, in MB/s of output.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "archive/lzss.h"
#include "archive/lzss_encoder.h"

namespace {

// About 1 MiB that codes like script text and pictures do: repeated words and runs of similar pixels.
std::string SampleData() {
  static const char* const words[] = {"the ", "window ", "sprite ", "effect ", "\x82\xa0\x82\xa2", "click ",
                                      "page ", "\r\n", "voice ", "music ", "*label ", "goto "};
  std::string data;
  // The fixed seed makes the same bytes on each run, so speeds and ratios can be compared from one
  // run to the next.
  uint32_t seed = 12345;
  // The size is tested before an append, so the data may end up to 71 bytes past 1 MiB: a run of
  // 24 pixels adds 72 bytes.
  while (data.size() < (1u << 20)) {
    // Unsigned overflow wraps by definition. The choices below use shifted bits because the lowest
    // bits of such a generator repeat after very few steps.
    seed = seed * 1103515245u + 12345u;
    if ((seed >> 16) % 3 == 0) {
      uint8_t b = static_cast<uint8_t>(seed >> 24), g = static_cast<uint8_t>(seed >> 20), r = static_cast<uint8_t>(seed >> 12);
      // The count runs down through zero, so a remainder of 0 still gives one pixel and 23 gives
      // 24.
      for (int run = static_cast<int>((seed >> 8) % 24); run >= 0; --run) data += {static_cast<char>(b), static_cast<char>(g), static_cast<char>(r)};
    } else {
      data += words[(seed >> 18) % (sizeof words / sizeof words[0])];
    }
  }
  return data;
}

const std::string& Original() {
  // Built on the first call, which both benchmarks make before their timed loop, and shared so
  // that they decode identical bytes.
  static const std::string data = SampleData();
  return data;
}

void BM_LzssDecode(benchmark::State& state) {
  const std::string& original = Original();
  std::string coded = LzssEncode(original);
  std::vector<uint8_t> out(original.size());
  for (auto _ : state) {
    size_t n = LzssDecode(reinterpret_cast<const uint8_t*>(coded.data()), coded.size(), out.data(), out.size());
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(original.size()));
  state.counters["ratio"] = static_cast<double>(coded.size()) / static_cast<double>(original.size());
}
BENCHMARK(BM_LzssDecode)->Unit(benchmark::kMillisecond);

void BM_ZlibInflate(benchmark::State& state) {
  const std::string& original = Original();
  uLongf codedLength = compressBound(original.size());
  std::vector<Bytef> coded(codedLength);
  compress2(coded.data(), &codedLength, reinterpret_cast<const Bytef*>(original.data()), original.size(),
            Z_DEFAULT_COMPRESSION);
  std::vector<Bytef> out(original.size());
  for (auto _ : state) {
    // uncompress reads this as the room in the buffer and overwrites it with the length written,
    // so it is set again for each pass.
    uLongf outLength = out.size();
    uncompress(out.data(), &outLength, coded.data(), codedLength);
    benchmark::DoNotOptimize(outLength);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(original.size()));
  state.counters["ratio"] = static_cast<double>(codedLength) / static_cast<double>(original.size());
}
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
