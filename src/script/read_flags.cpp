// The read-flag bitmap in memory and the interpreter's read step.
#include "script/read_flags.h"

ReadFlags readFlags;

namespace {

bool HasFlag(int32_t offset) { return offset >= 0 && static_cast<size_t>(offset) / 8 < readFlags.bits.size(); }

}  // namespace

void PrepareReadFlags(int32_t) { readFlags.bits.clear(); }

void EnableReadFlags(int32_t scriptLength) {
  readFlags.bits.assign(static_cast<size_t>(scriptLength > 0 ? scriptLength : 0) / 8, 0);
}

bool IsOffsetRead(int32_t offset) {
  return HasFlag(offset) && (readFlags.bits[static_cast<size_t>(offset) / 8] >> (offset % 8)) & 1;
}

void MarkOffsetRead(int32_t offset) {
  if (HasFlag(offset)) readFlags.bits[static_cast<size_t>(offset) / 8] |= static_cast<uint8_t>(1u << (offset % 8));
}
