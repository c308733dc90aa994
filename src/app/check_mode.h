// quorin --check: reads a game's script as the engine does and reports what would stop or mislead the game,
// without playing it and without running a command.
#pragma once

#include <string>
#include <vector>

#include "app/check_walk.h"

struct CheckReport {
  std::vector<Finding> findings;  // by place in the script
  int errors = 0;
  int warnings = 0;
};

// Checks the game of the current directory. The loaded script stays loaded, so the findings can be placed.
CheckReport CheckGame();
// One finding as editors and CI read it: "0.txt:12: error: text".
std::string FormatFinding(const Finding& finding);
// Checks the game of the current directory and prints the findings and a summary on standard output; the exit
// status is 0 without errors, 1 with one or more.
int RunCheck();
