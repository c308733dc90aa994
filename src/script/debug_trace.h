// What the debug window watches. While it is open the dispatcher reports every command it is about to run, the
// argument readers report every variable and alias they read, and the interpreter asks after every command
// whether to stop there; each report goes up through the engine hooks. Closed, all of it costs one test of a flag.
#pragma once

#include <cstdint>
#include <string_view>

struct DebugTrace {
  bool active = false;  // the debug window is open; the host sets and clears it
};

extern DebugTrace debugTrace;

// The readers' reports, formatted as the debug window shows them (Shift-JIS) and handed to the hook.
[[gnu::cold]] void TraceNumericRead(int32_t number, int32_t value);
[[gnu::cold]] void TraceArrayRead(int32_t arrayNumber, int32_t value);
[[gnu::cold]] void TraceAliasRead(std::string_view name, int32_t value);
[[gnu::cold]] void TraceStringRead(int32_t number, std::string_view value);
