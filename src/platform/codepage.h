// Conversion between the engine's Shift-JIS (code page 932) text and UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Bytes that cannot be converted become '?'; never fails.
std::string SjisToUtf8(std::string_view sjis);
std::string Utf8ToSjis(std::string_view utf8);
// True when the bytes are well-formed UTF-8 (used to tell UTF-8 file names from Shift-JIS ones).
bool IsValidUtf8(std::string_view bytes);
// The UTF-8 text in Shift-JIS, or false with the first character that has no Shift-JIS form (its code point;
// U+FFFD for bytes that are no UTF-8). Text a player types goes through it, so nothing is stored as stray bytes.
bool Utf8ToSjisExactly(std::string_view utf8, std::string& sjis, uint32_t& missing);
