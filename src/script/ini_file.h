// The engine's own INI reader for getini: [section] lines and key=value lines.
#pragma once

#include <string>
#include <string_view>

inline constexpr size_t kIniValueLimit = 255;

// Finds the key's value in INI text. Section and key names are compared without regard to ASCII case (double-byte
// characters exactly); blanks around names and values are dropped, as is one pair of matching quotes around a
// value; lines starting with ';' are comments. The first matching entry wins. The value is cut to kIniValueLimit
// bytes, never inside a double-byte character. False when there is no such entry.
bool FindIniValue(std::string_view text, std::string_view section, std::string_view key, std::string& value);
// The entry of an INI file of the game folder, or the empty string (missing file, missing entry, or a file over
// 16 MB, which cannot be a settings file).
std::string ReadIniValue(std::string_view fileName, std::string_view section, std::string_view key);
