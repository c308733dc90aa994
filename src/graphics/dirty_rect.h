// The dirty rectangle: the screen area that scene changes have touched since it was last shown.
#pragma once

#include <cstdint>

// Inclusive; all four zero means empty.
struct DirtyRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
};

extern DirtyRect dirtyRect;

// Grows the dirty rectangle to hold the given one, then limits it to the screen. The edges are wide so that a
// picture's far edge (position plus size) can be passed as computed, without wrapping.
void AddDirtyRect(int64_t left, int64_t top, int64_t right, int64_t bottom);
void DirtyWholeScreen();
void ClearDirtyRect();
