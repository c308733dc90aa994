// Save-point snapshots arrive with the save slots; until then the start of a page is only noted.
#include "persist/save_point.h"

namespace {
int32_t savePointOffset = 0;
}

void TakeSavePointSnapshot(int32_t cursorOffset) { savePointOffset = cursorOffset; }
