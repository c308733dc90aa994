// Fuzz target: a name log file. The first byte is the scrambling key; the rest is the file. The log read must hold
// each normalised name once, within its limits, and write back to a file that reads back the same names.
#include <cstddef>
#include <cstdint>
#include <string>

#include "persist/kept_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t key = data[0];
  NameLog log;
  DecodeNameLog(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), key, log);
  if (log.entries.size() > kNameLogCapacity || log.entries.size() != log.index.size()) __builtin_trap();
  for (const std::string& name : log.entries) {
    if (name.size() > kNameLogNameLimit) __builtin_trap();
    for (char c : name) {
      if ((c >= 'a' && c <= 'z') || c == '/') __builtin_trap();
    }
  }
  NameLog back;
  DecodeNameLog(EncodeNameLog(log, key), key, back);
  // Names whose scrambled bytes hold a quote are left out of the file, and only they.
  size_t at = 0;
  for (const std::string& name : log.entries) {
    bool quoted = false;
    for (char c : name) quoted = quoted || static_cast<char>(c ^ key) == '"';
    if (quoted) continue;
    if (at >= back.entries.size() || back.entries[at] != name) __builtin_trap();
    ++at;
  }
  if (at != back.entries.size()) __builtin_trap();
  return 0;
}
