// The options of one run, as the command line gave them.
#pragma once

#include <cstdint>
#include <string>

struct RunOptions {
  std::string gameDir;
  bool headless = false;
  std::string eventsFile;      // "-" for standard input
  std::string textLogFile;
  std::string dumpVarsFile;
  std::string screenshotFile;
  std::string audioOutFile;    // the mixed sound of the run, as a wave file
  std::string saveDir;
  int64_t timeLimitMs = -1;    // -1: none
  bool fullscreen = false;
  int scale = 1;
};

extern RunOptions runOptions;

// Exit statuses of the command line.
inline constexpr int kExitGameEnded = 0;
inline constexpr int kExitScriptError = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitTimeLimit = 4;
