// Click-wait cursor settings and placement.
#include "text/click_cursor.h"

#include "graphics/scene.h"
#include "text/wait_cursor.h"
#include "script/saturate.h"

// Keeps the two click-wait cursors and works out where the cursor for the next wait stands. Kinds
// count from 1 but the array from 0, so kind 2 uses cursor[1]; other kinds leave the position
// alone.
ClickCursors clickCursors;

void ResetClickCursors() {
  for (int32_t n = 0; n < 2; ++n) SetClickCursor(n, kDefaultClickCursorTags[n], true, 0, 0);
  clickCursors.waitCursorKind = 0;
}

void SetClickCursor(int32_t number, std::string_view imageTag, bool relative, int32_t x, int32_t y) {
  ClickCursor& c = clickCursors.cursor[number];
  c.imageTag.Assign(imageTag);
  c.relative = relative;
  c.offsetX = x;
  c.offsetY = y;
  LoadClickCursorPicture(number);
}

void PlaceWaitCursor(int32_t kind, int32_t penX, int32_t penY) {
  clickCursors.waitCursorKind = kind;
  if (kind != 1 && kind != 2) return;
  const ClickCursor& c = clickCursors.cursor[kind - 1];
  // The sum is made in 64 bits and clamped, so a large offset cannot wrap.
  clickCursors.x = c.relative ? SaturateToInt32(int64_t{penX} + c.offsetX) : c.offsetX;
  clickCursors.y = c.relative ? SaturateToInt32(int64_t{penY} + c.offsetY) : c.offsetY;
}
