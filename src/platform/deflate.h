// Bytes packed with zlib's deflate, for state the engine keeps in memory (the pages of the history).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The bytes packed at the fastest level: the engine's state records are mostly zeros and repeated tags.
std::string DeflateBytes(std::string_view bytes);
// Unpacks what DeflateBytes packed; `unpackedSize` is the length it was given. False when the bytes do not unpack to
// exactly that length.
bool InflateBytes(std::string_view packed, size_t unpackedSize, std::string& out);
