// config.txt: the cdfadeoff switch.
#include "app/config_file.h"

#include <algorithm>
#include <string>

#include "audio/sound_system.h"
#include "platform/files.h"

namespace {
constexpr size_t kConfigLineLimit = 255;
constexpr int64_t kConfigFileLimit = 1024 * 1024;
constexpr std::string_view kCdFadeOff = "cdfadeoff";
}  // namespace

bool ConfigSetsCdFadeOff(std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    // A longer line is cut at the limit rather than read on as a second line.
    std::string_view line = text.substr(start, std::min(end - start, kConfigLineLimit));
    if (line.substr(0, kCdFadeOff.size()) == kCdFadeOff) return true;
    start = end + 1;
  }
  return false;
}

void ReadConfigFile() {
  // Only a plain file of reasonable size: a pipe of that name would block the start for ever.
  std::string text;
  if (!ReadWholeFile("config.txt", text, kConfigFileLimit)) return;
  // The CD stop of the sound system reads it (config.txt is read once per run and kept across passes).
  if (ConfigSetsCdFadeOff(text)) soundSettings.cdFadeOff = true;
}
