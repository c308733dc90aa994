// Plug-in test fixtures: a game folder holding the example plug-ins and the probe, and what the runs leave.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/dib_image.h"
#include "support/screenshot.h"
#include "support/game_fixture.h"

// Copies a built plug-in into the folder under a name (relative to the folder).
void InstallPlugin(const GameFolder& game, const char* builtPath, const std::string& name);

// A game folder with probe.so, sum.so and square.so.
class PluginGame : public GameFolder {
public:
  PluginGame();
  // The lines the probe's entries wrote to probe_log.txt.
  std::vector<std::string> ProbeLog() const;
};

// A headless run that ends with a BMP screenshot of what is shown.
RunResult RunWithShot(const GameFolder& game, Shot& shot, const std::string& events = "");

// How many lines of the log are exactly this line.
int CountLines(const std::vector<std::string>& log, const std::string& line);
