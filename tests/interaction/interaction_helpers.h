// Shared helpers of the interaction tests: a script with an empty define block, numeric results, error reports
// and a voice to wait for.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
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

// A script error whose report shows exactly this title as its own line, followed by this text (a check for the
// title alone would take "構文エラー" for "エラー").
inline void ExpectErrorReport(const RunResult& r, const std::string& title, const std::string& text,
                              const std::string& context) {
  ExpectScriptError(r, title, text, context);
  const std::string report = title + "\n" + text;
  EXPECT_TRUE(r.err.rfind(report, 0) == 0 || r.err.find("\n" + report) != std::string::npos)
      << context << "\n" << r.err;
}

// A mono 16-bit 44.1 kHz wave of `ms` milliseconds of a quiet constant.
inline std::string QuietWave(int ms) {
  auto le = [](uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    return out;
  };
  const uint32_t dataBytes = 44100 * ms / 1000 * 2;
  std::string data;
  for (uint32_t i = 0; i < dataBytes / 2; ++i) data += le(16, 2);
  return "RIFF" + le(36 + dataBytes, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(44100, 4) +
         le(88200, 4) + le(2, 2) + le(16, 2) + "data" + le(dataBytes, 4) + data;
}

// Checks several numeric results of one run: {{"%1", 0}, {"%2", 1}}.
inline void ExpectNums(const RunResult& r, std::initializer_list<std::pair<const char*, int>> expected) {
  for (const auto& [name, value] : expected) EXPECT_EQ(Num(r, name), value) << name;
}
