// Save slots of a busy scene (1000 sprites set, 4096 variables below the global border): the snapshot taken at
// every save point, the slot's bytes, a save to disk, a load; and statements run at the start of a page, where
// every statement takes the snapshot.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "graphics/scene.h"
#include "persist/save_slots.h"
#include "persist/snapshot.h"
#include "script/cursor.h"
#include "script/interpreter.h"
#include "script/labels.h"
#include "script/variables.h"
#include "support/bench_game.h"

namespace {

// A game folder with the busy scene set up in-process, once.
bool BusyScene() {
  if (!StartBenchGame(";value4096\n*define\ngame\n*start\nページ\n*loop\ninc %1\nif %1<100000 goto *loop\nend\n")) {
    return false;
  }
  MakeSceneBusy();
  scriptCursor = LineColonToScriptPosition(4, 0);
  TakeSnapshot();
  return SaveSlot(1);
}

bool ready = false;  // set in main, once the engine's own records exist

void BM_TakeSnapshot(benchmark::State& state) {
  if (!ready) state.SkipWithError("no busy scene");
  for (auto _ : state) TakeSnapshot();
}
BENCHMARK(BM_TakeSnapshot)->Unit(benchmark::kMicrosecond);

void BM_SlotBytes(benchmark::State& state) {
  std::string bytes;
  for (auto _ : state) {
    stateSnapshot.trailerAppended = false;
    BuildSlotBytes(bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_SlotBytes)->Unit(benchmark::kMicrosecond);

// The whole save: the bytes, a new file flushed to the disk and renamed over the old one.
void BM_SaveSlot(benchmark::State& state) {
  for (auto _ : state) {
    stateSnapshot.trailerAppended = false;
    if (!SaveSlot(1)) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveSlot)->Unit(benchmark::kMicrosecond);

// A load while the same pictures are on the screen: they are taken over, not read again.
void BM_LoadSlotSameScene(benchmark::State& state) {
  for (auto _ : state) {
    if (LoadSlot(1) != LoadResult::Loaded) state.SkipWithError("load failed");
  }
}
BENCHMARK(BM_LoadSlotSameScene)->Unit(benchmark::kMillisecond);

// A load onto an empty scene: all 1000 sprite pictures are read from their files.
void BM_LoadSlotEmptyScene(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    for (Sprite& s : scene.sprites) s.tag.clear(), s.surface.Reset();
    state.ResumeTiming();
    if (LoadSlot(1) != LoadResult::Loaded) state.SkipWithError("load failed");
  }
}
BENCHMARK(BM_LoadSlotEmptyScene)->Unit(benchmark::kMillisecond);

// A counted loop of three statements (the label line, inc, if with its goto) at the start of a page: every
// statement is a save point of the busy scene.
void BM_StatementsAtAPageStart(benchmark::State& state) {
  const int32_t loop = FindLabel("loop");
  for (auto _ : state) {
    variables.numeric[1] = 0;
    scriptCursor = loop;
    try {
      RunInterpreter(false);
    } catch (...) {
    }
  }
  state.counters["statements/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 100000 * 3, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StatementsAtAPageStart)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  ready = BusyScene();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
