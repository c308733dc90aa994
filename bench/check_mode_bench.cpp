// quorin --check on a large game: a 17 MB script with 200,000 labels, every kind of statement the check reads
// (commands with labels, pictures and sounds, conditions, loops, choices, display lines), in a game folder on disk.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/check_mode.h"
#include "script/labels.h"

namespace {

constexpr int kLabels = 200000;
constexpr size_t kScriptBytes = 17 * 1000 * 1000;

// The statements that follow one another under the labels; %d is the next label's number.
const char* const kBlocks[] = {
    "mov %%1,%d:add %%2,%%1*3\nif %%1>=10 && %%3==0 gosub *l%d\n",
    "lsp 1,\":a;sp/a.bmp\",10,20\nprint 2\n",
    "ある日の放課後、屋上で風の音を聞いていた。@\n",
    "for %%4=1 to 3\nmsp 1,4,0\nnext\n",
    "select \"はい\",*l%d,\"いいえ\",*l%d\n",
    "bgm \"bgm/a.wav\"\n",
};

std::string MakeScript() {
  std::string text;
  text.reserve(kScriptBytes + 4096);
  text += "*define\neffect 2,10,500\ngame\n*start\ngoto *l0\n";
  char line[256];
  for (int i = 0; i < kLabels; ++i) {
    const size_t blockEnd = static_cast<size_t>(i + 1) * (kScriptBytes / kLabels);
    std::snprintf(line, sizeof line, "*l%d\n", i);
    text += line;
    int next = (i + 1) % kLabels;
    for (int b = i; text.size() < blockEnd; ++b) {
      std::snprintf(line, sizeof line, kBlocks[b % 6], next, next, next);
      text += line;
    }
  }
  return text;
}

// The game folder, made once for the whole program; the check reads it in place.
class LargeGame {
public:
  LargeGame() {
    char pattern[] = "/tmp/quorin-check-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) std::abort();
    dir = pattern;
    std::string text = MakeScript();
    bytes = text.size();
    Write("0.txt", text);
    std::string bmp(58, '\0');  // a 1 x 1 BMP is enough: the check only looks the file up
    bmp[0] = 'B', bmp[1] = 'M';
    (void)::mkdir((dir + "/sp").c_str(), 0700);
    (void)::mkdir((dir + "/bgm").c_str(), 0700);
    Write("sp/a.bmp", bmp);
    Write("bgm/a.wav", "RIFF");
  }
  ~LargeGame() { std::system(("rm -rf '" + dir + "'").c_str()); }
  std::string dir;
  size_t bytes = 0;

private:
  void Write(const std::string& name, const std::string& bytes) {
    FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
    if (f == nullptr) std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
};

void BM_CheckLargeGame(benchmark::State& state) {
  LargeGame game;
  char previous[4096];
  if (::getcwd(previous, sizeof previous) == nullptr || ::chdir(game.dir.c_str()) != 0) std::abort();
  CheckReport report;
  for (auto _ : state) {
    report = CheckGame();
    benchmark::DoNotOptimize(report.findings.data());
    // A check is the whole run of its process, which never frees what it built; neither is that timed here.
    state.PauseTiming();
    labelIndex = LabelIndex{};
    checkWalk = CheckWalk{};
    state.ResumeTiming();
  }
  // The one finding: more labels than the engine indexes.
  if (report.errors != 1 || report.warnings != 0) state.SkipWithError("unexpected findings");
  state.counters["script_MB"] = static_cast<double>(game.bytes) / 1e6;
  state.counters["labels"] = kLabels;
  if (::chdir(previous) != 0) std::abort();
}
BENCHMARK(BM_CheckLargeGame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
