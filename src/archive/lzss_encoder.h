// LZSS encoding for the archive writer: the inverse of LzssDecode, greedy longest matches in the 256-byte window.
#pragma once

#include <string>
#include <string_view>

std::string LzssEncode(std::string_view data);
