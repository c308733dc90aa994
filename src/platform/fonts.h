// Installed fonts through fontconfig: the font menu's list and the files behind face names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct FontFamily {
  std::string name;         // UTF-8, the family's own (first) name
  bool fixedPitchTrueType;  // a TrueType face of fixed (or dual: half and full width) pitch
};
// The families of installed fonts with Japanese coverage, sorted, each once, at most `limit`.
std::vector<FontFamily> ListJapaneseFontFamilies(int limit);
// The file of the best match for a family name (UTF-8) with Japanese coverage; empty when none is found.
std::string FindFontFile(std::string_view familyUtf8);
