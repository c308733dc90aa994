// The read-flag bitmap in memory and the interpreter's read step.
#include "persist/read_flags.h"

#include "interaction/input.h"
#include "interaction/wait_settings.h"

ReadFlags readFlags;

namespace {

// Fills the bitmap from "kidoku.dat" (the file of the save directory, written by SaveGlobals); until the files
// kept across runs exist every flag starts clear.
void LoadReadFlagFile() {}

bool HasFlag(int32_t offset) { return offset >= 0 && static_cast<size_t>(offset) / 8 < readFlags.bits.size(); }

}  // namespace

void PrepareReadFlags(int32_t) { readFlags.bits.clear(); }

void EnableReadFlags(int32_t scriptLength) {
  readFlags.bits.assign(static_cast<size_t>(scriptLength > 0 ? scriptLength : 0) / 8, 0);
  LoadReadFlagFile();
}

bool IsOffsetRead(int32_t offset) {
  return HasFlag(offset) && (readFlags.bits[static_cast<size_t>(offset) / 8] >> (offset % 8)) & 1;
}

void NoteStatementRead(int32_t offset) {
  if (waitSettings.kidokuStops && ReadFlagsEnabled() && !IsOffsetRead(offset)) input.skipMode = false;
  if (HasFlag(offset)) readFlags.bits[static_cast<size_t>(offset) / 8] |= static_cast<uint8_t>(1u << (offset % 8));
}
