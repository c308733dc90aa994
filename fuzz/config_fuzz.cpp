// Fuzz target: config.txt, as a text and as the file of a game folder. The switch is on exactly when some line
// begins with "cdfadeoff" within its first 255 bytes, and reading the file finds what the text says.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/config_file.h"
#include "audio/sound_system.h"

namespace {

// The rule as it reads, a line at a time.
bool ReferenceCdFadeOff(std::string_view text) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (line.size() > 255) line = line.substr(0, 255);
    if (line.substr(0, 9) == "cdfadeoff") return true;
    start = end + 1;
  }
  return false;
}

std::string folder;

void RemoveFolder() {
  std::remove((folder + "/config.txt").c_str());
  ::rmdir(folder.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/quorin-config-fuzz-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) __builtin_trap();
  folder = pattern;
  std::atexit(RemoveFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  bool expected = ReferenceCdFadeOff(text);
  if (ConfigSetsCdFadeOff(text) != expected) __builtin_trap();

  FILE* f = std::fopen((folder + "/config.txt").c_str(), "wb");
  if (f == nullptr || (size > 0 && std::fwrite(data, 1, size, f) != size)) __builtin_trap();
  std::fclose(f);
  char cwd[4096];
  if (::getcwd(cwd, sizeof cwd) == nullptr || ::chdir(folder.c_str()) != 0) __builtin_trap();
  soundSettings.cdFadeOff = false;
  ReadConfigFile();
  // A file of more than a megabyte is not read.
  if (soundSettings.cdFadeOff != (expected && size <= (1u << 20))) __builtin_trap();
  if (::chdir(cwd) != 0) __builtin_trap();
  return 0;
}
