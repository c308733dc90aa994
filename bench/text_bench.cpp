// Characters drawn into the message window per second: glyphs rasterised cold, and with the glyph cache warm.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/codepage.h"
#include "script/loader.h"
#include "graphics/glyphs.h"
#include "text/message_window.h"

namespace {

// A few hundred distinct kanji and kana so a cold pass rasterises each once.
std::vector<std::string> DistinctUnits() {
  std::vector<std::string> units;
  for (uint32_t cp = 0x4E00; units.size() < 400; cp += 3) {
    // Encodes the code point as three UTF-8 bytes and a terminator: 0x4E00 becomes E4 B8 80.
    char utf8[4] = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                    static_cast<char>(0x80 | (cp & 0x3F)), 0};
    std::string sjis = Utf8ToSjis(utf8);
    // Characters that do not convert to a two-byte code are passed over, so the outer loop goes on
    // until 400 usable ones are found.
    if (sjis.size() == 2) units.push_back(sjis);
  }
  return units;
}

void DrawAll(const std::vector<std::string>& units) {
  MessageWindow& w = messageWindow;
  int32_t x = 0, y = 0;
  for (const std::string& unit : units) {
    const uint8_t* coverage = GlyphCoverage(w.pageFontName.view(), 26, 26, true, false, unit.data());
    DrawGlyph(x, y, 26, 26, coverage);
    x += 26;
    // Starts a new row when the next glyph would reach the right edge: with a width of 640 the
    // last one starts at 598, giving 24 a row. The remainder brings y back towards the top before
    // it gets to screenHeight - 28.
    if (x + 26 >= screenWidth) x = 0, y = (y + 28) % (screenHeight - 28);
  }
}

void BM_GlyphsCold(benchmark::State& state) {
  ResetMessageWindowForPass();
  std::vector<std::string> units = DistinctUnits();
  for (auto _ : state) {
    // Emptied inside the timed loop, so each pass rasterises anew and the clearing itself is
    // counted too.
    ClearGlyphCache();
    DrawAll(units);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(units.size()));
}
BENCHMARK(BM_GlyphsCold)->Unit(benchmark::kMillisecond);

void BM_GlyphsWarm(benchmark::State& state) {
  ResetMessageWindowForPass();
  std::vector<std::string> units = DistinctUnits();
  // An untimed pass fills the cache, so the loop measures drawing from cached glyphs.
  DrawAll(units);
  for (auto _ : state) DrawAll(units);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(units.size()));
}
BENCHMARK(BM_GlyphsWarm)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
