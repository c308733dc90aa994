// The engine version `getversion` reports and the two strings the version box shows (`versionstr`).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int32_t kEngineVersion = 281;
inline constexpr int kVersionStringCapacity = 256;

struct VersionStrings {
  char first[kVersionStringCapacity] = "Quorin Version 2.81";
  char second[kVersionStringCapacity] = "Quorin engine - made by its contributors";
  bool setByScript = false;
};

extern VersionStrings versionStrings;

// The script's own version strings (`versionstr`); false while the script set none.
bool ScriptVersionStrings(std::string& first, std::string& second);
// Replaces both strings (Shift-JIS); each is cut to 255 bytes without splitting a double-byte character.
void SetVersionStrings(std::string_view first, std::string_view second);
