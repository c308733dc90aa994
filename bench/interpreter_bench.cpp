// Statements per second of the interpreter on a tight counted loop, beside CPython 3 running the same loop.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/command_families.h"
#include "app/engine_hooks.h"
#include "script/commands.h"
#include "script/cursor.h"
#include "script/interpreter.h"
#include "script/labels.h"
#include "script/loader.h"
#include "script/variables.h"

namespace {

constexpr int kIterations = 1000000;
// Per iteration: add, if, next (the if is false, so the rest of its line is skipped).
constexpr int kStatementsPerIteration = 3;

// The loop runs inside *define, so `game` ends RunInterpreter(true).
void UseLoopScript() {
  InstallEngineHooks();  // the per-statement hooks run as in the engine
  script = ScriptBuffer{};
  script.text =
      "*define\n"
      "mov %2,0\n"
      "for %1=1 to " + std::to_string(kIterations) + "\n"
      "add %2,%1\n"
      "if %1==500000 mov %3,1\n"
      "next\n"
      "game\n"
      "*start\n"
      "end\n";
  script.length = static_cast<int32_t>(script.text.size());
  script.fromTextFiles = true;
  BuildCommandTable();
  BuildLabelIndex();
}

void BM_InterpreterTightLoop(benchmark::State& state) {
  UseLoopScript();
  for (auto _ : state) {
    RunInterpreter(true);
    benchmark::DoNotOptimize(variables.numeric[2]);
  }
  if (variables.numeric[1] != kIterations + 1 || variables.numeric[3] != 1) state.SkipWithError("wrong result");
  state.counters["statements/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * (kIterations * kStatementsPerIteration + 2), benchmark::Counter::kIsRate);
  state.counters["loops/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kIterations, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InterpreterTightLoop)->Unit(benchmark::kMillisecond);

// The same loop in CPython 3; the interpreter start-up is not timed (the script measures its own loop).
void BM_CPythonSameLoop(benchmark::State& state) {
  const char* command =
      "python3 -c \""
      "import time\n"
      "t=time.perf_counter()\n"
      "s=0\n"
      "for i in range(1000000):\n"
      "  s += i\n"
      "  if i == 500000: u = 1\n"
      "print(time.perf_counter()-t)\" 2>/dev/null";
  for (auto _ : state) {
    FILE* pipe = popen(command, "r");
    double seconds = -1;
    if (pipe == nullptr || std::fscanf(pipe, "%lf", &seconds) != 1) seconds = -1;
    if (pipe != nullptr) pclose(pipe);
    if (seconds < 0) {
      state.SkipWithError("python3 is not available");
      return;
    }
    state.SetIterationTime(seconds);
  }
  // Three statements per iteration, as for the engine: the loop step, the addition and the if.
  state.counters["statements/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kIterations * kStatementsPerIteration, benchmark::Counter::kIsRate);
  state.counters["loops/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kIterations, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CPythonSameLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
