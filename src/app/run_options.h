// The options of one run, as the command line gave them.
#pragma once

#include <cstdint>
#include <string>

#include "script/run_end.h"

struct RunOptions {
  std::string gameDir;
  bool headless = false;
  std::string eventsFile;      // "-" for standard input
  std::string textLogFile;
  std::string dumpVarsFile;
  std::string screenshotFile;
  std::string audioOutFile;    // the mixed sound of the run, as a wave file
  std::string speechLogFile;   // what self-voicing says, instead of the desktop's speech
  std::string saveDir;
  std::string debugLogFile;    // what the debug window shows, with the window open from the start ("-": stdout)
  int64_t timeLimitMs = -1;    // -1: none
  bool fullscreen = false;
  int scale = 1;
  bool check = false;          // --check: report on the script instead of playing it
  std::string traceFile;       // --trace: every statement run ("-" for standard output)
};

extern RunOptions runOptions;

