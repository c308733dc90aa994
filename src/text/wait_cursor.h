// The click-wait cursor picture. Loaded from its image tag; the area under it is saved and the cursor drawn when
// the wait begins; its cell animation steps on each pass; the area is restored when the wait ends.
#pragma once

#include <cstdint>

void LoadClickCursorPicture(int32_t number);
void ShowWaitCursor();
void StepWaitCursor();
void HideWaitCursor();
