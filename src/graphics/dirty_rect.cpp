// The dirty rectangle.
#include "graphics/dirty_rect.h"

#include <algorithm>
#include <cstdint>

#include "script/loader.h"

DirtyRect dirtyRect;

void AddDirtyRect(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  DirtyRect& d = dirtyRect;
  // An empty rectangle must not be merged: its zeros would pull left and top to 0.
  if (!d.Empty()) {
    left = std::min<int64_t>(d.left, left);
    top = std::min<int64_t>(d.top, top);
    right = std::max<int64_t>(d.right, right);
    bottom = std::max<int64_t>(d.bottom, bottom);
  }
  // Each edge is limited on one side only, so an area wholly off the screen ends up inverted. On a
  // 640-wide screen, 700 to 799 becomes left 700, right 639, which readers must take as nothing.
  d.left = static_cast<int32_t>(std::clamp<int64_t>(left, 0, INT32_MAX));
  d.top = static_cast<int32_t>(std::clamp<int64_t>(top, 0, INT32_MAX));
  d.right = static_cast<int32_t>(std::clamp<int64_t>(right, INT32_MIN, screenWidth - 1));
  d.bottom = static_cast<int32_t>(std::clamp<int64_t>(bottom, INT32_MIN, screenHeight - 1));
}

void DirtyWholeScreen() { AddDirtyRect(0, 0, screenWidth - 1, screenHeight - 1); }

void ClearDirtyRect() { dirtyRect = DirtyRect{}; }
