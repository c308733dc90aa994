// The version strings the version box shows.
#include "script/version_info.h"

#include "script/version_info.h"

#include <cstring>

#include "script/shift_jis.h"

// Built-in texts stand here until the script replaces both at once; the flag, not the text, tells
// whether it did.
VersionStrings versionStrings;

namespace {

void CopyBounded(char (&out)[kVersionStringCapacity], std::string_view text) {
  size_t n = 0;
  while (n < text.size()) {
    // A lead byte takes its second byte along: after 254 bytes a double-byte character would make
    // 256, over the 255 allowed, so it is dropped whole.
    size_t step = IsSjisLeadByte(text[n]) && n + 1 < text.size() ? 2 : 1;
    if (n + step > kVersionStringCapacity - 1) break;
    n += step;
  }
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

}  // namespace

void SetVersionStrings(std::string_view first, std::string_view second) {
  CopyBounded(versionStrings.first, first);
  CopyBounded(versionStrings.second, second);
  versionStrings.setByScript = true;
}

bool ScriptVersionStrings(std::string& first, std::string& second) {
  if (!versionStrings.setByScript) return false;
  first = versionStrings.first;
  second = versionStrings.second;
  return true;
}
