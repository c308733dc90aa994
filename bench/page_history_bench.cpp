// The page history: recording a page (its slot bytes built, hashed and deflated) and stepping back to one, for a
// plain page (the state a fresh game has) and a busy scene (1000 sprites set, 4096 variables below the global
// border); the counters give the bytes a page takes in the history and what 100 of them hold.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/command_families.h"
#include "app/engine_hooks.h"
#include "app/engine_reset.h"
#include "graphics/composition.h"
#include "graphics/image_loader.h"
#include "graphics/scene.h"
#include "persist/page_history.h"
#include "persist/snapshot.h"
#include "platform/clock.h"
#include "script/cursor.h"
#include "script/interpreter.h"
#include "script/labels.h"
#include "script/loader.h"
#include "script/variables.h"

namespace {

void WriteFile(const char* name, const std::string& bytes) {
  FILE* f = std::fopen(name, "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

std::string Bmp(int w, int h) {
  std::string b = "BM";
  const int stride = (w * 3 + 3) / 4 * 4;
  auto le = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  le(54 + stride * h, 4), le(0, 4), le(54, 4), le(40, 4), le(w, 4), le(h, 4), le(1, 2), le(24, 2), le(0, 4);
  le(stride * h, 4);
  b += std::string(16, '\0');
  return b + std::string(static_cast<size_t>(stride * h), '\x60');
}

bool ready = false;

// A game whose define block has run, at the start of play; its page is the plain one.
bool StartGame() {
  char folder[] = "/tmp/quorin-history-bench-XXXXXX";
  if (::mkdtemp(folder) == nullptr || ::chdir(folder) != 0) return false;
  WriteFile("0.txt", ";value4096\n*define\ngame\n*start\nページ\nend\n");
  for (int n = 0; n < 10; ++n) WriteFile(("sprite" + std::to_string(n) + ".bmp").c_str(), Bmp(32, 32));
  UseVirtualClock(true);
  InstallEngineHooks();
  BuildCommandTable();
  ResetSubsystemsForPass();
  LoadScript();
  CreateScreenSurfaces();
  BuildLabelIndex();
  RunInterpreter(true);
  ResetToStart();
  return true;
}

void MakeSceneBusy() {
  for (int n = 0; n < kSpriteCount; ++n) {
    Sprite& s = scene.sprites[n];
    s.tag = ":c;sprite" + std::to_string(n % 10) + ".bmp";
    LoadImage(s.surface, s.tag);
    s.x = n % 640, s.y = n % 480, s.visible = 1;
  }
  for (int n = 0; n < kVariableCount; ++n) {
    variables.numeric[n] = n * 7;
    variables.text[n].Assign("variable " + std::to_string(n));
  }
}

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
  ready = StartGame();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
