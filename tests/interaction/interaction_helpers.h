// Shared helpers of the interaction tests: a script with an empty define block, and numeric results.
#pragma once

#include <string>

#include "support/game_fixture.h"

// Runs the lines after *start (a define block with only `game` comes first), headless with the events.
inline RunResult RunPlay(const std::string& playLines, const std::string& events = "",
                         const std::string& defineLines = "") {
  return RunScript("*define\n" + defineLines + "game\n*start\n" + playLines, events);
}

inline int Num(const RunResult& r, const std::string& variable) { return std::stoi(r.Var(variable)); }
