// Reading and writing the companion file of the player's settings.
#include "persist/player_settings.h"

#include <string>
#include <string_view>

#include "persist/save_location.h"
#include "platform/files.h"

// Loads and saves the player's settings as text, with one table linking each name to its member.
// Loading resets to the defaults, then applies the file line by line; saving walks the same table,
// so a new row is both read and written. Saving rebuilds the whole file from memory, so lines with
// unknown names are not carried over.
PlayerSettings playerSettings;

namespace {

constexpr int64_t kFileLimit = 64 * 1024;  // far beyond the few lines it holds

struct Setting {
  const char* name;
  bool PlayerSettings::*value;
};

const Setting kSettings[] = {
    {"selfvoicing", &PlayerSettings::selfVoicing},
};

void ApplyLine(std::string_view line) {
  // With CRLF endings the value would otherwise be "1\r" and be refused below.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  size_t equals = line.find('=');
  if (equals == std::string_view::npos) return;
  std::string_view name = line.substr(0, equals), value = line.substr(equals + 1);
  if (value != "0" && value != "1") return;
  for (const Setting& s : kSettings) {
    if (name == s.name) playerSettings.*s.value = value == "1";
  }
}

}  // namespace

void LoadPlayerSettings() {
  playerSettings = PlayerSettings{};
  std::string path = GameFolderFileForReading(kPlayerSettingsFileName);
  std::string bytes;
  if (path.empty() || !ReadWholeFile(path, bytes, kFileLimit)) return;
  std::string_view rest(bytes);
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    // A last line without a line feed gives npos, and substr then takes all that remains.
    ApplyLine(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
}

bool SavePlayerSettings() {
  std::string text;
  for (const Setting& s : kSettings) text += std::string(s.name) + "=" + (playerSettings.*s.value ? "1" : "0") + "\n";
  std::string path = GameFolderFileForWriting(kPlayerSettingsFileName);
  return !path.empty() && WriteFileAtomically(path, text);
}
