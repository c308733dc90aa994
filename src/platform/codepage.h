// Conversion between the engine's Shift-JIS (code page 932) text and UTF-8.
#pragma once

#include <string>
#include <string_view>

// Bytes that cannot be converted become '?'; never fails.
std::string SjisToUtf8(std::string_view sjis);
std::string Utf8ToSjis(std::string_view utf8);
// True when the bytes are well-formed UTF-8 (used to tell UTF-8 file names from Shift-JIS ones).
bool IsValidUtf8(std::string_view bytes);
