// Plug-in test fixtures.
#include "plugin_fixture.h"

#include <filesystem>
#include <sstream>

// Sets up a game folder with plug-ins, runs a game in it and collects the probe's log lines and
// the final picture. The libraries are installed as .so files, while the scripts ask for them
// under .dll names.
void InstallPlugin(const GameFolder& game, const char* builtPath, const std::string& name) {
  std::filesystem::copy_file(builtPath, game.Path(name), std::filesystem::copy_options::overwrite_existing);
}

PluginGame::PluginGame() {
  InstallPlugin(*this, PROBE_PLUGIN, "probe.so");
  InstallPlugin(*this, SUM_PLUGIN, "sum.so");
  InstallPlugin(*this, SQUARE_PLUGIN, "square.so");
}

std::vector<std::string> PluginGame::ProbeLog() const {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile("probe_log.txt"));
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

RunResult RunWithShot(const GameFolder& game, Shot& shot, const std::string& events) {
  std::string path = game.Path(".run/shot.bmp");
  // Removed first, so that a run which writes no screenshot cannot be judged by an earlier
  // picture.
  std::filesystem::remove(path);
  RunResult r = game.Run(events, {"--screenshot", path});
  shot = ReadShot(path);
  return r;
}

int CountLines(const std::vector<std::string>& log, const std::string& line) {
  int n = 0;
  // The comparison adds 1 for an equal line and 0 otherwise.
  for (const std::string& l : log) n += l == line;
  return n;
}
