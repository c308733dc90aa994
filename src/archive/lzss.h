// LZSS decoding of type-2 archive members: a 256-byte ring window, 1-bit flags, 8-bit literals, 8+4-bit copies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

inline constexpr int kLzssWindowSize = 256;
inline constexpr int kLzssFirstWritePosition = 239;  // positions 0-238 start as spaces
inline constexpr int kLzssMinCopy = 2;
inline constexpr int kLzssMaxCopy = 17;

// Decodes input into output and returns the bytes produced. Stops when the input is exhausted, when it ends in
// the middle of a token, or when outputCapacity bytes have been produced.
size_t LzssDecode(const uint8_t* input, size_t inputLength, uint8_t* output, size_t outputCapacity);

// The most bytes storedLength input bytes can decode to (every token a 13-bit copy of 17 bytes).
uint64_t LzssMaxDecodedLength(uint64_t storedLength);

// Reads storedLength bytes at the file's position and decodes at most decodedLength bytes into out. A file that
// ends early decodes what it holds. False only when nothing at all could be read while something was expected.
bool LzssDecodeFromFile(FILE* archive, uint32_t storedLength, uint32_t decodedLength, std::string& out);
// The same, written to an open output file; false when reading or writing fails.
bool LzssDecodeToFile(FILE* archive, uint32_t storedLength, uint32_t decodedLength, FILE* output);
