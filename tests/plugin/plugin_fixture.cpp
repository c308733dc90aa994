// Plug-in test fixtures.
#include "plugin_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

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

uint32_t Shot::At(int32_t x, int32_t y) const {
  const uint8_t* p = image.Row(y) + x * 3;
  return (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
}

Shot ReadShot(const std::string& path) {
  Shot shot;
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::string data = bytes.str();
  if (data.empty()) return shot;
  shot.image.LoadMemory(reinterpret_cast<const uint8_t*>(data.data()), data.size());
  shot.ok = shot.image.HasPicture() && shot.image.BitCount() == 24;
  return shot;
}

RunResult RunWithShot(const GameFolder& game, Shot& shot, const std::string& events) {
  std::string path = game.Path(".run/shot.bmp");
  std::filesystem::remove(path);
  RunResult r = game.Run(events, {"--screenshot", path});
  shot = ReadShot(path);
  return r;
}

int CountLines(const std::vector<std::string>& log, const std::string& line) {
  int n = 0;
  for (const std::string& l : log) n += l == line;
  return n;
}
