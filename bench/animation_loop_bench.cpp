// A loop that does what games do per frame: two sprites moved with msp and the screen shown with print, run by
// the engine headless as a whole process. The time of an empty run is taken off, so the figure is the loop's.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "graphics/dib_image.h"
#include "platform/files.h"

extern char** environ;

namespace {

constexpr int kFrames = 3000;

std::string MakeGameFolder(int frames) {
  char dir[] = "/tmp/quorin-animation-bench-XXXXXX";
  if (mkdtemp(dir) == nullptr) return {};
  std::string folder = dir;
  DibImage picture;
  picture.Create(64, 64, 24);
  for (int i = 0; i < picture.imageSize; ++i) picture.bits[i] = static_cast<uint8_t>(i * 7);
  WriteFileAtomically(folder + "/a.bmp", picture.EncodeBmp());
  WriteFileAtomically(folder + "/0.txt",
                      "*define\ngame\n*start\nlsp 1,\"a.bmp\",0,0\nlsp 2,\":a;a.bmp\",300,200\n"
                      "for %1=1 to " + std::to_string(frames) + "\nmsp 1,1,1\nmsp 2,-1,0\nprint 1\nnext\nend\n");
  return folder;
}

// Seconds the engine takes to play the folder headless, or -1.
double PlaySeconds(const std::string& folder) {
  std::string runtime = "XDG_RUNTIME_DIR=" + folder;  // its own instance lock, beside other runs
  std::string binary = QUORIN_BINARY;
  char* argv[] = {binary.data(), const_cast<char*>("--headless"), const_cast<char*>(folder.c_str()), nullptr};
  std::string path = std::string("PATH=") + (getenv("PATH") ? getenv("PATH") : "");
  char* envp[] = {runtime.data(), path.data(), nullptr};
  auto start = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, envp) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SpriteAnimationLoop(benchmark::State& state) {
  std::string empty = MakeGameFolder(0), busy = MakeGameFolder(kFrames);
  for (auto _ : state) {
    double base = PlaySeconds(empty), loop = PlaySeconds(busy);
    if (base < 0 || loop < 0) {
      state.SkipWithError("the engine did not play the benchmark game");
      break;
    }
    state.SetIterationTime(loop > base ? loop - base : 0);
  }
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kFrames, benchmark::Counter::kIsRate);
  state.counters["statements/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kFrames * 4, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpriteAnimationLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
