// Direct drawing for hand-made animation loops: drawsp2 (a sprite scaled and rotated into frontBuffer) and drawbg2
// (the whole background scaled and rotated), at the game's screen sizes. A frame of an animation draws the
// background once and a few sprites; each should take well under a 60 Hz frame (16 ms).
#include <benchmark/benchmark.h>

#include "graphics/composition.h"
#include "graphics/direct_drawing.h"
#include "graphics/effects.h"
#include "graphics/scene.h"
#include "script/loader.h"

namespace {

void FillNoise(Surface& s, uint32_t seed, bool alphaMaskHalf) {
  DibImage& im = s.image;
  for (int32_t y = 0; y < im.height; ++y) {
    uint8_t* row = im.Row(y);
    for (int32_t x = 0; x < im.width; ++x) {
      seed = seed * 1664525u + 1013904223u;
      for (int c = 0; c < 3; ++c) row[x * 3 + c] = static_cast<uint8_t>(seed >> (8 + 5 * c));
      if (alphaMaskHalf && x >= im.width / 2) row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = (x + y) & 0xff;
    }
  }
}

// The screen of the given size, a noisy background of that size and sprite 1: a picture of side x side pixels in
// the given mode (alpha pictures twice as wide, colour and mask).
void BuildScene(int32_t width, int32_t height, int32_t side, int32_t mode) {
  screenWidth = width, screenHeight = height;
  ResetScene();
  CreateScreenSurfaces();
  EnsureEffectSurfaces();
  scene.bgSurface.Create(width, height);
  FillNoise(scene.bgSurface, 1, false);
  Sprite& sp = scene.sprites[1];
  sp.tag = "sprite";
  sp.visible = 1;
  const bool alpha = mode == kTransparencyAlpha;
  sp.surface.Create(alpha ? 2 * side : side, side);
  FillNoise(sp.surface, 7, alpha);
  sp.surface.transparencyMode = mode;
}

// Args: screen width, height, sprite side, transparency mode, scale (percent), rotation (degrees).
void BM_Drawsp2(benchmark::State& state) {
  const int32_t width = static_cast<int32_t>(state.range(0)), height = static_cast<int32_t>(state.range(1));
  const int32_t side = static_cast<int32_t>(state.range(2)), mode = static_cast<int32_t>(state.range(3));
  const int32_t scale = static_cast<int32_t>(state.range(4)), rotation = static_cast<int32_t>(state.range(5));
  BuildScene(width, height, side, mode);
  int32_t turn = 0;
  for (auto _ : state) {
    // The angle moves every frame, as in an animation loop.
    DrawSpriteTransformedOnFront(1, 0, 255, width / 2, height / 2, scale, scale, rotation + (turn++ & 7));
    benchmark::DoNotOptimize(frontBuffer.image.bits);
  }
  const int64_t drawn = int64_t{side} * side * scale / 100 * scale / 100;
  state.counters["px"] = benchmark::Counter(static_cast<double>(drawn) * state.iterations(),
                                            benchmark::Counter::kIsRate);
}

// Args: screen width, height, scale (percent), rotation (degrees).
void BM_Drawbg2(benchmark::State& state) {
  const int32_t width = static_cast<int32_t>(state.range(0)), height = static_cast<int32_t>(state.range(1));
  const int32_t scale = static_cast<int32_t>(state.range(2)), rotation = static_cast<int32_t>(state.range(3));
  BuildScene(width, height, 16, kTransparencyCopy);
  int32_t turn = 0;
  for (auto _ : state) {
    DrawBackgroundTransformedOnFront(width / 2, height / 2, scale, scale, rotation + (turn++ & 7));
    benchmark::DoNotOptimize(frontBuffer.image.bits);
  }
}

// An animation frame as a script writes it: drawbg, eight turned sprites, draw.
void BM_AnimationFrame(benchmark::State& state) {
  const int32_t width = static_cast<int32_t>(state.range(0)), height = static_cast<int32_t>(state.range(1));
  BuildScene(width, height, 128, kTransparencyAlpha);
  int32_t turn = 0;
  for (auto _ : state) {
    DrawBackgroundOnFront();
    for (int32_t i = 0; i < 8; ++i) {
      DrawSpriteTransformedOnFront(1, 0, 200, 80 + i * width / 9, height / 2, 120, 120, (turn + 45 * i) % 360);
    }
    ShowFront();
    ++turn;
    benchmark::DoNotOptimize(frontBuffer.image.bits);
  }
}

}  // namespace

BENCHMARK(BM_Drawsp2)
    ->ArgNames({"w", "h", "side", "mode", "scale", "rot"})
    ->Args({640, 480, 128, kTransparencyAlpha, 150, 30})
    ->Args({640, 480, 128, kTransparencyLeftUp, 150, 30})
    ->Args({640, 480, 128, kTransparencyCopy, 100, 0})
    ->Args({800, 600, 256, kTransparencyAlpha, 200, 45})
    ->Args({800, 600, 600, kTransparencyAlpha, 100, 10})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Drawbg2)
    ->ArgNames({"w", "h", "scale", "rot"})
    ->Args({640, 480, 100, 0})
    ->Args({640, 480, 100, 15})
    ->Args({640, 480, 150, 30})
    ->Args({800, 600, 100, 15})
    ->Args({800, 600, 200, 45})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimationFrame)->ArgNames({"w", "h"})->Args({640, 480})->Args({800, 600})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
