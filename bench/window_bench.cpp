// The conversion of the game picture for the window's texture, done for every picture the window shows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/window.h"

namespace {

void BM_ConvertPictureForTexture(benchmark::State& state) {
  int width = static_cast<int>(state.range(0));
  int height = static_cast<int>(state.range(1));
  size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  std::vector<uint8_t> picture(stride * height);
  // Multiplying by 7, an odd number, runs through all 256 byte values before the pattern repeats.
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i * 7);
  std::vector<uint8_t> texture(static_cast<size_t>(width) * 4 * height);
  for (auto _ : state) {
    // The texture has 4 bytes a pixel and no row padding, unlike the picture, whose 3-byte rows
    // are rounded up to a multiple of 4.
    ConvertPictureForTexture(picture.data(), width, height, texture.data(), width * 4);
    benchmark::DoNotOptimize(texture.data());
    benchmark::ClobberMemory();
  }
  // Items are pixels, so the rates for the two sizes can be compared directly.
  state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(BM_ConvertPictureForTexture)->Args({640, 480})->Args({800, 600})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
