// The waits every command shares: the click and page wait, and the timed wait.
#pragma once

#include <cstdint>

// Waits for a click (or skip, automatic mode, autoclick); waitCursorKind tells which cursor to show.
void WaitForClick();
// Waits ms milliseconds; a clickable wait also ends on a click or the skip key.
void WaitMilliseconds(int32_t ms, bool clickable);
// Ctrl (and Alt with `ctrlalt`) held down.
bool IsSkipKeyDown();
