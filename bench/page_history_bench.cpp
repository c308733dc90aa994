// The page history: recording a page (its slot bytes built, hashed and deflated) and stepping back to one, for a
// plain page (the state a fresh game has) and a busy scene (1000 sprites set, 4096 variables below the global
// border); the counters give the bytes a page takes in the history and what 100 of them hold.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "graphics/scene.h"
#include "persist/page_history.h"
#include "persist/snapshot.h"
#include "script/cursor.h"
#include "script/variables.h"
#include "support/bench_game.h"

namespace {

bool ready = false;

// Every page differs from the one before it in one variable, as pages of a game do.
void RecordPages(benchmark::State& state) {
  if (!ready) state.SkipWithError("no game");
  const int32_t page = LineColonToScriptPosition(4, 0);
  ResetPageHistory();
  for (auto _ : state) {
    ++variables.numeric[1];
    NoteSavePoint(page);
    RecordShownPage();
  }
  const PageHistory& h = pageHistory;
  const double pages = static_cast<double>(h.pages.size());
  state.counters["unpacked bytes/page"] = static_cast<double>(h.pages.back().size);
  state.counters["packed bytes/page"] = static_cast<double>(h.packedBytes) / pages;
  state.counters["history bytes (100 pages)"] = static_cast<double>(h.packedBytes) / pages * kHistoryPages;
}

void BM_RecordPlainPage(benchmark::State& state) { RecordPages(state); }
BENCHMARK(BM_RecordPlainPage)->Unit(benchmark::kMicrosecond);

void BM_RecordBusyPage(benchmark::State& state) {
  MakeSceneBusy();
  RecordPages(state);
}
BENCHMARK(BM_RecordBusyPage)->Unit(benchmark::kMicrosecond);

// A step back in the busy scene: the page unpacked and loaded (its pictures are those on the screen).
void BM_StepBackBusyPage(benchmark::State& state) {
  for (auto _ : state) {
    if (!RequestStepBack() || !RestoreRequestedPage()) {
      state.SkipWithError("no step back");
      break;
    }
    state.PauseTiming();
    pageHistory.current = pageHistory.pages.size() - 1;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StepBackBusyPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  ready = StartBenchGame(";value4096\n*define\ngame\n*start\nページ\nend\n");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
