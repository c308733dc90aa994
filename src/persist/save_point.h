// The save-point snapshot: the state at the start of the current page, which a save writes.
#pragma once

#include <cstdint>

void TakeSavePointSnapshot(int32_t cursorOffset);
