// Plug-in specifications and the bounded copies of texts that plug-ins fill.
#include "plugin/plugin_text.h"

#include <cstring>

#include "script/interpreter.h"
#include "script/shift_jis.h"

// Splits plug-in specifications and carries resultString into a scratch buffer and back around a
// plug-in call. Only the first slash divides: "a/b/c" gives "a" and "b/c".
PluginSpec SplitPluginSpec(std::string_view spec) {
  size_t slash = spec.find('/');
  if (slash == std::string_view::npos) return {std::string(spec), std::string()};
  return {std::string(spec.substr(0, slash)), std::string(spec.substr(slash + 1))};
}

void CopyWholeCharacters(char* out, size_t size, std::string_view text) {
  if (out == nullptr || size == 0) return;
  size_t used = 0;
  while (used < text.size()) {
    size_t width = IsSjisLeadByte(text[used]) && used + 1 < text.size() ? 2 : 1;
    // One byte stays free for the NUL: with size 4, the second of two double-byte characters is
    // left out whole.
    if (used + width > size - 1) break;
    used += width;
  }
  std::memcpy(out, text.data(), used);
  out[used] = '\0';
}

static_assert(sizeof resultString == QUOR_RESULT_STRING_SIZE);

ResultStringScratch::ResultStringScratch() {
  std::memset(bytes, 0, kRoom);
  std::memcpy(bytes, resultString, sizeof resultString);
  bytes[sizeof resultString - 1] = '\0';
}

ResultStringScratch::~ResultStringScratch() {
  // strnlen bounds the search, since the plug-in may have overwritten the terminator.
  std::string_view filled(bytes, strnlen(bytes, sizeof resultString));
  CopyWholeCharacters(resultString, sizeof resultString, filled);
}
