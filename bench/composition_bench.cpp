// Screen composition speed at 800 x 600: a background, three standing pictures and 100 sprites of 128 x 128 (half
// alpha-blended), recomposed whole and over one sprite's dirty area, each beside memcpy of the same bytes: those of
// the area, and those of every layer inside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/composition.h"
#include "graphics/scene.h"
#include "script/loader.h"
#include "text/message_window.h"

namespace {

constexpr int32_t kSide = 128;

// Pseudo-random picture content (the keyed pictures' key colour hardly recurs in it); alpha pictures get a mask of
// diagonal gradients, so that nearly every pixel is blended.
void FillNoise(Surface& s, uint32_t seed, bool alphaMaskHalf) {
  DibImage& im = s.image;
  for (int32_t y = 0; y < im.height; ++y) {
    uint8_t* row = im.Row(y);
    for (int32_t x = 0; x < im.width; ++x) {
      seed = seed * 1664525u + 1013904223u;
      for (int c = 0; c < 3; ++c) row[x * 3 + c] = static_cast<uint8_t>(seed >> (8 + 5 * c));
      if (alphaMaskHalf && x >= im.width / 2) {
        uint8_t m = static_cast<uint8_t>((x * 2 + y) & 0xff);
        row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = m;
      }
    }
  }
}

// Where a layer stands on the screen: width x height pixels from (x, y); an alpha layer also reads as many mask
// pixels.
struct Layer {
  int32_t x, y, width, height;
  bool alpha = false;
};
std::vector<Layer> layers;

// Bytes the composition writes into r: the area itself (the background) plus every layer's part inside it. With
// `withMasks`, the bytes it reads from the pictures: an alpha layer's mask half as well.
int64_t LayerBytes(const DirtyRect& r, bool withMasks = false) {
  int64_t pixels = int64_t{r.right - r.left + 1} * (r.bottom - r.top + 1);
  for (const Layer& l : layers) {
    int32_t w = std::min(l.x + l.width - 1, r.right) - std::max(l.x, r.left) + 1;
    int32_t h = std::min(l.y + l.height - 1, r.bottom) - std::max(l.y, r.top) + 1;
    if (w > 0 && h > 0) pixels += int64_t{w} * h * (withMasks && l.alpha ? 2 : 1);
  }
  return pixels * 3;
}

const DirtyRect kScreen{0, 0, 799, 599};
int64_t layerBytes = 0;

void BuildScene() {
  screenWidth = 800, screenHeight = 600;
  ResetMessageWindowForPass();
  ResetScene();
  CreateScreenSurfaces();
  scene.bgSurface.Create(screenWidth, screenHeight);
  FillNoise(scene.bgSurface, 1, false);
  layers.clear();
  for (int32_t k = 0; k < kStandingCount; ++k) {
    StandingPicture& st = scene.standing[k];
    st.tag = "stand";
    st.surface.Create(300, 500);
    FillNoise(st.surface, 10 + k, false);
    st.surface.transparencyMode = kTransparencyLeftUp;
    st.x = 50 + 250 * k - 100, st.y = 100;
    layers.push_back({st.x, st.y, 300, 500});
  }
  for (int32_t n = 0; n < 100; ++n) {
    Sprite& sp = scene.sprites[n * 5];
    bool alpha = n % 2 == 0;
    sp.tag = "sprite";
    sp.visible = 1;
    sp.surface.Create(alpha ? 2 * kSide : kSide, kSide);
    FillNoise(sp.surface, 100 + n, alpha);
    sp.surface.transparencyMode = alpha ? kTransparencyAlpha : kTransparencyLeftUp;
    sp.x = (n % 10) * 67, sp.y = (n / 10) * 47;
    layers.push_back({sp.x, sp.y, kSide, kSide, alpha});
  }
  layerBytes = LayerBytes(kScreen);
}

// One alpha sprite in the middle of the crowd has moved: its 128 x 128 area is recomposed.
DirtyRect MovedSpriteArea() {
  const Sprite& sp = scene.sprites[5 * 44];
  return {sp.x, sp.y, sp.x + kSide - 1, sp.y + kSide - 1};
}

void BM_FullRecomposition(benchmark::State& state) {
  BuildScene();
  for (auto _ : state) {
    RefreshScreen(nullptr);
    benchmark::DoNotOptimize(screenBuffer.image.bits);
  }
  state.SetBytesProcessed(state.iterations() * layerBytes);
}

// The reference: one memcpy of the given bytes an iteration.
void MemcpyLoop(benchmark::State& state, size_t bytes) {
  std::vector<uint8_t> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

void BM_FullMemcpyScreenBytes(benchmark::State& state) { MemcpyLoop(state, size_t{800} * 600 * 3); }

void BM_FullMemcpyLayerBytes(benchmark::State& state) {
  BuildScene();
  MemcpyLoop(state, static_cast<size_t>(layerBytes));
}

void BM_DirtySpriteArea(benchmark::State& state) {
  BuildScene();
  DirtyRect r = MovedSpriteArea();
  for (auto _ : state) {
    RefreshScreen(&r);
    benchmark::DoNotOptimize(screenBuffer.image.bits);
  }
  state.SetBytesProcessed(state.iterations() * LayerBytes(r));
}

void BM_DirtyMemcpySameArea(benchmark::State& state) { MemcpyLoop(state, size_t{kSide} * kSide * 3); }

// The bytes of every layer inside the dirty area, as BM_FullMemcpyLayerBytes does for the whole screen.
void BM_DirtyMemcpyLayerBytes(benchmark::State& state) {
  BuildScene();
  MemcpyLoop(state, static_cast<size_t>(LayerBytes(MovedSpriteArea())));
}

// The bytes read from the pictures (colours and the alpha layers' masks), for the whole screen and the dirty area.
void BM_FullMemcpyReadBytes(benchmark::State& state) {
  BuildScene();
  MemcpyLoop(state, static_cast<size_t>(LayerBytes(kScreen, true)));
}

void BM_DirtyMemcpyReadBytes(benchmark::State& state) {
  BuildScene();
  MemcpyLoop(state, static_cast<size_t>(LayerBytes(MovedSpriteArea(), true)));
}

BENCHMARK(BM_FullRecomposition)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullMemcpyScreenBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullMemcpyLayerBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirtySpriteArea)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirtyMemcpySameArea)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirtyMemcpyLayerBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullMemcpyReadBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirtyMemcpyReadBytes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
