// Benchmark: loading a script of 200 MB (CR LF lines, over two numbered files) from the page cache.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/temp_dir.h"
#include "script/loader.h"

namespace {

// Writes 0.txt and 1.txt of 100 MB each into the engine's temporary directory and enters it, once.
void PrepareFolder() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  const std::string line = ";" + std::string(97, 'x') + "\r\n";
  std::string half;
  half.reserve(100u << 20);
  while (half.size() + line.size() <= (100u << 20)) half += line;
  for (const char* name : {"0.txt", "1.txt"}) {
    std::string path = CreateTempFile(name);
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(half.data(), 1, half.size(), f);
    std::fclose(f);
  }
  if (::chdir(EngineTempDir().c_str()) != 0) std::perror("chdir");
}

void LoadLargeScript(benchmark::State& state) {
  PrepareFolder();
  for (auto _ : state) {
    LoadScript();
    benchmark::DoNotOptimize(script.length);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(script.length));
}
BENCHMARK(LoadLargeScript)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  RemoveEngineTempDir();
  return 0;
}
