// Read flags: one bit per script byte, set as statements are reached.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct ReadFlags {
  std::vector<uint8_t> bits;  // bit (offset mod 8) of byte (offset / 8), least significant first
};

extern ReadFlags readFlags;

// Sizes the bitmap for the loaded script (keeps what was read when the size is unchanged).
void PrepareReadFlags(int32_t scriptLength);
bool IsOffsetRead(int32_t offset);
// Called for every statement: stops read-only skipping at unread text, then marks the offset read.
void NoteStatementRead(int32_t offset);
