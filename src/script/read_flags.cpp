// The read-flag bitmap in memory.
#include "script/read_flags.h"

// The bitmap's size is the switch: a script under 8 bytes leaves the flags off.
ReadFlags readFlags;

void PrepareReadFlags(int32_t) { readFlags.bits.clear(); }

void EnableReadFlags(int32_t scriptLength) {
  readFlags.bits.assign(static_cast<size_t>(scriptLength > 0 ? scriptLength : 0) / 8, 0);
}
