// Read flags: one bit per script byte, set as statements are reached, once `kidokuskip` has enabled them. The
// files that keep them across runs are the persistence subsystem's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct ReadFlags {
  // Bit (offset mod 8) of byte (offset / 8), least significant first. length / 8 bytes, so the last
  // length mod 8 bytes of the script have no flag; empty while the flags are not enabled.
  std::vector<uint8_t> bits;
};

extern ReadFlags readFlags;

// Start of a pass: the flags are off until `kidokuskip` enables them again.
void PrepareReadFlags(int32_t scriptLength);
// `kidokuskip`: an empty bitmap for a script of this length (the caller fills it from the read-flag file).
void EnableReadFlags(int32_t scriptLength);
inline bool ReadFlagsEnabled() { return !readFlags.bits.empty(); }
// Inline: the interpreter marks every statement it reaches.
inline bool HasReadFlag(int32_t offset) {
  return offset >= 0 && static_cast<size_t>(offset) / 8 < readFlags.bits.size();
}
inline bool IsOffsetRead(int32_t offset) {
  return HasReadFlag(offset) && (readFlags.bits[static_cast<size_t>(offset) / 8] >> (offset % 8)) & 1;
}
inline void MarkOffsetRead(int32_t offset) {
  if (HasReadFlag(offset)) readFlags.bits[static_cast<size_t>(offset) / 8] |= static_cast<uint8_t>(1u << (offset % 8));
}
