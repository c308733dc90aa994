// One frame of each transition effect's pixel work at 800 x 600, and the conversion that hands a frame to the window.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "graphics/effect_frames.h"
#include "platform/window.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// The right and bottom edges belong to the rectangle, hence 799 and 599.
const DirtyRect kWhole{0, 0, kWidth - 1, kHeight - 1};

// Fills a picture with repeatable noise: the same seed gives the same bytes, and different seeds
// give the benchmarks pictures that differ nearly everywhere.
DibImage MakePicture(uint32_t seed) {
  DibImage image;
  image.Create(kWidth, kHeight, 24);
  for (int y = 0; y < kHeight; ++y) {
    uint8_t* row = image.Row(y);
    for (int i = 0; i < kWidth * 3; ++i) {
      seed = seed * 1103515245 + 12345;
      // Bits 16 to 23 are taken because the low bits of such a generator repeat after a short
      // period. The unsigned multiplication may wrap.
      row[i] = static_cast<uint8_t>(seed >> 16);
    }
  }
  return image;
}

// The inputs of one benchmark, built before its timed loop. Each benchmark has its own set, so
// what one writes into a picture doesn't reach the next.
struct Pictures {
  DibImage front = MakePicture(1);
  DibImage next = MakePicture(2);
  DibImage old = MakePicture(3);
  std::vector<uint8_t> rule;
  Pictures() {
    DibImage picture = MakePicture(4);
    // One byte per screen pixel, 480,000 in all. TileRuleValues gets a bare pointer, so the room
    // must exist before the call.
    rule.resize(static_cast<size_t>(kWidth) * kHeight);
    TileRuleValues(picture, kWidth, kHeight, rule.data());
  }
};

void BM_FinishCopy(benchmark::State& state) {  // type 1 and the finish step of every type
  Pictures p;
  // With offset 0 and step 1 the comb has no gaps, so the whole area is copied.
  for (auto _ : state) CopyRowComb(p.front, p.next, kWhole, 0, 1);
}
void BM_Blinds_2_3(benchmark::State& state) {
  Pictures p;
  int i = 0;
  // The offset runs through 0 to 15 and starts again, matching the step of 16, so the time is an
  // average over all positions of the comb.
  for (auto _ : state) CopyColumnComb(p.front, p.next, kWhole, i++ & 15, 16);
}
void BM_Blinds_4_5(benchmark::State& state) {
  Pictures p;
  int i = 0;
  for (auto _ : state) CopyRowComb(p.front, p.next, kWhole, i++ & 15, 16);
}
void BM_Curtain_6_7(benchmark::State& state) {
  Pictures p;
  int f = 0;
  // The last argument goes from 0 to 24 * 59 = 1416 and starts again, so the figure averages early
  // and late frames of the curtain.
  for (auto _ : state) CopyCurtainColumns(p.front, p.next, kWhole, 24 * (f++ % 60));
}
void BM_Curtain_8_9(benchmark::State& state) {
  Pictures p;
  int f = 0;
  // As for the columns, but with 50 steps: 0 to 24 * 49 = 1176.
  for (auto _ : state) CopyCurtainRows(p.front, p.next, kWhole, 24 * (f++ % 50));
}
void BM_CrossFade_10(benchmark::State& state) {
  Pictures p;
  int k = 0;
  for (auto _ : state) {
    // The weight stays within 1 to 254: k = 253 gives 254 and k = 254 gives 1 again. The ends 0
    // and 255 are left out, and the last argument alternates between 0 and 1.
    CrossFadeBytes(p.front, p.next, p.old, kWhole, 1 + k % 254, k & 1);
    ++k;
  }
}
void BM_PushIn_11_12(benchmark::State& state) {
  Pictures p;
  // 8 and kWidth - 8 add up to the full width, so each iteration handles a whole frame.
  for (auto _ : state) ScrollWithColumnStrip(p.front, p.next, 8, kWidth - 8, 0, 8);
}
void BM_PushIn_13_14(benchmark::State& state) {
  Pictures p;
  for (auto _ : state) ScrollWithRowStrip(p.front, p.next, 6, kHeight - 6, 0, 6);
}
void BM_RuleWipe_15(benchmark::State& state) {
  Pictures p;
  int t = 0;
  // Thresholds 1 to 254, one per iteration, so the share of pixels on either side of the threshold
  // varies over the run.
  for (auto _ : state) RuleWipeHard(p.front, p.next, p.rule.data(), kWhole, 1 + t++ % 254);
}
void BM_Mosaic_16_17(benchmark::State& state) {  // the smallest blocks cost the most
  Pictures p;
  for (auto _ : state) MosaicBlocks(p.front, p.next, kWhole, 5);
}
void BM_SoftRuleWipe_18(benchmark::State& state) {
  Pictures p;
  int t = 0;
  // The range is about twice that of the hard wipe: 1 to 511.
  for (auto _ : state) RuleWipeSoft(p.front, p.next, p.old, p.rule.data(), kWhole, 1 + t++ % 511);
}
void BM_RuleTiling_15_18(benchmark::State& state) {  // once per rule wipe
  DibImage picture;
  // Smaller than the screen, so the tiling has to repeat it: 12.5 times across and 9.375 times
  // down.
  picture.Create(64, 64, 24);
  std::vector<uint8_t> rule(static_cast<size_t>(kWidth) * kHeight);
  for (auto _ : state) TileRuleValues(picture, kWidth, kHeight, rule.data());
}
void BM_Quake(benchmark::State& state) {
  Pictures p;
  int i = 0;
  // Both offsets take the values -15 to 15 in steps of 5, the second changing after every seven
  // frames, so 49 shifts recur: i = 0 gives (-15, -15) and i = 24 gives (0, 0). `i` is read twice,
  // so it is raised only after the call.
  for (auto _ : state) ShiftedCopy(p.old, p.front, (i % 7 - 3) * 5, (i / 7 % 7 - 3) * 5), ++i;
}
void BM_FlushOut(benchmark::State& state) {
  Pictures p;
  int k = 0;
  // The last argument runs from 4 to 31.
  for (auto _ : state) FlushOutFrame(p.next, p.old, p.front, 4 + k++ % 28);
}

void BM_PresentConversion(benchmark::State& state) {  // every frame of every effect, with a window
  Pictures p;
  // Four bytes per pixel for the texture against three in the picture; the last argument below is
  // the texture's row length, 3200 bytes.
  std::vector<uint8_t> texture(static_cast<size_t>(kWidth) * kHeight * 4);
  for (auto _ : state) ConvertPictureForTexture(p.front.bits, kWidth, kHeight, texture.data(), kWidth * 4);
}

}  // namespace

BENCHMARK(BM_PresentConversion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FinishCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Blinds_2_3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Blinds_4_5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Curtain_6_7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Curtain_8_9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrossFade_10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PushIn_11_12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PushIn_13_14)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RuleWipe_15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mosaic_16_17)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftRuleWipe_18)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RuleTiling_15_18)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Quake)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlushOut)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
