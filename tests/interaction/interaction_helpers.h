// Shared helpers of the interaction tests: a script with an empty define block, and numeric results.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "support/game_fixture.h"

// Runs the lines after *start (a define block with only `game` comes first), headless with the events.
inline RunResult RunPlay(const std::string& playLines, const std::string& events = "",
                         const std::string& defineLines = "") {
  return RunScript("*define\n" + defineLines + "game\n*start\n" + playLines, events);
}

inline int Num(const RunResult& r, const std::string& variable) { return std::stoi(r.Var(variable)); }

// Checks several numeric results of one run: {{"%1", 0}, {"%2", 1}}.
inline void ExpectNums(const RunResult& r, std::initializer_list<std::pair<const char*, int>> expected) {
  for (const auto& [name, value] : expected) EXPECT_EQ(Num(r, name), value) << name;
}
