// The dirty rectangle.
#include "graphics/dirty_rect.h"

#include <algorithm>

#include "script/loader.h"

DirtyRect dirtyRect;

void AddDirtyRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  DirtyRect& d = dirtyRect;
  if (d.Empty()) {
    d = {left, top, right, bottom};
  } else {
    d = {std::min(d.left, left), std::min(d.top, top), std::max(d.right, right), std::max(d.bottom, bottom)};
  }
  d.left = std::max(d.left, 0);
  d.top = std::max(d.top, 0);
  d.right = std::min(d.right, screenWidth - 1);
  d.bottom = std::min(d.bottom, screenHeight - 1);
}

void DirtyWholeScreen() { AddDirtyRect(0, 0, screenWidth - 1, screenHeight - 1); }

void ClearDirtyRect() { dirtyRect = DirtyRect{}; }
