// The read-flag bitmap in memory.
#include "persist/read_flags.h"

ReadFlags readFlags;

void PrepareReadFlags(int32_t scriptLength) {
  size_t bytes = static_cast<size_t>(scriptLength) / 8 + 1;
  if (readFlags.bits.size() != bytes) readFlags.bits.assign(bytes, 0);
}

bool IsOffsetRead(int32_t offset) {
  size_t byte = static_cast<size_t>(offset) / 8;
  return offset >= 0 && byte < readFlags.bits.size() && (readFlags.bits[byte] >> (offset % 8)) & 1;
}

void NoteStatementRead(int32_t offset) {
  size_t byte = static_cast<size_t>(offset) / 8;
  if (offset >= 0 && byte < readFlags.bits.size()) readFlags.bits[byte] |= static_cast<uint8_t>(1u << (offset % 8));
}
