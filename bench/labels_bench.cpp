// Building the label index of a 5 MB script with 10,000 labels, and a goto to its last label.
#include <benchmark/benchmark.h>

#include <string>

#include "app/command_families.h"
#include "script/commands.h"
#include "script/cursor.h"
#include "script/labels.h"
#include "script/loader.h"

namespace {

constexpr int kLabels = 10000;
constexpr size_t kScriptBytes = 5 * 1024 * 1024;

// Labels spread evenly through lines of commands, comments and text; the goto sits at the very start.
void UseLargeScript() {
  // The "*l1234" in the second line stands inside a command and must not be indexed; the label
  // count checked in BM_BuildLabelIndex would show it.
  static const char* kLines[] = {
      "mov %1,%2+3*4 ; a comment that makes the line about as long as real ones\n",
      "  if %1>=10 && %3==0 gosub *l1234:add %5,1\n",
      "text of a display line that the indexer has to step over quickly@\n",
      "\tbg \"cg\\background_picture.bmp\",10,500\n",
  };
  script = ScriptBuffer{};
  std::string& text = script.text;
  text.reserve(kScriptBytes + 4096);
  text = "goto *l" + std::to_string(kLabels - 1) + "\n";
  // 524 bytes. Label lines come on top, and each block runs on to the end of the line that crosses
  // its limit, so the script ends up somewhat larger than kScriptBytes.
  const size_t perLabel = kScriptBytes / kLabels;
  for (int i = 0; i < kLabels; ++i) {
    text += "*l" + std::to_string(i) + "\n";
    size_t blockEnd = text.size() + perLabel;
    for (int line = 0; text.size() < blockEnd; ++line) text += kLines[line % 4];
  }
  text += "\n";
  // Taken after the last append, so that it covers the whole text.
  script.length = static_cast<int32_t>(text.size());
  script.fromTextFiles = true;
}

void BM_BuildLabelIndex(benchmark::State& state) {
  UseLargeScript();
  for (auto _ : state) {
    BuildLabelIndex();
    benchmark::DoNotOptimize(labelIndex.entries.data());
  }
  // Checked after many builds over the same script, so entries piling up from one build to the
  // next would fail here too.
  if (static_cast<int>(labelIndex.entries.size()) != kLabels) state.SkipWithError("wrong label count");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * script.length);
  state.counters["script_MB"] = static_cast<double>(script.length) / (1024 * 1024);
}
BENCHMARK(BM_BuildLabelIndex)->Unit(benchmark::kMillisecond);

void BM_GotoLastLabel(benchmark::State& state) {
  UseLargeScript();
  // The goto needs the index of this very script, so it is built after the text is in place and
  // outside the timing.
  BuildLabelIndex();
  BuildCommandTable();
  CommandHandler gotoCommand = FindBuiltinCommand("goto");
  // "goto " has five characters, so offset 5 is the '*' of the label.
  const int32_t arguments = 5;  // just behind "goto "
  for (auto _ : state) {
    // The handler leaves the cursor at its target, so it must be put back before each call.
    scriptCursor = arguments;
    gotoCommand();
    benchmark::DoNotOptimize(scriptCursor);
  }
  // "l9999" is label kLabels - 1 spelled out; the two have to change together.
  if (scriptCursor != FindLabel("l9999")) state.SkipWithError("goto went elsewhere");
}
BENCHMARK(BM_GotoLastLabel)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
