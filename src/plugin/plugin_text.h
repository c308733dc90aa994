// Texts passed to plug-ins and taken back from them: the specification of a library, and bounded copies.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "quorin/plugin.h"

// A specification "library/arguments": the library is the text up to the first '/', the arguments the text after
// it (empty without a '/').
struct PluginSpec {
  std::string library;
  std::string arguments;
};
PluginSpec SplitPluginSpec(std::string_view spec);

// Copies as many whole Shift-JIS characters of text as fit in size - 1 bytes into out and terminates it.
void CopyWholeCharacters(char* out, size_t size, std::string_view text);

// The result string as a plug-in gets it: a scratch buffer holding the current resultString, larger than the 256
// bytes promised so that a plug-in writing a little past them does not reach engine memory. When it goes, at most
// 255 bytes of it (whole characters, up to its first NUL) become resultString again.
class ResultStringScratch {
public:
  ResultStringScratch();
  ~ResultStringScratch();
  ResultStringScratch(const ResultStringScratch&) = delete;
  ResultStringScratch& operator=(const ResultStringScratch&) = delete;
  char* data() { return bytes; }

private:
  static constexpr size_t kRoom = 4096;
  char bytes[kRoom];
};
